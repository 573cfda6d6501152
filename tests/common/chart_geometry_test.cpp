/*
 * Checks the chart geometry against tables given to four decimals, with the chart centred at 40,40
 * in every call. It covers the projection of an angle pair to a chart point, the gaze grid, and
 * the numbering of the 5 by 5 targets with the order they are asked in. It also covers CQpoints
 * and CVpoints, which fill SharedState's TargetX and TargetY tables in place, so a later call
 * overwrites an earlier one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/chart_geometry.h"
#include "common/shared_state.h"

using namespace evu;

namespace {
// Half a unit of the fourth decimal, so any result that rounds to the table's figure passes.
constexpr double kTol = 5e-5;  // the figures are given to four decimals
}

// Each row is checked through both chartPosition and screenChartPosition, so the two must give the
// same points. A pure horizontal or vertical angle adds straight to the centre (15,0 gives 55,40).
// A pair of angles lands farther out than their sum: 15,15 gives 55.4892 on each axis, not 55.
TEST(ChartGeometry, ProjectionRuleTable) {
  struct Case { double a, b, x, y; };
  const Case cases[] = {
      {0, 0, 40, 40},           {15, 0, 55, 40},          {-15, 0, 25, 40},
      {0, 30, 40, 70},          {15, 15, 55.4892, 55.4892}, {-15, 15, 24.5108, 55.4892},
      {30, 15, 70.8526, 56.9357}, {15, 30, 56.9357, 70.8526}, {30, 30, 73.4350, 73.4350},
      {-30, -30, 6.5650, 6.5650},
  };
  for (const Case& c : cases) {
    for (bool screen : {false, true}) {
      const ChartPoint p = screen ? screenChartPosition(c.a, c.b, 40, 40) : chartPosition(c.a, c.b, 40, 40);
      EXPECT_NEAR(p.x, c.x, kTol) << c.a << "," << c.b << " screen=" << screen;
      EXPECT_NEAR(p.y, c.y, kTol) << c.a << "," << c.b << " screen=" << screen;
    }
  }
}

// Negating a mirrors x about the centre (m.x = 80 - p.x) and leaves y unchanged. For positive a
// and b, both coordinates lie strictly beyond 40 + a and 40 + b.
TEST(ChartGeometry, ProjectionIsOddInEachAngleAndPushesOutward) {
  for (double a : {5.0, 15.0, 30.0, 45.0}) {
    for (double b : {5.0, 20.0, 45.0}) {
      const ChartPoint p = chartPosition(a, b, 40, 40);
      const ChartPoint m = chartPosition(-a, b, 40, 40);
      EXPECT_NEAR(m.x, 80 - p.x, 1e-4);
      EXPECT_FLOAT_EQ(m.y, p.y);
      EXPECT_GT(p.x, 40 + a);
      EXPECT_GT(p.y, 40 + b);
    }
  }
}

// On an axis a grid value passes through unchanged (30,0 stays 30,0). Off the axes both components
// shrink: 45,45 gives 35.2644 each and 20,20 gives 18.8817.
TEST(ChartGeometry, GazeGridBowsInwardOffTheAxes) {
  struct Case { double x, y, h, v; };
  const Case cases[] = {{45, 45, 35.2644, 35.2644}, {30, 30, 26.5651, 26.5651}, {20, 20, 18.8817, 18.8817},
                        {30, 0, 30, 0},             {0, -25, 0, -25},           {-30, 30, -26.5651, 26.5651}};
  for (const Case& c : cases) {
    const ChartPoint p = gazeGridPosition(c.x, c.y, 40, 40);
    EXPECT_NEAR(p.x - 40, c.h, 2e-4) << c.x << "," << c.y;
    EXPECT_NEAR(p.y - 40, c.v, 2e-4) << c.x << "," << c.y;
  }
}

// Targets run row by row from column and row -2,-2 (number 0) to 2,2 (number 24), so a column step
// adds 1 and a row step adds 5. targetColumn and targetRow invert this for all 25.
TEST(ChartGeometry, TargetNumbersKindsAndOrder) {
  EXPECT_EQ(targetNumber(-2, -2), 0);
  EXPECT_EQ(targetNumber(2, -2), 4);
  EXPECT_EQ(targetNumber(0, 0), 12);
  EXPECT_EQ(targetNumber(2, 2), 24);
  for (int n = 0; n < 25; ++n) EXPECT_EQ(targetNumber(targetColumn(n), targetRow(n)), n);
  EXPECT_EQ(targetKind(12), TargetKind::Centre);
  for (int n : {6, 8, 16, 18}) EXPECT_EQ(targetKind(n), TargetKind::Diagonal);
  for (int n : {0, 4, 20, 24}) EXPECT_EQ(targetKind(n), TargetKind::Corner);
  for (int n : {1, 2, 3, 5, 7, 9, 10, 11, 13, 14, 15, 17, 19, 21, 22, 23})
    EXPECT_EQ(targetKind(n), TargetKind::Edge);
  // Every target is asked exactly once, the centre first and the inner ring before the
  // outer ring.
  std::array<int, 25> seen{};
  // seen counts each target in kChartPointOrder, and the check after the loop demands exactly one
  // of each. The ring is the larger of the absolute column and row, so index 0 must be the centre,
  // indices 1 to 8 the eight ring-1 targets, and the rest ring 2.
  for (int i = 0; i < 25; ++i) {
    ++seen[kChartPointOrder[i]];
    const int ring = std::max(std::abs(targetColumn(kChartPointOrder[i])), std::abs(targetRow(kChartPointOrder[i])));
    EXPECT_EQ(ring, i == 0 ? 0 : (i <= 8 ? 1 : 2)) << i;
  }
  for (int s : seen) EXPECT_EQ(s, 1);
}

// Target 7 is column 0, row -1 and lands at 40,25, 15 above the centre. Target 19 is column 2, row
// 1 and matches the 30,15 row of the projection table. The call also changes ScreenSpanDeg from 0
// to 80.
TEST(ChartGeometry, TangentTargetTable) {
  SharedState s;
  s.ScreenSpanDeg = 0;
  CQpoints(s);
  EXPECT_EQ(s.TargetX.lbound(), 0);
  EXPECT_EQ(s.TargetX.ubound(), 24);
  EXPECT_NEAR(s.TargetX.get(0), 6.5650, kTol);
  EXPECT_NEAR(s.TargetY.get(0), 6.5650, kTol);
  EXPECT_NEAR(s.TargetX.get(4), 73.4350, kTol);
  EXPECT_NEAR(s.TargetY.get(4), 6.5650, kTol);
  EXPECT_NEAR(s.TargetX.get(7), 40, kTol);
  EXPECT_NEAR(s.TargetY.get(7), 25, kTol);
  EXPECT_NEAR(s.TargetX.get(19), 70.8526, kTol);
  EXPECT_NEAR(s.TargetY.get(19), 56.9357, kTol);
  EXPECT_EQ(s.ScreenSpanDeg, 80);
}

// CVpoints puts each ring on a circle of radius 15 times the ring number. Diagonal 18 lies at 40 +
// 15/√2 = 50.6066 and corner 24 at 40 + 30/√2 = 61.2132. Edge target 19 sits 22.5 degrees off the
// axis on the radius-30 circle: 30·cos 22.5° = 27.7164.
TEST(ChartGeometry, RadialTargetTableAndReplacement) {
  SharedState s;
  s.ScreenSpanDeg = 80;
  CVpoints(s);
  struct Case { int n; double x, y; };
  const Case cases[] = {{12, 40, 40},          {13, 55, 40},
                        {18, 50.6066, 50.6066}, {19, 67.7164, 51.4805},
                        {24, 61.2132, 61.2132}, {2, 40, 10},
                        {6, 29.3934, 29.3934},  {9, 67.7164, 28.5195}};
  for (const Case& c : cases) {
    EXPECT_NEAR(s.TargetX.get(c.n), c.x, kTol) << c.n;
    EXPECT_NEAR(s.TargetY.get(c.n), c.y, kTol) << c.n;
  }
  // Every target lies at 0, 15 or 30 from the centre.
  for (int n = 0; n < 25; ++n) {
    const double r = std::hypot(s.TargetX.get(n) - 40, s.TargetY.get(n) - 40);
    const int ring = std::max(std::abs(targetColumn(n)), std::abs(targetRow(n)));
    EXPECT_NEAR(r, 15.0 * ring, 1e-4) << n;
  }
  // A later CQpoints call overwrites the radial table: target 6 moves from 29.3934 to the
  // projected 24.5108.
  CQpoints(s);
  EXPECT_NEAR(s.TargetX.get(6), 24.5108, kTol);
  EXPECT_NEAR(s.TargetY.get(6), 24.5108, kTol);
}
