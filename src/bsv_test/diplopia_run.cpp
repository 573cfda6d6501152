/*
 * Runs the diplopia-centre field test as a policy of the ball engine. It implements the
 * BallRunPolicy hooks (startPoint, pauseBeforeRun, stopRequested, runEnded, afterRun, testEnded),
 * and its key and click handlers feed entries in between. keyEnter and click raise EntryCount and
 * call EnterPoint, which writes the ball's position into slot 48 - k or k + 1 of DiplopiaPoints;
 * runEnded supplies a missing second entry from the stop point. afterRun moves the meridian on by
 * one or two until 24 or an accepted F9, and testEnded then extracts the slots and marks the test
 * stored. EntryCount, steppedBack_ and ConcludeRequested are the state these calls share, and load
 * clears them before a new test.
 */
#include "bsv_test/diplopia_run.h"

#include <QStringList>
#include <algorithm>

#include "bsv_test/bsv_run_store.h"
#include "platform/app_context.h"

namespace evu {

namespace {

// The start point lies this far left of and below the court centre, so an entry made
// there is never taken for one made on the centre itself.
constexpr double kStartOffsetPx = 0.4;

}  // namespace

// Builds the help as one string. join puts lineBreak only between lines, so the two empty entries
// become blank lines. The full list of 24 lines gives 23 breaks, and the in-test list of 23 lines
// gives 22.
QString diplopiaHelpText(const QString& lineBreak, bool duringTest) {
  QStringList lines = {
      QStringLiteral("Adjust the ball speed at start by pressing UP & Down arrow and press Enter."),
      QStringLiteral("To start test press 'Start Test' button"),
      QStringLiteral("F3=change ball diameter"),
      QStringLiteral("F4=change ball color"),
      QStringLiteral("F5=toggles pause/re-start test"),
      QStringLiteral("F6=change the background color"),
      QStringLiteral("F7=skip meridian = DIPLOPIA all along the meridian"),
      QStringLiteral("F8=test every other meridian"),
      QStringLiteral("F9=conclude the test before completing 360 degrees testing"),
      QStringLiteral("F10=toggles background lines ON or OFF"),
      QStringLiteral("F11=toggle cursor as a ball ON/OFF"),
      QStringLiteral("F12=restart test from beginning"),
      QStringLiteral("'Back Arrow'=back one step at a time"),
      QStringLiteral("'Space Bar'=retest the same meridian"),
      QString(),
      QStringLiteral("The patient is seated and chin is placed on the chin-rest."),
      QStringLiteral("the patient should see the ball in PP as double"),
      QStringLiteral("The patient follows the ball as it moves along a meridian. Once he sees"),
      QStringLiteral("the ball SINGLE, the operator should press 'ENTER' or the patient clicks the mouse"),
      QStringLiteral("The patient continues to follow the ball along the same meridian"),
      QStringLiteral("If he sees the ball DOUBLE AGAIN, the operator should press 'ENTER or"),
      QStringLiteral("the patient clicks the mouse, again."),
      QString(),
      QStringLiteral("ESCAPE to exit")};
  // removeAll matches whole strings exactly, so this text must stay word for word the same as the
  // F12 entry above, or the line is left in.
  if (duringTest) lines.removeAll(QStringLiteral("F12=restart test from beginning"));
  return lines.join(lineBreak);
}

// The two titles differ only in their first word.
QString diplopiaHelpTitle(bool duringTest) {
  return duringTest ? QStringLiteral("EVU - Field of BSV Test: Diplopia Centre")
                    : QStringLiteral("Velmo EVU - Field of BSV Test: Diplopia Centre");
}

DiplopiaRun::DiplopiaRun(AppContext& ctx, QObject* owner) : BallTestRun(ctx, owner, &FieldState::DiplopiaScreen) {}

// F8's every-other mode is held in shared state as -1; any other value means every meridian.
bool DiplopiaRun::everyOther() const { return ctx_.state->EveryOtherMeridian == -1; }

// Clears all 49 slots to (0, 0), the no-point mark, and drops any pending F7 skip, F9 end or step
// back before the shared loading, so a reload carries nothing over from an earlier test.
void DiplopiaRun::load() {
  DiplopiaPoints.fill(QPointF(0, 0));
  EntryCount = 0;
  engine_.SkipRequested = false;
  ConcludeRequested = false;
  steppedBack_ = false;
  loadShared(kFieldBallDefault, kFieldCourtDefault);
  setNotices({});
}

void DiplopiaRun::setCourt(const FieldCourt& court) {
  engine_.setCourt(QSizeF(court.size()), court.maxX, court.maxY);
}

// Copies the notices, changes one flag and sets them back whole, so the other notices keep their
// values.
void DiplopiaRun::setFirstPointNotice(bool shown) {
  Notices n = notices_;
  n.firstPoint = shown;
  setNotices(n);
}

// The first-point notice is cleared before the engine starts, so a notice left from an earlier run
// is not shown on meridian 0.
void DiplopiaRun::start() {
  beginStart();
  setFirstPointNotice(false);
  engine_.startTest();
}

// ---- entries ---------------------------------------------------------------------------

void DiplopiaRun::EnterPoint() {
  BallEngine& e = engine_;
  const int k = e.MeridianIndex;
  const QPointF c = e.centre();
  // Compared as float, the type the ball coordinates have. An entry made while the ball sits
  // exactly on the centre only sets CentreEntryMade.
  if (e.BallX == static_cast<float>(c.x()) && e.BallY == static_cast<float>(c.y())) {
    // On the centre itself nothing is stored: the meridian runs again.
    e.CentreEntryMade = true;
  } else if (e.SkipRequested) {
    // Diplopia all along the meridian.
    if (k >= 0 && k <= 23) {
      // Meridian k owns two slots: 48 - k for the first entry and k + 1 for the second. For k = 0
      // these are 48 and 1, and for k = 23 they are 25 and 24, so the 24 meridians fill slots
      // 1..48 with no overlap and slot 0 stays unused.
      DiplopiaPoints[48 - k] = QPointF(0, 0);
      DiplopiaPoints[k + 1] = QPointF(0, 0);
    }
    // The skip mark is used up by this one entry, so the next meridian is measured normally.
    e.SkipRequested = false;
  } else if (k >= 0 && k <= 23) {
    // An EntryCount of 0, or one above 2, stores nothing here.
    if (EntryCount == 1) DiplopiaPoints[48 - k] = QPointF(e.BallX, e.BallY);
    else if (EntryCount == 2) DiplopiaPoints[k + 1] = QPointF(e.BallX, e.BallY);
  }
  // Set whichever branch ran above, including the centre and skip cases.
  e.PointEntered = true;
  if (EntryCount == 1) {
    setFirstPointNotice(true);
  } else if (EntryCount == 2) {
    setFirstPointNotice(false);
    // The second entry stops the ball, which ends this meridian's run.
    e.BallRunning = false;
  }
}

void DiplopiaRun::Extract() { extractBsvPoints(*ctx_.state, owner_, DiplopiaPoints); }

// ---- the policy --------------------------------------------------------------------------

QPointF DiplopiaRun::startPoint(const BallEngine& e) const {
  const QPointF c = e.centre();
  // Adding the offset to y places the start below the centre. With a centre of (400, 300), the
  // start is (399.6, 300.4).
  return {c.x() - kStartOffsetPx, c.y() + kStartOffsetPx};
}

int DiplopiaRun::pauseBeforeRun(const BallEngine& e) const {
  // A retest, or the run after a step back, starts at once; any other run first waits
  // BallPause::kDiplopiaMs.
  return (steppedBack_ || e.RetestRequested) ? 0 : BallPause::kDiplopiaMs;
}

// Only an accepted F9 asks for a stop; the engine argument is not read.
bool DiplopiaRun::stopRequested(const BallEngine&) const { return ConcludeRequested; }

void DiplopiaRun::runEnded(BallEngine& e) {
  // steppedBack_ lasts only until the next run ends, so pauseBeforeRun and afterRun see it for
  // just the one run that follows a step back.
  steppedBack_ = false;
  if (e.StepBackRequested) {
    // Back one meridian (two every other), no entry for the run that was going on.
    e.StepBackRequested = false;
    EntryCount = 0;
    if (e.MeridianIndex > 0) e.MeridianIndex -= 1;
    // In every-other mode a second step back matches the two-step advance in afterRun. From index
    // 1 only one step is possible: index 6 goes to 4, and index 1 goes to 0.
    if (everyOther() && e.MeridianIndex > 0) e.MeridianIndex -= 1;
    steppedBack_ = true;
    return;
  }
  // One entry only: where the ball stopped (the court's limit, or a pause) is the second.
  if (EntryCount == 1) {
    // A temporary EntryCount of 2 makes EnterPoint store the stop point in slot k + 1 and stop the
    // ball; the count is then reset to 0 for the next meridian.
    EntryCount = 2;
    EnterPoint();
    EntryCount = 0;
  }
  // Paused (F5): the ball waits at the start point once its stop point is taken.
  if (e.TestStopped) {
    e.eraseBall();
    e.placeBall();
  }
}

BallRunPolicy::Next DiplopiaRun::afterRun(BallEngine& e) {
  // After a step back, the meridian chosen in runEnded runs again, unless the test is paused, in
  // which case it halts.
  if (steppedBack_) return e.TestStopped ? Next::Halt : Next::SameMeridian;
  // When the base's shared handling gives a next step, that step is returned and the meridian
  // index is left unchanged.
  if (const auto next = sharedNextAfterRun(e)) return *next;
  e.MeridianIndex += everyOther() ? 2 : 1;
  // In every-other mode the index runs 0, 2, ..., 22 and 24 ends the test; otherwise 23 is the
  // last meridian.
  if (e.MeridianIndex >= 24) return Next::EndTest;
  // F9 is checked only after the advance, so the meridian during which it was accepted still
  // counts before the test ends.
  if (ConcludeRequested) {
    e.BallRunning = false;
    return Next::EndTest;
  }
  return Next::NextMeridian;
}

void DiplopiaRun::testEnded(BallEngine& e) {
  // When ownerHoldsAtEnd returns false, nothing is extracted or marked stored.
  if (!ownerHoldsAtEnd(e, false)) return;
  Extract();
  markBsvTestStored(*ctx_.state, QStringLiteral("2"));
  setHalted(true);
  e.BallRunning = false;
  ConcludeRequested = false;
  // onTestEnded is optional; when it is unset, the call is skipped.
  if (onTestEnded) onTestEnded();
}

// ---- keys ----------------------------------------------------------------------------------

void DiplopiaRun::keyEscape() { leaveThen(onLeave); }

// Leaves the test as Escape does, but continues with onRestart instead of onLeave.
void DiplopiaRun::keyF12() { leaveThen(onRestart); }

bool DiplopiaRun::keyF9() {
  const BallEngine& e = engine_;
  // Early end is refused after an entry on the current meridian, and until enough meridians have
  // run. It needs index 3 or more, or 4 or more in every-other mode: every-other at index 2 is
  // refused, at index 4 accepted.
  if (EntryCount > 0 || e.MeridianIndex <= 2 || (everyOther() && e.MeridianIndex <= 3)) return false;
  // It is also refused during the speed choice and before the engine has started.
  if (e.SpeedPhase || e.state() == BallEngineState::Idle) return false;
  // Stopping the ball ends the current run; afterRun then sees ConcludeRequested and returns
  // EndTest.
  engine_.BallRunning = false;
  ConcludeRequested = true;
  return true;
}

// Pause: the run ends at its next step with its end-of-run entry; the ball waits at the
// start point (runEnded puts it there).
void DiplopiaRun::keyF5() { pauseOrResume(false); }

void DiplopiaRun::keyF7() {
  BallEngine& e = engine_;
  // With the ball running, one forced second entry records the skip: EnterPoint clears both slots,
  // uses up the mark and stops the ball. With the ball stopped, the mark waits for the next entry.
  e.SkipRequested = true;
  if (e.BallRunning) {
    EntryCount = 2;
    EnterPoint();
  }
  // Reset in either case, so the next meridian starts with no entries.
  EntryCount = 0;
}

void DiplopiaRun::keyEnter() {
  BallEngine& e = engine_;
  if (e.SpeedPhase) {
    // Enter ends the speed choice: the test stands stopped until F12 starts it afresh.
    endSpeedPhase(true);
    return;
  }
  // Entries are ignored while paused or before the start.
  if (e.TestStopped || e.state() == BallEngineState::Idle) return;
  EntryCount += 1;
  EnterPoint();
  // After the second entry the count wraps to 0, ready for the next meridian.
  if (EntryCount >= 2) EntryCount = 0;
}

void DiplopiaRun::forgetEntries() {
  if (engine_.SpeedPhase || engine_.TestStopped) return;
  EntryCount = 0;
  setFirstPointNotice(false);
}

void DiplopiaRun::keySpace() {
  // Entries are forgotten before the base handles the key, so the retried meridian starts with
  // none.
  forgetEntries();
  BallTestRun::keySpace();
}

void DiplopiaRun::keyBackspace() {
  forgetEntries();
  BallTestRun::keyBackspace();
}

void DiplopiaRun::keySpeed(bool faster) {
  BallEngine& e = engine_;
  // Speed can change only on meridian 0 of a started, unpaused test. When chooseSpeed refuses,
  // EntryCount is left as it is.
  if (e.MeridianIndex != 0 || e.TestStopped || e.state() == BallEngineState::Idle) return;
  if (!chooseSpeed(faster)) return;
  EntryCount = 0;
  runSpeedTrial();
}

void DiplopiaRun::click() {
  // A click counts as Enter only while the ball runs and outside the speed choice, so a click
  // never ends the speed phase the way Enter does.
  if (engine_.SpeedPhase || !engine_.BallRunning) return;
  keyEnter();
}

}  // namespace evu
