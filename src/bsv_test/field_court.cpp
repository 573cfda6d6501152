/*
 * Sizes the field court from the screen and draws its polar grid. fieldCourtFor gives the court
 * rectangle and its run limits. drawFieldGrid, given a canvas of that size, draws the 24 meridian
 * lines from fieldMeridianEnds with their degree labels, then the 5-degree circles counted by
 * fieldCircleCount with four labels each. It then keeps the result as the court's picture.
 */
#include "bsv_test/field_court.h"

#include <QFont>
#include <cmath>

#include "common/number_text.h"
#include "platform/canvas.h"

namespace evu {

namespace {
constexpr double kPi = 3.14159265358979;
constexpr double kMaxCircleRadiusPx = 675;

// k picks a meridian end; dx and dy move the label from that end point.
struct LabelPlace {
  int k;
  int dx, dy;
};
// Label places relative to the meridian's end point; the steep meridians (4-8, 16-20)
// end beyond the court's top or bottom and get none.
constexpr LabelPlace kLabelPlaces[] = {
    {1, -65, -5},  {2, -65, -20}, {3, -60, -30}, {9, 35, -35},  {10, 40, -20}, {11, 42, -7}, {12, 40, 5},
    {13, 35, 20},  {14, 25, 30},  {15, 15, 40},  {21, -55, 25}, {22, -65, 5},  {23, -65, -5}};

// Moves the canvas's current point, then prints the value as numberText formats it.
void printAt(Canvas& c, double x, double y, double value) {
  c.setCurrent(x, y);
  c.print(numberText(value));
}
}  // namespace

FieldCourt fieldCourtFor(const QSize& screenPx) {
  FieldCourt c;
  // A zero or negative height is raised to 1, so the court is never empty.
  const int h = std::max(1, screenPx.height());
  // The width is the height times 50/40, rounded half to even. A 1080-pixel screen gives 1350, so
  // on a 1920 x 1080 screen the court starts at x = 285, y = 0.
  const int w = static_cast<int>(roundHalfEven(h / 40.0 * 50.0));
  c.rect = QRect((screenPx.width() - w) / 2, (screenPx.height() - h) / 2, w, h);
  // The limits are the last pixel indexes, e.g. 1349 and 1079 for that court.
  c.maxX = static_cast<float>(w - 1);
  c.maxY = static_cast<float>(h - 1);
  return c;
}

std::array<QPoint, 24> fieldMeridianEnds(const QSize& court) {
  const double cx = static_cast<float>(court.width() / 2.0);
  const double cy = static_cast<float>(court.height() / 2.0);
  // The length is half the width. For a 1350 x 1080 court r = 675: meridian 0 ends at (1350, 540),
  // and meridian 6 at y = 1215, below the court, which is why meridians 4 to 8 get no label.
  const double r = roundHalfEven(cx);
  std::array<QPoint, 24> ends{};
  for (int k = 0; k < 24; ++k) {
    const double a = k * kPi / 12.0;
    ends[k] = QPoint(roundToInt32(cx + r * std::cos(a)), roundToInt32(cy + r * std::sin(a)));
  }
  return ends;
}

int fieldCircleCount(int courtHeight) {
  const double d = courtHeight / 80.0;
  int m = 0;
  while (d > 0 && 5.0 * (m + 1) * d <= kMaxCircleRadiusPx) ++m;
  return m;
}

void drawFieldGrid(Canvas& canvas, const QColor& back, bool linesHidden) {
  canvas.resetScale();
  canvas.setDrawMode(13);
  canvas.setBackColor(back);
  canvas.resize(canvas.size());  // cleared to the back colour, nothing kept
  canvas.setForeColor(kFieldGridColour);
  canvas.setFillStyle(Canvas::FillStyle::Transparent);
  if (!linesHidden) {
    const QSize court = canvas.size();
    const double cx = court.width() / 2.0;
    const double cy = court.height() / 2.0;
    const std::array<QPoint, 24> ends = fieldMeridianEnds(court);
    // Each line runs from the unrounded centre to its rounded end.
    for (const QPoint& e : ends) canvas.line(cx, cy, e.x(), e.y(), kFieldGridColour);

    canvas.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // The 0-degree label sits 60 pixels in from the right edge, just below the centre line.
    printAt(canvas, 2 * cx - 60, cy + 5, 0);
    canvas.setFont(QFont(QStringLiteral("Times New Roman"), 8));
    // Labels read 360 - 15k, so meridian 3 shows 315 and meridian 21 shows 45. Meridian 0 is not
    // in the table, since it has its own label above.
    for (const LabelPlace& p : kLabelPlaces)
      printAt(canvas, ends[p.k].x() + p.dx, ends[p.k].y() + p.dy, 360 - 15 * p.k);

    const double d = court.height() / 80.0;
    const int circles = fieldCircleCount(court.height());
    for (int m = 1; m <= circles; ++m) {
      // Circle m has radius 5m times d, the same step fieldCircleCount uses, so exactly the
      // counted circles are drawn. Its labels read 5m, placed right, below, left and above the
      // centre.
      const double i = 5.0 * m * d;
      canvas.circle(cx, cy, i, kFieldGridColour);
      const double label = 5.0 * m;
      printAt(canvas, m == 1 ? cx + i - 13 : cx + i - 20 - 0.5 * m, cy - 14, label);
      printAt(canvas, cx, cy + i - 12 - 0.5 * m, label);
      printAt(canvas, cx - i + 0.5 + 0.7 * m, cy - 14, label);
      printAt(canvas, cx, cy - i + 0.5 * m, label);
    }
  }
  // Kept even when the lines are hidden, so the plain back colour becomes the picture.
  canvas.keepPicture();
}

}  // namespace evu
