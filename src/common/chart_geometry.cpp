/*
 * Turns gaze directions in degrees into places on the chart's 80-unit picture, and fills the
 * shared state's 25 target positions for the tangent and radial charts. Both fill functions resize
 * TargetX and TargetY to 0..24 before writing. Each target is written under its own number, so the
 * per-point arrays line up with targetNumber.
 */
#include "common/chart_geometry.h"

#include <cmath>

#include "common/shared_state.h"

namespace evu {

namespace {

// ra and rb are the angles in radians, a and b the same angles in degrees. On an axis the added
// gap is zero: b = 0 gives pa = a, so x = cx + a.
ChartPoint project(double ra, double rb, double a, double b, double cx, double cy) {
  const double ta = std::tan(ra);
  const double tb = std::tan(rb);
  const double pa = std::atan(ta / std::sqrt(tb * tb + 1.0)) / kChartDegToRad;
  const double pb = std::atan(tb / std::sqrt(ta * ta + 1.0)) / kChartDegToRad;
  return {static_cast<float>(cx + a + (a - pa)), static_cast<float>(cy + b + (b - pb))};
}

void redimTargets(SharedState& state) {
  state.TargetX.redim({{{0, kChartTargets - 1}}});
  state.TargetY.redim({{{0, kChartTargets - 1}}});
}

}  // namespace

ChartPoint chartPosition(double a, double b, double cx, double cy) {
  return project(a * kChartDegToRad, b * kChartDegToRad, a, b, cx, cy);
}

ChartPoint screenChartPosition(double a, double b, double cx, double cy) {
  // Holding the radians as float is the only difference from chartPosition.
  const float ra = static_cast<float>(a * kChartDegToRad);
  const float rb = static_cast<float>(b * kChartDegToRad);
  return project(ra, rb, a, b, cx, cy);
}

ChartPoint gazeGridPosition(double x, double y, double cx, double cy) {
  const double tx = std::tan(x * kChartDegToRad);
  const double ty = std::tan(y * kChartDegToRad);
  const double h = std::atan(tx / std::sqrt(ty * ty + 1.0)) / kChartDegToRad;
  const double v = std::atan(ty / std::sqrt(tx * tx + 1.0)) / kChartDegToRad;
  return {static_cast<float>(cx + h), static_cast<float>(cy + v)};
}

TargetKind targetKind(int target) {
  const int c = targetColumn(target);
  const int r = targetRow(target);
  if (c == 0 && r == 0) return TargetKind::Centre;
  // A column and row of equal size lie on a diagonal: 18 (1, 1) is Diagonal, 24 (2, 2) is Corner
  // and 13 (1, 0) is Edge.
  if (std::abs(c) != std::abs(r)) return TargetKind::Edge;
  return std::abs(c) == 1 ? TargetKind::Diagonal : TargetKind::Corner;
}

void CQpoints(SharedState& state) {
  redimTargets(state);
  int n = 0;
  // Rows run in the outer loop and columns in the inner one, so n equals targetNumber(c, r): r =
  // -2, c = -2 gives 0, and the centre gives 12.
  for (int r = -2; r <= 2; ++r) {
    for (int c = -2; c <= 2; ++c) {
      const ChartPoint p = chartPosition(15.0 * c, 15.0 * r, 40, 40);
      state.TargetX.set(p.x, n);
      state.TargetY.set(p.y, n);
      ++n;
    }
  }
  state.ScreenSpanDeg = 80;
}

void CVpoints(SharedState& state) {
  redimTargets(state);
  const double fullTurn = (3.14159265358979 / 180.0) * 360.0;
  auto place = [&](int target, double radius, double theta) {
    state.TargetX.set(static_cast<float>(40.0 + radius * std::cos(theta)), target);
    state.TargetY.set(static_cast<float>(40.0 + radius * std::sin(theta)), target);
  };
  place(kCentreTarget, 0, 0);
  // Angles grow clockwise on the screen because y grows downward: i = 0 (theta 0) is target 13 to
  // the right, and i = 2 (theta pi/2) is 17 below the centre.
  static constexpr int kInner[8] = {13, 18, 17, 16, 11, 6, 7, 8};
  for (int i = 0; i < 8; ++i) place(kInner[i], 15.0, fullTurn * i / 8.0);
  static constexpr int kOuter[16] = {14, 19, 24, 23, 22, 21, 20, 15, 10, 5, 0, 1, 2, 3, 4, 9};
  for (int i = 0; i < 16; ++i) place(kOuter[i], 30.0, fullTurn * i / 16.0);
}

}  // namespace evu
