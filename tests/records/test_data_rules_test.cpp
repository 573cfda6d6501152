/*
 * Checks the plain helpers behind the dialog: the day - month - year text of a date, the screen
 * window for each kind, and clearing one test column of the result arrays.
 */
#include <gtest/gtest.h>

#include "support/qt_printers.h"
#include "records/test_data_rules.h"

using namespace evu;

namespace {

TEST(TestDataRules, TestDateText) {
  EXPECT_EQ(testDateText(QDate(2026, 3, 7)), QStringLiteral("07 - 03 - 2026"));
  EXPECT_EQ(testDateText(QDate(1999, 12, 31)), QStringLiteral("31 - 12 - 1999"));
}

TEST(TestDataRules, TestScreenOfEachKind) {
  EXPECT_EQ(testScreenForKind(QStringLiteral("Quor")), QStringLiteral("TestRtN"));
  EXPECT_EQ(testScreenForKind(QStringLiteral("Torsion")), QStringLiteral("Radial9D"));
  EXPECT_EQ(testScreenForKind(QStringLiteral("BSV")), QStringLiteral("CentreBSVL"));
  EXPECT_EQ(testScreenForKind(QStringLiteral("UFF")), QStringLiteral("uffTestD"));
  EXPECT_TRUE(testScreenForKind(QStringLiteral("Velmo")).isEmpty());
}

TEST(TestDataRules, ClearingAColumnOutsideAnArrayLeavesItAlone) {
  SharedState s;
  s.RightDevX.redim({{{0, 24}, {0, 1}}});
  s.RightDevX.set(5.f, 3, 1);
  // Column 4 lies past RightDevX's upper bound of 1, so the array keeps its size and values;
  // column 1 lies inside it and is zeroed.
  clearResultColumn(s, 4);  // the test screens grow the arrays for the new test
  EXPECT_EQ(s.RightDevX.ubound(1), 1);
  EXPECT_EQ(s.RightDevX.get(3, 1), 5.f);
  clearResultColumn(s, 1);
  EXPECT_EQ(s.RightDevX.get(3, 1), 0.f);
}

}  // namespace
