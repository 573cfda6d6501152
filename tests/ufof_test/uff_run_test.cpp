// The UFOF run on the fake clock: a 768-pixel court (a 1024 x 768 screen), the ball
// engine of the field tests under the UFOF policy.
#include <gtest/gtest.h>

#include <memory>

#include "support/fake_platform.h"
#include "ufof_test/uff_backgrounds.h"
#include "ufof_test/uff_run.h"

using namespace evu;
using namespace evu::test;

namespace {

class UffRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SharedState& s = p.state;
    s.BallStepPx = 3.0f;
    s.BallSizePx = 5;
    s.IPDMm = 60;
    s.TestCount = 1;
    s.LastTestIndex = 0;
    s.TestInfo.reset(1);
    s.UFOFTestPending = -1;
    s.UFOFEye = QStringLiteral("OD");
    s.UFOFMode = QStringLiteral("NC");
    load();
  }
  // A load of the screen: a new run (the window and its run are made afresh).
  void load() {
    runPtr = std::make_unique<UffRun>(p.ctx);
    run().onReload = [this]() { ++reloads; };
    run().onTestEnded = [this]() { ++ended; };
    run().onLeave = [this]() { ++leaves; };
    run().load();
    run().setCourt(768, NewcastleAngles(run().rightEye()));
  }
  UffRun& run() { return *runPtr; }
  void pump(qint64 ms) {
    p.app.runPosted();
    for (qint64 i = 0; i < ms; ++i) {
      p.clock.advance(1);
      p.app.runPosted();
    }
  }
  bool pumpUntil(BallEngineState st, qint64 limitMs) {
    for (qint64 i = 0; i < limitMs; ++i) {
      if (run().engine().state() == st) return true;
      pump(1);
    }
    return run().engine().state() == st;
  }
  // Runs the eye to its end without a key.
  void runEye(qint64 limitMs = 120000) {
    const int before = reloads + ended;
    run().start();
    for (qint64 i = 0; i < limitMs && reloads + ended == before; i += 20) pump(20);
  }
  QPoint right(int slot, int t = 0) const {
    return {p.state.UFOFRightPoints.get(slot, 1, t), p.state.UFOFRightPoints.get(slot, 2, t)};
  }
  QPoint left(int slot, int t = 0) const {
    return {p.state.UFOFLeftPoints.get(slot, 1, t), p.state.UFOFLeftPoints.get(slot, 2, t)};
  }

  FakePlatform p;
  std::unique_ptr<UffRun> runPtr;
  int reloads = 0, ended = 0, leaves = 0;
};

// Where a run without any key stops: at the court's limit on every side, the ball
// never turned back; stored half the ball size toward the centre, then made whole with
// halves to even, in single precision throughout.
TEST_F(UffRunTest, StopPointsWithoutAKey) {
  const struct {
    const char* mode;
    int ball;
    int slot;
    QPoint stored;
  } cases[] = {
      // From 384 in steps of 3: the ball passes 768 - 5 at 765 (765 - 2.5 - 384 = 378.5
      // -> 378) and 10 at 9 (9 + 2.5 - 384 = -372.5 -> -372).
      {"NC", 5, 1, {378, 0}},
      // 180 degrees in single precision: sin(pi as a single) is -8.7e-8, which vanishes
      // against 384, so y stays on the centre and is not moved.
      {"NC", 5, 4, {-372, 0}},
      // A large ball stops on its own side too (9 + 5 - 384).
      {"NC", 10, 4, {-370, 0}},
      {"FF", 5, 1, {378, 0}},
      {"FF", 5, 7, {0, 378}},
      {"FF", 5, 13, {-372, 0}},
      {"FF", 5, 19, {0, -372}},
      {"FF", 10, 13, {-370, 0}},
      {"FF", 10, 19, {0, -370}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " ball " << c.ball << " slot " << c.slot);
    p.state.UFOFMode = QString::fromLatin1(c.mode);
    p.state.BallSizePx = static_cast<float>(c.ball);
    p.state.UFOFEye = QStringLiteral("OD");
    p.state.UFOFRightPoints.clear();
    reloads = 0;
    load();
    runEye();
    ASSERT_EQ(reloads, 1);  // the eye switch
    EXPECT_EQ(right(c.slot), c.stored);
  }
}

TEST_F(UffRunTest, WhichSlotsAFullRunFills) {
  for (const char* mode : {"NC", "FF"}) {
    SCOPED_TRACE(mode);
    const bool ff = QLatin1String(mode) == QLatin1String("FF");
    p.state.UFOFMode = QString::fromLatin1(mode);
    // Full field runs every other meridian even when another test left this at 0.
    p.state.EveryOtherMeridian = 0;
    p.state.UFOFEye = QStringLiteral("OD");
    p.state.UFOFRightPoints.clear();
    reloads = 0;
    load();
    EXPECT_EQ(p.state.EveryOtherMeridian, ff ? -1 : 0);
    runEye();
    ASSERT_EQ(reloads, 1);
    for (int slot = 1; slot <= 24; ++slot)
      EXPECT_EQ(right(slot) != QPoint(0, 0), ff ? slot % 2 == 1 : slot <= 6) << slot;
    // Newcastle meridians point where their angles say (219 degrees: left and up).
    if (!ff) {
      EXPECT_LT(right(5).x(), 0);
      EXPECT_LT(right(5).y(), 0);
      EXPECT_GT(right(2).y(), 0);  // 67 degrees: down
    }
  }
}

TEST_F(UffRunTest, EntriesMoveHalfTheBallTowardTheCentre) {
  run().start();
  ASSERT_TRUE(pumpUntil(BallEngineState::Running, BallPause::kUfofMs + 5));
  pump(10 * 15);
  // Ten steps of 3 to the right: drawn at 414; Enter records 414 - 2.5.
  run().keyEnter();
  EXPECT_EQ(run().entered(1), QPointF(411.5, 384));
  pump(15);
  EXPECT_EQ(run().engine().MeridianIndex, 1);
  EXPECT_EQ(run().engine().state(), BallEngineState::Pause);
  // A click during the pause waits for the first step and finds the ball on the centre:
  // a centre entry, and the same meridian runs again.
  run().engine().deliver([this]() { run().click(); });
  ASSERT_TRUE(pumpUntil(BallEngineState::Running, BallPause::kUfofMs + 5));
  pump(20);
  EXPECT_EQ(run().engine().MeridianIndex, 1);
  EXPECT_EQ(run().entered(2), QPointF(384, 384));
  EXPECT_EQ(run().engine().state(), BallEngineState::Pause);
}

TEST_F(UffRunTest, SpaceRepeatsAndBackspaceStepsBackByTheMeridianStep) {
  p.state.UFOFMode = QStringLiteral("FF");
  load();
  run().start();
  auto enterAfterTenSteps = [this]() {
    ASSERT_TRUE(pumpUntil(BallEngineState::Running, BallPause::kUfofMs + 5));
    pump(150);
    run().keyEnter();
    pump(15);
  };
  enterAfterTenSteps();
  EXPECT_EQ(run().engine().MeridianIndex, 2);  // slot 3
  enterAfterTenSteps();
  EXPECT_EQ(run().engine().MeridianIndex, 4);  // slot 5
  ASSERT_TRUE(pumpUntil(BallEngineState::Running, BallPause::kUfofMs + 5));
  pump(150);
  run().keyBackspace();
  pump(15);
  EXPECT_EQ(run().engine().MeridianIndex, 2);  // slot 3 runs next, after its pause
  ASSERT_TRUE(pumpUntil(BallEngineState::Running, BallPause::kUfofMs + 5));
  pump(150);
  run().keySpace();
  pump(15);
  EXPECT_EQ(run().engine().MeridianIndex, 2);  // the same meridian again
  EXPECT_GT(run().entered(3).x(), 384);  // its stopping place, overwritten by the rerun
  // Backspace on the first meridian runs the first meridian again.
  load();
  run().start();
  ASSERT_TRUE(pumpUntil(BallEngineState::Running, BallPause::kUfofMs + 5));
  pump(150);
  run().keyBackspace();
  pump(15);
  EXPECT_EQ(run().engine().MeridianIndex, 0);
}

TEST_F(UffRunTest, SpeedPhase) {
  p.state.BallStepPx = 0.2f;
  load();
  run().start();
  ASSERT_TRUE(pumpUntil(BallEngineState::Running, BallPause::kUfofMs + 5));
  for (int i = 0; i < 28; ++i) {
    run().keySpeed(true);
    pump(15);
  }
  EXPECT_FLOAT_EQ(p.state.BallStepPx, 2.9999993f);
  EXPECT_LT(p.state.BallStepPx, 3.0f);
  EXPECT_TRUE(run().speedNoticeShown());
  EXPECT_TRUE(run().engine().SpeedPhase);
  run().keySpeed(true);
  EXPECT_GT(p.state.BallStepPx, 3.0f);
  EXPECT_TRUE(p.dialogs.shown().isEmpty());
  run().keySpeed(true);
  ASSERT_EQ(p.dialogs.shown().size(), 1);
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("This is as fast as it goes"));
  // The run stays on its first meridian however long the phase lasts: the trial ends,
  // the meridian runs again, and still nothing moves on.
  pump(20000);
  EXPECT_EQ(run().engine().MeridianIndex, 0);
  EXPECT_EQ(p.state.UFOFRightPoints.get(2, 1, 0), 0);
  // Enter ends the phase even while the ball stands in its pause, and the screen starts
  // again with the new speed.
  ASSERT_TRUE(pumpUntil(BallEngineState::Pause, 20000));
  run().keyEnter();
  EXPECT_FALSE(run().engine().SpeedPhase);
  EXPECT_FALSE(run().speedNoticeShown());
  EXPECT_EQ(reloads, 1);
  EXPECT_GT(p.state.BallStepPx, 3.0f);
  EXPECT_EQ(p.state.UfofScreen.TestStopped, -1);

  // Down to the slowest: from 0.2 one press, then the refusal.
  p.state.BallStepPx = 0.2f;
  p.dialogs.clear();
  load();
  run().start();
  ASSERT_TRUE(pumpUntil(BallEngineState::Running, BallPause::kUfofMs + 5));
  run().keySpeed(false);
  EXPECT_FLOAT_EQ(p.state.BallStepPx, 0.1f);
  run().keySpeed(false);
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("This is as slow as it goes"));
  // Escape leaves from the speed phase.
  run().keyEscape();
  EXPECT_EQ(leaves, 1);
  EXPECT_EQ(p.state.UFOFEye, QStringLiteral("OD"));
}

TEST_F(UffRunTest, PauseAndResume) {
  run().start();
  ASSERT_TRUE(pumpUntil(BallEngineState::Running, BallPause::kUfofMs + 5));
  pump(20 * 15);
  run().keyF5();
  EXPECT_TRUE(run().pausedShown());
  EXPECT_EQ(run().engine().drawnBall(), QPointF(384, 384));
  pump(30);
  EXPECT_EQ(run().engine().state(), BallEngineState::Stopped);
  EXPECT_EQ(p.state.UfofScreen.TestStopped, -1);
  // Nothing moves while paused; Enter, Space and Backspace do nothing.
  run().keyEnter();
  run().keySpace();
  run().keyBackspace();
  pump(1000);
  EXPECT_EQ(run().engine().state(), BallEngineState::Stopped);
  run().keyF5();
  EXPECT_FALSE(run().pausedShown());
  EXPECT_EQ(run().engine().MeridianIndex, 0);
  EXPECT_EQ(run().engine().state(), BallEngineState::Pause);
  // The timer hides " Paused" once the run goes and shows it while it stands halted.
  run().tick();
  EXPECT_FALSE(run().pausedShown());
}

TEST_F(UffRunTest, EyeSwitchAndEndOfTest) {
  // Two tests held; the newest is run().
  SharedState& s = p.state;
  s.TestCount = 2;
  s.LastTestIndex = 1;
  s.TestInfo.reset(2);
  s.TestInfo.Param[1] = QStringLiteral("abc");
  s.FileLoaded = 1;
  load();
  // Both arrays have a column for every test as soon as the screen loads.
  EXPECT_EQ(s.UFOFRightPoints.ubound(2), 1);
  EXPECT_EQ(s.UFOFLeftPoints.ubound(2), 1);
  runEye();
  ASSERT_EQ(reloads, 1);
  EXPECT_EQ(s.UFOFEye, QStringLiteral("OS"));
  EXPECT_EQ(s.UfofScreen.TestStopped, -1);
  EXPECT_EQ(right(1, 1), QPoint(378, 0));
  EXPECT_EQ(right(1, 0), QPoint(0, 0));
  EXPECT_EQ(s.UFOFTestPending, -1);

  // The left eye: F7 is refused, the court's Newcastle meridians are the left eye's.
  load();
  EXPECT_FALSE(run().rightEye());
  run().keyF7();
  EXPECT_EQ(s.UFOFMode, QStringLiteral("NC"));
  EXPECT_EQ(reloads, 1);
  runEye();
  ASSERT_EQ(ended, 1);
  EXPECT_EQ(left(1, 1), QPoint(378, 0));
  EXPECT_GT(left(2, 1).x(), 0);  // 36 degrees: right and down
  EXPECT_GT(left(2, 1).y(), 0);
  EXPECT_LT(left(3, 1).x(), 0);  // 113 degrees: left and down
  EXPECT_EQ(s.UFOFTestPending, 0);
  EXPECT_EQ(s.FieldUnsaved, 1);
  EXPECT_EQ(s.FileLoaded, 0);
  EXPECT_EQ(s.ShownTestIndex, 1);
  EXPECT_EQ(s.RightEyeDone, -1);
  EXPECT_EQ(s.LeftEyeDone, -1);
  EXPECT_EQ(s.UFOFEye, QString());
  EXPECT_EQ(s.TestInfo.Mode[1], QStringLiteral("NC"));
  // The ball was red: that is what the test records, not white.
  EXPECT_EQ(s.TestInfo.Param[1], QStringLiteral("255"));
  EXPECT_EQ(s.ChartParamFlag, 1.0f);
}

TEST_F(UffRunTest, F7SwitchesTheTypeOnlyOnTheRightEyesFirstMeridian) {
  run().keyF7();
  EXPECT_EQ(p.state.UFOFMode, QStringLiteral("FF"));
  EXPECT_EQ(p.state.EveryOtherMeridian, -1);
  EXPECT_EQ(reloads, 1);
  p.state.UFOFEye = QStringLiteral("OD");
  load();
  run().keyF7();
  EXPECT_EQ(p.state.UFOFMode, QStringLiteral("NC"));
  EXPECT_EQ(p.state.EveryOtherMeridian, 0);
  EXPECT_EQ(reloads, 2);
  load();
  run().engine().MeridianIndex = 1;
  run().keyF7();
  EXPECT_EQ(reloads, 2);
}

TEST(UffSetUp, IpdPromptScript) {
  FakePlatform p;
  SharedState& s = p.state;
  s.TestCount = 3;
  s.LastTestIndex = 2;
  s.TestInfo.reset(3);
  s.TestInfo.Param2[0] = QStringLiteral("58");  // recorded with the first test
  p.dialogs.cancelInput();
  for (const char* a : {"", "44", "86", "abc", "62.5"}) p.dialogs.type(QString::fromLatin1(a));
  ASSERT_TRUE(askIpd(p.ctx, false));
  ASSERT_EQ(p.dialogs.shown().size(), 6);  // asked again five times
  // The first ask is the plain question; every refused answer brings it back saying
  // what it takes.
  EXPECT_EQ(p.dialogs.shown().first().text(), QStringLiteral("Please enter the IPD in mm: "));
  for (int i = 1; i < 6; ++i)
    EXPECT_EQ(p.dialogs.shown()[i].text(),
              QStringLiteral("The IPD must be a number from 45 to 85.\rPlease enter the IPD in mm: "))
        << i;
  EXPECT_EQ(s.IPDMm, 62);
  EXPECT_EQ(s.TestInfo.Param2[0], QStringLiteral("58"));
  EXPECT_EQ(s.TestInfo.Param2[1], QStringLiteral("62.5"));
  EXPECT_EQ(s.TestInfo.Param2[2], QStringLiteral("62.5"));

  // F8: an empty answer or Cancel changes nothing, also after a refused answer.
  p.dialogs.clear();
  p.dialogs.type(QString());
  EXPECT_FALSE(askIpd(p.ctx, true));
  p.dialogs.cancelInput();
  EXPECT_FALSE(askIpd(p.ctx, true));
  p.dialogs.type(QStringLiteral("90"));
  p.dialogs.cancelInput();
  EXPECT_FALSE(askIpd(p.ctx, true));
  EXPECT_EQ(s.IPDMm, 62);
  ASSERT_EQ(p.dialogs.shown().size(), 4);
  // A fresh ask starts with the plain question again.
  EXPECT_EQ(p.dialogs.shown()[2].text(), QStringLiteral("Please enter the IPD in mm: "));
  EXPECT_TRUE(p.dialogs.shown()[3].text().startsWith(QStringLiteral("The IPD must be a number from 45 to 85.")));

  const struct {
    const char* answer;
    int ipd;  // 0: asked again
  } cases[] = {{"45", 45}, {"85", 85}, {"84.5", 84}, {"85.5", 0}, {"44.9", 0}, {" 70 ", 70}, {"7O", 0}, {"inf", 0}};
  for (const auto& c : cases) EXPECT_EQ(ipdFromAnswer(QString::fromLatin1(c.answer)).value_or(0), c.ipd) << c.answer;
}

TEST(UffSetUp, LoadDefaultsAndRecordedColours) {
  FakePlatform p;
  UffRun run(p.ctx);
  SharedState& s = p.state;
  s.BallStepPx = 7.5f;  // no speed the keys reach
  run.load();
  EXPECT_EQ(s.TestCount, 1);
  EXPECT_EQ(s.ShownTestIndex, 0);
  EXPECT_EQ(s.BallSizePx, 5.0f);
  EXPECT_FLOAT_EQ(s.BallStepPx, 0.2f);
  EXPECT_EQ(s.UFOFEye, QStringLiteral("OD"));
  EXPECT_EQ(s.UFOFMode, QStringLiteral("NC"));
  EXPECT_EQ(s.EveryOtherMeridian, 0);
  EXPECT_EQ(s.UfofScreen.BallColor, kUffBallDefault);
  EXPECT_EQ(s.UfofScreen.CourtBackColor, kUffCourtBackDefault);
  EXPECT_EQ(recordedColourText(0xFF0000), QStringLiteral("255"));
  EXPECT_EQ(recordedColourText(0x00FF00), QStringLiteral("65280"));
  EXPECT_EQ(recordedColourText(0xC4C4C4), QStringLiteral("12895428"));
}

}  // namespace
