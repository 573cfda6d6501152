#include "ufof_test/uff_run.h"

#include <cmath>

#include "common/number_text.h"
#include "common/run_owner.h"
#include "platform/app_context.h"
#include "ufof_test/uff_backgrounds.h"

namespace evu {

namespace {
constexpr double kPi = 3.14159265358979;
const QString kModeFullField = QStringLiteral("FF");
const QString kModeNewcastle = QStringLiteral("NC");
const QString kIpdPrompt = QStringLiteral("Please enter the IPD in mm: ");
// After a refused answer (out of range, not a number, empty, Cancel): the same question
// after a line saying what it takes.
const QString kIpdRepeatPrompt =
    QStringLiteral("The IPD must be a number from 45 to 85.") + QLatin1Char('\r') + kIpdPrompt;
}  // namespace

// ---- set-up values ------------------------------------------------------------------------

std::optional<int> ipdFromAnswer(const QString& answer) {
  bool ok = false;
  const double v = answer.trimmed().toDouble(&ok);  // C locale: "." is the decimal point
  if (!ok || !std::isfinite(v) || v < 45 || v > 85) return std::nullopt;
  return static_cast<int>(roundHalfEven(v));
}

void storeIpdAnswer(SharedState& s, int ipd, const QString& answer) {
  s.IPDMm = ipd;
  const int last = std::max(s.LastTestIndex, s.TestCount - 1);
  if (last < 0) return;
  if (s.TestInfo.columns() <= last) s.TestInfo.resize(last + 1);
  // The newest test takes the distance measured now; an earlier test keeps the distance
  // it was run with, and only a test that holds none gets this one.
  for (int t = 0; t <= last; ++t)
    if (t == last || s.TestInfo.Param2[t].trimmed().isEmpty()) s.TestInfo.Param2[t] = answer;
}

bool askIpd(AppContext& ctx, bool cancellable) {
  InputRequest req;
  req.prompt = kIpdPrompt;
  while (true) {
    const std::optional<QString> answer = ctx.dialogs->input(req);
    if (cancellable && (!answer || answer->isEmpty())) return false;
    if (answer) {
      if (const auto ipd = ipdFromAnswer(*answer)) {
        storeIpdAnswer(*ctx.state, *ipd, *answer);
        return true;
      }
    }
    // A box that merely came back would leave the examiner guessing why (a child's
    // 42 mm looks like a fine answer): from now on it says what it takes.
    req.prompt = kIpdRepeatPrompt;
  }
}

void ensureUfofColumns(SharedState& s) {
  const int last = std::max(0, s.TestCount - 1);
  for (VArray3<int>* a : {&s.UFOFRightPoints, &s.UFOFLeftPoints})
    if (a->empty() || a->ubound(2) < last || a->ubound(0) < 24) a->redimPreserve({{{1, 24}, {1, 2}, {0, last}}});
}

QString recordedColourText(unsigned int rgb) {
  const unsigned int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return QString::number(r | (g << 8) | (b << 16));
}

// ---- the run ----------------------------------------------------------------------------------

UffRun::UffRun(AppContext& ctx, QObject* owner) : BallTestRun(ctx, owner, &FieldState::UfofScreen) {}

bool UffRun::fullField() const { return ctx_.state->UFOFMode == kModeFullField; }

bool UffRun::rightEye() const { return ctx_.state->UFOFEye != QLatin1String("OS"); }

void UffRun::load() {
  SharedState& s = *ctx_.state;
  for (auto& p : EnteredPoints) p = {0.0f, 0.0f};
  newcastle_.fill(0.0f);
  engine_.PointEntered = false;
  engine_.RetestRequested = false;
  engine_.StepBackRequested = false;
  loadShared(kUffBallDefault, kUffCourtBackDefault);
  s.ShownTestIndex = s.TestCount - 1;
  if (s.UFOFEye.isEmpty()) s.UFOFEye = QStringLiteral("OD");
  if (s.UFOFMode.isEmpty()) s.UFOFMode = kModeNewcastle;
  // Full field runs every other meridian, Newcastle each of its six.
  s.EveryOtherMeridian = fullField() ? -1 : 0;
  ensureUfofColumns(s);
  notices_ = {};  // quietly: the window shows none yet
}

void UffRun::setCourt(int side, const std::array<float, 6>& newcastleAngles) {
  side_ = side;
  newcastle_ = newcastleAngles;
  // The ball stops once it passes the court's size less its radius, or comes within
  // its radius (at least 10 pixels) of the left or top edge.
  engine_.setCourt(QSizeF(side, side), static_cast<float>(side), static_cast<float>(side));
}

void UffRun::tick() {
  if (engine_.TestStopped) setPausedNotice(true);
  else if (!engine_.BallRunning) setPausedNotice(false);
}

void UffRun::start() {
  beginStart();
  setPausedNotice(false);
  engine_.startTest();
}

// ---- entries ------------------------------------------------------------------------------

void UffRun::EnterPoint() {
  BallEngine& e = engine_;
  const float x = e.BallX, y = e.BallY;
  const QPointF c = e.centre();
  const float cx = static_cast<float>(c.x()), cy = static_cast<float>(c.y());
  if (x == cx && y == cy) e.CentreEntryMade = true;
  const int slot = e.MeridianIndex + 1;
  if (slot >= 1 && slot <= 24) {
    // Half the ball's size toward the centre, on each axis apart.
    const float h = static_cast<float>(e.BallRadius / 2.0);
    EnteredPoints[slot][0] = x > cx ? x - h : (x < cx ? x + h : x);
    EnteredPoints[slot][1] = y > cy ? y - h : (y < cy ? y + h : y);
  }
  e.BallRunning = false;
  e.PointEntered = true;
}

void UffRun::extract(bool right) {
  SharedState& s = *ctx_.state;
  ensureUfofColumns(s);
  VArray3<int>& a = right ? s.UFOFRightPoints : s.UFOFLeftPoints;
  const int column = owner_.held ? owner_.column : std::max(0, s.TestCount - 1);
  const float c = static_cast<float>(side_ / 2.0);
  const bool ff = fullField();
  if (!ff && s.UFOFMode != kModeNewcastle) return;
  for (int k = 1; k <= (ff ? 23 : 6); k += ff ? 2 : 1)
    for (int j = 0; j < 2; ++j) a.set(roundToInt32(EnteredPoints[k][j] - c), k, j + 1, column);
}

void UffRun::ExtractR() { extract(true); }
void UffRun::ExtractL() { extract(false); }

// ---- the policy ----------------------------------------------------------------------------

double UffRun::meridianAngle(const BallEngine& e, int index) const {
  // A speed trial always runs along the first meridian, to the right.
  if (e.inTrial()) return index * 2 * kPi / 24;
  if (!fullField()) return index >= 0 && index < 6 ? static_cast<double>(newcastle_[index]) : 0.0;
  return index * 2 * kPi / 24;
}

int UffRun::pauseBeforeRun(const BallEngine& e) const {
  return (e.StepBackRequested || e.RetestRequested) ? 0 : BallPause::kUfofMs;
}

void UffRun::runEnded(BallEngine& e) { takeStopPointOrStepBack(e, meridianStep()); }

BallRunPolicy::Next UffRun::afterRun(BallEngine& e) {
  if (const auto next = sharedNextAfterRun(e)) return *next;
  e.MeridianIndex += meridianStep();
  if (!fullField() && e.MeridianIndex >= 6) return Next::EndTest;
  if (e.MeridianIndex >= 24) return Next::EndTest;
  return Next::NextMeridian;
}

void UffRun::testEnded(BallEngine& e) {
  if (!ownerHoldsAtEnd(e, true)) return;
  if (rightEye()) SwitchToLE();
  else endOfTest();
}

void UffRun::SwitchToLE() {
  ExtractR();
  runStoredAnEye(*ctx_.state);
  setHalted(true);
  engine_.BallRunning = false;
  ctx_.state->UFOFEye = QStringLiteral("OS");
  engine_.shutDown();
  if (onReload) onReload();
}

void UffRun::endOfTest() {
  SharedState& s = *ctx_.state;
  ExtractL();
  s.UFOFTestPending = 0;
  setHalted(true);
  engine_.BallRunning = false;
  s.FieldUnsaved = 1;
  if (s.FileLoaded == 1) s.FileLoaded = 0;
  s.ShownTestIndex = s.TestCount - 1;
  if (s.ChartParamFlag == 0) s.ChartParamFlag = 1;
  const int column = std::max(0, s.ShownTestIndex);
  if (s.TestInfo.columns() <= column) s.TestInfo.resize(column + 1);
  // The colour the ball was drawn in.
  s.TestInfo.Param[column] = recordedColourText(s.UfofScreen.BallColor);
  s.RightEyeDone = -1;
  s.LeftEyeDone = -1;
  s.UFOFEye.clear();
  s.TestInfo.Mode[column] = s.UFOFMode == kModeNewcastle ? kModeNewcastle : kModeFullField;
  keepRun(s);
  engine_.shutDown();
  if (onTestEnded) onTestEnded();
}

// ---- keys ----------------------------------------------------------------------------------

void UffRun::keyEnter() {
  BallEngine& e = engine_;
  if (e.SpeedPhase) {
    // The speed is chosen: the phase ends, the new step stays and the screen starts
    // again for the test proper, whether or not the ball was moving.
    endSpeedPhase(true);
    keyF12();
    return;
  }
  if (!e.BallRunning) return;
  EnterPoint();
}

void UffRun::keySpeed(bool faster) {
  BallEngine& e = engine_;
  if (e.MeridianIndex > 0 || e.state() == BallEngineState::Idle) return;
  if (!chooseSpeed(faster)) return;
  if (e.TestStopped) return;  // paused: the speed changes, the ball stays
  runSpeedTrial();
}

void UffRun::keyF5() { pauseOrResume(true); }

void UffRun::keyF7() {
  SharedState& s = *ctx_.state;
  // Not on the left eye: its test would mix the right eye's meridians of one type with
  // the left eye's of the other.
  if (engine_.MeridianIndex != 0 || !rightEye()) return;
  if (s.UFOFMode == kModeNewcastle) {
    s.UFOFMode = kModeFullField;
    s.EveryOtherMeridian = -1;
  } else {
    s.UFOFMode = kModeNewcastle;
    s.UFOFEye = QStringLiteral("OD");
    s.EveryOtherMeridian = 0;
  }
  stopForLeaving();
  if (onReload) onReload();
}

void UffRun::keyF12() { leaveThen(onReload); }

void UffRun::keyEscape() {
  // Once the right eye has ended the run holds it, and leaving drops it: the examiner is
  // asked first, the run held while the box is open. No goes on where it was.
  if (!rightEye() && engine_.showBox({QStringLiteral("Are you sure you want to cancel testing"),
                                      QStringLiteral("EVU - UFOF"), MsgButtons::YesNo, MsgIcon::Question,
                                      MsgAnswer::No}) !=
                         MsgAnswer::Yes)
    return;
  // Escape leaves in the speed phase too: no key could lead out of it otherwise while
  // the ball stands.
  engine_.SpeedPhase = false;
  ctx_.state->UFOFEye = QStringLiteral("OD");
  stopForLeaving();
  if (onLeave) onLeave();
}

}  // namespace evu
