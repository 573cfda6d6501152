#include "moving_ball/ball_engine.h"

#include <cmath>
#include <memory>
#include <utility>

#include "platform/app_context.h"
#include "platform/run_holds.h"
#include "shell/system_services.h"

namespace evu {

namespace {
constexpr double kPi = 3.14159265358979;
}  // namespace

AxisMove moveAlongAxis(float pos, float step, float radius, float maxPos) {
  const float next = pos + step;
  // The low limit is the ball's own radius or 10 pixels, whichever is more: a small
  // ball stops 10 pixels from the edge as it always has, a large one before its edge
  // leaves the court. Past either limit the run ends; the ball never turns back.
  const float low = std::max(radius, 10.0f);
  return {next, next > maxPos - radius || next < low};
}

QPointF BallRunPolicy::startPoint(const BallEngine& engine) const { return engine.centre(); }

double BallRunPolicy::meridianAngle(const BallEngine&, int index) const { return index * kPi / 12.0; }

bool BallRunPolicy::stopRequested(const BallEngine&) const { return false; }

BallEngine::BallEngine(AppContext& ctx, BallRunPolicy& policy, QObject* owner)
    : ctx_(ctx), policy_(policy), owner_(owner), alive_(std::make_shared<int>(0)) {
  // A question asked from outside the run (a menu's "cancel testing?") holds it too.
  runHoldId_ = RunHolds::add([this]() { beginHold(); }, [this]() { endHold(); });
}

BallEngine::~BallEngine() {
  RunHolds::remove(runHoldId_);
  shutDown();
}

void BallEngine::setCourt(const QSizeF& scale, float maxX, float maxY) {
  scale_ = scale;
  maxX_ = maxX;
  maxY_ = maxY;
}

void BallEngine::setState(BallEngineState s) {
  if (state_ == s) return;
  state_ = s;
  if (onStateChanged) onStateChanged();
}

void BallEngine::drawBallAt(float x, float y) {
  drawn_ = QPointF(x, y);
  if (onBallChanged) onBallChanged();
}

void BallEngine::eraseBall() {
  if (!drawn_) return;
  drawn_.reset();
  if (onBallChanged) onBallChanged();
}

void BallEngine::placeBall() {
  const double size = ctx_.state->BallSizePx;
  BallRadius = std::isfinite(size) && size >= 1 ? static_cast<int>(std::lround(size)) : 5;
  const QPointF p = policy_.startPoint(*this);
  BallX = static_cast<float>(p.x());
  BallY = static_cast<float>(p.y());
  drawBallAt(BallX, BallY);
}

void BallEngine::computeStep() {
  const double a = policy_.meridianAngle(*this, MeridianIndex);
  const double step = ctx_.state->BallStepPx;
  StepX = static_cast<float>(step * std::cos(a));
  StepY = static_cast<float>(step * std::sin(a));
}

void BallEngine::startTest() {
  if (shutDown_) return;
  const QPointF p = policy_.startPoint(*this);
  BallX = static_cast<float>(p.x());
  BallY = static_cast<float>(p.y());
  eraseBall();
  runMeridian();
}

void BallEngine::runMeridian() {
  if (shutDown_) return;
  cancelPause();
  trial_ = false;
  BallRunning = true;
  placeBall();
  PointEntered = false;
  const int pauseMs = policy_.pauseBeforeRun(*this);
  ++generation_;
  if (pauseMs > 0) {
    BallRunning = false;
    setState(BallEngineState::Pause);
    startPauseTimer(pauseMs);
    return;
  }
  computeStep();
  beginMove();
}

void BallEngine::startPauseTimer(qint64 ms) {
  const unsigned g = generation_;
  if (held()) {
    // The pause starts counting once the box is closed.
    heldPauseMs_ = ms;
    heldGeneration_ = g;
    return;
  }
  std::weak_ptr<int> alive = alive_;
  pauseEnd_ = ctx_.clock->tickMs() + ms;
  pauseTimer_ = ctx_.clock->callAt(pauseEnd_, [this, alive, g]() {
    if (alive.expired()) return;
    pauseTimer_ = 0;
    pauseEnded(g);
  });
}

void BallEngine::pauseEnded(unsigned g) {
  if (shutDown_ || g != generation_ || state_ != BallEngineState::Pause) return;
  BallRunning = true;
  computeStep();
  beginMove();
}

void BallEngine::startTrial() {
  if (shutDown_ || TestStopped) return;
  trial_ = true;
  BallRunning = true;
  placeBall();
  computeStep();
  beginMove();
}

void BallEngine::cancelPause() {
  if (pauseTimer_ != 0) ctx_.clock->cancel(pauseTimer_);
  pauseTimer_ = 0;
}

void BallEngine::beginMove() {
  cancelPause();
  ++generation_;  // whatever run or pause was pending is over
  setState(BallEngineState::Running);
  runStart_ = ctx_.clock->tickMs();
  if (held()) holdSince_ = runStart_;  // a run begun during a hold starts when it ends
  step_ = 0;
  if (!held_.empty()) {
    // Input held through the pause acts during the first step's wait, the ball still on
    // its start point (posted before that wait, so it runs first).
    std::weak_ptr<int> alive = alive_;
    const unsigned g = generation_;
    ctx_.app->post([this, alive, g]() {
      if (!alive.expired() && g == generation_) flushHeldInput();
    });
  }
  stepDrawnAndWait();
}

void BallEngine::flushHeldInput() {
  if (held()) return;  // runs once the hold ends
  while (!held_.empty() && !shutDown_) {
    auto input = std::move(held_.front());
    held_.pop_front();
    if (input) input();
  }
}

void BallEngine::stepDrawnAndWait() {
  drawBallAt(BallX, BallY);
  ++step_;
  waitForStep();
}

void BallEngine::waitForStep() {
  const unsigned g = generation_;
  if (held()) {
    stepHeld_ = true;
    heldGeneration_ = g;
    return;
  }
  const qint64 target = runStart_ + static_cast<qint64>(step_) * kBallStepPeriodMs;
  const unsigned w = ++waitSerial_;
  std::weak_ptr<int> alive = alive_;
  WaitUntilTick(ctx_, target, owner_, [this, alive, g, w]() {
    if (!alive.expired() && w == waitSerial_) stepAfterWait(g);
  });
}

void BallEngine::stepAfterWait(unsigned g) {
  if (shutDown_ || g != generation_) return;
  if (onStep) onStep(step_, runStart_ + static_cast<qint64>(step_) * kBallStepPeriodMs);
  if (g != generation_ || shutDown_) return;
  // A stop request ends the run at this step, whatever the keys left in BallRunning.
  if (TestStopped || policy_.stopRequested(*this)) BallRunning = false;
  // A stopped run leaves the ball where its stopping key put it.
  if (!TestStopped) eraseBall();
  const float r = static_cast<float>(BallRadius);
  const AxisMove x = moveAlongAxis(BallX, StepX, r, maxX_);
  BallX = x.pos;
  if (x.ends) BallRunning = false;
  const AxisMove y = moveAlongAxis(BallY, StepY, r, maxY_);
  BallY = y.pos;
  if (y.ends) BallRunning = false;
  if (!BallRunning) {
    moveEnded();
    return;
  }
  stepDrawnAndWait();
}

void BallEngine::moveEnded() {
  ++generation_;
  if (trial_) {
    trial_ = false;
    placeBall();
    if (TestStopped) {
      // Enter ended the speed choice during the trial: the test stands stopped.
      CentreEntryMade = false;
      setState(BallEngineState::Stopped);
      return;
    }
    // The meridian of the trial runs again, after its pause, at the new speed.
    RetestRequested = false;
    runMeridian();
    return;
  }
  policy_.runEnded(*this);
  if (shutDown_) return;
  driverNext();
}

void BallEngine::driverNext() {
  switch (policy_.afterRun(*this)) {
    case BallRunPolicy::Next::SameMeridian:
    case BallRunPolicy::Next::NextMeridian:
      runMeridian();
      break;
    case BallRunPolicy::Next::Halt:
      BallRunning = false;
      setState(BallEngineState::Stopped);
      break;
    case BallRunPolicy::Next::EndTest:
      BallRunning = false;
      setState(BallEngineState::Idle);
      policy_.testEnded(*this);
      break;
  }
}

void BallEngine::deliver(std::function<void()> input) {
  if (!input || shutDown_) return;
  if (state_ == BallEngineState::Pause || held()) {
    held_.push_back(std::move(input));
    return;
  }
  input();
}

// ---- holding while a box is open ---------------------------------------------------------

BallEngine::Hold::Hold(BallEngine& engine) : engine_(&engine), alive_(engine.alive_) { engine.beginHold(); }

BallEngine::Hold::~Hold() {
  if (!alive_.expired()) engine_->endHold();
}

MsgAnswer BallEngine::showBox(const MessageRequest& request) {
  Hold hold(*this);
  return ctx_.dialogs->message(request);
}

void BallEngine::beginHold() {
  if (holdDepth_++ > 0 || shutDown_) return;
  holdSince_ = ctx_.clock->tickMs();
  heldGeneration_ = generation_;
  if (pauseTimer_ != 0) {
    heldPauseMs_ = std::max<qint64>(0, pauseEnd_ - holdSince_);
    cancelPause();
  }
  if (state_ == BallEngineState::Running) {
    // The step being waited for is taken once the hold ends, at its moved-on tick.
    ++waitSerial_;
    stepHeld_ = true;
  }
}

void BallEngine::endHold() {
  if (holdDepth_ == 0 || --holdDepth_ > 0) return;
  const bool step = std::exchange(stepHeld_, false);
  const qint64 pauseMs = std::exchange(heldPauseMs_, -1);
  if (shutDown_) return;
  const qint64 now = ctx_.clock->tickMs();
  if (!held_.empty() && state_ != BallEngineState::Pause) {
    // Input that came while held acts before the next step, as input held through a
    // pause does.
    std::weak_ptr<int> alive = alive_;
    const unsigned g = generation_;
    ctx_.app->post([this, alive, g]() {
      if (!alive.expired() && g == generation_) flushHeldInput();
    });
  }
  if (heldGeneration_ != generation_) return;  // the run held is over
  if (state_ == BallEngineState::Pause && pauseMs >= 0) {
    startPauseTimer(pauseMs);
  } else if (state_ == BallEngineState::Running && step) {
    runStart_ += now - holdSince_;
    waitForStep();
  }
}

void BallEngine::shutDown() {
  if (shutDown_) return;
  shutDown_ = true;
  cancelPause();
  ++generation_;
  held_.clear();
  BallRunning = false;
  TestStopped = true;
  trial_ = false;
  state_ = BallEngineState::Idle;
}

}  // namespace evu

namespace evu {

std::optional<BallRunPolicy::Next> BallRunPolicy::sharedNextAfterRun(BallEngine& e) {
  if (e.CentreEntryMade) {
    e.CentreEntryMade = false;
    return e.TestStopped ? Next::Halt : Next::SameMeridian;
  }
  if (e.RetestRequested) {
    e.RetestRequested = false;
    return e.TestStopped ? Next::Halt : Next::SameMeridian;
  }
  if (e.TestStopped) return Next::Halt;
  if (e.SpeedPhase) {
    e.MeridianIndex = 0;
    return Next::SameMeridian;
  }
  return std::nullopt;
}

}  // namespace evu
