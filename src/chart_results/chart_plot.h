#pragma once
// The chart result plot as plain data: one eye's 25 measured points, rebuilt from the
// target positions of a panel and the stored deviations, joined in the fixed chart
// join order into the outer ring, the inner ring and the centre cross, with markers at
// the points. A panel draws the list of operations in order; nothing here paints.
//
// A join is drawn only when both its points lie inside the validity window of its
// stage, so a skipped point (stored far outside the chart, at about +-1000) leaves a
// gap. The one-eye views test against the chart itself (0 < v <= 80 on both axes); the
// both-eye panels mirror first and use wider windows that let a line run off the panel.
#include <array>
#include <optional>
#include <set>
#include <vector>

#include "common/varray.h"

namespace evu {

inline constexpr int kPlotPoints = 25;
using PlotValues = std::array<float, kPlotPoints>;

// Inside when 0 < x < xMax (or <= with xMaxInclusive) and likewise for y. The lower
// bound is always strict: a point at 0 is off the chart.
struct ValidityWindow {
  float xMax = 80;
  bool xMaxInclusive = true;
  float yMax = 80;
  bool yMaxInclusive = true;
  bool contains(float x, float y) const;
};

// The kinds of stages in the join order; each kind has its own window.
enum class PlotStageKind { Rows, Columns, LoneMarker, CentreCross };

struct PlotParams {
  ValidityWindow rows, columns, loneMarker, centreCross;
  // x becomes mirrorAxis - x after the rebuild (the both-eye standard view).
  bool mirrorX = false;
  float mirrorAxis = 80;
  // After the top row the one-eye views put one more marker at point 3, untested.
  bool extraMarkerAtPoint3 = false;

  const ValidityWindow& window(PlotStageKind kind) const;

  // The one-eye acceptance views: every window is the chart, 0 < v <= 80.
  static PlotParams oneEye();
  // The both-eye panels: windows applied after mirroring (standard view mirrors).
  static PlotParams bothEye(bool mirror);
};

struct PlotOp {
  enum Kind { Line, Marker } kind = Line;
  int from = -1;  // Line: first point; Marker: the point marked
  int to = -1;    // Line: second point; Marker: -1
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // Marker: centre in x1, y1
};

struct ChartPlot {
  PlotValues measuredX{}, measuredY{};  // after mirroring, when mirrored
  std::vector<PlotOp> ops;              // in drawing order

  std::vector<PlotOp> lines() const;
  // The joins drawn, as (first, second) point pairs in drawing order.
  std::vector<std::pair<int, int>> joins() const;
  // Points that carry a marker whose centre lies on a panel of the given extent
  // (0 <= x, y <= extent); a marker placed at a skipped point's outward value is not
  // seen and so not counted.
  std::set<int> markedPoints(float extent = 80) const;
};

// Rebuilds measured = target - deviation (single precision), mirrors when asked and
// runs the join order.
ChartPlot buildChartPlot(const PlotValues& targetX, const PlotValues& targetY,
                         const PlotValues& devX, const PlotValues& devY, const PlotParams& params);

// Runs the join order over points already measured (no rebuild, no mirroring).
ChartPlot joinMeasuredPoints(const PlotValues& measuredX, const PlotValues& measuredY,
                             const PlotParams& params);

// One test column of an eye's deviation arrays, or nothing when the arrays have no such
// column (an eye not yet recorded for that test): the panel then shows no points
// rather than another test's values.
std::optional<std::pair<PlotValues, PlotValues>> deviationColumn(const VArray2<float>& devX,
                                                                 const VArray2<float>& devY,
                                                                 int column);

}  // namespace evu
