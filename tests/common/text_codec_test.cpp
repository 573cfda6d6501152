/*
 * Checks that Stretch turns text of 8-bit codes into text over a 64-character printable alphabet
 * starting at kCodecOffset, and that Shrink restores it, giving no value for empty input or
 * characters outside that alphabet.
 */
#include <gtest/gtest.h>

#include "common/text_codec.h"

using namespace evu;

TEST(TextCodec, LengthsAndRoundTrip) {
  // Every three characters become four, and a final group of k characters becomes k+1, so 4
  // characters give 6 and 6 give 8.
  const int expected[] = {2, 3, 4, 6, 7, 8};
  for (int n = 1; n <= 6; ++n) {
    const QString plain = QString(n, QLatin1Char('x'));
    const QString enc = Stretch(plain);
    EXPECT_EQ(enc.size(), expected[n - 1]) << n;
    ASSERT_TRUE(Shrink(enc).has_value());
    EXPECT_EQ(*Shrink(enc), plain);
  }
  EXPECT_TRUE(Stretch(QString()).isEmpty());
  EXPECT_FALSE(Shrink(QString()).has_value());
}

TEST(TextCodec, EveryCodeSurvivesAndOutputIsQuotable) {
  QString all;
  for (int c = 0; c < 256; ++c) all += QChar(c);
  // Dropping 0, 1 or 2 leading codes leaves 256, 255 or 254 characters, so each length of final
  // group is checked.
  for (int shift = 0; shift < 3; ++shift) {
    const QString plain = all.mid(shift);
    const QString enc = Stretch(plain);
    EXPECT_FALSE(enc.contains(QLatin1Char('"')));
    EXPECT_FALSE(enc.contains(QLatin1Char(',')));
    for (QChar ch : enc) {
      EXPECT_GE(ch.unicode(), kCodecOffset);
      EXPECT_LE(ch.unicode(), kCodecOffset + 63);
      EXPECT_TRUE(ch.isPrint());
    }
    EXPECT_EQ(*Shrink(enc), plain);
  }
}

TEST(TextCodec, KnownEncodingOfAbc) {
  const QString enc = Stretch(QStringLiteral("abc"));
  ASSERT_EQ(enc.size(), 4);
  EXPECT_EQ(enc.at(0).unicode(), kCodecOffset + 33);
  EXPECT_EQ(enc.at(1).unicode(), kCodecOffset + 34);
  EXPECT_EQ(enc.at(2).unicode(), kCodecOffset + 35);
  EXPECT_EQ(enc.at(3).unicode(), kCodecOffset + 21);
}

TEST(TextCodec, RejectsCharactersOutsideTheAlphabet) {
  EXPECT_FALSE(Shrink(QString(QChar(kCodecOffset - 1)) + QChar(kCodecOffset)).has_value());
  EXPECT_FALSE(Shrink(QString(QChar(kCodecOffset + 64)) + QChar(kCodecOffset)).has_value());
}
