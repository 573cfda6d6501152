#pragma once
// Chart geometry shared by every chart drawing of the program (the chart test screens,
// the chart result views, the deviation test and its results).
//
// Chart units: a picture of the chart has a user scale 80 units wide and high, origin
// top left, y growing downward, centre (40, 40); one unit is one degree of the chart.
// The 25 targets are the gaze directions whose horizontal and vertical angles are each
// one of -30, -15, 0, 15, 30 degrees. A target's column c and row r run from -2 to 2
// (row -2 on top, column -2 on the left) and its number is 5 * (r + 2) + (c + 2), so
// numbers go row by row from the top left; every per-point array is indexed by it.
#include <array>

namespace evu {

struct SharedState;

struct ChartPoint {
  float x = 0;
  float y = 0;
};

// Degrees to radians as the chart has always converted them: the decimal 0.0174533,
// not pi / 180. Every chart in existing test files was drawn with this value.
inline constexpr double kChartDegToRad = 0.0174533;

// The projection rule: places the gaze direction (a, b) (degrees; a to the right, b
// downward) on a chart centred at (cx, cy). Lines of equal gaze angle are straight
// through the centre and bow outward elsewhere:
//   x = cx + a + (a - atan(tan a / sqrt(tan^2 b + 1)))
//   y = cy + b + (b - atan(tan b / sqrt(tan^2 a + 1)))
// Valid for angles strictly between -90 and 90 degrees (the chart uses -45..45).
ChartPoint chartPosition(double a, double b, double cx, double cy);
// The same rule as the test screens evaluate it: the angles in radians are held as
// single-precision values before the tangents are taken. Differs from chartPosition
// only in the last bits of a float.
ChartPoint screenChartPosition(double a, double b, double cx, double cy);

// The gaze grid of the deviation test and its result charts: the gaze direction (x, y)
// (degrees; x to the right, y downward, both signed) lies at (cx + h, cy + v) with
//   h = atan(tan x / sqrt(tan^2 y + 1)),  v = atan(tan y / sqrt(tan^2 x + 1))
// (angles through kChartDegToRad both ways). On the axes h = x and v = y; off them the
// place bows inward: (45, 45) -> (35.264, 35.264), (30, 30) -> (26.565, 26.565).
ChartPoint gazeGridPosition(double x, double y, double cx, double cy);

// Target numbering.
inline constexpr int kChartTargets = 25;
inline constexpr int kCentreTarget = 12;
constexpr int targetNumber(int column, int row) { return 5 * (row + 2) + (column + 2); }
constexpr int targetColumn(int target) { return target % 5 - 2; }
constexpr int targetRow(int target) { return target / 5 - 2; }

enum class TargetKind { Centre, Edge, Diagonal, Corner };
TargetKind targetKind(int target);

// The order in which the test screens ask the targets: the centre, then clockwise on
// the screen over the inner ring, then over the outer ring.
inline constexpr std::array<int, kChartTargets> kChartPointOrder = {
    12, 17, 16, 11, 6, 7, 8, 13, 18, 23, 22, 21, 20, 15, 10, 5, 0, 1, 2, 3, 4, 9, 14, 19, 24};

// Fills state.TargetX / state.TargetY (0..24) with the tangent chart's targets
// (chartPosition of 15 * column, 15 * row about (40, 40)) and sets ScreenSpanDeg to 80.
void CQpoints(SharedState& state);
// Fills state.TargetX / state.TargetY (0..24) with the radial chart of chart files of
// kind "Velmo": the centre, eight targets on a flat circle of radius 15 and sixteen on
// one of radius 30, each numbered like the tangent target in the same direction.
// ScreenSpanDeg is left alone.
void CVpoints(SharedState& state);

}  // namespace evu
