/*
 * Checks the number texts. A non-negative value gets a leading space in place of a sign, and a
 * fraction drops its leading zero. Values below 0.0001 or above seven digits switch to exponent
 * form. It also checks the reading of a leading number and the rounding helpers.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "common/number_text.h"
#include "support/qt_printers.h"

using namespace evu;

TEST(NumberText, FormsOfSingleValues) {
  struct Case { double v; const char* text; } cases[] = {
      {0, " 0"},         {300, " 300"},     {-3, "-3"},          {0.5, " .5"},
      {-0.25, "-.25"},   {1.5, " 1.5"},     {1000, " 1000"},     {-1000, "-1000"},
      {1e-5, " 1E-05"},  {0.0001, " .0001"}, {1234567, " 1234567"}, {12345678, " 1.234568E+07"},
      {0.1, " .1"},      {12.5, " 12.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(numberText(c.v), QString::fromLatin1(c.text)) << c.v;
}

// German writes a decimal comma, yet the output and the parse still use a point. The default
// locale is restored afterwards so later tests are unaffected.
TEST(NumberText, IgnoresTheDesktopLanguage) {
  const QLocale old;
  QLocale::setDefault(QLocale(QLocale::German));
  EXPECT_EQ(numberText(1.5), QStringLiteral(" 1.5"));
  EXPECT_DOUBLE_EQ(leadingNumber(QStringLiteral("1.5")), 1.5);
  QLocale::setDefault(old);
}

// Spaces inside the number are skipped ("1 2" reads 12, " - 3" reads -3). Reading stops at the
// first other character, so "1,5" gives 1 and a bare "2e" gives 2. Text with no digits gives 0.
TEST(LeadingNumber, ReadsTheLeadingNumber) {
  struct Case { const char* text; double v; } cases[] = {
      {" 100", 100}, {"300.5", 300.5}, {"abc", 0}, {"", 0}, {"12abc", 12}, {" - 3", -3},
      {"1 2", 12},   {".5", 0.5},      {"-.25", -0.25}, {"1E-05", 1e-5}, {"2e", 2}, {"1,5", 1},
      {"+7", 7},     {"-", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(leadingNumber(QString::fromLatin1(c.text)), c.v) << c.text;
}

// 300.5 goes down and 301.5 goes up, both to the even neighbour. roundToInt16 clamps 40000 to
// 32767. fitsInt16 rejects 32767.5 because it rounds to 32768, out of range.
TEST(Rounding, HalvesGoToEven) {
  EXPECT_EQ(roundHalfEven(300.5), 300);
  EXPECT_EQ(roundHalfEven(301.5), 302);
  EXPECT_EQ(roundHalfEven(-2.5), -2);
  EXPECT_EQ(roundHalfEven(2.4999), 2);
  EXPECT_EQ(roundToInt16(40000), 32767);
  EXPECT_EQ(roundToInt32(9.75), 10);
  EXPECT_FALSE(fitsInt16(32767.5));
  EXPECT_TRUE(fitsInt16(32766.5));
}
