#pragma once
// The centre BSV run on the fake clock: a court of 1350 x 1080 (a 1920 x 1080 screen)
// and a pump that moves the clock one millisecond at a time, letting posted work run.
#include <gtest/gtest.h>

#include <vector>

#include "bsv_test/centre_bsv_run.h"
#include "bsv_test/field_court.h"
#include "support/fake_platform.h"

namespace evu::test {

struct StepRecord {
  int step;
  qint64 target;
  qint64 at;  // the clock when the step ran
};

class BallRunFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    p.state.BallStepPx = 0.2f;
    p.state.BallSizePx = 5;
    p.state.EveryOtherMeridian = 0;
    p.state.TestCount = 1;
    p.state.LastTestIndex = 0;
    p.state.TestInfo.reset(1);
    p.state.BSVTestPending = -1;
    run.load();
    run.setCourt(fieldCourtFor(QSize(1920, 1080)));
    run.engine().onStep = [this](int step, qint64 target) { steps.push_back({step, target, p.clock.tickMs()}); };
    run.onTestEnded = [this]() { ++ended; };
  }

  // Moves the clock by `ms`, one millisecond at a time, running what was posted.
  void pump(qint64 ms) {
    p.app.runPosted();
    for (qint64 i = 0; i < ms; ++i) {
      p.clock.advance(1);
      p.app.runPosted();
    }
  }
  // Pumps until the engine's state is `s` (at most `limitMs`).
  bool pumpUntil(BallEngineState s, qint64 limitMs) {
    for (qint64 i = 0; i < limitMs; ++i) {
      if (run.engine().state() == s) return true;
      pump(1);
    }
    return run.engine().state() == s;
  }
  // Pumps until the run has taken `n` steps since `steps` was last cleared.
  void pumpSteps(int n) {
    for (int guard = 0; guard < n * 20 + 100 && static_cast<int>(steps.size()) < n; ++guard) pump(1);
  }
  // Starts the test and lets the pause before meridian 0 pass.
  void startAndRun() {
    run.start();
    ASSERT_EQ(run.engine().state(), BallEngineState::Pause);
    ASSERT_TRUE(pumpUntil(BallEngineState::Running, BallPause::kCentreMs + 5));
    steps.clear();
  }
  // Runs the test to its end without any key (each ball to the court's limit).
  void runToEnd(qint64 limitMs) {
    for (qint64 i = 0; i < limitMs && ended == 0; i += 50) pump(50);
  }
  QPoint stored(int slot, int test = 0) const {
    return QPoint(p.state.BSVPoints.get(slot, 1, test), p.state.BSVPoints.get(slot, 2, test));
  }

  FakePlatform p;
  CentreBsvRun run{p.ctx};
  std::vector<StepRecord> steps;
  int ended = 0;
};

}  // namespace evu::test
