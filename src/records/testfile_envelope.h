#pragma once
// The stored form of every test file: the eight marker characters, then the plain text
// with each byte XORed with the key's characters in turn (byte i after the marker with
// key character ((i - 1) mod L) + 1, L the key length, 27 for the built-in key).
// Enciphering and deciphering happen in memory only: no plain text ever reaches the disk.
#include <QByteArray>
#include <QString>
#include <optional>

namespace evu {

struct AppContext;

inline constexpr char TestFileMarker[] = "[vevu@!]";
inline constexpr int kTestFileMarkerSize = 8;

// XORs `bytes` in place with the key, the first byte with the key's first character.
// The same step enciphers and deciphers. An empty key leaves the bytes as they are.
void TestFileCipher(QByteArray& bytes, const QByteArray& key);

// The stored form of a plain text: marker + enciphered text (8 bytes longer).
QByteArray EncipherTestFile(const QByteArray& plain, const QByteArray& key);

// The plain text of a stored file, or nothing when it is not one: shorter than the
// marker, or not beginning with "[vevu" (the marker's last three characters are not
// checked, so files whose marker differs there still open).
std::optional<QByteArray> DecipherTestFile(const QByteArray& stored, const QByteArray& key);
// The same, deciphering the buffer in place.
std::optional<QByteArray> DecipherTestFile(QByteArray&& stored, const QByteArray& key);

// The key in force: the program setting (evu.ini, default the built-in 27-character
// text), read once at start into ctx.settings. It is also copied into
// state.TestFileKey, which thus always shows the key the last save or load used.
QByteArray testFileKey(AppContext& ctx);

}  // namespace evu
