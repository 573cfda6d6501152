#include "ufof_test/ufof_drawing.h"

#include <QFont>
#include <QVector>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "common/number_text.h"
#include "common/shared_state.h"
#include "platform/canvas.h"

namespace evu {

namespace {

constexpr double kPi = 3.14159265358979;
// The largest circle radius drawn: a taller picture loses the circles beyond it.
constexpr double kLargestCircleRadiusPx = 672;

// Label of the meridian line k (1 to 23) and where its top-left corner stands against
// the line's end; lines without a row carry no label.
struct MeridianLabel {
  int k, dx, dy;
};
constexpr std::array<MeridianLabel, 17> kMeridianLabels{{{1, -30, -2},
                                                          {2, -33, -5},
                                                          {3, -33, -10},
                                                          {4, -33, -15},
                                                          {8, 10, -15},
                                                          {9, 10, -10},
                                                          {10, 10, -5},
                                                          {11, 8, 0},
                                                          {12, 5, 2},
                                                          {13, 3, 10},
                                                          {14, -5, 17},
                                                          {15, -7, 15},
                                                          {16, -15, 15},
                                                          {20, -27, 5},
                                                          {21, -15, 17},
                                                          {22, -20, 14},
                                                          {23, -25, 10}}};

const MeridianLabel* labelFor(int k) {
  for (const MeridianLabel& l : kMeridianLabels)
    if (l.k == k) return &l;
  return nullptr;
}

// A picture position in whole pixels, as the pixel scale takes it: rounded, never cut.
double whole(double v) { return roundHalfEven(v); }

void printAt(Canvas& pic, double x, double y, const QString& text) {
  pic.setCurrent(whole(x), whole(y));
  pic.print(text);
}

void lineAt(Canvas& pic, double x1, double y1, double x2, double y2, const QColor& colour) {
  pic.line(whole(x1), whole(y1), whole(x2), whole(y2), colour);
}

}  // namespace

double ufofPictureCentreX(const Canvas& picture) { return static_cast<float>(picture.size().width() / 2.0); }
double ufofPictureCentreY(const Canvas& picture) { return static_cast<float>(picture.size().height() / 2.0); }

QPoint ufofPicturePoint(double cx, double cy, int x, int y, double testScreenRatio) {
  const double half = std::isfinite(testScreenRatio) && testScreenRatio > 0 ? 2.0 * testScreenRatio : 2.0;
  return {roundToInt32(cx + x / half), roundToInt32(cy + y / half)};
}

QPoint ufofNewcastleSpokeEnd(int pictureWidth, double cx, double cy, int x, int y, double testScreenRatio) {
  const QPoint p = ufofPicturePoint(cx, cy, x, y, testScreenRatio);
  // In 64 bits: a damaged file's point may lie anywhere in the int range.
  return {static_cast<int>(std::clamp<int64_t>(int64_t{pictureWidth} - p.x(), INT32_MIN, INT32_MAX)), p.y()};
}

bool ufofHasColumn(const VArray3<int>& points, int test) {
  return points.inRange(1, 1, test) && points.inRange(24, 2, test);
}

void drawUfofGrid(Canvas& pic) {
  // A cleared picture without a kept background: the grid never stands on an old one.
  pic.resetScale();
  pic.setBackColor(Qt::white);
  pic.resize(pic.size());
  pic.setForeColor(kUfofGridGrey);
  pic.setDrawMode(DrawMode::NotMergePen);
  pic.setDrawWidth(1);
  pic.setFillStyle(Canvas::FillStyle::Transparent);

  const double cx = ufofPictureCentreX(pic), cy = ufofPictureCentreY(pic);
  const double r = cx;
  const double step = kPi / 180 * 360 / 24;

  // The meridians: the 0-degree one in its lighter pen, unlabelled; then 15 to 345
  // degrees clockwise on the screen, each labelled with its direction counted
  // anticlockwise from the right-hand horizontal. On white, mode 2 draws them black.
  lineAt(pic, cx, cy, cx + r, cy, kUfofZeroMeridian);
  QFont font(QString::fromLatin1(kUfofGridFontFace));
  font.setPointSizeF(kUfofGridFontPoints);
  font.setStyleStrategy(QFont::NoAntialias);
  pic.setFont(font);
  for (int k = 1; k < 24; ++k) {
    const double a = k * step;
    const double ex = cx + r * std::cos(a), ey = cy + r * std::sin(a);
    lineAt(pic, cx, cy, ex, ey, kUfofMeridian);
    if (const MeridianLabel* l = labelFor(k)) printAt(pic, ex + l->dx, ey + l->dy, numberText(360 - 15 * k));
  }

  // The circles every 5 degrees, the values 5 to 40 on four sides; the 45-degree
  // circle shows only in the corners and carries no value.
  pic.setDrawMode(DrawMode::CopyPen);
  const double d = 5.0 * pic.size().height() / 80.0;
  for (int k = 1; d > 0 && k * d <= kLargestCircleRadiusPx; ++k) {
    const double i = k * d;
    pic.circle(cx, cy, i, kUfofGridGrey);
    const int v = 5 * k;
    if (v == 45) break;
    pic.setForeColor(kUfofGridGrey);
    const QString value = numberText(v);
    printAt(pic, k == 1 ? cx + i - 12 : cx + i - 20 - 0.2 * k, cy - 14, value);
    printAt(pic, cx, cy + i - 14, value);
    printAt(pic, cx - i + 0.5 + 0.5 * k, cy - 14, value);
    printAt(pic, cx, cy - i + 1, value);
  }
  pic.keepPicture();
}

void CircleGridRt(Canvas& picCourt) { drawUfofGrid(picCourt); }
void CircleGridLt(Canvas& picture1) { drawUfofGrid(picture1); }

bool drawUfofFullField(Canvas& pic, const VArray3<int>& points, int test, double testScreenRatio) {
  pic.resetScale();
  const double cx = ufofPictureCentreX(pic), cy = ufofPictureCentreY(pic);
  pic.setDrawWidth(kUfofDataLineWidth);
  pic.setDrawMode(DrawMode::NotMergePen);
  pic.cls();
  if (!ufofHasColumn(points, test)) return false;

  // The twelve meridians of a full-field test are the odd slots.
  QVector<QPointF> rows;
  rows.reserve(12);
  for (int n = 1; n <= 12; ++n)
    rows << QPointF(ufofPicturePoint(cx, cy, points.get(2 * n - 1, 1, test), points.get(2 * n - 1, 2, test),
                                     testScreenRatio));

  // The outline starts at the first point off the picture's top and left borders.
  int start = -1;
  for (int n = 0; n < rows.size() && start < 0; ++n)
    if (rows[n].x() != 0 && rows[n].y() != 0) start = n;
  if (start >= 0) {
    QPointF at = rows[start];
    for (int n = start + 1; n < rows.size(); ++n) {
      pic.line(at.x(), at.y(), rows[n].x(), rows[n].y(), kUfofFullFieldOutline);
      at = rows[n];
    }
    if (start != rows.size() - 1)
      pic.line(rows[start].x(), rows[start].y(), rows.last().x(), rows.last().y(), kUfofFullFieldOutline);
  }

  // The hatched area through all twelve points, its border in the outline's pen.
  pic.setFillStyle(Canvas::FillStyle::DiagonalCross);
  pic.setFillColor(kUfofHatch);
  pic.setDrawMode(DrawMode::CopyPen);
  pic.polygon(rows, kUfofFullFieldOutline);
  return true;
}

bool drawUfofNewcastle(Canvas& pic, const VArray3<int>& points, int test, double testScreenRatio) {
  pic.resetScale();
  const double cx = ufofPictureCentreX(pic), cy = ufofPictureCentreY(pic);
  const int w = roundToInt32(pic.size().width());
  pic.setDrawWidth(kUfofDataLineWidth);
  if (!ufofHasColumn(points, test)) return false;
  for (int i = 1; i <= 6; ++i) {
    const QPoint end =
        ufofNewcastleSpokeEnd(w, cx, cy, points.get(i, 1, test), points.get(i, 2, test), testScreenRatio);
    lineAt(pic, cx, cy, end.x(), end.y(), kUfofNewcastleSpoke);
  }
  return true;
}

bool DrawRt(Canvas& picCourt, const SharedState& state, double testScreenRatio) {
  return drawUfofFullField(picCourt, state.UFOFRightPoints, state.ShownTestIndex, testScreenRatio);
}

bool DrawLt(Canvas& picture1, const SharedState& state, double testScreenRatio) {
  return drawUfofFullField(picture1, state.UFOFLeftPoints, state.ShownTestIndex, testScreenRatio);
}

NewcastleDrawn NewCT(Canvas& picCourt, Canvas& picture1, const SharedState& state, double testScreenRatio) {
  NewcastleDrawn drawn;
  drawn.left = drawUfofNewcastle(picture1, state.UFOFLeftPoints, state.ShownTestIndex, testScreenRatio);
  drawn.right = drawUfofNewcastle(picCourt, state.UFOFRightPoints, state.ShownTestIndex, testScreenRatio);
  return drawn;
}

}  // namespace evu
