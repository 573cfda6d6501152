/*
 * Draws what the chart result panels show: the one-eye grid with targets, muscle labels and side
 * letters, kept as the panel's background; the both-eye grid and target circles; the both-eye
 * labels on their own; and a plot's lines and markers. Degree coordinates are projected with
 * chartPosition around a centre, and quadrantDots mirrors each point into all four quadrants, so
 * the loops cover only 0..45. Both grid functions also write the target positions into targetX and
 * targetY, which callers use to build plots. The label functions read two static tables keyed by
 * target number.
 */
#include "chart_results/chart_drawing.h"

#include "chart_results/chart_picture.h"
#include "common/chart_geometry.h"
#include "common/shared_state.h"

namespace evu {

namespace {

// The two texts swap between views, because each target's muscle differs between the left and the
// right eye.
struct LabelPlace {
  const char* leftText;   // left-eye view / left panel
  const char* rightText;  // right-eye view / right panel
  double dx, dy;          // offset of the text's top-left corner from the target
};

// One-eye views, by target number.
const LabelPlace* oneEyePlace(int target) {
  // Only targets 0, 4, 6, 8, 10, 11, 13, 14, 16, 18, 20 and 24 have labels. Targets 10 and 11
  // share one entry, as do 13 and 14; every other target returns null and gets no label.
  static const LabelPlace sr0{"SR", "IO", 0.5, 0.5}, io4{"IO", "SR", -2, 0.5},
      sr6{"SR", "IO", 0.5, 0.5}, io8{"IO", "SR", -2, 0.5}, lr{"LR", "MR", 0.5, 0},
      mr{"MR", "LR", -2, 0}, ir16{"IR", "SO", 0.5, -1.5}, so18{"SO", "IR", -1.5, -1.5},
      ir20{"IR", "SO", 0.5, -1.5}, so24{"SO", "IR", -1.5, -1.5};
  switch (target) {
    case 0: return &sr0;
    case 4: return &io4;
    case 6: return &sr6;
    case 8: return &io8;
    case 10: case 11: return &lr;
    case 13: case 14: return &mr;
    case 16: return &ir16;
    case 18: return &so18;
    case 20: return &ir20;
    case 24: return &so24;
    default: return nullptr;
  }
}

// Both-eye panels, by target number.
const LabelPlace* bothEyePlace(int target) {
  // The same labels as the one-eye table, with larger offsets for the fixed 80-unit both-eye
  // scale.
  static const LabelPlace sr0{"SR", "IO", 1, 1}, io4{"IO", "SR", -3, 1}, sr6{"SR", "IO", 1, 0.5},
      io8{"IO", "SR", -3, 0.5}, lr{"LR", "MR", 1, 0.5}, mr{"MR", "LR", -3, 0.5},
      ir16{"IR", "SO", 1, -3}, so18{"SO", "IR", -3, -3}, ir20{"IR", "SO", 1, -3},
      so24{"SO", "IR", -3, -3};
  switch (target) {
    case 0: return &sr0;
    case 4: return &io4;
    case 6: return &sr6;
    case 8: return &io8;
    case 10: case 11: return &lr;
    case 13: case 14: return &mr;
    case 16: return &ir16;
    case 18: return &so18;
    case 20: return &ir20;
    case 24: return &so24;
    default: return nullptr;
  }
}

QFont font(const char* family, double points, bool bold = false) {
  QFont f(QString::fromLatin1(family));
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

// Draws (±a, ±b) as four dots. When a or b is 0, the same place is drawn twice, which changes
// nothing.
void quadrantDots(ChartPicture& pic, double a, double b, double cx, double cy) {
  for (const double sa : {1.0, -1.0})
    for (const double sb : {1.0, -1.0}) {
      const ChartPoint p = chartPosition(sa * a, sb * b, cx, cy);
      pic.dot(p.x, p.y, palette::kBlack);
    }
}

}  // namespace

// Empty for a target without a table entry; otherwise the text for the chosen view.
QString oneEyeMuscleLabel(int target, bool leftEyeView) {
  const LabelPlace* p = oneEyePlace(target);
  if (!p) return QString();
  return QString::fromLatin1(leftEyeView ? p->leftText : p->rightText);
}

QString bothEyeMuscleLabel(int target, bool leftPanel) {
  const LabelPlace* p = bothEyePlace(target);
  if (!p) return QString();
  return QString::fromLatin1(leftPanel ? p->leftText : p->rightText);
}

void drawOneEyeGrid(ChartPicture& pic, double span, bool leftEyeView, PlotValues& targetX,
                    PlotValues& targetY) {
  // The chart is centred at span/2 on both axes of a square span-by-span scale.
  pic.setUserScale(span, span);
  const double cx = span / 2, cy = span / 2;

  // Curved grid lines every 5 degrees, as dots one degree apart.
  for (int h = 0; h <= 45; ++h)
    for (int v = 0; v <= 45; v += 5) quadrantDots(pic, h, v, cx, cy);
  // The lines of constant horizontal degree, complementing the loop above (constant vertical
  // degree); together they form the 5-degree mesh out to 45 degrees.
  for (int h = 0; h <= 45; h += 5)
    for (int v = 0; v <= 45; ++v) quadrantDots(pic, h, v, cx, cy);

  // Axes, unprojected, every half unit.
  for (int k = 2; k <= 60; ++k) {
    // Runs from 1 to 30 units (k = 2 gives 1, k = 60 gives 30) in user units, not projected,
    // leaving the centre itself free of axis dots.
    const double t = k * 0.5;
    pic.dot(cx + t, cy, palette::kBlack);
    pic.dot(cx - t, cy, palette::kBlack);
    pic.dot(cx, cy + t, palette::kBlack);
    pic.dot(cx, cy - t, palette::kBlack);
  }

  // The 30-degree outline, closed, and the 15-degree one stopping short of its
  // corners, where the target dots lie.
  for (const int h : {0, 15, 30})
    for (int k = 0; k <= 60; ++k) {
      const double v = k * 0.5;
      // At 15 degrees only v from 0 to 14.5 is drawn, so the dot at (15, 15) is left free for the
      // target.
      if (h == 30 || (h == 15 && v < 15)) quadrantDots(pic, h, v, cx, cy);
    }
  for (int k = 0; k <= 60; ++k) {
    const double h = k * 0.5;
    for (const int v : {0, 15, 30})
      if (v == 30 || (v == 15 && h < 15)) quadrantDots(pic, h, v, cx, cy);
  }

  // Targets with their muscle labels.
  const QFont labelFont = font("Arial", 9);
  // Builds the 25 targets at 15-degree steps from -30 to 30, draws each as a filled circle of
  // radius 0.2, and records its projected place for later plotting.
  for (int row = -2; row <= 2; ++row)
    for (int column = -2; column <= 2; ++column) {
      const int n = targetNumber(column, row);
      const ChartPoint t = chartPosition(15.0 * column, 15.0 * row, cx, cy);
      pic.circle(t.x, t.y, 0.2, palette::kBlack, palette::kBlack);
      targetX[n] = t.x;
      targetY[n] = t.y;
      if (const LabelPlace* p = oneEyePlace(n))
        pic.text(t.x + p->dx, t.y + p->dy, oneEyeMuscleLabel(n, leftEyeView), labelFont, palette::kDarkRed);
    }

  // Side letters: temporal and nasal sides of the eye's chart.
  const QFont sideFont = font("Arial", 13, true);
  // Placed relative to targets 10 and 14, at the two ends of the middle row. The left-eye view has
  // T on the left side and N on the right; the right-eye view is swapped.
  pic.text(targetX[10] - 4, targetY[10] - 0.75, leftEyeView ? "T" : "N", sideFont, palette::kDarkRed);
  pic.text(targetX[14] + 3, targetY[14] - 0.75, leftEyeView ? "N" : "T", sideFont, palette::kDarkRed);
  // Must come after everything else is drawn, so that clearPicture() returns to the full grid with
  // its texts.
  pic.keepAsBackground();
}

void drawBothEyeGrid(ChartPicture& pic, PlotValues& targetX, PlotValues& targetY) {
  // The both-eye panel always uses an 80 by 80 scale centred at 40, whatever its pixel size.
  pic.setUserScale(80, 80);
  const double c = 40;
  for (int a = 0; a <= 45; a += 5)
    for (int b = 0; b <= 45; ++b) quadrantDots(pic, a, b, c, c);
  for (int a = 0; a <= 45; ++a)
    for (int b = 0; b <= 45; b += 5) quadrantDots(pic, a, b, c, c);
  // Axis dots go from 1 to 29.8 units in 0.4 steps (1 + 0.4 × 72).
  for (int k = 0; k <= 72; ++k) {
    const double t = 1 + 0.4 * k;
    pic.dot(c + t, c, palette::kBlack);
    pic.dot(c - t, c, palette::kBlack);
    pic.dot(c, c + t, palette::kBlack);
    pic.dot(c, c - t, palette::kBlack);
  }
  // The 30-degree outline is traced from 0 to 30 degrees (0.4 × 75) in both directions.
  for (int k = 0; k <= 75; ++k) {
    const double s = 0.4 * k;
    quadrantDots(pic, 30, s, c, c);
    quadrantDots(pic, s, 30, c, c);
  }
  // The 15-degree outline stops at 14.8 degrees (0.4 × 37), short of its corners.
  for (int k = 0; k <= 37; ++k) {
    const double s = 0.4 * k;
    quadrantDots(pic, 15, s, c, c);
    quadrantDots(pic, s, 15, c, c);
  }
  for (int column = -2; column <= 2; ++column)
    for (int row = -2; row <= 2; ++row) {
      const int n = targetNumber(column, row);
      const ChartPoint t = chartPosition(15.0 * column, 15.0 * row, c, c);
      targetX[n] = t.x;
      targetY[n] = t.y;
      // Outline-only circles of radius 0.3. No labels are drawn here; drawBothEyeMuscleLabels adds
      // them separately.
      pic.circle(t.x, t.y, 0.3, palette::kBlack);
    }
}

// Sets the same 80-unit scale and recomputes target places around centre 40 rather than reading
// stored positions, so it can run without drawBothEyeGrid.
void drawBothEyeMuscleLabels(ChartPicture& pic, bool leftPanel) {
  pic.setUserScale(80, 80);
  const QColor colour(128, 128, 255);
  const QFont f = font("Tahoma", 8);
  for (int column = -2; column <= 2; ++column)
    for (int row = -2; row <= 2; ++row) {
      const int n = targetNumber(column, row);
      const LabelPlace* p = bothEyePlace(n);
      if (!p) continue;
      const ChartPoint t = chartPosition(15.0 * column, 15.0 * row, 40, 40);
      pic.text(t.x + p->dx, t.y + p->dy, bothEyeMuscleLabel(n, leftPanel), f, colour);
    }
}

// One-eye plots have dark red joins and dark green markers of radius 0.2 filled black. Both-eye
// plots have dark magenta joins and red outline-only markers (invalid fill) of radius 0.3.
PlotLook oneEyePlotLook() { return {palette::kDarkRed, palette::kDarkGreen, 0.2, palette::kBlack}; }
PlotLook bothEyePlotLook() { return {palette::kDarkMagenta, palette::kRed, 0.3, QColor()}; }

// Ops are drawn in plot order. Any op that is not a line is drawn as a marker at x1, y1.
void drawPlot(ChartPicture& pic, const ChartPlot& plot, const PlotLook& look) {
  for (const PlotOp& op : plot.ops) {
    if (op.kind == PlotOp::Line)
      pic.line(op.x1, op.y1, op.x2, op.y2, look.join);
    else
      pic.circle(op.x1, op.y1, look.markerRadius, look.marker, look.markerFill);
  }
}

// Both arrays are dimensioned to indices 0 to kPlotPoints - 1 before the points are copied in.
void storeMeasuredPoints(SharedState& state, const ChartPlot& plot) {
  state.MeasuredX.redim({{{0, kPlotPoints - 1}}});
  state.MeasuredY.redim({{{0, kPlotPoints - 1}}});
  for (int n = 0; n < kPlotPoints; ++n) {
    state.MeasuredX.set(plot.measuredX[n], n);
    state.MeasuredY.set(plot.measuredY[n], n);
  }
}

}  // namespace evu
