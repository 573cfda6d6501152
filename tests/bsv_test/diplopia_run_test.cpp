// The diplopia-centre run on the shared ball engine and the fake clock: the start
// point, the two entries of a meridian and their slots, the stop point as the second
// entry, F7, F9's early end, the speed phase, and the test stored at its end.
#include <gtest/gtest.h>

#include "bsv_test/diplopia_run.h"
#include "bsv_test/field_court.h"
#include "support/fake_platform.h"

namespace evu::test {
namespace {

class DiplopiaRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    p.state.BallStepPx = 3.0f;
    p.state.BallSizePx = 5;
    p.state.EveryOtherMeridian = 0;
    p.state.TestCount = 1;
    p.state.LastTestIndex = 0;
    p.state.TestInfo.reset(1);
    p.state.BSVTestPending = -1;
    run.load();
    run.setCourt(fieldCourtFor(QSize(1920, 1080)));
    run.onTestEnded = [this]() { ++ended; };
  }
  void pump(qint64 ms) {
    p.app.runPosted();
    for (qint64 i = 0; i < ms; ++i) {
      p.clock.advance(1);
      p.app.runPosted();
    }
  }
  bool pumpUntil(BallEngineState s, qint64 limitMs) {
    for (qint64 i = 0; i < limitMs && run.engine().state() != s; ++i) pump(1);
    return run.engine().state() == s;
  }
  // Starts the test on meridian `k` and lets its pause pass.
  void startOn(int k) {
    run.start();
    ASSERT_EQ(run.engine().state(), BallEngineState::Pause);
    run.engine().MeridianIndex = k;
    ASSERT_TRUE(pumpUntil(BallEngineState::Running, BallPause::kDiplopiaMs + 5));
  }
  QPointF ball() const { return {run.engine().BallX, run.engine().BallY}; }
  QPointF slot(int s) const { return run.points()[s]; }

  FakePlatform p;
  DiplopiaRun run{p.ctx};
  int ended = 0;
};

TEST_F(DiplopiaRunTest, TwoEntriesAMeridianGoToTheInnerAndTheOuterSlot) {
  run.start();
  // The ball waits 0.4 pixel left of and below the centre (675, 540).
  EXPECT_FLOAT_EQ(run.engine().BallX, 674.6f);
  EXPECT_FLOAT_EQ(run.engine().BallY, 540.4f);
  ASSERT_TRUE(pumpUntil(BallEngineState::Running, BallPause::kDiplopiaMs + 5));
  pump(15 * 20);
  run.keyEnter();
  EXPECT_EQ(run.EntryCount, 1);
  EXPECT_TRUE(run.firstPointNoticeShown());
  const QPointF first = ball();
  EXPECT_EQ(slot(48), first);
  pump(15 * 30);
  run.keyEnter();
  EXPECT_EQ(slot(1), ball());
  EXPECT_GT(slot(1).x(), first.x());
  EXPECT_EQ(run.EntryCount, 0);
  EXPECT_FALSE(run.firstPointNoticeShown());
  // The run ends; meridian 1 comes after its pause.
  ASSERT_TRUE(pumpUntil(BallEngineState::Pause, 100));
  EXPECT_EQ(run.engine().MeridianIndex, 1);

  // Meridian 23: slots 25 (first) and 24 (second).
  run.engine().MeridianIndex = 23;
  ASSERT_TRUE(pumpUntil(BallEngineState::Running, BallPause::kDiplopiaMs + 5));
  pump(15 * 10);
  run.keyEnter();
  pump(15 * 10);
  run.keyEnter();
  EXPECT_NE(slot(25), QPointF());
  EXPECT_NE(slot(24), QPointF());
  EXPECT_GT(slot(24).x(), slot(25).x());  // 345 degrees: out to the right and up
  EXPECT_LT(slot(24).y(), slot(25).y());
}

TEST_F(DiplopiaRunTest, ASingleEntryStaysFirstAndTheStopPointBecomesTheSecond) {
  startOn(6);  // straight down
  pump(15 * 10);
  run.keyEnter();
  const QPointF first = slot(48 - 6);
  ASSERT_NE(first, QPointF());
  // No second entry: the ball runs on to the court's bottom limit.
  ASSERT_TRUE(pumpUntil(BallEngineState::Pause, 15 * 400));
  EXPECT_EQ(slot(48 - 6), first);
  EXPECT_GE(slot(7).y(), 1079 - 5 - 3);
  EXPECT_EQ(run.EntryCount, 0);
  EXPECT_EQ(run.engine().MeridianIndex, 7);
  EXPECT_EQ(slot(8), QPointF());  // the next meridian starts with nothing

  // F7 on a running meridian: both slots empty, the ball stops, the next one runs.
  ASSERT_TRUE(pumpUntil(BallEngineState::Running, BallPause::kDiplopiaMs + 5));
  run.keyEnter();
  run.keyF7();
  ASSERT_TRUE(pumpUntil(BallEngineState::Pause, 100));
  EXPECT_EQ(slot(48 - 7), QPointF());
  EXPECT_EQ(slot(8), QPointF());
  EXPECT_EQ(run.engine().MeridianIndex, 8);
}

TEST_F(DiplopiaRunTest, F9IsAcceptedFromTheFourthMeridianAndNeverAfterAFirstEntry) {
  const struct { int meridian; bool everyOther; bool firstEntry; bool accepted; } cases[] = {
      {2, false, false, false}, {3, false, false, true}, {3, true, false, false},
      {4, true, false, true},   {5, false, true, false}, {0, false, false, false}};
  for (const auto& c : cases) {
    p.state.EveryOtherMeridian = c.everyOther ? -1 : 0;
    DiplopiaRun other{p.ctx};
    other.load();
    other.setCourt(fieldCourtFor(QSize(1920, 1080)));
    other.start();
    other.engine().MeridianIndex = c.meridian;
    for (int i = 0; i < BallPause::kDiplopiaMs + 5 && other.engine().state() != BallEngineState::Running; ++i) pump(1);
    if (c.firstEntry) other.keyEnter();
    EXPECT_EQ(other.keyF9(), c.accepted) << c.meridian << (c.everyOther ? " every other" : "");
    other.engine().shutDown();
  }
  p.state.EveryOtherMeridian = 0;
  // Accepted: the meridian gets no entry and the test ends after it, stored as type 2
  // with the meridians not come to left empty.
  startOn(3);
  ASSERT_TRUE(run.keyF9());
  for (int i = 0; i < 200 && ended == 0; ++i) pump(5);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(p.state.TestInfo.Param[0], QStringLiteral("2"));
  EXPECT_EQ(p.state.FieldUnsaved, 1);
  EXPECT_EQ(p.state.BSVTestPending, 0);
  for (int s = 1; s <= 48; ++s) EXPECT_EQ(p.state.BSVPoints.get(s, 1, 0), 0) << s;
}

TEST_F(DiplopiaRunTest, TheSpeedPhaseKeepsTheTestOnMeridianZeroAndNeverEndsIt) {
  p.state.BallStepPx = 2.9f;
  startOn(0);
  run.keySpeed(true);
  EXPECT_TRUE(run.engine().SpeedPhase);
  EXPECT_TRUE(run.engine().inTrial());
  // The trial runs to the court's limit; then meridian 0 runs again, and again.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(pumpUntil(BallEngineState::Pause, 15 * 400));
    EXPECT_EQ(run.engine().MeridianIndex, 0);
    ASSERT_TRUE(pumpUntil(BallEngineState::Running, BallPause::kDiplopiaMs + 5));
  }
  run.click();  // refused in the speed phase
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(slot(48), QPointF());
  // Enter ends the speed phase: no entry, the test stopped until F12.
  run.keyEnter();
  EXPECT_FALSE(run.engine().SpeedPhase);
  EXPECT_TRUE(run.engine().TestStopped);
  EXPECT_TRUE(run.startNoticeShown());
}

TEST_F(DiplopiaRunTest, StoredPointsAreMadeWholeHalvesToEven) {
  run.engine().MeridianIndex = 0;
  run.engine().BallX = 300.5f;
  run.engine().BallY = 200.5f;
  run.EntryCount = 1;
  run.EnterPoint();
  run.engine().BallX = 301.5f;
  run.engine().BallY = 201.5f;
  run.EntryCount = 2;
  run.EnterPoint();
  run.Extract();
  EXPECT_EQ(p.state.BSVPoints.get(48, 1, 0), 300);
  EXPECT_EQ(p.state.BSVPoints.get(48, 2, 0), 200);
  EXPECT_EQ(p.state.BSVPoints.get(1, 1, 0), 302);
  EXPECT_EQ(p.state.BSVPoints.get(1, 2, 0), 202);
}

TEST(DiplopiaHelp, TwentyFourLinesBeforeTheTestAndNoF12LineDuringIt) {
  const QString before = diplopiaHelpText(QStringLiteral("\r\n"), false);
  const QString during = diplopiaHelpText(QStringLiteral("\r\n"), true);
  EXPECT_EQ(before.split(QStringLiteral("\r\n")).size(), 24);
  EXPECT_EQ(during.split(QStringLiteral("\r\n")).size(), 23);
  EXPECT_TRUE(before.contains(QStringLiteral("F12=restart test from beginning\r\n")));
  EXPECT_FALSE(during.contains(QStringLiteral("F12")));
  EXPECT_TRUE(during.endsWith(QStringLiteral("\r\n\r\nESCAPE to exit")));
  EXPECT_EQ(diplopiaHelpTitle(false), QStringLiteral("Velmo EVU - Field of BSV Test: Diplopia Centre"));
  EXPECT_EQ(diplopiaHelpTitle(true), QStringLiteral("EVU - Field of BSV Test: Diplopia Centre"));
}

}  // namespace
}  // namespace evu::test
