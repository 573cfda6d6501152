/*
 * Formats numbers into the program's text form and reads them back, and rounds halves to even.
 * format handles NaN, infinities and zero itself. For other values it splits the rounded value
 * into mantissa digits and an exponent through decompose, then chooses the exponent form or the
 * plain form. The public formatters differ only in precision, in the leading blank and in whether
 * the value is first narrowed to float.
 */
#include "common/number_text.h"

#include <QByteArray>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace evu {

namespace {

// Mantissa digits (no point, trailing zeros dropped) and decimal exponent of |value|
// rounded to `digits` significant digits. printf's %e uses the C locale's rules for
// digits and is unaffected by QLocale.
void decompose(double value, int digits, QByteArray& mantissa, int& exponent) {
  char buf[64];
  // Rounding happens here, so the exponent is that of the rounded value: 9.9999999 with 7 digits
  // gives "1.000000e+01", mantissa "1", exponent 1.
  std::snprintf(buf, sizeof buf, "%.*e", digits - 1, std::fabs(value));
  // buf looks like "d.dddddde+XX"
  QByteArray s(buf);
  const int e = s.indexOf('e');
  exponent = s.mid(e + 1).toInt();
  mantissa = s.left(e);
  mantissa.remove(1, 1);  // drop the point (locale independent: snprintf in "C" numeric)
  while (mantissa.size() > 1 && mantissa.endsWith('0')) mantissa.chop(1);
}

QString format(double value, int digits, bool leadingBlank) {
  if (std::isnan(value)) return leadingBlank ? QStringLiteral(" NaN") : QStringLiteral("NaN");
  if (std::isinf(value)) {
    if (value < 0) return QStringLiteral("-Inf");
    return leadingBlank ? QStringLiteral(" Inf") : QStringLiteral("Inf");
  }
  const bool negative = value < 0;
  QString out = negative ? QStringLiteral("-") : (leadingBlank ? QStringLiteral(" ") : QString());
  if (value == 0) return out + QLatin1Char('0');

  QByteArray m;
  int exp = 0;
  decompose(value, digits, m, exp);
  if (exp >= digits || exp < -4) {
    QString t = QString::fromLatin1(m.left(1));
    if (m.size() > 1) t += QLatin1Char('.') + QString::fromLatin1(m.mid(1));
    t += QLatin1Char('E');
    t += exp < 0 ? QLatin1Char('-') : QLatin1Char('+');
    t += QString::number(std::abs(exp)).rightJustified(2, QLatin1Char('0'));
    return out + t;
  }
  QString t;
  if (exp >= 0) {
    // Mantissa "15" with exponent 3 (1500) is padded with zeros to "1500"; "12345" with exponent 3
    // gives "1234.5".
    QByteArray intPart = m.left(exp + 1);
    while (intPart.size() < exp + 1) intPart.append('0');
    t = QString::fromLatin1(intPart);
    const QByteArray frac = m.mid(exp + 1);
    if (!frac.isEmpty()) t += QLatin1Char('.') + QString::fromLatin1(frac);
  } else {
    // No zero before the point: 0.05 has mantissa "5" and exponent -2, giving ".05".
    t = QLatin1Char('.') + QString(-exp - 1, QLatin1Char('0')) + QString::fromLatin1(m);
  }
  return out + t;
}

}  // namespace

// Narrowing to float first keeps double noise out: 0.1 becomes 0.100000001490116..., which rounds
// back to " .1" at 7 digits.
QString numberText(double value) { return format(static_cast<float>(value), 7, true); }
QString numberTextDouble(double value) { return format(value, 15, true); }
QString numberTextBare(double value, int significantDigits) {
  // At 7 digits or fewer the value goes through float, as in numberText; above that the double is
  // used as it is.
  return format(significantDigits <= 7 ? static_cast<double>(static_cast<float>(value)) : value,
                significantDigits, false);
}

double leadingNumber(const QString& text) {
  QByteArray s;
  s.reserve(text.size());
  for (QChar c : text) {
    if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) continue;
    // Blanks are dropped before parsing, so "1 2" reads 12. A non-ASCII character becomes a byte
    // that no rule accepts, which ends the number.
    s.append(c.unicode() < 128 ? static_cast<char>(c.unicode()) : '\x01');
  }
  int i = 0;
  const int n = s.size();
  QByteArray num;
  if (i < n && (s[i] == '+' || s[i] == '-')) num.append(s[i++]);
  bool digits = false;
  while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) { num.append(s[i++]); digits = true; }
  if (i < n && s[i] == '.') {
    num.append(s[i++]);
    while (i < n && std::isdigit(static_cast<unsigned char>(s[i]))) { num.append(s[i++]); digits = true; }
  }
  // A sign or a point alone, as in "-" or ".", has no digit and reads 0, while "-.5" reads -0.5.
  if (!digits) return 0.0;
  if (i < n && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    int j = i + 1;
    QByteArray ex("e");
    if (j < n && (s[j] == '+' || s[j] == '-')) ex.append(s[j++]);
    bool expDigits = false;
    while (j < n && std::isdigit(static_cast<unsigned char>(s[j]))) { ex.append(s[j++]); expDigits = true; }
    // An exponent letter without digits is left out: "1E" reads 1 and "2D3" reads 2000.
    if (expDigits) num.append(ex);
  }
  // strtod is locale dependent for the decimal point; parse by hand via QByteArray::toDouble,
  // which always uses the C locale.
  bool ok = false;
  const double v = num.toDouble(&ok);
  if (!ok) return 0.0;  // overflow and the like
  return v;
}

double roundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  const int old = std::fegetround();
  // nearbyint rounds by the current mode, so the mode is set to nearest (halves to even) for the
  // call and restored afterwards.
  if (old != FE_TONEAREST) std::fesetround(FE_TONEAREST);
  const double r = std::nearbyint(value);
  if (old != FE_TONEAREST) std::fesetround(old);
  return r;
}

int32_t roundToInt32(double value) {
  if (std::isnan(value)) return 0;
  const double r = roundHalfEven(value);
  // The bounds are compared after rounding, so values at or beyond them, infinities included,
  // clamp to them.
  if (r >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (r <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

int16_t roundToInt16(double value) {
  if (std::isnan(value)) return 0;
  const double r = roundHalfEven(value);
  if (r >= 32767.0) return 32767;
  if (r <= -32768.0) return -32768;
  return static_cast<int16_t>(r);
}

bool fitsInt16(double value) {
  if (!std::isfinite(value)) return false;
  const double r = roundHalfEven(value);
  // Rounding first decides the edges: 32767.5 rounds to 32768 and does not fit, while -32768.5
  // rounds to -32768 and does.
  return r >= -32768.0 && r <= 32767.0;
}

}  // namespace evu
