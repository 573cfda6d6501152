/*
 * Runs the centre field-of-BSV test as a policy on the shared ball engine, recording one point per
 * meridian into CentrePoints. The screen calls load, then setCourt once the court is laid out,
 * then start from its Start button. The engine asks pauseBeforeRun, runEnded and afterRun for each
 * meridian, stepping by one, or by two when every other meridian is on, until the index reaches
 * 24. Enter and F7 record through EnterPoint. testEnded copies the points to BSVPoints, marks the
 * test as kind "1" and calls onTestEnded.
 */
#include "bsv_test/centre_bsv_run.h"

#include "bsv_test/bsv_run_store.h"
#include "platform/app_context.h"

namespace evu {

CentreBsvRun::CentreBsvRun(AppContext& ctx, QObject* owner) : BallTestRun(ctx, owner, &FieldState::CentreBsvScreen) {}

// -1 is the on value; the screen's F8 switches EveryOtherMeridian between -1 and 0.
bool CentreBsvRun::everyOther() const { return ctx_.state->EveryOtherMeridian == -1; }

void CentreBsvRun::load() {
  CentrePoints.fill(QPointF(0, 0));
  engine_.PointEntered = false;
  loadShared(kFieldBallDefault, kFieldCourtDefault);
}

void CentreBsvRun::setCourt(const FieldCourt& court) {
  engine_.setCourt(QSizeF(court.size()), court.maxX, court.maxY);
  const std::array<QPoint, 24> ends = fieldMeridianEnds(court.size());
  // The ends are shifted up by one so slot k + 1 holds meridian k's end, matching CentrePoints;
  // slot 0 stays empty.
  for (int k = 0; k < 24; ++k) MeridianEnds[k + 1] = ends[k];
}

void CentreBsvRun::start() {
  beginStart();
  engine_.startTest();
}

// ---- entries ------------------------------------------------------------------------

void CentreBsvRun::EnterPoint() {
  BallEngine& e = engine_;
  const QPointF c = e.centre();
  // A ball still exactly on the court centre counts as a centre entry; the centre is cast to float
  // to compare with BallX and BallY.
  if (e.BallX == static_cast<float>(c.x()) && e.BallY == static_cast<float>(c.y())) e.CentreEntryMade = true;
  // Meridian index 0 goes to slot 1. Indices outside 0..23 record nothing but still end the run
  // below.
  const int s = e.MeridianIndex + 1;
  if (s >= 1 && s <= 24) {
    // A skip (F7) stores the meridian's grid end in place of the ball position.
    if (e.SkipRequested) CentrePoints[s] = QPointF(MeridianEnds[s]);
    else CentrePoints[s] = QPointF(e.BallX, e.BallY);
  }
  e.PointEntered = true;
  e.BallRunning = false;
  // Cleared so a skip applies only to the meridian it was pressed on.
  e.SkipRequested = false;
}

void CentreBsvRun::Extract() { extractBsvPoints(*ctx_.state, owner_, CentrePoints); }

// ---- the policy ---------------------------------------------------------------------

int CentreBsvRun::pauseBeforeRun(const BallEngine& e) const {
  // Stepping back or retesting restarts the ball without the usual pause.
  return (e.StepBackRequested || e.RetestRequested) ? 0 : BallPause::kCentreMs;
}

void CentreBsvRun::runEnded(BallEngine& e) { takeStopPointOrStepBack(e, everyOther() ? 2 : 1); }

BallRunPolicy::Next CentreBsvRun::afterRun(BallEngine& e) {
  if (const auto next = sharedNextAfterRun(e)) return *next;
  // With every other meridian on, the indices go 0, 2, ..., 22 and then 24 ends the test: 12
  // entries in place of 24.
  e.MeridianIndex += everyOther() ? 2 : 1;
  if (e.MeridianIndex >= 24) return Next::EndTest;
  return Next::NextMeridian;
}

void CentreBsvRun::testEnded(BallEngine& e) {
  // When ownerHoldsAtEnd returns false, nothing is stored and no end handler runs.
  if (!ownerHoldsAtEnd(e, false)) return;
  Extract();
  // Kind "1" marks a centre test in TestInfo.Param.
  markBsvTestStored(*ctx_.state, QStringLiteral("1"));
  setHalted(true);
  e.BallRunning = false;
  if (onTestEnded) onTestEnded();
}

// ---- keys ------------------------------------------------------------------------------

void CentreBsvRun::keyEscape() { leaveThen(onLeave); }

void CentreBsvRun::keyF12() { leaveThen(onRestart); }

// Pause: the ball back on the centre; the run ends at its next step and the driver stops
// there.
void CentreBsvRun::keyF5() { pauseOrResume(true); }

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
    // In the speed phase F7 drops the speed choice and reloads the window instead of skipping.
    leaveThen(onRestart);  // the restart, called directly
    return;
  }
  e.SkipRequested = true;
  EnterPoint();
}

void CentreBsvRun::keySpeed(bool faster) {
  BallEngine& e = engine_;
  // Only on the first meridian, and not while the test stands paused or stopped (no
  // key would lead out of the speed phase then).
  if (e.MeridianIndex != 0 || e.TestStopped || e.state() == BallEngineState::Idle) return;
  // A trial run is made only when chooseSpeed returns true.
  if (chooseSpeed(faster)) runSpeedTrial();
}

}  // namespace evu
