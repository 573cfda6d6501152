#pragma once
// Number texts as the program shows and stores them: a leading blank for values that
// are not negative, "." as the decimal point in every locale, no zero before the point,
// at most 7 significant digits (single precision) or 15 (double), exponent form for
// very small or large values (" 1E-05", " 1.5E+07"). Reading takes the leading number
// of a text, ignoring blanks, and gives 0 when there is none.
#include <QString>
#include <cstdint>

namespace evu {

// Text of a single-precision value (7 significant digits).
QString numberText(double value);
// Text of a double-precision value (15 significant digits).
QString numberTextDouble(double value);
// Same digits as numberText, without the leading blank for non-negative values.
QString numberTextBare(double value, int significantDigits = 7);

// The numeric value of the leading number of a text: blanks (space, tab, line feed)
// are skipped wherever they stand, reading stops at the first character that cannot
// continue a number, and no number reads as 0. Accepts an optional sign, digits, one
// decimal point and an exponent introduced by E or D.
double leadingNumber(const QString& text);

// Rounding to a whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double value);
// The same, into an integer; out-of-range values are clamped to the type's range.
int32_t roundToInt32(double value);
int16_t roundToInt16(double value);
// True when value rounds (half to even) into the signed 16-bit range.
bool fitsInt16(double value);

}  // namespace evu
