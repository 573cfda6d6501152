/*
 * Steps one eye through the 25 chart targets in the fixed order kChartPointOrder. It stores each
 * point's ball centre, or a placeholder for a skip, and at the 25th point turns everything into
 * target-minus-measured deviations. start() lays out the targets and clears the state. record(),
 * skip() and stepBack() move the point count and the circle together through advance() and
 * moveCircle(). Skips of the four diagonals and corners stay as marks until the eye finishes, so a
 * later record of the same target can withdraw them.
 */
#include "chart_test/chart_run.h"

#include <cstdlib>

#include "common/chart_geometry.h"

namespace evu {

namespace {
// Gives -1, 0 or 1, which picks the outward direction along an axis.
int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }
}  // namespace

ChartRun::ChartRun() { start(80); }

void ChartRun::start(int span) {
  // A span of zero or less falls back to 80, so the centre c stays positive; 80 gives c = 40.
  span_ = span > 0 ? span : 80;
  const double c = span_ / 2.0;
  for (int n = 0; n < 25; ++n) {
    // The target's column and row are scaled by 15 and projected about (c, c), the screens' own
    // placement.
    const ChartPoint p = screenChartPosition(15.0 * targetColumn(n), 15.0 * targetRow(n), c, c);
    targetX_[n] = p.x;
    targetY_[n] = p.y;
  }
  measuredX_.fill(0.f);
  measuredY_.fill(0.f);
  diagonalMark_.fill(false);
  cornerOwnMark_.fill(false);
  cornerFromDiagonal_.fill(false);
  // A count of 0 with next column and row 0 puts the circle on the centre target, which the first
  // record takes.
  pointCount_ = pointIndex_ = nextColumn_ = nextRow_ = 0;
  moveCircle();
}

void ChartRun::setBallSize(double width, double height) {
  ballW_ = width;
  ballH_ = height;
}

int ChartRun::askedTarget() const { return targetNumber(nextColumn_, nextRow_); }

QPointF ChartRun::target(int n) const {
  return inRange(n) ? QPointF(targetX_[n], targetY_[n]) : QPointF();
}

// Pairs each diagonal with the corner beyond it: 6 with 0, 8 with 4, 16 with 20, 18 with 24. Any
// other target has no slot.
int ChartRun::markSlot(int target) const {
  switch (target) {
    case 6: case 0: return 0;
    case 8: case 4: return 1;
    case 16: case 20: return 2;
    case 18: case 24: return 3;
    default: return -1;
  }
}

bool ChartRun::marked(int target) const {
  const int s = markSlot(target);
  if (s < 0) return false;
  // A diagonal counts only its own mark. A corner is marked by its own skip or by its diagonal's
  // skip.
  if (targetKind(target) == TargetKind::Diagonal) return diagonalMark_[s];
  return cornerOwnMark_[s] || cornerFromDiagonal_[s];
}

bool ChartRun::anyMark() const {
  for (int s = 0; s < 4; ++s)
    if (diagonalMark_[s] || cornerOwnMark_[s] || cornerFromDiagonal_[s]) return true;
  return false;
}

void ChartRun::advance() {
  // n is the count of points done. The point just done is order entry n - 1, and the next one
  // asked is entry n. For example, the first record makes n 1, sets pointIndex_ to the first
  // target in the order and asks the second.
  const int n = ++pointCount_;
  pointIndex_ = kChartPointOrder[n - 1];
  if (n < 25) {
    nextColumn_ = targetColumn(kChartPointOrder[n]);
    nextRow_ = targetRow(kChartPointOrder[n]);
  } else {
    nextColumn_ = 2;
    nextRow_ = 2;
  }
}

void ChartRun::moveCircle() {
  const double c = span_ / 2.0;
  const ChartPoint p = screenChartPosition(15.0 * nextColumn_, 15.0 * nextRow_, c, c);
  circle_ = QPointF(p.x, p.y);
}

ChartRun::Outcome ChartRun::record() {
  // finishEye() sets the count back to 0, so a further record begins a new pass over the same
  // arrays.
  if (pointCount_ < 0 || pointCount_ >= 25) return Outcome::Ignored;
  advance();
  const QPointF centre = ballCentre();
  measuredX_[pointIndex_] = static_cast<float>(centre.x());
  measuredY_[pointIndex_] = static_cast<float>(centre.y());
  // A diagonal or corner asked again after its skip and now measured keeps the new
  // measurement: withdraw what its own skip marked.
  if (const int s = markSlot(pointIndex_); s >= 0) {
    if (targetKind(pointIndex_) == TargetKind::Diagonal) {
      diagonalMark_[s] = false;
      cornerFromDiagonal_[s] = false;
    } else {
      cornerOwnMark_[s] = false;
    }
  }
  moveCircle();
  if (pointCount_ == 25) {
    finishEye();
    return Outcome::EyeFinished;
  }
  return Outcome::Done;
}

ChartRun::Outcome ChartRun::skip() {
  // The first point cannot be skipped, and neither can a point once 25 are done.
  if (pointCount_ < 1 || pointCount_ > 24) return Outcome::Ignored;
  advance();
  moveCircle();
  const int t = pointIndex_;
  const int c = targetColumn(t);
  const int r = targetRow(t);
  float x = 0, y = 0;
  switch (targetKind(t)) {
    case TargetKind::Edge:
      // Outward on the axis along which the target lies farther out; on the other axis
      // the neighbour one step nearer the centre, as it stands now.
      if (std::abs(r) > std::abs(c)) {
        // Example: column 0, row 2 takes x from the target at column 0, row 1 and sets y to 1000.
        x = measuredX_[targetNumber(c, r - sign(r))];
        y = kOutward * sign(r);
      } else {
        x = kOutward * sign(c);
        y = measuredY_[targetNumber(c - sign(c), r)];
      }
      break;
    case TargetKind::Diagonal:
      diagonalMark_[markSlot(t)] = true;
      cornerFromDiagonal_[markSlot(t)] = true;
      break;
    case TargetKind::Corner:
      cornerOwnMark_[markSlot(t)] = true;
      break;
    case TargetKind::Centre:
      break;  // asked first, never skipped
  }
  // Diagonals, corners and the centre store 0, 0 here. At the eye's end, applyMarks() overwrites
  // the marked ones.
  measuredX_[t] = x;
  measuredY_[t] = y;
  if (pointCount_ == 25) {
    finishEye();
    return Outcome::EyeFinished;
  }
  return Outcome::Done;
}

ChartRun::Outcome ChartRun::stepBack() {
  const int n = pointCount_;
  // Needs two points or more, so the first point stays recorded. Example: a count of 3 drops to 2,
  // sets pointIndex_ to the second target in the order and puts the circle back on the third.
  if (n < 2 || n > 24) return Outcome::Ignored;
  pointCount_ = n - 1;
  pointIndex_ = kChartPointOrder[n - 2];
  nextColumn_ = targetColumn(kChartPointOrder[n - 1]);
  nextRow_ = targetRow(kChartPointOrder[n - 1]);
  moveCircle();
  return Outcome::Done;
}

void ChartRun::applyMarks() {
  static constexpr int kCorners[4] = {0, 4, 20, 24};
  static constexpr int kDiagonals[4] = {6, 8, 16, 18};
  auto outward = [this](int t) {
    measuredX_[t] = kOutward * sign(targetColumn(t));
    measuredY_[t] = kOutward * sign(targetRow(t));
  };
  // Each marked target goes to 1000 times the sign of its column and row on each axis. Clearing
  // the marks afterwards leaves the next pass without stale skips.
  for (int s = 0; s < 4; ++s)
    if (cornerOwnMark_[s] || cornerFromDiagonal_[s]) outward(kCorners[s]);
  for (int s = 0; s < 4; ++s)
    if (diagonalMark_[s]) outward(kDiagonals[s]);
  diagonalMark_.fill(false);
  cornerOwnMark_.fill(false);
  cornerFromDiagonal_.fill(false);
}

void ChartRun::finishEye() {
  // Marks are applied before the deviations are taken, so a marked target's deviation is its
  // position minus plus or minus 1000.
  applyMarks();
  pointIndex_ = 0;
  pointCount_ = 0;
  for (int i = 0; i < 25; ++i) {
    devX_[i] = targetX_[i] - measuredX_[i];
    devY_[i] = targetY_[i] - measuredY_[i];
  }
}

}  // namespace evu
