// The chart result plot: rebuilding the measured points, the join order, the validity
// windows of the one-eye views and of the both-eye panels, and mirroring.
#include <gtest/gtest.h>

#include <algorithm>

#include "chart_results/chart_plot.h"

namespace evu {
namespace {

using Join = std::pair<int, int>;

// Targets on a plain 15-unit grid about (40, 40); the builder does not care how the
// panel placed them.
struct Fixture {
  PlotValues tx{}, ty{}, dx{}, dy{};
  Fixture() {
    for (int n = 0; n < kPlotPoints; ++n) {
      tx[n] = 40.0f + 15.0f * (n % 5 - 2);
      ty[n] = 40.0f + 15.0f * (n / 5 - 2);
    }
  }
  // A skipped point: the screen stored its measured x at -1000.
  void skip(int n) { dx[n] = tx[n] + 1000.0f; }
  // Puts the measured point n at (x, y).
  void measure(int n, float x, float y) {
    dx[n] = tx[n] - x;
    dy[n] = ty[n] - y;
  }
  ChartPlot plot(const PlotParams& p) const { return buildChartPlot(tx, ty, dx, dy, p); }
};

bool hasJoin(const ChartPlot& p, int a, int b) {
  const auto j = p.joins();
  return std::find(j.begin(), j.end(), Join{a, b}) != j.end();
}

std::set<int> allPointsBut(std::set<int> without) {
  std::set<int> s;
  for (int n = 0; n < kPlotPoints; ++n)
    if (!without.count(n)) s.insert(n);
  return s;
}

TEST(ChartPlot, AllPointsOnTheChartGiveTheFullPattern) {
  Fixture f;
  for (const PlotParams& p : {PlotParams::oneEye(), PlotParams::bothEye(false), PlotParams::bothEye(true)}) {
    const ChartPlot plot = f.plot(p);
    const std::vector<Join> expected = {
        {0, 1},   {1, 2},   {2, 3},   {3, 4},   {6, 7},   {7, 8},   {20, 21}, {21, 22},
        {22, 23}, {23, 24}, {16, 17}, {17, 18}, {0, 5},   {5, 10},  {10, 15}, {15, 20},
        {6, 11},  {11, 16}, {4, 9},   {9, 14},  {14, 19}, {19, 24}, {8, 13},  {13, 18},
        {11, 12}, {12, 13}, {7, 12},  {12, 17}};
    EXPECT_EQ(plot.joins(), expected);
    EXPECT_EQ(plot.markedPoints().size(), 24u);
    EXPECT_EQ(plot.markedPoints(), allPointsBut({24}));
  }
}

TEST(ChartPlot, RebuildsMeasuredPointsAsTargetMinusDeviation) {
  Fixture f;
  f.dx[7] = 2.5f;
  f.dy[7] = -1.25f;
  const ChartPlot plot = f.plot(PlotParams::oneEye());
  EXPECT_FLOAT_EQ(plot.measuredX[7], 37.5f);
  EXPECT_FLOAT_EQ(plot.measuredY[7], 26.25f);
  // The marker lies on the measured point, not on the target.
  bool found = false;
  for (const PlotOp& op : plot.ops)
    if (op.kind == PlotOp::Marker && op.from == 7) {
      EXPECT_FLOAT_EQ(op.x1, 37.5f);
      EXPECT_FLOAT_EQ(op.y1, 26.25f);
      found = true;
    }
  EXPECT_TRUE(found);
}

struct SkipCase {
  const char* name;
  std::vector<int> skipped;
  std::vector<Join> missing;
  std::set<int> unmarked;  // besides the skipped points and 24
  std::vector<int> stillMarked;
};

TEST(ChartPlot, SkippedPointsLeaveGapsInTheOneEyeViews) {
  const std::vector<SkipCase> cases = {
      {"24", {24}, {{19, 24}, {23, 24}}, {19, 23}, {}},
      {"13", {13}, {{8, 13}, {12, 13}, {13, 18}}, {8}, {12, 18}},
      {"4", {4}, {{3, 4}, {4, 9}}, {}, {3}},  // the extra marker after the top row
      {"3", {3}, {{2, 3}, {3, 4}}, {2}, {}},
      {"13 and 17", {13, 17}, {{8, 13}, {12, 13}, {13, 18}, {16, 17}, {17, 18}, {12, 17}}, {8, 16}, {18}},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    for (int n : c.skipped) f.skip(n);
    const ChartPlot plot = f.plot(PlotParams::oneEye());
    EXPECT_EQ(plot.joins().size(), 28u - c.missing.size());
    for (const Join& j : c.missing) EXPECT_FALSE(hasJoin(plot, j.first, j.second)) << j.first << "->" << j.second;
    std::set<int> unmarked = c.unmarked;
    unmarked.insert(24);
    unmarked.insert(c.skipped.begin(), c.skipped.end());
    EXPECT_EQ(plot.markedPoints(), allPointsBut(unmarked));
    for (int n : c.stillMarked) EXPECT_TRUE(plot.markedPoints().count(n)) << n;
  }
}

TEST(ChartPlot, LoneMarkerAtPoint18HasNoLine) {
  Fixture f;
  f.skip(13);
  f.skip(17);
  const ChartPlot plot = f.plot(PlotParams::oneEye());
  for (const auto& [a, b] : plot.joins()) {
    EXPECT_NE(a, 18);
    EXPECT_NE(b, 18);
  }
  int markersAt18 = 0;
  for (const PlotOp& op : plot.ops) markersAt18 += op.kind == PlotOp::Marker && op.from == 18;
  EXPECT_EQ(markersAt18, 1);
}

TEST(ChartPlot, OneEyeBoundsKeep80AndDrop0) {
  struct Case { float x, y; bool joined; };
  const Case cases[] = {{80, 10, true}, {0, 10, false}, {80.01f, 10, false},
                        {10, 80, true}, {10, 0, false}, {0.01f, 0.01f, true}};
  for (const Case& c : cases) {
    Fixture f;
    f.measure(0, c.x, c.y);
    const ChartPlot plot = f.plot(PlotParams::oneEye());
    EXPECT_EQ(hasJoin(plot, 0, 1), c.joined) << c.x << "," << c.y;
    EXPECT_EQ(hasJoin(plot, 0, 5), c.joined) << c.x << "," << c.y;
  }
}

TEST(ChartPlot, BothEyeWindowsApplyAfterMirroring) {
  struct Case { bool mirror; int point; float x, y; Join join; bool joined; };
  const Case cases[] = {
      // Rows: y strictly below 120, x up to 120.
      {false, 1, 50, 120, {0, 1}, false},
      {false, 1, 120, 20, {0, 1}, true},
      // Columns: x strictly below 110, y up to 120.
      {false, 5, 110, 30, {0, 5}, false},
      {false, 5, 109.9f, 30, {0, 5}, true},
      {false, 5, 20, 120, {0, 5}, true},
      // The centre cross: up to 120 on both axes.
      {false, 13, 120, 120, {12, 13}, true},
      {false, 13, 120.5f, 40, {12, 13}, false},
      // A point at x = 100 is joined unmirrored; mirrored it becomes -20.
      {false, 1, 100, 10, {0, 1}, true},
      {true, 1, 100, 10, {0, 1}, false},
      // Mirrored: x = -30 becomes 110, inside the rows' window, outside the columns'.
      {true, 0, -30, 10, {0, 1}, true},
      {true, 0, -30, 10, {0, 5}, false},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.measure(c.point, c.x, c.y);
    const ChartPlot plot = f.plot(PlotParams::bothEye(c.mirror));
    EXPECT_EQ(hasJoin(plot, c.join.first, c.join.second), c.joined)
        << "mirror " << c.mirror << " point " << c.point << " at " << c.x << "," << c.y;
  }
}

TEST(ChartPlot, StandardViewMirrorsXOnly) {
  Fixture f;
  f.measure(13, 50, 43);
  f.measure(11, 25, 41);
  const ChartPlot mirrored = f.plot(PlotParams::bothEye(true));
  EXPECT_FLOAT_EQ(mirrored.measuredX[13], 30);
  EXPECT_FLOAT_EQ(mirrored.measuredY[13], 43);
  EXPECT_FLOAT_EQ(mirrored.measuredX[11], 55);
  const ChartPlot classic = f.plot(PlotParams::bothEye(false));
  EXPECT_FLOAT_EQ(classic.measuredX[13], 50);
  EXPECT_FLOAT_EQ(classic.measuredX[11], 25);
}

TEST(ChartPlot, BothEyePanelsHaveNoExtraMarkerAtPoint3) {
  Fixture f;
  f.skip(4);
  const ChartPlot one = f.plot(PlotParams::oneEye());
  const ChartPlot both = f.plot(PlotParams::bothEye(false));
  EXPECT_TRUE(one.markedPoints().count(3));
  EXPECT_FALSE(both.markedPoints().count(3));
  // A point whose every join is suppressed gets no marker: point 0 with 1 and 5 skipped.
  Fixture g;
  g.skip(1);
  g.skip(5);
  EXPECT_FALSE(g.plot(PlotParams::bothEye(false)).markedPoints().count(0));
}

TEST(ChartPlot, MissingDeviationColumnGivesNoValues) {
  VArray2<float> x, y;
  x.redim({{{0, 24}, {0, 1}}});
  y.redim({{{0, 24}, {0, 1}}});
  x.set(3.5f, 7, 1);
  const auto col = deviationColumn(x, y, 1);
  ASSERT_TRUE(col.has_value());
  EXPECT_FLOAT_EQ(col->first[7], 3.5f);
  EXPECT_FALSE(deviationColumn(x, y, 2).has_value());
  EXPECT_FALSE(deviationColumn(x, y, -1).has_value());
  EXPECT_FALSE(deviationColumn(VArray2<float>(), VArray2<float>(), 0).has_value());
}

}  // namespace
}  // namespace evu
