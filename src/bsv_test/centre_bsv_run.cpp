#include "bsv_test/centre_bsv_run.h"

#include "common/ball_step.h"
#include "common/number_text.h"
#include "common/run_owner.h"
#include "moving_ball/field_keys.h"
#include "platform/app_context.h"
#include "shell/leave_rules.h"

namespace evu {

CentreBsvRun::CentreBsvRun(AppContext& ctx, QObject* owner) : ctx_(ctx), engine_(ctx, *this, owner) {}

bool CentreBsvRun::everyOther() const { return ctx_.state->EveryOtherMeridian == -1; }

void CentreBsvRun::load() {
  SharedState& s = *ctx_.state;
  CentrePoints.fill(QPointF(0, 0));
  engine_.PointEntered = false;
  if (s.TestCount == 0) s.TestCount = 1;
  engine_.MeridianIndex = 0;
  engine_.BallRunning = false;
  engine_.CentreEntryMade = false;
  engine_.SpeedPhase = false;
  if (s.BallSizePx == 0) s.BallSizePx = 5;
  // A step that is no usable speed (0 at the first test, or damaged) starts at 0.2.
  if (!isValidBallStep(s.BallStepPx)) s.BallStepPx = kDefaultBallStep;
  FieldScreenMemory& m = s.CentreBsvScreen;
  if (m.BallColor == 0) m.BallColor = kFieldBallDefault;
  if (m.CourtBackColor == 0) m.CourtBackColor = kFieldCourtDefault;
  engine_.TestStopped = m.TestStopped == -1;
}

void CentreBsvRun::setCourt(const FieldCourt& court) {
  engine_.setCourt(QSizeF(court.size()), court.maxX, court.maxY);
  const std::array<QPoint, 24> ends = fieldMeridianEnds(court.size());
  for (int k = 0; k < 24; ++k) MeridianEnds[k + 1] = ends[k];
}

void CentreBsvRun::setNotices(bool speed, bool start, bool paused) {
  if (speed == speedNotice_ && start == startNotice_ && paused == paused_) return;
  speedNotice_ = speed;
  startNotice_ = start;
  paused_ = paused;
  if (onNotices) onNotices();
}

void CentreBsvRun::start() {
  owner_ = ownerOfNewestTest(*ctx_.state);
  engine_.MeridianIndex = 0;
  engine_.TestStopped = false;
  ctx_.state->CentreBsvScreen.TestStopped = 0;
  engine_.startTest();
}

// ---- entries ------------------------------------------------------------------------

void CentreBsvRun::EnterPoint() {
  BallEngine& e = engine_;
  const QPointF c = e.centre();
  if (e.BallX == static_cast<float>(c.x()) && e.BallY == static_cast<float>(c.y())) e.CentreEntryMade = true;
  const int s = e.MeridianIndex + 1;
  if (s >= 1 && s <= 24) {
    if (e.SkipRequested) CentrePoints[s] = QPointF(MeridianEnds[s]);
    else CentrePoints[s] = QPointF(e.BallX, e.BallY);
  }
  e.PointEntered = true;
  e.BallRunning = false;
  e.SkipRequested = false;
}

void CentreBsvRun::Extract() {
  SharedState& s = *ctx_.state;
  const int column = owner_.held ? owner_.column : std::max(0, s.TestCount - 1);
  s.BSVPoints.redimPreserve({{{1, 48}, {1, 2}, {0, column}}});
  for (int slot = 1; slot <= 48; ++slot) {
    s.BSVPoints.set(roundToInt32(CentrePoints[slot].x()), slot, 1, column);
    s.BSVPoints.set(roundToInt32(CentrePoints[slot].y()), slot, 2, column);
  }
}

// ---- the policy ---------------------------------------------------------------------

int CentreBsvRun::pauseBeforeRun(const BallEngine& e) const {
  return (e.StepBackRequested || e.RetestRequested) ? 0 : BallPause::kCentreMs;
}

void CentreBsvRun::runEnded(BallEngine& e) {
  const int a = everyOther() ? 1 : 0;
  const int b = everyOther() ? 2 : 1;
  const int k = e.MeridianIndex;
  // Nothing entered: the stop point (a limit, Space or the pause stopped the ball).
  if (!e.PointEntered && !e.StepBackRequested) EnterPoint();
  if (!e.PointEntered && k > a) e.MeridianIndex = k - b;
  if (e.StepBackRequested) {
    e.MeridianIndex -= b;
    e.StepBackRequested = false;
    e.BallRunning = false;
  }
}

BallRunPolicy::Next CentreBsvRun::afterRun(BallEngine& e) {
  if (const auto next = sharedNextAfterRun(e)) return *next;
  e.MeridianIndex += everyOther() ? 2 : 1;
  if (e.MeridianIndex >= 24) return Next::EndTest;
  return Next::NextMeridian;
}

void CentreBsvRun::testEnded(BallEngine& e) {
  SharedState& s = *ctx_.state;
  const QPointF c = e.centre();
  e.BallX = static_cast<float>(c.x());
  e.BallY = static_cast<float>(c.y());
  e.eraseBall();
  if (!ownerHolds(s, owner_)) {
    // The patient or test the run was started for is gone: nothing is stored anywhere.
    e.TestStopped = true;
    e.BallRunning = false;
    s.CentreBsvScreen.TestStopped = -1;
    dropOrphanedRun(ctx_);
    return;
  }
  Extract();
  s.BSVTestPending = 0;
  const int last = std::max(0, s.LastTestIndex);
  if (s.TestInfo.columns() <= last) s.TestInfo.resize(last + 1);
  s.TestInfo.Param[last] = QStringLiteral("1");
  e.TestStopped = true;
  e.BallRunning = false;
  s.CentreBsvScreen.TestStopped = -1;
  s.FieldUnsaved = 1;
  s.ShownTestIndex = s.TestCount - 1;
  if (onTestEnded) onTestEnded();
}

// ---- keys ------------------------------------------------------------------------------

void CentreBsvRun::stopForLeaving() {
  engine_.RetestRequested = false;
  engine_.TestStopped = true;
  engine_.BallRunning = false;
  ctx_.state->CentreBsvScreen.TestStopped = -1;
  engine_.shutDown();
}

void CentreBsvRun::keyEscape() {
  if (engine_.SpeedPhase) return;
  stopForLeaving();
  if (onLeave) onLeave();
}

void CentreBsvRun::keyF12() {
  if (engine_.SpeedPhase) return;
  stopForLeaving();
  if (onRestart) onRestart();
}

void CentreBsvRun::keyF5() {
  BallEngine& e = engine_;
  if (e.SpeedPhase) return;
  if (!e.TestStopped) {
    // Pause: the ball back on the centre; the run ends at its next step and the driver
    // stops there.
    e.TestStopped = true;
    ctx_.state->CentreBsvScreen.TestStopped = -1;
    setNotices(speedNotice_, startNotice_, true);
    e.BallRunning = false;
    e.eraseBall();
    e.placeBall();
    return;
  }
  e.TestStopped = false;
  ctx_.state->CentreBsvScreen.TestStopped = 0;
  setNotices(speedNotice_, startNotice_, false);
  e.BallRunning = true;
  e.startTest();
}

void CentreBsvRun::endSpeedPhase(bool withNotice) {
  BallEngine& e = engine_;
  e.SpeedPhase = false;
  e.TestStopped = true;
  ctx_.state->CentreBsvScreen.TestStopped = -1;
  e.BallRunning = false;
  e.RetestRequested = false;
  setNotices(false, withNotice || startNotice_, paused_);
  e.eraseBall();
  e.placeBall();
}

void CentreBsvRun::keyEnter() {
  BallEngine& e = engine_;
  if (!e.BallRunning) return;
  if (e.SpeedPhase) endSpeedPhase(true);
  EnterPoint();
}

void CentreBsvRun::keyF7() {
  BallEngine& e = engine_;
  if (!e.BallRunning) return;
  if (e.SpeedPhase) {
    endSpeedPhase(false);
    // The restart, called directly.
    stopForLeaving();
    if (onRestart) onRestart();
    return;
  }
  e.SkipRequested = true;
  EnterPoint();
}

void CentreBsvRun::keySpace() {
  BallEngine& e = engine_;
  if (e.SpeedPhase || e.TestStopped) return;
  e.BallRunning = false;
  e.RetestRequested = true;
}

void CentreBsvRun::keyBackspace() {
  BallEngine& e = engine_;
  if (e.SpeedPhase || e.TestStopped) return;
  e.BallRunning = false;
  e.StepBackRequested = true;
}

void CentreBsvRun::keySpeed(bool faster) {
  BallEngine& e = engine_;
  // Only on the first meridian, and not while the test stands paused or stopped (no
  // key would lead out of the speed phase then).
  if (e.MeridianIndex != 0 || e.TestStopped || e.state() == BallEngineState::Idle) return;
  const SpeedChange c = changeBallSpeed(ctx_.state->BallStepPx, faster);
  if (!c.changed) {
    e.showBox({c.refusal});  // the run waits while the box is open
    return;
  }
  ctx_.state->BallStepPx = c.step;
  e.SpeedPhase = true;
  setNotices(true, startNotice_, paused_);
  e.eraseBall();
  e.BallRunning = false;
  e.RetestRequested = true;
  e.startTrial();
}

void CentreBsvRun::click() {
  if (engine_.SpeedPhase || !engine_.BallRunning) return;
  EnterPoint();
}

}  // namespace evu
