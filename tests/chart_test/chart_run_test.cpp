/*
 * Tests ChartRun, the model of one eye's chart run, through its public calls only. A run is set up
 * with setBallSize and start, then driven by moveBall and by record, skip or stepBack, which ask
 * the 25 targets of a 5 × 5 grid in a spiral from the centre. Each run stores a measured ball
 * centre per target and a deviation of target minus measured. Skipped targets get filled values:
 * outward constants, copies from neighbours nearer the centre, and marks on skipped diagonals and
 * their corners. The Runner helper puts the ball on a different spot for every target, so each
 * stored value shows where it came from.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QString>
#include <functional>
#include <string>

#include "chart_test/chart_run.h"
#include "common/chart_geometry.h"

using namespace evu;
using Outcome = ChartRun::Outcome;

// The run keeps positions in single precision; compare to its last digits.
::testing::AssertionResult PointsNear(const char* ea, const char* eb, const QPointF& a, const QPointF& b) {
  // Both axes must lie within 1e-4, which allows for the float rounding of stored positions.
  if (std::abs(a.x() - b.x()) <= 1e-4 && std::abs(a.y() - b.y()) <= 1e-4) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << ea << " = (" << a.x() << ", " << a.y() << ") but " << eb << " = ("
                                       << b.x() << ", " << b.y() << ")";
}

namespace {

// The outward fill value for skipped points; the case names and the screen tests write it as 1000.
constexpr float kOut = ChartRun::kOutward;

// A run whose ball sits, for every target, at a spot of its own near the target, so
// each stored value can be told apart: centre = target + (0.5 + n/100, -0.25 - n/100).
struct Runner {
  ChartRun run;
  Runner() {
    // With a 2 × 2 ball the centre is the top left plus (1, 1), which placeBallFor relies on.
    // start(80) puts the first circle on (40, 40).
    run.setBallSize(2, 2);
    run.start(80);
  }
  static QPointF spot(const ChartRun& r, int n) {
    // Each target gets its own offset: for target 7 it is (0.57, -0.32).
    const QPointF p = r.target(n) + QPointF(0.5 + n / 100.0, -0.25 - n / 100.0);
    return {static_cast<float>(p.x()), static_cast<float>(p.y())};  // as stored
  }
  void placeBallFor(int n) {
    const QPointF c = spot(run, n);
    // moveBall takes the ball's top left, so half the ball size is subtracted from the wanted
    // centre.
    run.moveBall(c.x() - 1, c.y() - 1);
  }
  Outcome rec() {
    // It always aims at the target now asked, so a recorded value equals spotOf of that target.
    placeBallFor(run.askedTarget());
    return run.record();
  }
  // Plays a script: 'R' record, 'S' skip, 'B' step back, one letter per command.
  Outcome play(const std::string& script) {
    // An empty script returns Ignored; letters other than R, S or B change nothing.
    Outcome last = Outcome::Ignored;
    for (char c : script) {
      if (c == 'R') last = rec();
      else if (c == 'S') last = run.skip();
      else if (c == 'B') last = run.stepBack();
    }
    return last;
  }
  QPointF measured(int n) const { return {run.measuredX(n), run.measuredY(n)}; }
  QPointF spotOf(int n) const { return spot(run, n); }
};

}  // namespace

TEST(ChartRun, TwentyFiveRecordsFollowTheSpiralAndStoreTargetMinusMeasured) {
  ChartRun run;
  run.setBallSize(2, 2);
  run.start(80);
  // From the centre 12 the spiral goes down to 17, then turns through 16, 11, 6, 7 and 8, and
  // widens to the outer ring ending on 24.
  const int expected[25] = {12, 17, 16, 11, 6, 7, 8, 13, 18, 23, 22, 21, 20,
                            15, 10, 5, 0, 1, 2, 3, 4, 9, 14, 19, 24};
  for (int i = 0; i < 25; ++i) {
    const int asked = run.askedTarget();
    ASSERT_EQ(asked, expected[i]) << i;
    EXPECT_EQ(run.circleCentre(), run.target(asked));
    // Ball centre at target + (2, -2): right of and above the target.
    const QPointF c = run.target(asked) + QPointF(2, -2);
    run.moveBall(c.x() - 1, c.y() - 1);
    const Outcome o = run.record();
    // The 25th record finishes the eye, and pointCount and pointIndex then read 0.
    EXPECT_EQ(o, i < 24 ? Outcome::Done : Outcome::EyeFinished) << i;
    if (i < 24) {
      EXPECT_EQ(run.pointCount(), i + 1);
      // pointIndex is the target recorded last.
      EXPECT_EQ(run.pointIndex(), asked);
    }
  }
  EXPECT_EQ(run.pointCount(), 0);
  EXPECT_EQ(run.pointIndex(), 0);
  for (int n = 0; n < 25; ++n) {
    // The ball centre sits at the target plus (2, -2), so target minus measured gives (-2, 2)
    // everywhere.
    EXPECT_NEAR(run.deviationsX()[n], -2.f, 1e-4) << n;
    EXPECT_NEAR(run.deviationsY()[n], 2.f, 1e-4) << n;
  }
  // The targets are the projection's, about the centre of the 80-unit area.
  EXPECT_NEAR(run.target(0).x(), 6.5650, 5e-5);
  EXPECT_NEAR(run.target(24).y(), 73.4350, 5e-5);
}

TEST(ChartRun, RepeatedRecordsWithoutMovingStoreTheSameBallCentre) {
  ChartRun run;
  run.setBallSize(2.25, 2.25);
  run.start(80);
  run.moveBall(8, 8);
  run.record();
  run.record();
  // The ball's top left is (8, 8) and half its 2.25 size is 1.125, giving 9.125. The second record
  // reuses the centre left unchanged after the first.
  EXPECT_FLOAT_EQ(run.measuredX(12), 9.125f);
  EXPECT_FLOAT_EQ(run.measuredY(17), 9.125f);
  // Two records moved the run past 12 and 17, so 16 is asked next.
  EXPECT_EQ(run.askedTarget(), 16);
}

TEST(ChartRun, EveryTargetSkippedAloneStoresItsTableValue) {
  // For each target but the centre: record every point except that one, which is
  // skipped. Expected (x, y) per target: outward values, or the neighbour nearer the
  // centre ("n" as a target number) on the other axis; diagonals and corners end
  // outward on both axes, and a diagonal takes its corner with it.
  struct Case { int target; float x; int xFrom; float y; int yFrom; };
  // xFrom / yFrom >= 0: the measured value of that target; -1: the literal x / y.
  const Case cases[] = {
      {0, -kOut, -1, -kOut, -1},  {1, 0, 6, -kOut, -1},      {2, 0, 7, -kOut, -1},
      {3, 0, 8, -kOut, -1},       {4, kOut, -1, -kOut, -1},  {5, -kOut, -1, 0, 6},
      {6, -kOut, -1, -kOut, -1},  {7, 0, 12, -kOut, -1},     {8, kOut, -1, -kOut, -1},
      {9, kOut, -1, 0, 8},        {10, -kOut, -1, 0, 11},    {11, -kOut, -1, 0, 12},
      {13, kOut, -1, 0, 12},      {14, kOut, -1, 0, 13},     {15, -kOut, -1, 0, 16},
      {16, -kOut, -1, kOut, -1},  {17, 0, 12, kOut, -1},     {18, kOut, -1, kOut, -1},
      {19, kOut, -1, 0, 18},      {20, -kOut, -1, kOut, -1}, {21, 0, 16, kOut, -1},
      {22, 0, 17, kOut, -1},      {23, 0, 18, kOut, -1},     {24, kOut, -1, kOut, -1},
  };
  // Each skipped diagonal (6, 8, 16, 18) maps to its corner (0, 4, 20, 24); -1 means no corner.
  const int cornerBeyond[25] = {-1, -1, -1, -1, -1, -1, 0, -1, 4, -1, -1, -1, -1,
                                -1, -1, -1, 20, -1, 24, -1, -1, -1, -1, -1, -1};
  for (const Case& c : cases) {
    Runner r;
    Outcome last = Outcome::Ignored;
    for (int i = 0; i < 25; ++i) {
      // kChartPointOrder[i] is the i-th target asked; that step skips instead of recording.
      if (kChartPointOrder[i] == c.target) {
        last = r.run.skip();
        // A skip counts as a point taken, like a record, except on the 25th step, where the count
        // resets.
        if (i < 24) {
          EXPECT_EQ(r.run.pointCount(), i + 1) << c.target;
        }
      } else {
        last = r.rec();
      }
    }
    ASSERT_EQ(last, Outcome::EyeFinished) << c.target;
    const float x = c.xFrom >= 0 ? r.run.measuredX(c.xFrom) : c.x;
    const float y = c.yFrom >= 0 ? r.run.measuredY(c.yFrom) : c.y;
    EXPECT_FLOAT_EQ(r.run.measuredX(c.target), x) << c.target;
    EXPECT_FLOAT_EQ(r.run.measuredY(c.target), y) << c.target;
    EXPECT_FLOAT_EQ(r.run.deviationsX()[c.target], float(r.run.target(c.target).x()) - x) << c.target;
    EXPECT_FLOAT_EQ(r.run.deviationsY()[c.target], float(r.run.target(c.target).y()) - y) << c.target;
    // The corner beyond a skipped diagonal is outward too, though it was recorded.
    if (const int corner = cornerBeyond[c.target]; corner >= 0) {
      EXPECT_FLOAT_EQ(std::abs(r.run.measuredX(corner)), kOut) << c.target;
      EXPECT_FLOAT_EQ(std::abs(r.run.measuredY(corner)), kOut) << c.target;
    }
    // Every other target keeps its measurement.
    for (int n = 0; n < 25; ++n) {
      // The skipped target and its corner were overwritten and were checked above.
      if (n == c.target || n == cornerBeyond[c.target]) continue;
      EXPECT_PRED_FORMAT2(PointsNear, r.measured(n), r.spotOf(n)) << c.target << " / " << n;
    }
    // Once the eye is finished, no mark remains.
    EXPECT_FALSE(r.run.anyMark());
  }
}

TEST(ChartRun, SkipSequences) {
  struct Case {
    const char* name;
    std::string script;
    std::function<void(Runner&)> check;
  };
  const Case cases[] = {
      {"F8 before the first point does nothing", "S",
       [](Runner& r) {
         // A skip before the centre is recorded is ignored: nothing is counted and 12 is still
         // asked.
         EXPECT_EQ(r.run.pointCount(), 0);
         EXPECT_EQ(r.run.askedTarget(), 12);
       }},
      {"skipping 17 copies x of 12 and moves on to 16", "RS",
       [](Runner& r) {
         EXPECT_PRED_FORMAT2(PointsNear, r.measured(17), QPointF(r.run.measuredX(12), kOut));
         EXPECT_EQ(r.run.askedTarget(), 16);
         EXPECT_EQ(r.run.circleCentre(), r.run.target(16));
       }},
      {"skipping 7 and later 2: both carry x of 12", "RRRRRSRRRRRRRRRRRRS",
       [](Runner& r) {
         // The script skips the 6th point (7) and the 19th (2). Each takes its x from 12, two
         // targets nearer the centre in a straight line.
         EXPECT_PRED_FORMAT2(PointsNear, r.measured(7), QPointF(r.run.measuredX(12), -kOut));
         EXPECT_PRED_FORMAT2(PointsNear, r.measured(2), QPointF(r.run.measuredX(12), -kOut));
       }},
      {"skipping 6 holds (0, 0) and marks 6 and 0", "RRRRS",
       [](Runner& r) {
         // Right after the skip, 6 holds (0, 0) and is marked along with its corner 0. The corner
         // 4 is not marked.
         EXPECT_PRED_FORMAT2(PointsNear, r.measured(6), QPointF(0, 0));
         EXPECT_TRUE(r.run.marked(6));
         EXPECT_TRUE(r.run.marked(0));
         EXPECT_FALSE(r.run.marked(4));
       }},
      {"skipping 6 and later 1 leaves 1 at (0, -1000)", "RRRRSRRRRRRRRRRRRSRRRRRRR",
       [](Runner& r) {
         // Target 1 normally copies x from 6. With 6 skipped as well, 1 ends at 0, and 6 and 0 end
         // outward on both axes.
         EXPECT_PRED_FORMAT2(PointsNear, r.measured(1), QPointF(0, -kOut));
         EXPECT_PRED_FORMAT2(PointsNear, r.measured(6), QPointF(-kOut, -kOut));
         EXPECT_PRED_FORMAT2(PointsNear, r.measured(0), QPointF(-kOut, -kOut));
       }},
      {"skipping 24, the 25th point, ends the eye", "RRRRRRRRRRRRRRRRRRRRRRRRS",
       [](Runner& r) {
         EXPECT_PRED_FORMAT2(PointsNear, r.measured(24), QPointF(kOut, kOut));
         EXPECT_EQ(r.run.pointCount(), 0);
       }},
      {"everything after the centre skipped", "RSSSSSSSSSSSSSSSSSSSSSSSS",
       [](Runner& r) {
         // Corners and diagonals end outward on both axes. Axis targets copy the centre's x or y,
         // and the rest are 0 on their copy axis.
         const float cx = r.run.measuredX(12), cy = r.run.measuredY(12);
         for (int n : {0, 4, 6, 8, 16, 18, 20, 24}) {
           EXPECT_EQ(std::abs(r.run.measuredX(n)), kOut) << n;
           EXPECT_EQ(std::abs(r.run.measuredY(n)), kOut) << n;
         }
         for (int n : {2, 7, 17, 22}) EXPECT_EQ(r.run.measuredX(n), cx) << n;
         for (int n : {10, 11, 13, 14}) EXPECT_EQ(r.run.measuredY(n), cy) << n;
         for (int n : {1, 3, 21, 23}) EXPECT_EQ(r.run.measuredX(n), 0.f) << n;
         for (int n : {5, 9, 15, 19}) EXPECT_EQ(r.run.measuredY(n), 0.f) << n;
         EXPECT_FALSE(r.run.anyMark());
       }},
      {"a restart after a skipped diagonal drops its marks", "RRRRS",
       [](Runner& r) {
         // The restart drops the marks, so a full run of records leaves 6 and 0 with their own
         // spots.
         r.run.start(80);
         EXPECT_FALSE(r.run.anyMark());
         for (int i = 0; i < 25; ++i) r.rec();
         EXPECT_PRED_FORMAT2(PointsNear, r.measured(6), r.spotOf(6));
         EXPECT_PRED_FORMAT2(PointsNear, r.measured(0), r.spotOf(0));
       }},
      {"after 7 was skipped, Backspace asks 7 again and recording replaces it", "RRRRRSB",
       [](Runner& r) {
         EXPECT_EQ(r.run.askedTarget(), 7);
         r.rec();
         EXPECT_PRED_FORMAT2(PointsNear, r.measured(7), r.spotOf(7));
       }},
      {"a skipped diagonal asked again and measured keeps the measurement", "RRRRSBR",
       [](Runner& r) {
         // Stepping back to 6 clears its mark and the corner's, so the later records of 6 and 0
         // are kept.
         EXPECT_FALSE(r.run.marked(6));
         EXPECT_FALSE(r.run.marked(0));
         for (int i = 0; i < 20; ++i) r.rec();
         ASSERT_EQ(r.run.pointCount(), 0);
         EXPECT_PRED_FORMAT2(PointsNear, r.measured(6), r.spotOf(6));
         EXPECT_PRED_FORMAT2(PointsNear, r.measured(0), r.spotOf(0));
       }},
      {"6 and 0 both skipped, then stepped back over and retaken: both measured",
       // 6 skipped (5th point), 0 skipped (17th); thirteen steps back to 6; the rest recorded
       std::string("RRRRS") + std::string(11, 'R') + "S" + std::string(13, 'B') + std::string(21, 'R'),
       [](Runner& r) {
         EXPECT_EQ(r.run.pointCount(), 0);
         EXPECT_PRED_FORMAT2(PointsNear, r.measured(6), r.spotOf(6));
         EXPECT_PRED_FORMAT2(PointsNear, r.measured(0), r.spotOf(0));
       }},
      {"a retaken diagonal leaves a corner skipped again outward",
       std::string("RRRRS") + std::string(11, 'R') + "S" + std::string(13, 'B') + std::string(12, 'R') +
           "S" + std::string(8, 'R'),
       [](Runner& r) {
         EXPECT_EQ(r.run.pointCount(), 0);
         EXPECT_PRED_FORMAT2(PointsNear, r.measured(6), r.spotOf(6));
         EXPECT_PRED_FORMAT2(PointsNear, r.measured(0), QPointF(-kOut, -kOut));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runner r;
    r.play(c.script);
    c.check(r);
  }
}

TEST(ChartRun, SteppingBack) {
  Runner r;
  // With no point, or only the centre, stepBack does nothing; the centre cannot be stepped back
  // over.
  EXPECT_EQ(r.run.stepBack(), Outcome::Ignored);  // nothing done
  r.play("R");
  EXPECT_EQ(r.run.stepBack(), Outcome::Ignored);  // only the centre done
  EXPECT_EQ(r.run.askedTarget(), 17);
  r.play("RRRR");  // five points done, circle on 7
  EXPECT_EQ(r.run.askedTarget(), 7);
  const QPointF old11 = r.measured(11);
  EXPECT_EQ(r.run.stepBack(), Outcome::Done);
  EXPECT_EQ(r.run.stepBack(), Outcome::Done);
  // Two steps back from the 6th point (7) reach the 4th, target 11. pointIndex falls back to 16,
  // recorded before it.
  EXPECT_EQ(r.run.askedTarget(), 11);
  EXPECT_EQ(r.run.circleCentre(), r.run.target(11));
  EXPECT_EQ(r.run.pointCount(), 3);
  EXPECT_EQ(r.run.pointIndex(), 16);
  EXPECT_PRED_FORMAT2(PointsNear, r.measured(11), old11);  // nothing undone until retaken
  r.run.moveBall(50, 50);
  r.run.record();
  // The 2 × 2 ball at (50, 50) has its centre at (51, 51).
  EXPECT_PRED_FORMAT2(PointsNear, r.measured(11), QPointF(51, 51));
  EXPECT_EQ(r.run.askedTarget(), 6);
  // Back as far as it goes: the circle stops on 17.
  while (r.run.stepBack() == Outcome::Done) {}
  EXPECT_EQ(r.run.pointCount(), 1);
  EXPECT_EQ(r.run.askedTarget(), 17);
  // The step back to 17 then a record replaces 17 and moves on to 16.
  r.run.moveBall(20, 20);
  r.run.record();
  EXPECT_PRED_FORMAT2(PointsNear, r.measured(17), QPointF(21, 21));
  EXPECT_EQ(r.run.askedTarget(), 16);
}

TEST(ChartRun, StartClearsTheRun) {
  Runner r;
  r.play("RRRRS");
  r.run.moveBall(30, 30);
  r.run.start(80);
  // start resets the count, the measurements, the marks and the circle, but not the ball's
  // position.
  EXPECT_EQ(r.run.pointCount(), 0);
  EXPECT_EQ(r.run.askedTarget(), 12);
  EXPECT_EQ(r.run.circleCentre(), QPointF(40, 40));
  for (int n = 0; n < 25; ++n) EXPECT_PRED_FORMAT2(PointsNear, r.measured(n), QPointF(0, 0));
  EXPECT_FALSE(r.run.anyMark());
  EXPECT_EQ(r.run.ballTopLeft(), QPointF(30, 30));  // the ball stays where it was
}
