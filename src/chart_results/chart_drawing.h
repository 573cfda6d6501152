#pragma once
// What the chart result windows draw on their chart panels: the one-eye views' grid
// with targets, muscle labels and side letters; the both-eye panels' grid and targets
// and their muscle labels; and a plot built by chart_plot.h. The label tables are plain
// functions so that they can be checked without a window.
#include <QColor>
#include <QString>

#include "chart_results/chart_plot.h"

namespace evu {

class ChartPicture;
struct SharedState;

// Colours of the standard 16-colour palette used by the charts.
namespace palette {
inline const QColor kBlack{0, 0, 0};
inline const QColor kDarkGreen{0, 128, 0};
inline const QColor kDarkRed{128, 0, 0};
inline const QColor kDarkMagenta{128, 0, 128};
inline const QColor kRed{255, 0, 0};
}  // namespace palette

// Muscle label of a target in a one-eye view, empty when it has none. The left-eye
// view has "LR" on its left and "MR" on its right; the right-eye view is its mirror.
QString oneEyeMuscleLabel(int target, bool leftEyeView);
// Muscle label of a target on a both-eye panel (left panel `PicCourt` or right panel
// `Picture1`); the same in both views.
QString bothEyeMuscleLabel(int target, bool leftPanel);

// One-eye view chart: the dot grid, axes, 15 and 30 degree outlines, the 25 target
// dots with their muscle labels, and the two side letters (T temporal, N nasal). Sets
// the picture's scale to `span` units and stores the target positions.
void drawOneEyeGrid(ChartPicture& pic, double span, bool leftEyeView, PlotValues& targetX,
                    PlotValues& targetY);

// Both-eye panel: the curved grid and the target circles, on an 80-unit scale; stores
// the target positions. The same for every test: results windows keep it in a KeptGrid.
void drawBothEyeGrid(ChartPicture& pic, PlotValues& targetX, PlotValues& targetY);
void drawBothEyeMuscleLabels(ChartPicture& pic, bool leftPanel);

struct PlotLook {
  QColor join;
  QColor marker;
  double markerRadius = 0.2;
  QColor markerFill;  // invalid: outline only
};
PlotLook oneEyePlotLook();
PlotLook bothEyePlotLook();

void drawPlot(ChartPicture& pic, const ChartPlot& plot, const PlotLook& look);

// Copies a plot's measured points into the shared MeasuredX / MeasuredY (0..24).
void storeMeasuredPoints(SharedState& state, const ChartPlot& plot);

}  // namespace evu
