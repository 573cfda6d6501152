// The level tables, stripe widths, placement and texts of the acuity test.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "acuity_test/acuity_levels.h"
#include "common/shared_state.h"

using namespace evu;

namespace {

// One level's expected values at both distances; the frequencies are compared with EXPECT_EQ, so
// each must be the very literal the level table holds.
struct Row {
  double f100;
  const char* metric100;
  const char* feet100;
  double f50;
  const char* metric50;
  const char* feet50;
};

// The tables as the clinic's charts give them.
const Row kTable[11] = {
    {0.56, "6/320", "20/1070", 0.38, "6/478", "20/1600"},
    {0.75, "6/240", "20/800", 0.56, "6/320", "20/1070"},
    {1.12, "6/160", "20/540", 0.75, "6/240", "20/800"},
    {1.5, "6/120", "20/400", 1.14, "6/160", "20/530"},
    {2.27, "6/80", "20/265", 1.4, "6/130", "20/430"},
    {2.8, "6/65", "20/215", 2.8, "6/65", "20/220"},
    {4.2, "6/43", "20/140", 4.2, "6/43", "20/140"},
    {5.59, "6/32", "20/110", 5.68, "6/32", "20/110"},
    {8.39, "6/21", "20/70", 8.57, "6/21", "20/70"},
    {17.3, "6/11", "20/35", 16.61, "6/11", "20/36"},
    {33.22, "6/5.5", "20/18", 33.22, "6/5.5", "20/18"},
};

// The number after the first slash, e.g. "6/320" gives 320 and "20/1070" gives 1070; text with no
// slash gives an empty section and so 0.
double denominator(const QString& snellen) { return snellen.section(QLatin1Char('/'), 1).toDouble(); }

}  // namespace

// SnellenA and SnellenB load their table into the same GratingFrequencies and AcuityLabels and
// return the distance text, so each loop reads only the table loaded just before it.
TEST(AcuityLevels, BothTablesHoldTheExactValuesAndTexts) {
  AcuityState s;
  EXPECT_EQ(SnellenA(s), QStringLiteral("Testing Distance: 100 cm"));
  for (int level = 1; level <= 11; ++level) {
    const Row& r = kTable[level - 1];
    EXPECT_EQ(s.GratingFrequencies.get(level), r.f100) << level;
    // Column 1 of AcuityLabels holds the metric notation, column 2 the feet notation.
    EXPECT_EQ(s.AcuityLabels.get(level, 1), QString::fromLatin1(r.metric100)) << level;
    EXPECT_EQ(s.AcuityLabels.get(level, 2), QString::fromLatin1(r.feet100)) << level;
  }
  EXPECT_EQ(SnellenB(s), QStringLiteral("Testing Distance: 50 cm"));
  for (int level = 1; level <= 11; ++level) {
    const Row& r = kTable[level - 1];
    EXPECT_EQ(s.GratingFrequencies.get(level), r.f50) << level;
    EXPECT_EQ(s.AcuityLabels.get(level, 1), QString::fromLatin1(r.metric50)) << level;
    EXPECT_EQ(s.AcuityLabels.get(level, 2), QString::fromLatin1(r.feet50)) << level;
  }
  // Level 1 at 100 cm, and the notation the state asks for.
  SnellenA(s);
  EXPECT_EQ(s.GratingFrequencies.get(1), 0.56);
  // PLMetricLabels -1 picks the metric column and 0 the feet column.
  s.PLMetricLabels = -1;
  EXPECT_EQ(acuityLabel(s, 1), QStringLiteral("6/320"));
  s.PLMetricLabels = 0;
  EXPECT_EQ(acuityLabel(s, 1), QStringLiteral("20/1070"));
  // A level past the eleven gives an empty string.
  EXPECT_EQ(acuityLabel(s, 12), QString());
}

// Checks the tables against each other rather than against the literals above.
TEST(AcuityLevels, EveryLevelIsAConsistentSnellenEquivalent) {
  for (int distance : {100, 50}) {
    const auto& table = acuityLevelTable(distance);
    for (int level = 1; level <= 11; ++level) {
      const AcuityLevel& l = table[level - 1];
      const double metric = denominator(QString::fromLatin1(l.metric));
      const double feet = denominator(QString::fromLatin1(l.feet));
      // 30 cycles per degree is 6/6; at these distances that is about f x denominator = 180.
      EXPECT_NEAR(l.frequency * metric / 180.0, 1.0, 0.06) << distance << " cm, level " << level;
      // The two notations say the same: 20/x = 6/(x * 6 / 20).
      EXPECT_NEAR(feet / metric / (20.0 / 6.0), 1.0, 0.05) << distance << " cm, level " << level;
      // Frequencies must rise strictly from level to level.
      if (level > 1) {
        EXPECT_GT(l.frequency, table[level - 2].frequency);
      }
    }
  }
}

TEST(AcuityLevels, StripeWidthsOnAScreenOf1920PxAnd500Mm) {
  const double pxPerMm = 1920.0 / 500;
  // The values fit the whole part of pxPerMm × 5 / frequency: level 1 is 3.84 × 5 / 0.56 = 34.3 →
  // 34, level 4 is 12.8 → 12 (truncated, not rounded), level 11 is 0.58 → 0, raised to 1.
  const int expected[11] = {34, 25, 17, 12, 8, 6, 4, 3, 2, 1, 1};
  const auto& table = acuityLevelTable(100);
  for (int level = 1; level <= 11; ++level)
    EXPECT_EQ(stripeWidthPx(pxPerMm, table[level - 1].frequency), expected[level - 1]) << level;
  // The whole part of half a cycle, never below one pixel.
  EXPECT_EQ(stripeWidthPx(0.1, 33.22), 1);
  // A zero frequency also comes out as one pixel.
  EXPECT_EQ(stripeWidthPx(10, 0), 1);
}

TEST(AcuityLevels, TheExaminerHearsOfLevelsThatRepeatTheLevelBefore) {
  // 1920 px / 500 mm: level 11 comes out as level 10's 1-pixel stripes, at either distance.
  const double coarse = 1920.0 / 500;
  // At 3.84 px/mm levels 10 and 11 both truncate to 1 px at 100 cm (17.3 and 33.22) and at 50 cm
  // (16.61 and 33.22), so only level 11 is listed.
  EXPECT_EQ(levelsWithoutOwnWidth(coarse, 100), std::vector<int>{11});
  EXPECT_EQ(levelsWithoutOwnWidth(coarse, 50), std::vector<int>{11});
  const QString notice = fineLevelNotice(coarse, 100);
  EXPECT_TRUE(notice.contains(QStringLiteral("Level 11 (6/5.5) shows the stripes of level 10"))) << notice.toStdString();
  // Level 10 has a width of its own, so the notice must not name it.
  EXPECT_FALSE(notice.contains(QStringLiteral("Level 10 ")));
  // A denser screen shows all eleven at their own width: nothing to tell.
  const double fine = 3840.0 / 384;
  EXPECT_TRUE(levelsWithoutOwnWidth(fine, 100).empty());
  EXPECT_TRUE(levelsWithoutOwnWidth(fine, 50).empty());
  EXPECT_EQ(fineLevelNotice(fine, 100), QString());
  // A coarse screen loses several; each is named.
  const double veryCoarse = 1024.0 / 1000;
  const auto lost = levelsWithoutOwnWidth(veryCoarse, 100);
  EXPECT_GE(lost.size(), 2u);
  // The trailing space keeps "Level 1" from matching inside "Level 10" or "Level 11".
  for (int level : lost) EXPECT_TRUE(fineLevelNotice(veryCoarse, 100).contains(QStringLiteral("Level %1 ").arg(level)));
}

// The left edge and the margin are the screen width divided by 25: 28800 / 25 = 1152.
TEST(AcuityLevels, PlacementOfTheGratingWindowAndItsKeypadLimits) {
  AcuityState s;
  computeGratingPlacement(s, 28800, 16200);
  EXPECT_EQ(s.GratingLeftXTwips, 1152);
  EXPECT_EQ(s.GratingRightXTwips, 21600);
  EXPECT_EQ(s.GratingColumnLeftTwips, 11520);
  EXPECT_EQ(s.GratingRowTopTwips, 5786);  // 5785.71
  EXPECT_EQ(s.GratingUpYTwips, 648);
  EXPECT_EQ(s.GratingDownYTwips, 10414);  // 10414.29
  EXPECT_EQ(s.GratingMarginTwips, 1152);
  // Halves go to the even neighbour: 1212.5 / 25 = 48.5.
  computeGratingPlacement(s, 1212.5, 100);
  EXPECT_EQ(s.GratingLeftXTwips, 48);  // 48.5 -> 48

  const int m = 1152;
  const double S = 28800, w = 5376;
  // Two hundred steps of 100 twips go past any limit here, so run returns where the edge stops.
  auto run = [&](int32_t edge, bool right, bool plus) {
    for (int i = 0; i < 200; ++i) edge = keypadMovedEdge(edge, right, plus, m, S, w);
    return edge;
  };
  EXPECT_EQ(run(1152, false, true), 5852);
  EXPECT_EQ(run(5852, false, false), 1152);
  EXPECT_EQ(run(21600, true, false), 17200);
  EXPECT_EQ(run(21600, true, true), 22300);
  // One keypad step moves the edge by 100 twips.
  EXPECT_EQ(keypadMovedEdge(1152, false, true, m, S, w), 1252);
}

TEST(AcuityLevels, GrayButtonCaptionAndInstructions) {
  // Two spaces after the colon, and a bare carriage return between the two lines.
  EXPECT_EQ(grayButtonCaption(150),
            QStringLiteral("Gray Scale:  150 / click R or L arrow on the scroll bar to change value\r"
                           "Double click this button when finished"));
  const QString text = acuityInstructions();
  EXPECT_TRUE(text.endsWith(QStringLiteral("option.\r\n")));
  // The trailing CRLF is cut off first so the split gives 39 lines with no empty last element.
  const QStringList lines = text.left(text.size() - 2).split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 39);
  EXPECT_EQ(lines[0], QStringLiteral("How to Perform Preferential Looking Cards Test"));
  EXPECT_EQ(lines[8], QStringLiteral("* F12 - To start face animation for attention grapping"));
  // Empty lines at 14 and 29 separate the sections of the text.
  EXPECT_EQ(lines[14], QString());
  EXPECT_EQ(lines[19],
            QStringLiteral("* If the stripes are too light or to dark for your display particularly at the lower VA "
                           "levels you can adjust the gray scale of stripes by pressing F4. It is best if you use "
                           "lower VA levels for this purpose by pressing no '9' or '0' and move the horizontal scroll "
                           "bar until you are satisfied with the contrast of the stripes contrast relating to the "
                           "background. You can save this scale for future use."));
  EXPECT_EQ(lines[29], QString());
  EXPECT_EQ(lines[30], QStringLiteral("To Test one particular grating"));
  EXPECT_EQ(lines[38], QStringLiteral("* You need to complete the 10 attempts to show the 'Print Test' option."));
}
