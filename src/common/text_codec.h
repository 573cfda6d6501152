#pragma once
// Six-bit text codec: three single-byte characters become four printable characters
// from a 64-character alphabet, and back. Used for the settings file, the password file
// and the program's fixed interface texts, so that they show no readable text.
#include <QString>
#include <optional>

namespace evu {

// First code of the 64-character alphabet: '0' (48) to 'o' (111). Printable, and holds
// neither a double quote nor a comma, so an encoded text is always one quoted item.
inline constexpr int kCodecOffset = 48;

// Encodes a text of codes 0-255 (characters above 255 are taken modulo 256).
QString Stretch(const QString& plain);
// Decodes; fails on an empty text and on any character outside the alphabet.
std::optional<QString> Shrink(const QString& encoded);

}  // namespace evu
