/*
 * Checks the text form of colours and the per-slot fallback colours. A colour is written as " r,
 * g, b" with a leading space; parsing returns an empty optional for any malformed text.
 */
#include <gtest/gtest.h>

#include "common/colour_defaults.h"
#include "common/shared_state.h"
#include "support/qt_printers.h"

using namespace evu;

TEST(ColourDefaults, TextsAreWrittenAndReadAsTheColourWindowsDo) {
  EXPECT_EQ(colourText(164, 85, 255), QStringLiteral(" 164, 85, 255"));
  EXPECT_EQ(colourText(0, 0, 0), QStringLiteral(" 0, 0, 0"));
  EXPECT_EQ(parseColourText(QStringLiteral(" 150, 142, 138")), QColor(150, 142, 138));
  EXPECT_EQ(parseColourText(QStringLiteral("1,2,3")), QColor(1, 2, 3));
  // Refused forms: the wrong count of fields, an empty field, a letter, a value outside 0..255 and
  // a fraction.
  for (const char* bad : {"", " ", "1,2", "1,2,3,4", "a,2,3", "1,,3", "256,0,0", "-1,0,0", "1.5,2,3"})
    EXPECT_FALSE(parseColourText(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(ColourDefaults, EmptyOrDamagedSlotsFallBackToTheirDefaults) {
  // A text that does not parse, empty included, yields the slot's default; a valid text wins over
  // it.
  EXPECT_EQ(colourOrDefault(QString(), ColourSlot::RightBack), QColor(150, 142, 138));
  EXPECT_EQ(colourOrDefault(QStringLiteral("junk"), ColourSlot::LeftLine), QColor(255, 81, 0));
  EXPECT_EQ(colourOrDefault(QStringLiteral(" 1, 2, 3"), ColourSlot::LeftLine), QColor(1, 2, 3));
  // Every default differs from black, so no screen is black on black.
  for (int i = 0; i <= static_cast<int>(ColourSlot::DeviationBall); ++i)
    EXPECT_NE(defaultColour(static_cast<ColourSlot>(i)), QColor(0, 0, 0)) << i;
  // colourTextOf returns the slot's stored string as it is, without parsing it.
  SharedState s;
  s.LeftBallColor = QStringLiteral(" 9, 8, 7");
  EXPECT_EQ(colourTextOf(s, ColourSlot::LeftBall), s.LeftBallColor);
}
