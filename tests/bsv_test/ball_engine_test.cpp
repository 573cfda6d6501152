#include <cmath>

#include "bsv_test/ball_fixture.h"
#include "moving_ball/field_keys.h"

using namespace evu;
using namespace evu::test;

namespace {

class BallEngineTest : public BallRunFixture {};

TEST_F(BallEngineTest, StepsFollowElapsedTimeAndALateTickDoesNotShiftLaterSteps) {
  startAndRun();
  const qint64 start = p.clock.tickMs();
  pumpSteps(10);
  ASSERT_EQ(steps.size(), 10u);
  for (const StepRecord& s : steps) {
    EXPECT_EQ(s.target, start + 15 * s.step);
    EXPECT_EQ(s.at, s.target) << "step " << s.step;
  }
  // The event loop is held up for 100 ms: the steps due meanwhile run at once, one after
  // the other, and the ball is where 16 steps take it; the later steps keep their times.
  steps.clear();
  p.clock.setTick(start + 150 + 100);
  p.clock.advance(0);
  p.app.runPosted();
  ASSERT_EQ(steps.size(), 6u);  // steps 11..16 (16 x 15 = 240 <= 250)
  for (const StepRecord& s : steps) EXPECT_EQ(s.at, start + 250);
  EXPECT_EQ(steps.back().step, 16);
  EXPECT_NEAR(run.engine().BallX, 675 + 16 * 0.2, 1e-3);
  steps.clear();
  pumpSteps(5);
  for (const StepRecord& s : steps) EXPECT_EQ(s.at, start + 15 * s.step) << "step " << s.step;
  EXPECT_EQ(steps.front().step, 17);
}

TEST_F(BallEngineTest, EnterAfterFiveHundredStepsStoresTheBallCentre) {
  startAndRun();
  pumpSteps(500);
  EXPECT_EQ(run.engine().drawnBall(), QPointF(run.engine().BallX, run.engine().BallY));
  run.keyEnter();
  pump(15);
  run.Extract();
  EXPECT_EQ(stored(1), QPoint(775, 540));
  EXPECT_EQ(run.engine().MeridianIndex, 1);  // the next meridian waits in its pause
  EXPECT_EQ(run.engine().state(), BallEngineState::Pause);
}

TEST_F(BallEngineTest, AWholeTestStoresEveryMeridianOrOnlyTheOddSlots) {
  for (const bool everyOther : {false, true}) {
    SCOPED_TRACE(everyOther);
    p.state.EveryOtherMeridian = everyOther ? -1 : 0;
    p.state.BallStepPx = 3.0f;
    p.state.BSVPoints.clear();
    ended = 0;
    run.load();
    run.start();
    runToEnd(30 * 24 * 1000);
    ASSERT_EQ(ended, 1);
    for (int slot = 1; slot <= 48; ++slot) {
      const bool filled = slot <= 24 && (!everyOther || slot % 2 == 1);
      EXPECT_EQ(stored(slot) != QPoint(0, 0), filled) << "slot " << slot;
    }
    // Meridian 0 stops one step beyond its right limit; meridian 6 (down) below the
    // bottom one; meridian 12 (left) at the left limit of 10 pixels.
    EXPECT_EQ(stored(1), QPoint(1347, 540));
    if (!everyOther) {
      EXPECT_EQ(stored(7), QPoint(675, 1077));
    }
    EXPECT_LT(stored(13).x(), 10);
    EXPECT_EQ(p.state.TestInfo.Param[0], QStringLiteral("1"));
    EXPECT_EQ(p.state.FieldUnsaved, 1);
    EXPECT_EQ(p.state.BSVTestPending, 0);
    EXPECT_EQ(p.state.ShownTestIndex, 0);
    EXPECT_EQ(run.engine().state(), BallEngineState::Idle);
  }
}

TEST_F(BallEngineTest, ALargeBallOnTheLeftMeridianStopsOnItsOwnSide) {
  p.state.BallSizePx = 10;
  p.state.BallStepPx = 3.0f;
  run.load();
  run.engine().MeridianIndex = 12;
  run.engine().TestStopped = false;
  run.engine().startTest();
  for (int i = 0; i < 6000 && run.engine().MeridianIndex == 12; ++i) pump(5);
  EXPECT_LT(run.points()[13].x(), 10);
  EXPECT_NEAR(run.points()[13].y(), 540, 1e-3);
}

TEST_F(BallEngineTest, InputDuringThePauseActsAtTheFirstStepWithTheBallOnTheCentre) {
  run.start();
  pump(500);
  ASSERT_EQ(run.engine().state(), BallEngineState::Pause);
  run.engine().deliver([this]() { run.keyEnter(); });
  EXPECT_EQ(run.points()[1], QPointF(0, 0));  // held, nothing yet
  pump(BallPause::kCentreMs);
  // The centre was entered: the same meridian runs again after its pause.
  EXPECT_EQ(run.points()[1], QPointF(675, 540));
  EXPECT_EQ(run.engine().MeridianIndex, 0);
  EXPECT_EQ(run.engine().state(), BallEngineState::Pause);
}

TEST_F(BallEngineTest, PauseStopsTheRunAtItsNextStepAndResumeRunsTheMeridianAgain) {
  startAndRun();
  pumpSteps(20);
  run.keyF5();
  EXPECT_TRUE(run.pausedShown());
  EXPECT_EQ(run.engine().drawnBall(), QPointF(675, 540));  // back on the centre
  pump(15);
  EXPECT_EQ(run.engine().state(), BallEngineState::Stopped);
  EXPECT_EQ(run.engine().MeridianIndex, 0);
  const size_t before = steps.size();
  pump(1000);
  EXPECT_EQ(steps.size(), before);  // nothing moves while paused
  // Enter, Space, Backspace and clicks do nothing while paused; Up and Down neither.
  run.keyEnter();
  run.keySpace();
  run.keyBackspace();
  run.click();
  run.keySpeed(true);
  EXPECT_FLOAT_EQ(p.state.BallStepPx, 0.2f);
  EXPECT_FALSE(run.engine().SpeedPhase);
  EXPECT_FALSE(run.engine().RetestRequested);
  run.keyF5();
  EXPECT_FALSE(run.pausedShown());
  EXPECT_EQ(run.engine().state(), BallEngineState::Pause);
  EXPECT_EQ(run.engine().MeridianIndex, 0);
}

TEST_F(BallEngineTest, AStopRequestEndsTheRunningMeridianAtItsNextStep) {
  startAndRun();
  pumpSteps(3);
  run.engine().TestStopped = true;  // what a closing window or the stop timer sets
  pump(15);
  EXPECT_EQ(run.engine().state(), BallEngineState::Stopped);
  EXPECT_FALSE(run.engine().BallRunning);
}

TEST_F(BallEngineTest, SpaceRetestsAndBackspaceRunsThePreviousMeridian) {
  const struct {
    bool everyOther;
    int from;
    int next;
  } cases[] = {{false, 0, 0}, {false, 5, 4}, {false, 1, 0}, {true, 4, 2}, {true, 0, 0}, {true, 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.everyOther << " " << c.from);
    p.state.EveryOtherMeridian = c.everyOther ? -1 : 0;
    run.load();
    run.engine().TestStopped = false;
    run.engine().MeridianIndex = c.from;
    run.engine().startTest();
    ASSERT_TRUE(pumpUntil(BallEngineState::Running, BallPause::kCentreMs + 5));
    pump(30);
    run.keyBackspace();
    pump(15);
    EXPECT_EQ(run.engine().MeridianIndex, c.next);
    EXPECT_EQ(run.points()[c.from + 1], QPointF(0, 0));  // no entry for the abandoned run
  }
}

}  // namespace

namespace {

class SpeedPhaseTest : public BallRunFixture {};

TEST_F(SpeedPhaseTest, UpRunsATrialAtOnceAndTheTestStaysOnMeridianZeroUntilEnter) {
  startAndRun();
  pumpSteps(30);
  run.keySpeed(true);
  EXPECT_FLOAT_EQ(p.state.BallStepPx, 0.3f);
  EXPECT_TRUE(run.engine().SpeedPhase);
  EXPECT_TRUE(run.speedNoticeShown());
  EXPECT_TRUE(run.engine().inTrial());
  EXPECT_EQ(run.engine().drawnBall(), QPointF(675, 540));  // the trial starts on the centre
  // The trial moves at 15 ms a step from its first step.
  steps.clear();
  pumpSteps(4);
  for (const StepRecord& s : steps) EXPECT_EQ(s.at, s.target);
  EXPECT_EQ(steps[1].at - steps[0].at, 15);
  // It reaches the right limit: meridian 0 runs again after its pause, never meridian 1,
  // and the whole test never ends in the speed phase.
  const qint64 trialMs = static_cast<qint64>((1344 - 675) / 0.3 * 15) + 100;
  pump(trialMs);
  EXPECT_FALSE(run.engine().inTrial());
  EXPECT_EQ(run.engine().MeridianIndex, 0);
  for (int meridianRuns = 0; meridianRuns < 3; ++meridianRuns) pump(BallPause::kCentreMs + trialMs);
  EXPECT_EQ(run.engine().MeridianIndex, 0);
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(run.engine().SpeedPhase);
  // Clicks, Escape, F5, F12, Space and Backspace are refused meanwhile.
  int left = 0;
  run.onLeave = [&left]() { ++left; };
  run.onRestart = [&left]() { ++left; };
  ASSERT_TRUE(pumpUntil(BallEngineState::Running, BallPause::kCentreMs + trialMs));
  run.click();
  run.keyEscape();
  run.keyF12();
  run.keyF5();
  run.keySpace();
  run.keyBackspace();
  EXPECT_EQ(left, 0);
  EXPECT_TRUE(run.engine().BallRunning);
  EXPECT_FALSE(run.engine().TestStopped);
  // Only stop points so far, just past the right limit.
  EXPECT_GT(run.points()[1].x(), 1344);
  EXPECT_LT(run.points()[1].x(), 1344.4);
  // Enter ends the phase: the test stops with "Press F12 to Start Test".
  run.keyEnter();
  EXPECT_FALSE(run.engine().SpeedPhase);
  EXPECT_FALSE(run.speedNoticeShown());
  EXPECT_TRUE(run.startNoticeShown());
  pump(15);
  EXPECT_EQ(run.engine().state(), BallEngineState::Stopped);
  EXPECT_EQ(run.engine().drawnBall(), QPointF(675, 540));
}

TEST_F(SpeedPhaseTest, EnterDuringATrialStopsTheTest) {
  startAndRun();
  pumpSteps(5);
  run.keySpeed(false);
  EXPECT_FLOAT_EQ(p.state.BallStepPx, 0.1f);
  pump(150);
  run.keyEnter();
  pump(15);
  EXPECT_EQ(run.engine().state(), BallEngineState::Stopped);
  EXPECT_FALSE(run.engine().inTrial());
  EXPECT_TRUE(run.engine().TestStopped);
  EXPECT_EQ(p.state.CentreBsvScreen.TestStopped, -1);
}

TEST_F(SpeedPhaseTest, F7InTheSpeedPhaseRestartsTheScreenDirectly) {
  int restarts = 0;
  run.onRestart = [&restarts]() { ++restarts; };
  startAndRun();
  pumpSteps(5);
  run.keySpeed(true);
  pump(30);
  run.keyF7();
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(run.engine().SpeedPhase);
  pump(1000);
  EXPECT_EQ(run.engine().state(), BallEngineState::Idle);  // shut down for the reload
}

TEST_F(SpeedPhaseTest, UpAndDownOnlyOnTheFirstMeridian) {
  startAndRun();
  run.engine().MeridianIndex = 1;
  run.keySpeed(true);
  EXPECT_FLOAT_EQ(p.state.BallStepPx, 0.2f);
  EXPECT_FALSE(run.engine().SpeedPhase);
}

TEST(FieldCourt, CourtSizeCirclesAndMeridianEnds) {
  EXPECT_EQ(fieldCircleCount(764), 14);
  EXPECT_EQ(fieldCircleCount(1076), 10);
  const FieldCourt c = fieldCourtFor(QSize(1920, 1080));
  EXPECT_EQ(c.rect, QRect(285, 0, 1350, 1080));
  EXPECT_FLOAT_EQ(c.maxX, 1349);
  EXPECT_FLOAT_EQ(c.maxY, 1079);
  const auto ends = fieldMeridianEnds(c.size());
  EXPECT_EQ(ends[0], QPoint(1350, 540));
  EXPECT_EQ(ends[6], QPoint(675, 1215));
  EXPECT_EQ(ends[12], QPoint(0, 540));
  EXPECT_EQ(adjustPickedColour(QColor(197, 197, 197)), QColor(196, 196, 196));
  EXPECT_EQ(adjustPickedColour(QColor(197, 197, 196)), QColor(197, 197, 196));
}

}  // namespace
