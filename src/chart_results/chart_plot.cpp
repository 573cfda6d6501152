/*
 * Turns the 25 measured chart points of one test into an ordered list of line and marker
 * operations along a fixed join order. buildChartPlot derives each measured point as target minus
 * deviation, optionally mirrored, then hands it to joinMeasuredPoints. That function walks the
 * stages, each checked against its own validity window from PlotParams. A join is emitted only
 * when both ends lie inside the window, as a line followed by a marker on its first end.
 * deviationColumn pulls one test column out of the shared arrays for buildChartPlot, and the
 * ChartPlot queries filter the resulting ops.
 */
#include "chart_results/chart_plot.h"

namespace evu {

namespace {

// markSecond also marks the second end of each drawn join, which the centre cross needs.
struct Stage {
  PlotStageKind kind;
  std::vector<std::pair<int, int>> joins;  // empty for the lone marker
  bool markSecond = false;
};

// The chart join order. No join links the outer ring with the inner ring; point 24
// starts no join, so it never gets a marker of its own.
const std::vector<Stage>& joinOrder() {
  // Outer and inner rows first (top, then bottom), then outer and inner columns (left, then
  // right), the lone marker, and the centre cross through point 12. Point 18 only ever ends joins
  // and is not a second end in the cross stages, hence the lone-marker stage.
  static const std::vector<Stage> stages = {
      {PlotStageKind::Rows, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
      {PlotStageKind::Rows, {{6, 7}, {7, 8}}},
      {PlotStageKind::Rows, {{20, 21}, {21, 22}, {22, 23}, {23, 24}}},
      {PlotStageKind::Rows, {{16, 17}, {17, 18}}},
      {PlotStageKind::Columns, {{0, 5}, {5, 10}, {10, 15}, {15, 20}}},
      {PlotStageKind::Columns, {{6, 11}, {11, 16}}},
      {PlotStageKind::Columns, {{4, 9}, {9, 14}, {14, 19}, {19, 24}}},
      {PlotStageKind::Columns, {{8, 13}, {13, 18}}},
      {PlotStageKind::LoneMarker, {}},
      {PlotStageKind::CentreCross, {{11, 12}, {12, 13}}, true},
      {PlotStageKind::CentreCross, {{7, 12}, {12, 17}}, true},
  };
  return stages;
}

constexpr int kLonePoint = 18;

// Only the point number and x1/y1 are set; the other fields keep their defaults.
PlotOp marker(int point, float x, float y) {
  PlotOp op;
  op.kind = PlotOp::Marker;
  op.from = point;
  op.x1 = x;
  op.y1 = y;
  return op;
}

}  // namespace

// !(x > 0) rejects zero, negatives and NaN alike. The upper bound is inclusive or exclusive per
// axis: with the both-eye rows window, x = 120 is inside but y = 120 is not.
bool ValidityWindow::contains(float x, float y) const {
  if (!(x > 0) || !(y > 0)) return false;
  const bool xIn = xMaxInclusive ? x <= xMax : x < xMax;
  const bool yIn = yMaxInclusive ? y <= yMax : y < yMax;
  return xIn && yIn;
}

const ValidityWindow& PlotParams::window(PlotStageKind kind) const {
  switch (kind) {
    case PlotStageKind::Rows: return rows;
    case PlotStageKind::Columns: return columns;
    case PlotStageKind::LoneMarker: return loneMarker;
    case PlotStageKind::CentreCross: break;
  }
  // CentreCross, and any value not listed above, uses the centre-cross window.
  return centreCross;
}

PlotParams PlotParams::oneEye() {
  PlotParams p;
  // Every one-eye stage accepts 0 < x <= 80 and 0 < y <= 80.
  const ValidityWindow chart{80, true, 80, true};
  p.rows = p.columns = p.loneMarker = p.centreCross = chart;
  p.extraMarkerAtPoint3 = true;
  return p;
}

// With mirroring, x becomes 80 - x, so a measured x of 30 is plotted at 50. The both-eye column
// joins reject x of 110 or more.
PlotParams PlotParams::bothEye(bool mirror) {
  PlotParams p;
  p.rows = {120, true, 120, false};
  p.columns = {110, false, 120, true};
  p.loneMarker = {120, true, 120, true};
  p.centreCross = {120, true, 120, true};
  p.mirrorX = mirror;
  p.mirrorAxis = 80;
  p.extraMarkerAtPoint3 = false;
  return p;
}

std::vector<PlotOp> ChartPlot::lines() const {
  std::vector<PlotOp> out;
  for (const PlotOp& op : ops)
    if (op.kind == PlotOp::Line) out.push_back(op);
  return out;
}

std::vector<std::pair<int, int>> ChartPlot::joins() const {
  std::vector<std::pair<int, int>> out;
  for (const PlotOp& op : ops)
    if (op.kind == PlotOp::Line) out.emplace_back(op.from, op.to);
  return out;
}

// A set, so a point marked twice (point 3 can be) is listed once. Markers outside 0..extent on
// either axis are left out.
std::set<int> ChartPlot::markedPoints(float extent) const {
  std::set<int> out;
  for (const PlotOp& op : ops)
    if (op.kind == PlotOp::Marker && op.x1 >= 0 && op.x1 <= extent && op.y1 >= 0 && op.y1 <= extent)
      out.insert(op.from);
  return out;
}

ChartPlot joinMeasuredPoints(const PlotValues& measuredX, const PlotValues& measuredY,
                             const PlotParams& params) {
  ChartPlot plot;
  plot.measuredX = measuredX;
  plot.measuredY = measuredY;
  // References into the plot's own copies, so the ops and the stored points come from the same
  // values.
  const auto& mx = plot.measuredX;
  const auto& my = plot.measuredY;

  // The working ends of the join being drawn; they keep their values from one join to
  // the next, so the extra marker after the top row lands on point 3 whatever happened.
  float x1 = 0, y1 = 0;
  int last1 = -1;
  bool firstStage = true;
  for (const Stage& stage : joinOrder()) {
    const ValidityWindow& win = params.window(stage.kind);
    if (stage.kind == PlotStageKind::LoneMarker) {
      if (win.contains(mx[kLonePoint], my[kLonePoint]))
        plot.ops.push_back(marker(kLonePoint, mx[kLonePoint], my[kLonePoint]));
      continue;
    }
    for (const auto& [a, b] : stage.joins) {
      // Updated before the validity test, so after a stage these hold the last join's first end
      // even when that join was skipped.
      x1 = mx[a];
      y1 = my[a];
      last1 = a;
      const float x2 = mx[b], y2 = my[b];
      // A join with either end outside the window yields neither a line nor a marker.
      if (!win.contains(x1, y1) || !win.contains(x2, y2)) continue;
      PlotOp line;
      line.kind = PlotOp::Line;
      line.from = a;
      line.to = b;
      line.x1 = x1;
      line.y1 = y1;
      line.x2 = x2;
      line.y2 = y2;
      plot.ops.push_back(line);
      plot.ops.push_back(marker(a, x1, y1));
      if (stage.markSecond) plot.ops.push_back(marker(b, x2, y2));
    }
    // After the first stage, last1 is always 3. When join 3-4 was drawn, point 3 gets a second
    // marker op; when it was not, this is its only marker, and its place is not checked against
    // the window.
    if (firstStage && params.extraMarkerAtPoint3) plot.ops.push_back(marker(last1, x1, y1));
    firstStage = false;
  }
  return plot;
}

ChartPlot buildChartPlot(const PlotValues& targetX, const PlotValues& targetY,
                         const PlotValues& devX, const PlotValues& devY, const PlotParams& params) {
  PlotValues mx{}, my{};
  for (int n = 0; n < kPlotPoints; ++n) {
    // Deviation is target minus measured, so measured is target minus deviation. The mirror is
    // applied after that subtraction.
    mx[n] = targetX[n] - devX[n];
    my[n] = targetY[n] - devY[n];
    if (params.mirrorX) mx[n] = params.mirrorAxis - mx[n];
  }
  return joinMeasuredPoints(mx, my, params);
}

std::optional<std::pair<PlotValues, PlotValues>> deviationColumn(const VArray2<float>& devX,
                                                                 const VArray2<float>& devY,
                                                                 int column) {
  // Only the first and last point rows of the column are tested in each array. If any of them is
  // out of range, the result is nullopt.
  if (!devX.inRange(0, column) || !devX.inRange(kPlotPoints - 1, column) ||
      !devY.inRange(0, column) || !devY.inRange(kPlotPoints - 1, column))
    return std::nullopt;
  PlotValues x{}, y{};
  for (int n = 0; n < kPlotPoints; ++n) {
    x[n] = devX.get(n, column);
    y[n] = devY.get(n, column);
  }
  return std::make_pair(x, y);
}

}  // namespace evu
