// Scoring and listing of a finished acuity run.
#include <gtest/gtest.h>

#include "acuity_test/acuity_list.h"
#include "acuity_test/acuity_run.h"
#include "common/shared_state.h"

using namespace evu;

namespace {

// PLDistanceCm is set before InitPLTest, which then loads the labels for that distance that the
// score lines start with.
AcuityState runWith(int distance = 100) {
  AcuityState s;
  s.PLDistanceCm = distance;
  InitPLTest(s);
  return s;
}

// Column 1 holds the side the grating was shown on and column 2 the key pressed.
void answer(AcuityState& s, int level, int attempt, const char* side, const char* key) {
  s.PLAnswers.set(QString::fromLatin1(side), level, attempt, 1);
  s.PLAnswers.set(QString::fromLatin1(key), level, attempt, 2);
}

}  // namespace

TEST(AcuityList, AllAnsweredCorrectly) {
  AcuityState s = runWith();
  for (int level = 1; level <= 11; ++level)
    for (int a = 1; a <= 3; ++a) answer(s, level, a, a == 2 ? "L" : "R", a == 2 ? "L" : "R");
  const QStringList lines = scorePLRun(s);
  // Eleven levels, each with three attempt lines and a " " separator: 11 × 4 = 44.
  ASSERT_EQ(lines.size(), 44);
  for (int level = 1; level <= 11; ++level) {
    const QString first = lines[(level - 1) * 4];
    EXPECT_TRUE(first.endsWith(QStringLiteral("\t 3/ 3"))) << first.toStdString();
    EXPECT_TRUE(first.startsWith(s.AcuityLabels.get(level, 1) + QLatin1Char('\t')));
    EXPECT_EQ(lines[(level - 1) * 4 + 3], QStringLiteral(" "));
  }
  EXPECT_EQ(lines[0], QStringLiteral("6/320\tR\tR\tY\t 3/ 3"));
  // Later attempts show "......" in place of the label and end with a tab and no score.
  EXPECT_EQ(lines[1], QStringLiteral("......\tL\tL\tY\t"));
  // The score is stored in column 4 of the first attempt only.
  EXPECT_EQ(s.PLAnswers.get(1, 1, 4), QStringLiteral(" 3/ 3"));
  EXPECT_EQ(s.PLAnswers.get(1, 2, 4), QString());
}

TEST(AcuityList, MissesUnreachedLevelsAndAFirstAttemptNeverAnswered) {
  AcuityState s = runWith();
  s.PLMetricLabels = 0;  // feet
  answer(s, 1, 1, "R", "R");
  // Shown left but answered right: marked N, and the mark is written into column 3.
  answer(s, 1, 2, "L", "R");
  answer(s, 1, 3, "R", "R");
  // Level 2: only its later attempts were answered.
  answer(s, 2, 2, "L", "L");
  answer(s, 2, 3, "R", "L");
  const QStringList lines = scorePLRun(s);
  ASSERT_EQ(lines.size(), 44);
  EXPECT_EQ(lines[0], QStringLiteral("20/1070\tR\tR\tY\t 2/ 3"));
  EXPECT_EQ(lines[1], QStringLiteral("......\tL\tR\tN\t"));
  EXPECT_EQ(lines[2], QStringLiteral("......\tR\tR\tY\t"));
  EXPECT_EQ(s.PLAnswers.get(1, 2, 3), QStringLiteral("N"));
  // The level's score stands on its first line all the same.
  EXPECT_EQ(lines[4], QStringLiteral("20/800\tNot Tested\t\t\t 1/ 2"));
  EXPECT_EQ(lines[5], QStringLiteral("......\tL\tL\tY\t"));
  EXPECT_EQ(s.PLAnswers.get(2, 1, 1), QStringLiteral("Not Tested"));
  EXPECT_EQ(s.PLAnswers.get(2, 1, 3), QString());
  // A level never reached: no score.
  EXPECT_EQ(lines[8], QStringLiteral("20/540\tNot Tested"));
  EXPECT_EQ(lines[9], QStringLiteral("......\tNot Tested"));
  EXPECT_EQ(lines[10], QStringLiteral("......\tNot Tested"));
  EXPECT_EQ(lines[11], QStringLiteral(" "));
  EXPECT_EQ(s.PLAnswers.get(3, 1, 4), QStringLiteral(" 0/ 0"));
}

TEST(AcuityList, OneChosenLevelListsItsTenAttempts) {
  for (int distance : {100, 50}) {
    AcuityState s = runWith(distance);
    // This answer goes into PLAnswers, which a single-level run does not list.
    answer(s, 1, 1, "L", "L");  // before the switch: not listed
    chooseSingleLevel(s, 5);
    for (int a = 1; a <= 10; ++a) {
      s.PLSingleLevelAnswers.set(QStringLiteral("L"), 5, a, 1);
      // Seven of the ten answers match, hence " 7/ 10"; the ten takes more than the two places.
      s.PLSingleLevelAnswers.set(a <= 7 ? QStringLiteral("L") : QStringLiteral("R"), 5, a, 2);
    }
    const QStringList lines = scorePLRun(s);
    // Ten attempt lines and the separator.
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], s.AcuityLabels.get(5, 1) + QStringLiteral("\tL\tL\tY\t 7/ 10"));
    EXPECT_EQ(lines[9], QStringLiteral("......\tL\tR\tN\t"));
    EXPECT_EQ(lines[10], QStringLiteral(" "));
    // Scoring a single-level run leaves single-level mode.
    EXPECT_EQ(s.PLSingleLevelMode, 0);
  }
  AcuityState other = runWith();
  // A distance with no table gives an empty list.
  other.PLDistanceCm = 75;
  EXPECT_TRUE(scorePLRun(other).isEmpty());
  // Each number is right-aligned in two places.
  EXPECT_EQ(scoreText(2, 3), QStringLiteral(" 2/ 3"));
}
