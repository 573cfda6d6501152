// The deviation test's readings without a window: the places of the nine positions,
// the readouts, the gaze-angle answers and whole runs replayed as key sequences.
#include <gtest/gtest.h>

#include <cmath>

#include "common/shared_state.h"
#include "deviation_test/radial_run.h"

using namespace evu;

namespace {

// Computed in double and narrowed to float, so the readouts divide by the same single-precision
// ratio; its inverse, 0.45, is the size of one step in degrees.
constexpr float kPdPerDeg = static_cast<float>(100.0 / 45.0);

// Only the grid shape and the gaze angle are set; every other field keeps its default, which puts
// the centre at (40, 40) as the place checks assume.
RadialCourt court(bool circular, int angle = 20) {
  RadialCourt c;
  c.circular = circular;
  c.gazeAngle = angle;
  return c;
}

// A state holding `tests` test columns, the newest one just begun.
SharedState stateWithTests(int tests) {
  SharedState s;
  s.TestCount = tests;
  // reset sizes the per-test lists so Param, Param2 and Mode have an entry to write; FileLoaded
  // starts at 1 so a finished run can be seen clearing it.
  s.TestInfo.reset(tests);
  s.FileLoaded = 1;
  return s;
}

// Replays keys: E Enter, S skip (F8), B Backspace, < > ^ v moves, [ ] turns.
void play(RadialRun& run, const char* keys) {
  // Unknown characters are passed over and every outcome is discarded; checks that need an outcome
  // call EnterPoint directly.
  for (const char* k = keys; *k; ++k) {
    switch (*k) {
      case 'E': run.EnterPoint(); break;
      case 'S': run.SkipPoint(); break;
      case 'B': run.backone(); break;
      case '<': run.moveH(-1); break;
      case '>': run.moveH(1); break;
      case '^': run.moveV(-1); break;
      case 'v': run.moveV(1); break;
      case '[': run.turn(-1); break;
      case ']': run.turn(1); break;
      default: break;
    }
  }
}

}  // namespace

TEST(RadialPlaces, CurvedAndCircularGrids) {
  struct Case { bool circular; int angle; int position; double dx, dy; };
  // Offsets from the centre. Circular corners lie on the circle of the gaze angle, 30 / sqrt(2) ≈
  // 21.213 on each axis; curved corners sit further out, 26.565 at 30 and 18.882 at 20. The middle
  // positions are the plain angle in both grids.
  const Case cases[] = {
      {false, 30, 0, -26.565, -26.565}, {false, 30, 8, 26.565, 26.565}, {false, 30, 1, 0, -30},
      {false, 30, 5, 30, 0},            {false, 20, 2, 18.882, -18.882}, {false, 20, 4, 0, 0},
      {true, 30, 0, -21.213, -21.213},  {true, 30, 2, 21.213, -21.213},  {true, 30, 6, -21.213, 21.213},
      {true, 30, 8, 21.213, 21.213},    {true, 30, 7, 0, 30},            {true, 30, 3, -30, 0},
      {true, 30, 1, 0, -30},            {true, 25, 5, 25, 0},            {true, 25, 4, 0, 0},
  };
  for (const Case& c : cases) {
    const auto places = radialPlaces(court(c.circular, c.angle));
    EXPECT_NEAR(places[c.position].x() - 40, c.dx, 1e-3) << c.circular << " " << c.angle << " " << c.position;
    EXPECT_NEAR(places[c.position].y() - 40, c.dy, 1e-3) << c.circular << " " << c.angle << " " << c.position;
  }
  // The curved grid's width follows the pixel aspect: its centre moves with it.
  RadialCourt wide = court(false);
  wide.scaleWidth = 90;
  // With the default width the centre is at 40; a width of 90 puts it at 45, half the width, while
  // position 5 stays the 20-degree angle to its right at 65.
  EXPECT_NEAR(radialPlaces(wide)[4].x(), 45, 1e-6);
  EXPECT_NEAR(radialPlaces(wide)[5].x(), 65, 1e-4);
}

TEST(RadialReadouts, UnitsDirectionsAndWords) {
  struct Case { int h, v, t; RadialEye eye; bool pd; const char *hText, *vText, *tText; };
  // For the right eye negative H is Eso and for the left eye Exo; positive V is Hypo and negative
  // V is Hyper; negative T is Inclyclotorsion. Torsion reads in DG in both modes, and a zero
  // offset gets no word, yet H 1 in degrees rounds to 0 and keeps its word.
  const Case cases[] = {
      {-12, 0, -3, RadialEye::Right, true, "12 PD Eso-deviation", "0 PD", "3 DG Inclyclotorsion"},
      {-12, 0, -3, RadialEye::Right, false, "5 DG Eso-deviation", "0 DG", "3 DG Inclyclotorsion"},
      {-12, 4, 2, RadialEye::Left, true, "12 PD Exo-deviation", "4 PD Hypo-deviation", "2 DG Excyclotorsion"},
      {7, -30, 0, RadialEye::Left, true, "7 PD Eso-deviation", "30 PD Hyper-deviation", "0 DG"},
      {1, 70, 0, RadialEye::Right, false, "0 DG Exo-deviation", "31 DG Hypo-deviation", "0 DG"},
      {-20, -30, 0, RadialEye::Right, false, "9 DG Eso-deviation", "13 DG Hyper-deviation", "0 DG"},
      {0, 0, 0, RadialEye::Right, true, "0 PD", "0 PD", "0 DG"},
  };
  for (const Case& c : cases) {
    // In degree mode H and V are steps divided by kPdPerDeg: -12 gives 5.4, read as 5 DG.
    const RadialReadouts r = radialReadouts(c.h, c.v, c.t, c.eye, c.pd, kPdPerDeg);
    EXPECT_EQ(r.h, QString::fromLatin1(c.hText)) << c.h;
    EXPECT_EQ(r.v, QString::fromLatin1(c.vText)) << c.v;
    EXPECT_EQ(r.t, QString::fromLatin1(c.tText)) << c.t;
  }
  // Single-precision division, halves to the even neighbour.
  const int steps[] = {1, 2, 5, 10, 20, 30, 70, 100, -30};
  // 10 steps is 4.5 and reads 4, the even neighbour; -30 reads 13, so the sign is dropped here and
  // carried by the word instead.
  const int degrees[] = {0, 1, 2, 4, 9, 13, 31, 45, 13};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(stepsToDegrees(steps[i], kPdPerDeg), degrees[i]) << steps[i];
}

TEST(RadialGazeAngle, AnswersAndStoredValues) {
  struct Case { const char* answer; bool taken; int angle; };
  // Spaces are trimmed and "15.0" counts as 15; 17 is a number but not an accepted angle, and "2O"
  // holds a letter O.
  const Case cases[] = {{"25", true, 25}, {" 30 ", true, 30}, {"15.0", true, 15}, {"17", false, 0},
                        {"abc", false, 0}, {"", false, 0},     {"2O", false, 0}};
  for (const Case& c : cases) {
    // Only accepted answers are checked against angle; what a rejection leaves in it is not
    // asserted.
    int angle = 0;
    EXPECT_EQ(parseGazeAngle(QString::fromLatin1(c.answer), &angle), c.taken) << c.answer;
    if (c.taken) {
      EXPECT_EQ(angle, c.angle) << c.answer;
    }
  }
  const double stored[] = {0, 10, 15, 17, 25, 30, 45, -20};
  const int used[] = {20, 20, 15, 20, 25, 30, 20, 20};
  // Of the stored values only 15, 25 and 30 are kept; every other, including 45 and negatives, is
  // used as 20.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(radialGazeAngle(stored[i]), used[i]) << stored[i];
}

TEST(RadialRun, PositionOrderAndNineEntersWithoutAMove) {
  SharedState s = stateWithTests(1);
  RadialRun run(s);
  run.start(court(false), 1 / kPdPerDeg);
  // Centre first, then upper and lower middle, left and right middle, then the corners top-left,
  // top-right, bottom-left, bottom-right.
  const int order[9] = {4, 1, 7, 3, 5, 0, 2, 6, 8};
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(run.posIndex(), order[k]);
    EXPECT_EQ(run.pointsDone(), k);
    const RadialRun::Outcome o = run.EnterPoint();
    // The ninth Enter returns RightEyeFinished, and the run turns to the left eye at the centre
    // again.
    EXPECT_EQ(o, k < 8 ? RadialRun::Outcome::Moved : RadialRun::Outcome::RightEyeFinished);
  }
  EXPECT_TRUE(run.testingLeft());
  EXPECT_EQ(run.posIndex(), 4);
  EXPECT_EQ(s.RightEyeDone, -1);
  EXPECT_EQ(s.RightEyePending, 1);
  EXPECT_EQ(s.RightTested, QStringLiteral("OD"));
  play(run, "EEEEEEEE");
  EXPECT_EQ(run.EnterPoint(), RadialRun::Outcome::TestFinished);
  EXPECT_TRUE(run.finished());
  EXPECT_EQ(run.EnterPoint(), RadialRun::Outcome::Ignored);
  // The stores are indexed by position 0 to 24, test column, and 1 to 3 for H, V and T; with no
  // moves every reading and deviation is 0.
  for (int p = 0; p < 25; ++p) {
    for (int j = 1; j <= 3; ++j) {
      EXPECT_EQ(s.RightHvt.get(p, 0, j), 0);
      EXPECT_EQ(s.LeftHvt.get(p, 0, j), 0);
    }
    EXPECT_FLOAT_EQ(s.RightDevX.get(p, 0), 0);
    EXPECT_FLOAT_EQ(s.LeftDevY.get(p, 0), 0);
  }
  EXPECT_EQ(s.TestInfo.Param.value(0), QStringLiteral("20"));
  EXPECT_EQ(s.TestInfo.Param2.value(0), QStringLiteral("d"));
  // "KR" is the mode written for the curved grid; the circular grid writes "ZC".
  EXPECT_EQ(s.TestInfo.Mode.value(0), QStringLiteral("KR"));
  EXPECT_EQ(s.LeftEyeDone, -1);
  EXPECT_EQ(s.LeftTested, QStringLiteral("OS"));
  EXPECT_EQ(s.LeftEyePending, 1);
  EXPECT_EQ(s.ChartUnsaved, 1);
  EXPECT_EQ(s.FileLoaded, 0);
  EXPECT_EQ(s.ShownTestIndex, 0);
}

TEST(RadialRun, ReadingsSkipsAndTheirMeasuredPlaces) {
  SharedState s = stateWithTests(1);
  RadialRun run(s);
  run.start(court(true, 25), 0.45);
  // Centre skipped; upper middle entered with H -12, V 3, T -2.
  play(run, "S");
  for (int i = 0; i < 12; ++i) run.moveH(-1);
  play(run, "vvv[[");
  // Taken before Enter, because Enter moves on to the next position.
  const QPointF mobile = run.mobileCentre();
  play(run, "E");
  // A skipped point reads 500, and the skipped centre's measured place is (0, 0).
  EXPECT_EQ(run.reading(RadialEye::Right, 4, 1), 500);
  EXPECT_EQ(run.reading(RadialEye::Right, 4, 3), 500);
  EXPECT_FLOAT_EQ(run.measuredX(4), 0);
  EXPECT_FLOAT_EQ(run.measuredY(4), 0);
  EXPECT_EQ(run.reading(RadialEye::Right, 1, 1), -12);
  EXPECT_EQ(run.reading(RadialEye::Right, 1, 2), 3);
  EXPECT_EQ(run.reading(RadialEye::Right, 1, 3), -2);
  EXPECT_FLOAT_EQ(run.measuredX(1), static_cast<float>(mobile.x()));
  EXPECT_NEAR(mobile.x(), 40 - 12 * 0.45, 1e-9);
  // The upper middle at angle 25 lies at y 15; three steps down of 0.45 add 1.35, and twelve steps
  // left take x to 34.6.
  EXPECT_NEAR(mobile.y(), 40 - 25 + 3 * 0.45, 1e-6);
  // Skipping keeps the offsets; position 3 goes far left for the right eye.
  play(run, "ES");  // 7 entered, 3 skipped
  EXPECT_EQ(run.h(), -12);
  // For the right eye the skipped left middle is put far left, at -1000.
  EXPECT_FLOAT_EQ(run.measuredX(3), -1000);
  play(run, "EEEEE");  // 5, 0, 2, 6, 8: the right eye ends
  ASSERT_TRUE(run.testingLeft());
  // Each eye starts from zero offsets.
  EXPECT_EQ(run.h(), 0);
  // The skipped centre's deviation is the centre's place itself (40, 40).
  EXPECT_FLOAT_EQ(s.RightDevX.get(4, 0), 40);
  EXPECT_FLOAT_EQ(s.RightDevY.get(4, 0), 40);
  // The stored deviation is the place minus the measured place: 15 - (-1000) = 1015 at position 3,
  // 40 - 34.6 = 5.4 at position 1, and 40 - 0 at the skipped centre.
  EXPECT_NEAR(s.RightDevX.get(3, 0), 1000 + 15, 1e-3);
  EXPECT_NEAR(s.RightDevX.get(1, 0), 12 * 0.45, 1e-4);
  // The left eye's middle row points the other way; its corners do not.
  play(run, "EEESS");  // 4, 1, 7 entered; 3, 5 skipped
  // For the left eye position 3 goes far right and 5 far left, the mirror of the right eye; corner
  // 0 goes far up-left, to (-1000, -1000).
  EXPECT_FLOAT_EQ(run.measuredX(3), 1000);
  EXPECT_FLOAT_EQ(run.measuredX(5), -1000);
  play(run, "S");  // 0
  EXPECT_FLOAT_EQ(run.measuredX(0), -1000);
  EXPECT_FLOAT_EQ(run.measuredY(0), -1000);
  play(run, "EEE");
  ASSERT_TRUE(run.finished());
  EXPECT_EQ(s.RightHvt.get(1, 0, 1), -12);
  EXPECT_EQ(s.RightHvt.get(1, 0, 2), 3);
  EXPECT_EQ(s.RightHvt.get(1, 0, 3), -2);
  // A skip stores 500 in V as well as in H and T.
  EXPECT_EQ(s.RightHvt.get(4, 0, 2), 500);
  EXPECT_EQ(s.LeftHvt.get(5, 0, 1), 500);
  EXPECT_EQ(s.TestInfo.Param.value(0), QStringLiteral("25"));
  EXPECT_EQ(s.TestInfo.Mode.value(0), QStringLiteral("ZC"));
}

TEST(RadialRun, SkippedEdgeKeepsThePlaceItWasEnteredAt) {
  SharedState s = stateWithTests(1);
  RadialRun run(s);
  run.start(court(false), 0.45);
  // Offsets carry from one position to the next, so the upper middle is also entered at H 2.
  play(run, ">>E");  // centre at H 2
  play(run, "E");    // upper middle entered
  const float x1 = run.measuredX(1);
  // Skipping after a step back keeps the x it was entered at and puts only y far up, at -1000.
  play(run, "BS");   // back to it, then skipped: x kept, y far up
  EXPECT_FLOAT_EQ(run.measuredX(1), x1);
  EXPECT_FLOAT_EQ(run.measuredY(1), -1000);
  EXPECT_EQ(run.reading(RadialEye::Right, 1, 1), 500);
}

TEST(RadialRun, StepBackRules) {
  SharedState s = stateWithTests(1);
  RadialRun run(s);
  run.start(court(false), 0.45);
  // B with only the centre entered returns to it and clears the offsets rather than restoring the
  // centre's H 2, V 1, T 1.
  play(run, ">>v]E");  // centre entered at H 2, V 1, T 1
  play(run, "B");
  EXPECT_EQ(run.posIndex(), 4);
  EXPECT_EQ(run.pointsDone(), 0);
  EXPECT_EQ(run.h(), 0);
  EXPECT_EQ(run.t(), 0);
  play(run, ">>EvE");  // centre, then upper middle
  EXPECT_EQ(run.posIndex(), 7);
  play(run, "B");
  // Stepping back from 7 lands on 1 and restores the offsets entered there.
  EXPECT_EQ(run.posIndex(), 1);
  EXPECT_EQ(run.pointsDone(), 1);
  EXPECT_EQ(run.h(), 2);
  EXPECT_EQ(run.v(), 1);
  // Further back steps follow the order table; at the start nothing but a restart.
  const int expected[] = {4, 4};
  for (int p : expected) {
    play(run, "B");
    EXPECT_EQ(run.posIndex(), p);
  }
  EXPECT_EQ(run.h(), 0);

  // At the start of the left eye a step back restarts the left eye only.
  play(run, "<EEEEEEEEE");
  ASSERT_TRUE(run.testingLeft());
  const float devX = s.RightDevX.get(4, 0);
  EXPECT_NEAR(devX, 0.45, 1e-5);
  // The move is undone by the restart; the right eye's deviation and done flag are left as stored.
  play(run, ">B");
  EXPECT_TRUE(run.testingLeft());
  EXPECT_EQ(run.pointsDone(), 0);
  EXPECT_EQ(run.h(), 0);
  EXPECT_FLOAT_EQ(s.RightDevX.get(4, 0), devX);
  EXPECT_EQ(s.RightEyeDone, -1);
}

TEST(RadialRun, OffsetsStayWithinRange) {
  SharedState s = stateWithTests(1);
  RadialRun run(s);
  run.start(court(false), 0.45);
  // 600 steps exceed kMaxSteps, so H stops at the limit and moveH then reports false.
  for (int i = 0; i < 600; ++i) run.moveH(1);
  EXPECT_EQ(run.h(), RadialRun::kMaxSteps);
  EXPECT_FALSE(run.moveH(1));
  // A 64-bit step of -2^40 is clamped, not wrapped, and still counts as a move.
  EXPECT_TRUE(run.moveV(-qint64(1) << 40));
  EXPECT_EQ(run.v(), -RadialRun::kMaxSteps);
  for (int i = 0; i < 400; ++i) run.turn(-1);
  EXPECT_EQ(run.t(), -RadialRun::kMaxTorsion);
  run.EnterPoint();
  // The largest H is stored as 499, one below the skip marker 500, so a reading at the limit
  // cannot read as a skip.
  EXPECT_EQ(run.reading(RadialEye::Right, 4, 1), 499);
  EXPECT_NE(run.reading(RadialEye::Right, 4, 1), RadialRun::kSkipped);
}

TEST(RadialRun, ASecondTestKeepsTheFirstTestsColumn) {
  SharedState s = stateWithTests(1);
  {
    RadialRun run(s);
    run.start(court(false), 0.45);
    // The right eye is entered at H 3, then the left eye at H -2, since each eye starts at zero.
    play(run, ">>>EEEEEEEEE<<EEEEEEEEE");
  }
  ASSERT_EQ(s.RightHvt.get(4, 0, 1), 3);
  ASSERT_EQ(s.LeftHvt.get(4, 0, 1), -2);
  const float firstDev = s.LeftDevX.get(4, 0);
  // The test-data dialog adds a column; the second test fills it alone.
  s.TestCount = 2;
  // resize keeps the first test's info, unlike reset in stateWithTests.
  s.TestInfo.resize(2);
  RadialRun run(s);
  run.start(court(true, 30), 0.45);
  // ubound(1) of 1 means the stores now hold columns 0 and 1, and start has left column 0 as it
  // was.
  EXPECT_EQ(s.RightHvt.ubound(1), 1);
  EXPECT_EQ(s.RightHvt.get(4, 0, 1), 3);
  play(run, "v" "EEEEEEEEE" "EEEEEEEEE");
  EXPECT_EQ(s.RightHvt.get(4, 0, 1), 3);
  EXPECT_EQ(s.LeftHvt.get(4, 0, 1), -2);
  EXPECT_FLOAT_EQ(s.LeftDevX.get(4, 0), firstDev);
  // The single step down at the centre lands in column 1 as V 1.
  EXPECT_EQ(s.RightHvt.get(4, 1, 2), 1);
  EXPECT_EQ(s.TestInfo.Param.value(0), QStringLiteral("20"));
  EXPECT_EQ(s.TestInfo.Mode.value(0), QStringLiteral("KR"));
  EXPECT_EQ(s.TestInfo.Param.value(1), QStringLiteral("30"));
  EXPECT_EQ(s.TestInfo.Mode.value(1), QStringLiteral("ZC"));
  // The newest column is the one shown.
  EXPECT_EQ(s.ShownTestIndex, 1);
}
