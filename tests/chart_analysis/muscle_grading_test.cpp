// Muscle grading: grade words of vertical and horizontal muscles, rounding, findings
// texts in muscle order, the two flags, and skipped points.
#include "chart_analysis/analysis_fixture.h"

namespace evu::test {
namespace {

using M = Muscle;

TEST(MuscleGrading, GradeWordTable) {
  struct Case { int i, o; bool vertical; const char* grade; };
  const Case cases[] = {
      // vertical muscles: one value suffices, higher grade and then overaction first
      {5, -5, true, "OA-G2"}, {1, -5, true, "UA-G2"}, {-8, 2, true, "UA-G4"}, {2, -2, true, "OA-G1"},
      {3, -6, true, "UA-G3"}, {6, 0, true, "OA-G3"}, {0, -7, true, "UA-G4"}, {-3, 1, true, "UA-G1"},
      {1, -1, true, ""}, {29, 0, true, "OA-G4"},
      // horizontal muscles: both values needed
      {5, 3, false, "OA-G1"}, {6, 5, false, "OA-G2"}, {5, 1, false, ""}, {-7, 0, false, "UA-G4"},
      {6, 6, false, "OA-G3"}, {-6, -6, false, "UA-G3"}, {-4, -3, false, "UA-G1"}, {-4, -4, false, "UA-G2"},
      // skip marks and the skip limits
      {30, 0, true, "Skip"}, {0, 1010, true, "Skip"}, {-30, 0, false, "UA-Skip"}, {-5, -1000, false, "UA-Skip"},
      {-40, 40, true, "Skip"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(gradeWord(c.i, c.o, c.vertical), QString::fromLatin1(c.grade))
        << c.i << ", " << c.o << (c.vertical ? " vertical" : " horizontal");
}

TEST(MuscleGrading, DeviationsRoundHalfToEvenAfterTheSign) {
  struct Case { double deviation; int sign; int value; bool known; };
  const Case cases[] = {{1.5, 1, 2, true},   {2.5, 1, 2, true},   {3.5, 1, 4, true},   {-2.5, 1, -2, true},
                        {6.5, 1, 6, true},   {2.5, -1, -2, true}, {-3.5, -1, 4, true}, {1.49, 1, 1, true},
                        {1010, 1, 1010, false}, {-930, -1, 930, false}, {499.5, 1, 500, true}};
  for (const Case& c : cases) {
    const MuscleReading r = muscleReading(c.deviation, c.sign);
    EXPECT_EQ(r.value, c.value) << c.deviation;
    EXPECT_EQ(r.known, c.known) << c.deviation;
  }
}

TEST(MuscleGrading, ValuesAreReadFromEachMusclesPointsAndSign) {
  SharedState s;
  onTargetTests(s, 2);
  // Every point of test 2 holds a distinct deviation: point number + 0.25 in X, minus
  // that in Y, on the right; twice that on the left.
  for (int k = 0; k < 25; ++k) {
    s.RightDevX.set(static_cast<float>(k + 0.25), k, 1);
    s.RightDevY.set(static_cast<float>(-(k + 0.25)), k, 1);
    s.LeftDevX.set(static_cast<float>(2 * k + 0.25), k, 1);
    s.LeftDevY.set(static_cast<float>(-(2 * k + 0.25)), k, 1);
  }
  const MuscleValues v = readMuscleValues(s, 1);
  struct Case { Muscle m; int i, o; };
  const Case cases[] = {{M::RIO, -6, 0},   {M::RSR, -8, -4},  {M::RIR, 18, 24},  {M::RSO, 16, 20},
                        {M::RMR, 11, 10},  {M::RLR, -13, -14}, {M::LIO, -16, -8}, {M::LSR, -12, 0},
                        {M::LIR, 32, 40},  {M::LSO, 36, 48},  {M::LMR, -26, -28}, {M::LLR, 22, 20}};
  for (const Case& c : cases) {
    EXPECT_EQ(v[c.m].i.value, c.i) << muscleRow(c.m).code;
    EXPECT_EQ(v[c.m].o.value, c.o) << muscleRow(c.m).code;
  }
  // Test 1 is all on target.
  for (const MuscleValue& x : readMuscleValues(s, 0).m) EXPECT_EQ(x.i.value + x.o.value, 0);
}

TEST(MuscleGrading, FindingsTextsKeepMuscleOrderAndTheFlagsFollowTheValues) {
  SharedState s;
  onTargetTests(s, 1);
  s.RightDevY.set(6.5f, 6, 0);  // RIO.i = 6 (half to even)
  setMuscle(s, M::RIR, 0, -2);
  setMuscle(s, M::LMR, -4, -3);
  setMuscle(s, M::LLR, 3, 2);
  Grading g = gradeMuscles(readMuscleValues(s, 0));
  EXPECT_EQ(g.rightVertical, QStringLiteral("* RIO-OA-G3\r\n* RIR-UA-G1\r\n"));
  EXPECT_EQ(g.leftHorizontal, QStringLiteral("* LMR-UA-G1\r\n* LLR-OA-G1\r\n"));
  EXPECT_TRUE(g.leftVertical.isEmpty());
  EXPECT_TRUE(g.rightHorizontal.isEmpty());
  EXPECT_FALSE(g.horizontalFlag);  // LMR -4 and -3: not both at 4
  EXPECT_FALSE(g.verticalFlag);    // RIO 6 and 0: not both at 3

  struct Case { Set set; const char* finding; bool horizontal, vertical; };
  const Case cases[] = {
      {{M::RSR, 3, 3}, "RSR-OA-G1", false, true},   {{M::RSR, 8, 0}, "RSR-OA-G4", false, false},
      {{M::LSO, -3, -3}, "LSO-UA-G1", false, true}, {{M::LMR, -4, -4}, "LMR-UA-G2", true, false},
      {{M::RLR, 4, 4}, "RLR-OA-G2", true, false},   {{M::LLR, 4, 3}, "LLR-OA-G1", false, false},
  };
  for (const Case& c : cases) {
    g = gradeMuscles(valuesOf({c.set}));
    EXPECT_EQ(finding(c.set.muscle, valuesOf({c.set})[c.set.muscle]), QString::fromLatin1(c.finding));
    EXPECT_EQ(g.horizontalFlag, c.horizontal) << c.finding;
    EXPECT_EQ(g.verticalFlag, c.vertical) << c.finding;
  }
}

TEST(MuscleGrading, ASkippedPointGradesSkipButRaisesNoFlag) {
  SharedState s;
  onTargetTests(s, 1);
  s.RightDevY.set(1010.0f, 0, 0);   // point 0 skipped upward: RIO.o about 1010
  s.RightDevY.set(4.2f, 6, 0);      // RIO.i = 4
  s.RightDevY.set(-930.0f, 20, 0);  // point 20 skipped downward: RSO.o about 930
  s.LeftDevX.set(-970.0f, 14, 0);   // point 14 skipped to the right: LMR.o about 970
  s.LeftDevX.set(-5.0f, 13, 0);     // LMR.i = 5
  const MuscleValues v = readMuscleValues(s, 0);
  EXPECT_EQ(v[M::RIO].o.value, 1010);
  EXPECT_FALSE(v[M::RIO].o.known);
  EXPECT_EQ(v[M::RSO].o.value, 930);
  const Grading g = gradeMuscles(v);
  EXPECT_EQ(g.rightVertical, QStringLiteral("* RIO-Skip\r\n* RSO-Skip\r\n"));
  EXPECT_EQ(g.leftHorizontal, QStringLiteral("* LMR-Skip\r\n"));
  // 4 and "1010", 5 and "970" would raise both flags if the marks counted as values.
  EXPECT_FALSE(g.verticalFlag);
  EXPECT_FALSE(g.horizontalFlag);
}

}  // namespace
}  // namespace evu::test
