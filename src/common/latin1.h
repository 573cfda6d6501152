#pragma once
// The program's files are single-byte: every byte maps to the character with the same
// code (Latin-1), so all codes 0-255 survive a read and a write.
#include <QByteArray>
#include <QString>

namespace evu {

inline QString fromFileBytes(const QByteArray& bytes) { return QString::fromLatin1(bytes); }
// Characters above 255 cannot be stored; callers check with isSingleByte first.
inline QByteArray toFileBytes(const QString& text) { return text.toLatin1(); }
inline bool isSingleByte(const QString& text) {
  for (QChar c : text)
    if (c.unicode() > 255) return false;
  return true;
}

}  // namespace evu
