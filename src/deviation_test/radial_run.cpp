/*
 * Runs one deviation test in memory and stores it: the nine gaze positions of a court, the movable
 * line's H, V and T offsets, and the readings entered or skipped position by position for the
 * right eye and then the left. The screen calls start first, then setCourt, moveH/moveV/turn,
 * EnterPoint, SkipPoint and backone, and draws from place, reference and mobileCentre. Each entry
 * or skip goes through advance, which walks kOrder. After the ninth right-eye position it writes
 * the right deviations into SharedState. After the ninth left-eye position it writes the rest and
 * marks the test kept, unless the owning test is no longer held.
 */
#include "deviation_test/radial_run.h"

#include <algorithm>
#include <cmath>

#include "common/chart_geometry.h"
#include "common/number_text.h"
#include "common/run_owner.h"
#include "common/shared_state.h"

namespace evu {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kArrayPoints = 25;  // the per-test arrays hold 25 points; the test uses 9

// Moves *value by `by` within ±limit and reports whether it changed. The sum is clamped as qint64,
// so a huge `by` cannot overflow int. Example: value 498, by 5, limit 499 gives 499 and true; a
// second call gives 499 again and false.
bool stepWithin(int* value, qint64 by, int limit) {
  const int next = static_cast<int>(std::clamp<qint64>(*value + by, -limit, limit));
  if (next == *value) return false;
  *value = next;
  return true;
}

}  // namespace

// ---- places, angles and readouts ------------------------------------------------------

std::array<QPointF, 9> radialPlaces(const RadialCourt& court) {
  std::array<QPointF, 9> places{};
  const double cx = court.scaleWidth / 2;
  const double cy = court.scaleHeight / 2;
  const double d = court.gazeAngle;
  // Curved grid: each place comes from gazeGridPosition at ±d or 0 on each axis. The index
  // 3*(row+1)+(col+1) puts row -1, col -1 at 0 and row 1, col 1 at 8.
  if (!court.circular) {
    for (int row = -1; row <= 1; ++row)
      for (int col = -1; col <= 1; ++col) {
        const ChartPoint p = gazeGridPosition(d * col, d * row, cx, cy);
        places[3 * (row + 1) + (col + 1)] = QPointF(p.x, p.y);
      }
    return places;
  }
  // The ring swept clockwise on the screen (y downward) from the rightward direction in
  // eighths of a turn: 45 degrees is the lower right position, and so on round.
  places[4] = QPointF(cx, cy);
  // Angle 0 is straight right, so position 5 lies d degrees right of the centre.
  places[5] = QPointF(cx + d, cy);
  // Ring order by angle, one index per step of 45 degrees: 45 lower right (8), 90 down (7), 135
  // lower left (6), 180 left (3), 225 upper left (0), 270 up (1), 315 upper right (2).
  static constexpr int kRing[7] = {8, 7, 6, 3, 0, 1, 2};
  const double s = 2 * kPi / 8;
  double a = 0;
  for (int i = 0; i < 7; ++i) {
    // The step is added before use, so the loop covers 45 to 315 degrees and never repeats
    // position 5.
    a += s;
    places[kRing[i]] = QPointF(static_cast<float>(cx + d * std::cos(a)), static_cast<float>(cy + d * std::sin(a)));
  }
  return places;
}

int radialGazeAngle(double value) {
  // The angle is held in whole degrees (halves to even), whoever stored it.
  const double whole = roundHalfEven(value);
  // Only an exact match after rounding counts. For example 24.5 rounds to 24 and falls back to 20,
  // while 25.4 gives 25.
  for (int a : {15, 20, 25, 30})
    if (whole == a) return a;
  return 20;
}

bool parseGazeAngle(const QString& answer, int* angle) {
  bool ok = false;
  const double v = answer.trimmed().toDouble(&ok);
  if (!ok) return false;
  // The comparison is exact, so "20" or "20.0" is accepted and "20.5" is refused. *angle is left
  // untouched on refusal.
  for (int a : {15, 20, 25, 30})
    if (v == a) {
      *angle = a;
      return true;
    }
  return false;
}

int stepsToDegrees(int steps, float pdPerDeg) {
  // A non-positive factor falls back to 100/45 steps per degree.
  const float perDeg = pdPerDeg > 0 ? pdPerDeg : static_cast<float>(100.0 / 45.0);
  // In float, 100/45 is slightly above its true value, so 30 steps give just under 13.5. The
  // result then rounds to 13, not 14.
  const float deg = static_cast<float>(std::abs(steps)) / perDeg;  // single precision, as held
  return static_cast<int>(roundHalfEven(deg));
}

RadialReadouts radialReadouts(int h, int v, int t, RadialEye eye, bool prismDioptres, float pdPerDeg) {
  auto magnitude = [&](int steps) {
    return prismDioptres ? QString::number(std::abs(steps)) + QStringLiteral(" PD")
                         : QString::number(stepsToDegrees(steps, pdPerDeg)) + QStringLiteral(" DG");
  };
  // Seen from the tested eye: the left eye's line moves the other way for eso and exo.
  const bool right = eye == RadialEye::Right;
  RadialReadouts r;
  r.h = magnitude(h);
  // A zero offset gets no direction word. The left eye swaps the words, so h = -4 reads Eso for
  // the right eye and Exo for the left.
  if (h < 0) r.h += right ? QStringLiteral(" Eso-deviation") : QStringLiteral(" Exo-deviation");
  if (h > 0) r.h += right ? QStringLiteral(" Exo-deviation") : QStringLiteral(" Eso-deviation");
  r.v = magnitude(v);
  if (v < 0) r.v += QStringLiteral(" Hyper-deviation");
  if (v > 0) r.v += QStringLiteral(" Hypo-deviation");
  // T is always shown in degrees, whatever prismDioptres says, and only its magnitude is printed.
  r.t = QString::number(std::abs(t)) + QStringLiteral(" DG");
  if (t < 0) r.t += QStringLiteral(" Inclyclotorsion");
  if (t > 0) r.t += QStringLiteral(" Excyclotorsion");
  return r;
}

// ---- the run ------------------------------------------------------------------------------

RadialRun::RadialRun(SharedState& state) : s_(state) { places_ = radialPlaces(court_); }

void RadialRun::start(const RadialCourt& court, double stepDeg) {
  // A non-positive step falls back to 0.45 court degrees, which is 1 / (100/45).
  step_ = stepDeg > 0 ? stepDeg : 0.45;
  // The owner is taken once at start. Every later store goes to this test's column, even if newer
  // tests appear.
  owner_ = ownerOfNewestTest(s_);
  setCourt(court);
  eye_ = RadialEye::Right;
  finished_ = false;
  for (auto& r : rightRun_) r.fill(0);
  for (auto& r : leftRun_) r.fill(0);
  measuredX_.fill(0);
  measuredY_.fill(0);
  pointsDone_ = 0;
  posIndex_ = 4;
  h_ = v_ = t_ = 0;
  // This runs last, so the state arrays already cover owner_.column before either eye ends.
  extendTestArrays();
}

void RadialRun::setCourt(const RadialCourt& court) {
  court_ = court;
  // Only the places change. The held readings and measured places keep the values from the old
  // court.
  places_ = radialPlaces(court_);
}

void RadialRun::restartEye() {
  pointsDone_ = 0;
  posIndex_ = 4;
  h_ = v_ = t_ = 0;
}

// Once the test is finished, offsets can no longer change.
bool RadialRun::moveH(qint64 by) { return !finished_ && stepWithin(&h_, by, kMaxSteps); }
bool RadialRun::moveV(qint64 by) { return !finished_ && stepWithin(&v_, by, kMaxSteps); }
bool RadialRun::turn(qint64 by) { return !finished_ && stepWithin(&t_, by, kMaxTorsion); }

QPointF RadialRun::place(int position) const {
  return position >= 0 && position < kPositions ? places_[position] : QPointF();
}

QPointF RadialRun::mobileCentre() const {
  const QPointF r = reference();
  return {r.x() + h_ * step_, r.y() + v_ * step_};
}

int RadialRun::reading(RadialEye eye, int position, int component) const {
  if (position < 0 || position >= kPositions || component < 1 || component > 3) return 0;
  // Component 0 of the arrays is never read. Out-of-range requests give 0 instead of a reading.
  return (eye == RadialEye::Right ? rightRun_ : leftRun_)[position][component];
}

float RadialRun::measuredX(int position) const {
  return position >= 0 && position < kPositions ? measuredX_[position] : 0.f;
}
float RadialRun::measuredY(int position) const {
  return position >= 0 && position < kPositions ? measuredY_[position] : 0.f;
}

RadialRun::Outcome RadialRun::EnterPoint() {
  if (finished_) return Outcome::Ignored;
  auto& run = eye_ == RadialEye::Right ? rightRun_ : leftRun_;
  // The offsets are not reset after an entry, so the next position starts from the same H, V and
  // T.
  run[posIndex_] = {0, h_, v_, t_};
  const QPointF c = mobileCentre();
  measuredX_[posIndex_] = static_cast<float>(c.x());
  measuredY_[posIndex_] = static_cast<float>(c.y());
  return advance();
}

RadialRun::Outcome RadialRun::SkipPoint() {
  if (finished_) return Outcome::Ignored;
  auto& run = eye_ == RadialEye::Right ? rightRun_ : leftRun_;
  // All three readings get the skip mark. The movement limits stop a real reading from ever
  // reaching 500.
  run[posIndex_] = {0, kSkipped, kSkipped, kSkipped};
  float x = 0, y = 0;
  skipPlace(&x, &y);
  measuredX_[posIndex_] = x;
  measuredY_[posIndex_] = y;
  return advance();
}

void RadialRun::skipPlace(float* x, float* y) const {
  // Far outside the court in the position's direction; along an edge position's own
  // axis the place held for it stays. The left eye's middle row points the other way.
  const bool left = eye_ == RadialEye::Left;
  // These are read before SkipPoint overwrites them. They are zero unless this position was
  // entered or skipped earlier in this eye and then stepped back to.
  const float keptX = measuredX_[posIndex_];
  const float keptY = measuredY_[posIndex_];
  switch (posIndex_) {
    case 0: *x = -kOutward; *y = -kOutward; break;
    case 1: *x = keptX; *y = -kOutward; break;
    case 2: *x = kOutward; *y = -kOutward; break;
    case 3: *x = left ? kOutward : -kOutward; *y = keptY; break;
    case 5: *x = left ? -kOutward : kOutward; *y = keptY; break;
    case 6: *x = -kOutward; *y = kOutward; break;
    case 7: *x = keptX; *y = kOutward; break;
    case 8: *x = kOutward; *y = kOutward; break;
    default: *x = 0; *y = 0; break;  // the centre
  }
}

RadialRun::Outcome RadialRun::advance() {
  ++pointsDone_;
  // Positions 1 to 8 of kOrder are asked next. Example: after three points, position kOrder[3] = 3
  // is the left middle one.
  if (pointsDone_ < kPositions) {
    posIndex_ = kOrder[pointsDone_];
    return Outcome::Moved;
  }
  // The owner check happens only once an eye is complete, so an orphaned run stores neither eye.
  if (!ownerHolds(s_, owner_)) {
    // The patient or test the run was started for is gone: nothing goes anywhere else.
    finished_ = true;
    return Outcome::Orphaned;
  }
  if (eye_ == RadialEye::Right) {
    finishRightEye();
    return Outcome::RightEyeFinished;
  }
  // The left flags are set around RecordPoints, and keepRun comes last, after everything has been
  // written.
  s_.LeftEyeDone = -1;
  RecordPoints();
  s_.LeftTested = QStringLiteral("OS");
  s_.LeftEyePending = 1;
  finished_ = true;
  keepRun(s_);
  return Outcome::TestFinished;
}

void RadialRun::finishRightEye() {
  extendTestArrays();
  const int col = owner_.column;
  for (int p = 0; p < kPositions; ++p) {
    // The deviation is the target place minus the measured place. For a skipped position the
    // measured place is ±1000, so the value lands far outside the court.
    s_.RightDevX.set(static_cast<float>(places_[p].x()) - measuredX_[p], p, col);
    s_.RightDevY.set(static_cast<float>(places_[p].y()) - measuredY_[p], p, col);
  }
  eye_ = RadialEye::Left;
  // rightRun_ is kept because RecordPoints writes it together with the left eye. Only the measured
  // places are cleared for the left eye.
  measuredX_.fill(0);
  measuredY_.fill(0);
  s_.RightEyeDone = -1;
  s_.RightEyePending = 1;
  s_.RightTested = QStringLiteral("OD");
  runStoredAnEye(s_);
  restartEye();
}

void RadialRun::RecordPoints() {
  extendTestArrays();
  const int col = owner_.column;
  for (int p = 0; p < kPositions; ++p) {
    s_.LeftDevX.set(static_cast<float>(places_[p].x()) - measuredX_[p], p, col);
    s_.LeftDevY.set(static_cast<float>(places_[p].y()) - measuredY_[p], p, col);
    // Both eyes' H, V and T go in here, into components 1 to 3 of the same column.
    for (int j = 1; j <= 3; ++j) {
      s_.RightHvt.set(rightRun_[p][j], p, col, j);
      s_.LeftHvt.set(leftRun_[p][j], p, col, j);
    }
  }
  if (s_.FileLoaded == 1) s_.FileLoaded = 0;
  s_.ShownTestIndex = col;
  // TestInfo grows to the test count when it has fewer columns. The col >= 0 guard keeps a run
  // without a test column from writing into it.
  if (s_.TestInfo.columns() < s_.TestCount) s_.TestInfo.resize(s_.TestCount);
  if (col >= 0) {
    s_.TestInfo.Param[col] = QString::number(court_.gazeAngle);
    // ZC marks the circular grid and KR the curved one. Param holds the gaze angle in degrees.
    s_.TestInfo.Mode[col] = court_.circular ? QStringLiteral("ZC") : QStringLiteral("KR");
    s_.TestInfo.Param2[col] = QStringLiteral("d");
  }
  s_.ChartUnsaved = 1;
}

void RadialRun::backone() {
  if (finished_) return;
  const int old = pointsDone_;
  // With at most one point done, stepping back starts the eye over and resets the offsets. A left
  // eye cannot step back into the right eye.
  if (old <= 1) {
    restartEye();
    return;
  }
  pointsDone_ = old - 1;
  // Only the position index moves back. The stored reading stays until that position is entered or
  // skipped again, and the offsets are kept.
  posIndex_ = kOrder[pointsDone_];
}

void RadialRun::extendTestArrays() {
  // With no tests the last column is -1, so the test dimension is the range 0..-1.
  const int last = std::max(0, s_.TestCount) - 1;
  const VArray3<int>::Bounds hvt{{{0, kArrayPoints - 1}, {0, last}, {1, 3}}};
  // Arrays are redimensioned only when their bounds differ, keeping the earlier tests' values.
  if (s_.RightHvt.bounds() != hvt) s_.RightHvt.redimPreserve(hvt);
  if (s_.LeftHvt.bounds() != hvt) s_.LeftHvt.redimPreserve(hvt);
  const VArray2<float>::Bounds dev{{{0, kArrayPoints - 1}, {0, last}}};
  for (auto* a : {&s_.RightDevX, &s_.RightDevY, &s_.LeftDevX, &s_.LeftDevY})
    if (a->bounds() != dev) a->redimPreserve(dev);
}

}  // namespace evu
