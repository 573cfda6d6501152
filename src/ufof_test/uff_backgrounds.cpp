/*
 * Draws the backgrounds of the UFF test court onto a Canvas and works out where the court sits on
 * screen. prepare clears the canvas to the back colour, sets pixel scale and the line colour, and
 * returns the centre. DrawBGFF then draws 24 meridians 15 degrees apart with degree labels, and
 * DrawBGNC draws the six Newcastle meridians of one eye. Both add the concentric rings of
 * uffCircleRadii and finish with keepPicture. placeUffCourt centres a court of the given side and
 * shifts it right for the right eye and left for the left eye.
 */
#include "ufof_test/uff_backgrounds.h"

#include <QFont>
#include <algorithm>
#include <cmath>

#include "common/number_text.h"
#include "platform/canvas.h"

namespace evu {

namespace {
constexpr double kPi = 3.14159265358979;

// The Newcastle meridians in degrees, in the order of their entries.
constexpr int kRightEyeDegrees[6] = {0, 67, 144, 180, 219, 293};
constexpr int kLeftEyeDegrees[6] = {0, 36, 113, 180, 247, 321};

QFont courtFont(const QString& family) {
  QFont f(family);
  f.setPointSizeF(8.25);
  return f;
}

void printAt(Canvas& c, double x, double y, double value) {
  c.setCurrent(x, y);
  c.print(numberText(value));
}

// The court blank in its colour, pixel units, copy-pen, the line colour as fore colour.
struct CourtCentre {
  double cx, cy;
};
CourtCentre prepare(Canvas& canvas, const QColor& back) {
  canvas.resetScale();
  canvas.setDrawMode(DrawMode::CopyPen);
  canvas.setDrawWidth(1);
  canvas.setBackColor(back);
  canvas.resize(canvas.size());  // cleared to the back colour, nothing kept
  canvas.setForeColor(kUffLineColour);
  // Circles are outlines only, whatever fill the ball uses.
  canvas.setFillStyle(Canvas::FillStyle::Transparent);
  canvas.setFont(courtFont(QStringLiteral("Tahoma")));
  const QSize s = canvas.size();
  // The centre is half the canvas size in pixels, e.g. a 600 x 600 canvas gives (300, 300).
  return {static_cast<float>(s.width() / 2.0), static_cast<float>(s.height() / 2.0)};
}

void drawCircles(Canvas& canvas, const CourtCentre& c) {
  const std::vector<float> radii = uffCircleRadii(canvas.size().height());
  for (size_t n = 0; n < radii.size(); ++n) {
    const double r = radii[n];
    const int k = static_cast<int>(n) + 1;
    canvas.circle(c.cx, c.cy, r, kUffLineColour);
    const double label = 5.0 * k;
    // Each ring k is labelled 5k at its right, bottom, left and top points, each nudged by k so
    // the text stays inside the line; ring 1 on the right starts 13 pixels in.
    printAt(canvas, k == 1 ? c.cx + r - 13 : c.cx + r - 20 - 0.5 * k, c.cy - 14, label);
    printAt(canvas, c.cx, c.cy + r - 15 - 0.1 * k, label);
    printAt(canvas, c.cx - r + 0.5 + 0.7 * k, c.cy - 14, label);
    printAt(canvas, c.cx, c.cy - r + 3 + 0.1 * k, label);
  }
}

void meridian(Canvas& canvas, const CourtCentre& c, double length, double angle) {
  canvas.line(c.cx, c.cy, c.cx + length * std::cos(angle), c.cy + length * std::sin(angle), kUffLineColour);
}
}  // namespace

// Both inputs are rounded half-to-even, then the quotient is floored, e.g. 19200 twips at 15 twips
// per pixel gives 1280; non-finite or non-positive input gives 0.
float uffScreenWidthPx(double widthTwips, double twipsPerPixelX) {
  if (!std::isfinite(widthTwips) || !std::isfinite(twipsPerPixelX)) return 0;
  const double twips = roundHalfEven(widthTwips);
  const double perPx = roundHalfEven(twipsPerPixelX);
  if (perPx <= 0 || twips <= 0) return 0;
  return static_cast<float>(std::floor(twips / perPx));
}

UffCourtPlacement placeUffCourt(float screenWidthPx, double pxPerMmX, int ipdMm, int ballSizePx, bool rightEye,
                                int courtSide) {
  UffCourtPlacement p;
  p.pxPerMmX = pxPerMmX;
  p.side = courtSide;
  // Millimetres and pixels added as the two stored numbers are, then halved.
  const int sum = static_cast<int16_t>(ipdMm + ballSizePx);
  // Example: IPD 64 and ball 20 sum to 84, so the shift is 42 x pxPerMmX.
  p.shift = static_cast<float>(sum / 2.0 * pxPerMmX);
  // Example: a 1280-pixel screen and a 600-pixel court give 340; with a shift of 160 the right
  // eye's court starts at 500 and ends at 1100, so pastEdge is 0.
  const float centred = static_cast<float>((screenWidthPx - static_cast<float>(courtSide)) / 2.0);
  p.left = rightEye ? centred + p.shift : centred - p.shift;
  const float pastRight = p.left + static_cast<float>(courtSide) - screenWidthPx;
  const float pastLeft = -p.left;
  // pastEdge is the larger overhang past either screen edge, or 0 when the court fits.
  p.pastEdge = std::max({0.0f, pastRight, pastLeft});
  return p;
}

std::array<float, 6> NewcastleAngles(bool rightEye) {
  const int* degrees = rightEye ? kRightEyeDegrees : kLeftEyeDegrees;
  std::array<float, 6> a{};
  for (int k = 0; k < 6; ++k) a[k] = static_cast<float>(degrees[k] * 2 * kPi / 360);
  return a;
}

std::vector<float> uffCircleRadii(int courtHeight) {
  std::vector<float> radii;
  if (courtHeight <= 0) return radii;
  // The ring step is 5/80 of the court height, e.g. 800 pixels gives rings at 50, 100 and so on up
  // to kUffMaxCircleRadiusPx; a height of 0 or less gives none.
  const float step = static_cast<float>(5 * (courtHeight / 80.0));
  for (float r = step; r <= kUffMaxCircleRadiusPx; r += step) radii.push_back(r);
  return radii;
}

const std::vector<UffMeridianLabel>& uffMeridianLabels() {
  // The steep meridians (75 to 105 and 255 to 285 degrees) carry none, nor does 0.
  static const std::vector<UffMeridianLabel> labels = {
      {1, -50, 0},  {2, -48, -14}, {3, -45, -20}, {4, -41, -26}, {8, 16, -27},  {9, 23, -20},
      {10, 24, -13}, {11, 25, -3},  {12, 22, 2},   {13, 18, 13},  {14, 10, 21},  {15, 1, 27},
      {16, 14, 13}, {20, -33, 13}, {21, -24, 24}, {22, -30, 18}, {23, -37, 12}};
  return labels;
}

void DrawBGFF(Canvas& canvas, const QColor& back, bool linesHidden) {
  const CourtCentre c = prepare(canvas, back);
  if (!linesHidden) {
    // The lines are half the canvas width long, rounded to a 16-bit integer.
    const double length = roundToInt16(c.cx);
    meridian(canvas, c, length, 0);
    canvas.setFont(courtFont(QStringLiteral("Times New Roman")));
    const std::vector<UffMeridianLabel>& labels = uffMeridianLabels();
    // Meridian i lies at 15i degrees and is labelled 360 - 15i, e.g. i = 1 gives 345. Only those i
    // that have an entry in uffMeridianLabels are labelled, offset from the line's end by that
    // entry's dx and dy.
    for (int i = 1; i <= 23; ++i) {
      const double a = i * 2 * kPi / 24;
      meridian(canvas, c, length, a);
      const auto it = std::find_if(labels.begin(), labels.end(), [i](const UffMeridianLabel& l) { return l.i == i; });
      if (it != labels.end())
        printAt(canvas, c.cx + length * std::cos(a) + it->dx, c.cy + length * std::sin(a) + it->dy, 360 - 15 * i);
    }
    drawCircles(canvas, c);
  }
  // keepPicture runs even with the lines hidden, so the cleared blank becomes the kept background.
  canvas.keepPicture();
}

std::array<float, 6> DrawBGNC(Canvas& canvas, const QColor& back, bool linesHidden, bool rightEye) {
  const CourtCentre c = prepare(canvas, back);
  const std::array<float, 6> angles = NewcastleAngles(rightEye);
  if (!linesHidden) {
    // 150 pixels longer than the court's half side: the lines reach its edge everywhere.
    const double length = roundToInt16(c.cx + 150);
    for (const float a : angles) meridian(canvas, c, length, a);
    drawCircles(canvas, c);
  }
  canvas.keepPicture();
  // The angles come back even when no lines were drawn.
  return angles;
}

}  // namespace evu
