/*
 * Gives Google Test readable output: QString prints quoted and QRect prints as WxH+X+Y, for
 * example 4x3-1+2.
 */
#pragma once
// Readable Qt values in test failure messages.
#include <QRect>
#include <QString>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.width() << "x" << r.height() << (r.x() < 0 ? "" : "+") << r.x() << (r.y() < 0 ? "" : "+") << r.y();
}
QT_END_NAMESPACE
