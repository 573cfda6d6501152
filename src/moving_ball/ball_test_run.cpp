/*
 * Keeps a moving-ball run's state in step across three places: the BallEngine flags, the screen's
 * FieldScreenMemory reached through a member pointer into the shared state, and the Notices the
 * window shows. Every notice change goes through setNotices, which calls onNotices only when a
 * flag really differs. The halt is held both in the engine's TestStopped and in the memory as -1
 * or 0, and setHalted writes both so that loadShared can restore it after a reload. Most key
 * handlers return early during the speed phase.
 */
#include "moving_ball/ball_test_run.h"

#include "common/ball_step.h"
#include "common/run_owner.h"
#include "moving_ball/field_keys.h"
#include "platform/app_context.h"
#include "shell/leave_rules.h"

namespace evu {

BallTestRun::BallTestRun(AppContext& ctx, QObject* owner, FieldScreenMemory FieldState::*memory)
    : ctx_(ctx), engine_(ctx, *this, owner), memory_(memory) {}

// Applies the member pointer given at construction to the current state object, so each variant
// reaches its own FieldScreenMemory inside the shared state.
FieldScreenMemory& BallTestRun::memory() { return ctx_.state->*memory_; }

void BallTestRun::setHalted(bool halted) {
  engine_.TestStopped = halted;
  // -1 marks halted and 0 running; loadShared treats only -1 as halted.
  memory().TestStopped = halted ? -1 : 0;
}

void BallTestRun::setNotices(const Notices& n) {
  // Equal notices return here, so onNotices fires only on a real change.
  if (n == notices_) return;
  notices_ = n;
  if (onNotices) onNotices();
}

void BallTestRun::setPausedNotice(bool paused) {
  Notices n = notices_;
  n.paused = paused;
  setNotices(n);
}

void BallTestRun::loadShared(unsigned int ballDefault, unsigned int courtDefault) {
  SharedState& s = *ctx_.state;
  // Zero counts as unset here: a TestCount of 0 becomes 1 and a BallSizePx of 0 becomes 5, while
  // any non-zero value is kept.
  if (s.TestCount == 0) s.TestCount = 1;
  engine_.MeridianIndex = 0;
  engine_.BallRunning = false;
  engine_.CentreEntryMade = false;
  engine_.SpeedPhase = false;
  if (s.BallSizePx == 0) s.BallSizePx = 5;
  // A step the speed keys could not reach (0 at the first test, or damaged) starts at 0.2.
  if (!isValidBallStep(s.BallStepPx)) s.BallStepPx = kDefaultBallStep;
  FieldScreenMemory& m = memory();
  // A colour of 0 counts as not chosen yet and takes the variant's default.
  if (m.BallColor == 0) m.BallColor = ballDefault;
  if (m.CourtBackColor == 0) m.CourtBackColor = courtDefault;
  engine_.TestStopped = m.TestStopped == -1;
}

void BallTestRun::beginStart() {
  // The owner is captured at start, and ownerHoldsAtEnd checks against it before anything is
  // stored.
  owner_ = ownerOfNewestTest(*ctx_.state);
  engine_.MeridianIndex = 0;
  setHalted(false);
}

void BallTestRun::pauseOrResume(bool ballToStart) {
  BallEngine& e = engine_;
  if (e.SpeedPhase) return;
  // While running, this halts, shows Paused and stops the ball, optionally moving it back to its
  // start point; while halted, it clears both and starts the engine again.
  if (!e.TestStopped) {
    setHalted(true);
    setPausedNotice(true);
    e.BallRunning = false;
    if (ballToStart) {
      e.eraseBall();
      e.placeBall();
    }
    return;
  }
  setHalted(false);
  setPausedNotice(false);
  e.BallRunning = true;
  e.startTest();
}

bool BallTestRun::chooseSpeed(bool faster) {
  BallEngine& e = engine_;
  // changeBallSpeed refuses at the limits: a step of 3.0 with faster gives changed false and
  // leaves the step unchanged.
  const SpeedChange c = changeBallSpeed(ctx_.state->BallStepPx, faster);
  if (!c.changed) {
    // Untitled: the box shows the application title. The run waits while it is open.
    e.showBox({c.refusal, QString()});
    return false;
  }
  ctx_.state->BallStepPx = c.step;
  e.SpeedPhase = true;
  Notices n = notices_;
  // Clearing firstPoint and setting speed in one setNotices call swaps the two notices with a
  // single onNotices.
  n.firstPoint = false;
  n.speed = true;
  setNotices(n);
  return true;
}

void BallTestRun::runSpeedTrial() {
  BallEngine& e = engine_;
  e.eraseBall();
  e.BallRunning = false;
  e.RetestRequested = true;
  e.startTrial();
}

void BallTestRun::endSpeedPhase(bool startNotice) {
  BallEngine& e = engine_;
  e.SpeedPhase = false;
  setHalted(true);
  e.BallRunning = false;
  e.RetestRequested = false;
  Notices n = notices_;
  n.speed = false;
  // A start notice that is already shown stays, even when startNotice is false.
  n.start = startNotice || n.start;
  setNotices(n);
  e.eraseBall();
  e.placeBall();
}

void BallTestRun::takeStopPointOrStepBack(BallEngine& e, int step) {
  // When nothing has been entered and no Backspace is pending, the stop point itself goes to
  // EnterPoint first.
  if (!e.PointEntered && !e.StepBackRequested) EnterPoint();
  // If EnterPoint entered nothing, the index steps back only when it can take it: with step 2,
  // index 1 stays 1 and index 3 becomes 1.
  if (!e.PointEntered && e.MeridianIndex > step - 1) e.MeridianIndex -= step;
  // A pending Backspace steps back without that bound, clears its flag and ends the ball's run.
  if (e.StepBackRequested) {
    e.MeridianIndex -= step;
    e.StepBackRequested = false;
    e.BallRunning = false;
  }
}

void BallTestRun::stopForLeaving() {
  engine_.RetestRequested = false;
  setHalted(true);
  engine_.BallRunning = false;
  engine_.shutDown();
}

void BallTestRun::leaveThen(const std::function<void()>& then) {
  // During the speed phase, Escape and F12 are ignored and `then` never runs.
  if (engine_.SpeedPhase) return;
  stopForLeaving();
  if (then) then();
}

bool BallTestRun::ownerHoldsAtEnd(BallEngine& e, bool shutDownWhenDropped) {
  // The ball is moved to its start point and erased before the owner check, so this happens
  // whether or not the run is kept.
  const QPointF p = startPoint(e);
  e.BallX = static_cast<float>(p.x());
  e.BallY = static_cast<float>(p.y());
  e.eraseBall();
  if (ownerHolds(*ctx_.state, owner_)) return true;
  // The patient or test the run was started for is gone: nothing is stored anywhere.
  setHalted(true);
  e.BallRunning = false;
  if (shutDownWhenDropped) e.shutDown();
  dropOrphanedRun(ctx_);
  return false;
}

void BallTestRun::keySpace() {
  BallEngine& e = engine_;
  if (e.SpeedPhase || e.TestStopped) return;
  e.BallRunning = false;
  e.RetestRequested = true;
}

void BallTestRun::keyBackspace() {
  BallEngine& e = engine_;
  if (e.SpeedPhase || e.TestStopped) return;
  e.BallRunning = false;
  // takeStopPointOrStepBack consumes this flag.
  e.StepBackRequested = true;
}

void BallTestRun::click() {
  // A click counts only while the ball moves and no speed is being chosen.
  if (engine_.SpeedPhase || !engine_.BallRunning) return;
  EnterPoint();
}

}  // namespace evu
