#include "result_drawings.h"

#include <QImage>
#include <cmath>
#include <cstdlib>

#include "bsv_test/bsv_field_area.h"
#include "chart_analysis/graph_series.h"
#include "chart_results/chart_drawing.h"
#include "chart_results/chart_picture.h"
#include "common/shared_state.h"
#include "deviation_test/deviation_chart.h"
#include "platform/canvas.h"
#include "ufof_test/ufof_drawing.h"

namespace evu::fuzz {

namespace {

// What of test t is drawn: which eyes (right, left) and which of a window's two views
// (standard and classic chart view, degrees and prism dioptres, normal and reversed
// hatching). Files of up to 20 tests show every test in both eyes and both views.
// Larger ones show each test once, in one eye and one view: which one turns with the
// test and with the input (`turn`, drawn from its bytes), so that over the inputs of a
// run every eye and view of every test is drawn, while an input of 99 tests draws one
// picture a test instead of four. That keeps a run of a 99-test file well inside the
// fuzzer's time-out on a slow, busy machine.
struct Drawn {
  bool eye[2];   // right, left
  bool view[2];  // first, second
};
Drawn drawnOf(const SharedState& s, int t, unsigned turn) {
  if (s.TestCount <= 20) return {{true, true}, {true, true}};
  const unsigned k = (static_cast<unsigned>(t) + turn) % 4;
  Drawn d{};
  d.eye[k % 2] = true;
  d.view[k / 2] = true;
  return d;
}

// A 1920 x 1080 screen: chart panels of half its height, the field court as the
// field results window makes it, the UFOF pictures of half its height.
constexpr int kPanelSide = 540;
const QSize kBsvCourt(763, 608);
const QSize kBsvLegend(129, 67);
constexpr double kScreenShortLongRatio = 0.5625;

ChartPicture& panel(int which) {
  static ChartPicture* panels[2] = {nullptr, nullptr};
  if (!panels[which]) {
    panels[which] = new ChartPicture;
    panels[which]->resize(kPanelSide, kPanelSide);
  }
  return *panels[which];
}

void drawCharts(SharedState& s, unsigned turn) {
  static PlotValues targetX{}, targetY{};
  static KeptGrid bothEyeGrid([](ChartPicture& pic) { drawBothEyeGrid(pic, targetX, targetY); });
  // The one-eye views' grids, right-eye and left-eye view, kept as the panels keep theirs.
  static PlotValues oneEyeX[2]{}, oneEyeY[2]{};
  static KeptGrid oneEyeGrid[2] = {
      KeptGrid([](ChartPicture& pic) { drawOneEyeGrid(pic, 80, false, oneEyeX[0], oneEyeY[0]); }),
      KeptGrid([](ChartPicture& pic) { drawOneEyeGrid(pic, 80, true, oneEyeX[1], oneEyeY[1]); })};
  for (int t = 0; t < s.TestCount; ++t) {
    s.ShownTestIndex = t;
    const Drawn drawn = drawnOf(s, t, turn);
    for (const bool rightEye : {true, false}) {
      if (!drawn.eye[rightEye ? 0 : 1]) continue;
      const auto dev = rightEye ? deviationColumn(s.RightDevX, s.RightDevY, t) : deviationColumn(s.LeftDevX, s.LeftDevY, t);
      // The results window's both-eye panels, standard (mirrored) and classic view.
      for (const bool mirror : {true, false}) {
        if (!drawn.view[mirror ? 0 : 1]) continue;
        ChartPicture& pic = panel(mirror ? 0 : 1);
        bothEyeGrid.restore(pic);
        if (dev) {
          const ChartPlot plot = buildChartPlot(targetX, targetY, dev->first, dev->second, PlotParams::bothEye(mirror));
          storeMeasuredPoints(s, plot);
          drawPlot(pic, plot, bothEyePlotLook());
        }
        drawBothEyeMuscleLabels(pic, mirror);
      }
      // The one-eye view of that eye.
      const int view = rightEye ? 0 : 1;
      ChartPicture& one = panel(0);
      oneEyeGrid[view].restore(one);
      if (dev)
        drawPlot(one, buildChartPlot(oneEyeX[view], oneEyeY[view], dev->first, dev->second, PlotParams::oneEye()),
                 oneEyePlotLook());
    }
  }
  // The muscle graphs: every value that reaches a bar is a number a bar can show.
  const auto check = [](const GraphTables& tables) {
    for (const GraphChart* chart : {&tables.right, &tables.left})
      for (const GraphSeries& series : chart->series)
        for (const auto& v : series.values)
          if (v && !(std::abs(*v) <= 50)) std::abort();
  };
  for (const bool inner : {true, false})
    for (int first = 1; first <= s.TestCount; ++first) {
      check(consecutiveTestTables(s, first, 3, inner));
      check(comparedTestTables(s, first, s.TestCount, inner));
    }
}

void drawDeviations(SharedState& s, unsigned turn) {
  static KeptGrid curved([](ChartPicture& pic) { drawDeviationGrid(pic, DeviationGrid::Curved); });
  static KeptGrid circular([](ChartPicture& pic) { drawDeviationGrid(pic, DeviationGrid::Circular); });
  for (int t = 0; t < s.TestCount; ++t) {
    s.ShownTestIndex = t;
    const DeviationGrid grid = deviationGridFor(s.TestInfo.get(s.TestInfo.Mode, t));
    const int gaze = gazeAngleFromParam(s.TestInfo.get(s.TestInfo.Param, t));
    const Drawn drawn = drawnOf(s, t, turn);
    for (const bool rightEye : {true, false}) {
      if (!drawn.eye[rightEye ? 0 : 1]) continue;
      ChartPicture& pic = panel(rightEye ? 0 : 1);
      DeviationChartLook look;
      look.font = pic.font();
      for (const bool degreeView : {true, false}) {
        if (!drawn.view[degreeView ? 0 : 1]) continue;
        (grid == DeviationGrid::Circular ? circular : curved).restore(pic);
        drawDeviationTest(pic, grid, gaze, eyeReadings(s, rightEye, t), rightEye, degreeView, s.PdPerDeg, look);
      }
    }
  }
}

void drawFields(SharedState& s, unsigned turn) {
  static Canvas normal, reversed, legend;
  if (normal.size() != kBsvCourt) {
    for (Canvas* c : {&normal, &reversed}) {
      c->setBackColor(Qt::white);
      c->resize(kBsvCourt);
    }
    legend.resize(kBsvLegend);
    DrawPolarGrid(normal, false);
    DrawPolarGrid(reversed, true);
  }
  if (s.ScreenShortLongRatio == 0) s.ScreenShortLongRatio = kScreenShortLongRatio;
  FieldArea area;
  for (int t = 0; t < s.TestCount; ++t) {
    s.ShownTestIndex = t;
    const int type = buildFieldArea(area, s);
    const Drawn drawn = drawnOf(s, t, turn);
    for (const bool rev : {false, true}) {
      if (!drawn.view[rev ? 1 : 0]) continue;
      Canvas& court = rev ? reversed : normal;
      court.cls();
      drawFieldArea(court, legend, area, type, rev);
    }
  }
}

void drawUfof(SharedState& s) {
  static Canvas right, left;
  if (right.size() != QSize(kPanelSide, kPanelSide)) {
    for (Canvas* c : {&right, &left}) c->resize(QSize(kPanelSide, kPanelSide));
    CircleGridRt(right);
    CircleGridLt(left);
  }
  for (int t = 0; t < s.TestCount; ++t) {
    s.ShownTestIndex = t;
    // Both drawings, whatever the test's mode says.
    right.cls();
    left.cls();
    DrawRt(right, s);
    DrawLt(left, s);
    NewCT(right, left, s);
  }
}

}  // namespace

void drawLoadedTests(TestFileKind kind, SharedState& state, unsigned turn) {
  switch (kind) {
    case TestFileKind::Chart: drawCharts(state, turn); break;
    case TestFileKind::Deviation: drawDeviations(state, turn); break;
    case TestFileKind::BSV: drawFields(state, turn); break;
    case TestFileKind::UFF: drawUfof(state); break;
  }
}

}  // namespace evu::fuzz
