#include "bsv_test/bsv_field_area.h"

#include <QFont>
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
// Circles are drawn out to this radius; a taller court loses the circles beyond it.
constexpr double kLargestCircleRadiusPx = 672;
// The circles are a little narrower than high, as the screen's pixels were.
constexpr double kCircleAspect = 1.0144;

// Where the label of spoke k stands against the spoke's end; the other spokes carry
// theirs at the end itself.
struct SpokeLabel {
  int k, dx, dy;
};
constexpr std::array<SpokeLabel, 13> kSpokeLabels{{{1, -27, 3},
                                                   {2, -27, -1},
                                                   {3, -28, -6},
                                                   {9, 5, -4},
                                                   {10, 3, -1},
                                                   {11, 0, 3},
                                                   {12, -2, 3},
                                                   {13, 2, -17},
                                                   {14, 2, -12},
                                                   {15, 2, -10},
                                                   {21, -21, -8},
                                                   {22, -21, -12},
                                                   {23, -20, -16}}};

QPoint spokeLabelOffset(int k) {
  for (const SpokeLabel& l : kSpokeLabels)
    if (l.k == k) return {l.dx, l.dy};
  return {0, 0};
}

// A court position in whole pixels.
double whole(double v) { return roundHalfEven(v); }

void printAt(Canvas& c, double x, double y, const QString& text, const QColor& colour) {
  c.setForeColor(colour);
  c.setCurrent(whole(x), whole(y));
  c.print(text);
}

bool present(const QPoint& p) { return p.x() != 0 && p.y() != 0; }

// The 48 slots of the shown test, scaled, into rows 1 to 48.
void loadScaledSlots(FieldArea& area, const SharedState& s) {
  area.AreaPoints = QVector<QPoint>(kBsvSlots + 1);
  const int col = s.ShownTestIndex;
  for (int i = 1; i <= kBsvSlots; ++i)
    area.AreaPoints[i] =
        QPoint(scaleToResultsCourt(s.BSVPoints.get(i, 1, col), s.ScreenShortLongRatio, area.testScreenRatio),
               scaleToResultsCourt(s.BSVPoints.get(i, 2, col), s.ScreenShortLongRatio, area.testScreenRatio));
  area.InnerRing.clear();
}

// The second slot of the first pair of adjacent inner slots whose x is 0, scanning
// from `from` towards `to`; 0 when there is none. A negative x leaves the pair open.
int firstEmptyPair(const FieldArea& area, int from, int to) {
  const int step = from <= to ? 1 : -1;
  bool previousEmpty = false;
  for (int i = from;; i += step) {
    const int x = area.AreaPoints[i].x();
    if (x > 0) previousEmpty = false;
    if (x == 0) {
      if (previousEmpty) return i;
      previousEmpty = true;
    }
    if (i == to) break;
  }
  return 0;
}

// One gap finder: the end slots must both be present.
bool supDefect(FieldArea& area, int endSlotA, int endSlotB) {
  QVector<QPoint>& rows = area.AreaPoints;
  if (rows.size() < kBsvSlots + 1) return false;
  if (rows[endSlotA].x() == 0 || rows[endSlotB].x() == 0) return false;
  const int a = firstEmptyPair(area, 25, 48);
  const int b = firstEmptyPair(area, 48, 25);
  if (a == 0 && b == 0) return false;
  area.GapPathBuilt = true;
  QVector<QPoint> path(1);  // row 0 unused
  auto collect = [&](int from, int to) {
    for (int j = from; j >= to; --j)
      if (j >= 1 && j <= kBsvSlots && present(rows[j])) path << rows[j];
  };
  collect(a, 25);            // inner edge from the gap towards meridian 23
  collect(48, b);            // inner edge from meridian 0 up to the gap
  collect(48 - b, 1);        // outer edge from the gap down to meridian 0
  collect(24, 49 - a);       // outer edge from meridian 23 back to the gap
  area.AreaPointCount = static_cast<int>(path.size()) - 1;
  // Rows beyond the path keep what they held.
  for (int i = 1; i <= area.AreaPointCount; ++i) {
    if (i < rows.size()) rows[i] = path[i];
    else rows << path[i];
  }
  return true;
}

QVector<QPointF> toPointsF(const QVector<QPoint>& points) {
  QVector<QPointF> out;
  out.reserve(points.size());
  for (const QPoint& p : points) out << QPointF(p);
  return out;
}

void outline(Canvas& court, const QVector<QPoint>& points, const QColor& colour, bool closeFromFirst) {
  if (points.isEmpty()) return;
  court.resetScale();
  court.setDrawWidth(2);
  court.setDrawMode(DrawMode::NotMergePen);
  for (int i = 1; i < points.size(); ++i)
    court.line(points[i - 1].x(), points[i - 1].y(), points[i].x(), points[i].y(), colour);
  const QPoint& first = points.first();
  const QPoint& last = points.last();
  if (closeFromFirst) court.line(first.x(), first.y(), last.x(), last.y(), colour);
  else court.line(last.x(), last.y(), first.x(), first.y(), colour);
}

}  // namespace

QVector<QPoint> FieldArea::path() const {
  QVector<QPoint> out;
  for (int i = 1; i <= AreaPointCount && i < AreaPoints.size(); ++i) out << AreaPoints[i];
  return out;
}

int bsvTestType(const SharedState& s) {
  const double v = leadingNumber(s.TestInfo.get(s.TestInfo.Param, s.ShownTestIndex));
  if (v == 1) return 1;
  if (v == 2) return 2;
  return 0;
}

int scaleToResultsCourt(int v, double shortLongRatio, double testScreenRatio) {
  // Fixed point with four decimals: the ratio as ten-thousandths, the product exact. A
  // ratio beyond any screen's is held within +-100000, so the product fits in 64 bits.
  if (std::isnan(shortLongRatio)) shortLongRatio = 0;
  const int64_t ratio = std::llround(std::clamp(shortLongRatio, -1e5, 1e5) * 10000);
  const int64_t product = static_cast<int64_t>(v) * ratio;
  if (std::isfinite(testScreenRatio) && testScreenRatio > 0 && testScreenRatio != 1.0) {
    const double scaled = roundHalfEven(static_cast<double>(product) / (10000.0 * testScreenRatio));
    return static_cast<int>(std::clamp(scaled, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
  }
  int64_t whole = product / 10000;
  const int64_t rest = product % 10000;
  const int64_t twice = 2 * (rest < 0 ? -rest : rest);
  const int64_t away = rest < 0 ? -1 : 1;
  if (twice > 10000 || (twice == 10000 && (whole % 2) != 0)) whole += away;
  return static_cast<int>(std::clamp<int64_t>(whole, INT32_MIN, INT32_MAX));
}

void Extract(FieldArea& area, const SharedState& state) {
  loadScaledSlots(area, state);
  int n = 0;
  for (int i = 1; i <= kBsvSlots; ++i)
    if (present(area.AreaPoints[i])) area.AreaPoints[++n] = area.AreaPoints[i];
  area.AreaPointCount = n;
}

bool SupDefect1(FieldArea& area, const SharedState& state) {
  loadScaledSlots(area, state);
  area.AreaPointCount = 0;
  return supDefect(area, 48, 25);
}

bool SupDefect2(FieldArea& area) { return supDefect(area, 25, 47); }

bool SupDefect3(FieldArea& area) { return supDefect(area, 48, 26); }

namespace {

// Whether meridian k holds its outer and its inner point, in the 48 loaded slots.
bool meridianHeld(const QVector<QPoint>& held, int k) {
  return present(held[k + 1]) && present(held[kBsvSlots - k]);
}
bool meridianTouched(const QVector<QPoint>& held, int k) {
  return present(held[k + 1]) || present(held[kBsvSlots - k]);
}

bool fullRing(const QVector<QPoint>& held) {
  bool oddRun = false;
  for (int k = 1; k < 24; k += 2) oddRun = oddRun || meridianTouched(held, k);
  for (int k = 0; k < 24; k += oddRun ? 1 : 2)
    if (!meridianHeld(held, k)) return false;
  return true;
}

}  // namespace

bool isFullRing(const FieldArea& area) {
  if (area.AreaPoints.size() < kBsvSlots + 1) return false;
  return fullRing(area.AreaPoints);
}

int buildFieldArea(FieldArea& area, const SharedState& state) {
  area.GapPathBuilt = false;
  area.InnerRing.clear();
  const int type = bsvTestType(state);
  if (type == 1) {
    Extract(area, state);
  } else if (type == 2) {
    bool built = SupDefect1(area, state);
    if (!built) built = SupDefect2(area);
    if (!built) built = SupDefect3(area);
    if (!built) {
      // No gap found. A ring that really has none (every meridian run holds both its
      // points) is the whole ring: its outer and inner edges as two closed outlines,
      // so no wedge is left out at meridian 0. Any other ring keeps the path cut at
      // meridian 0, which never paints over a missing meridian.
      loadScaledSlots(area, state);
      const bool full = fullRing(area.AreaPoints);
      const QVector<QPoint> held = area.AreaPoints;
      Extract(area, state);
      if (full) {
        int n = 0;
        for (int i = 1; i <= 24; ++i)
          if (present(held[i])) area.AreaPoints[++n] = held[i];
        area.AreaPointCount = n;
        for (int i = 25; i <= kBsvSlots; ++i)
          if (present(held[i])) area.InnerRing << held[i];
      }
    }
    area.GapPathBuilt = false;
  } else {
    area.AreaPointCount = 0;
  }
  return type;
}

void DrawPolarGrid(Canvas& court, bool reversed) {
  court.resetScale();
  court.setBackColor(Qt::white);
  // A cleared court without a kept background: the grid never stands on an old one.
  court.resize(court.size());
  const double W = court.size().width();
  const double H = court.size().height();
  const double cx = W / 2, cy = H / 2;
  const double R = W / 2;
  const double degree = H / 80;

  court.setDrawMode(DrawMode::CopyPen);
  court.setDrawWidth(1);
  court.setFillStyle(Canvas::FillStyle::Transparent);
  QFont f(QStringLiteral("Times New Roman"));
  f.setPointSizeF(8.25);
  court.setFont(f);

  court.line(whole(cx), whole(cy), W, whole(H / 2), kBsvGridGrey);
  printAt(court, W - 22, H / 2 + 3, numberText(0), Qt::black);
  for (int k = 1; k <= 24; ++k) {
    const double a = 15 * k * kPi / 180;
    const double ex = cx + R * std::cos(a), ey = cy + R * std::sin(a);
    court.line(whole(cx), whole(cy), whole(ex), whole(ey), kBsvGridGrey);
    const QPoint off = spokeLabelOffset(k);
    printAt(court, ex + off.x(), ey + off.y(), numberText(360 - 15 * k), kBsvSpokeLabel);
  }

  const double step = 5 * degree;
  if (step > 0) {
    for (int k = 1; k * step <= kLargestCircleRadiusPx; ++k) {
      const double r = k * step;
      court.ellipse(cx, cy, r / kCircleAspect, r, kBsvGridGrey);
      if (k == 10) {
        printAt(court, cx - r + 5, cy - 15, numberText(50), Qt::black);
        printAt(court, cx + r - 23, cy - 15, numberText(50), Qt::black);
        break;
      }
      const QString label = numberText(5 * k);
      if (k == 1) printAt(court, cx + r - 13, cy - 14, label, Qt::black);
      else printAt(court, cx + r - 20 - 0.5 * k, cy - 14, label, Qt::black);
      printAt(court, cx, cy + r - 0.5 * k - 12, label, Qt::black);
      printAt(court, cx - r + 0.5 + 1.8 * k, cy - 14, label, Qt::black);
      printAt(court, cx, cy - r + 0.5 * k, label, Qt::black);
    }
  }

  if (reversed) {
    // The whole court cross-hatched in grey: the outside of the area stays so.
    court.setFillStyle(Canvas::FillStyle::DiagonalCross);
    court.setFillColor(kBsvGridGrey);
    court.polygons({{QPointF(0, 0), QPointF(W, 0), QPointF(W, H), QPointF(0, H)}}, QColor());
    court.setFillStyle(Canvas::FillStyle::Transparent);
  }
  court.keepPicture();
}

void lines(Canvas& court, Canvas& legend, const FieldArea& area, bool reversed) {
  // From the first row with both coordinates, through the rest, and closed back.
  QVector<QPoint> points;
  bool started = false;
  for (const QPoint& p : area.path()) {
    if (!started && !present(p)) continue;
    started = true;
    points << p;
  }
  outline(court, points, kBsvCentreOutline, true);
  FillArea(court, legend, area, reversed);
}

void dlines(Canvas& court, Canvas& legend, const FieldArea& area, bool reversed) {
  outline(court, area.path(), kBsvDiplopiaOutline, false);
  outline(court, area.InnerRing, kBsvDiplopiaOutline, false);
  FillArea(court, legend, area, reversed);
}

void FillArea(Canvas& court, Canvas& legend, const FieldArea& area, bool reversed) {
  court.resetScale();
  if (reversed) {
    // Merge-not-pen with grey turns grey and white to white: the area is cleared out of
    // the hatch, which stays outside.
    court.setFillStyle(Canvas::FillStyle::Solid);
    court.setDrawMode(DrawMode::MergeNotPen);
    court.setFillColor(kBsvGridGrey);
  } else {
    court.setFillStyle(Canvas::FillStyle::DiagonalCross);
    court.setDrawMode(DrawMode::CopyPen);
    court.setFillColor(Qt::black);
  }
  court.setDrawWidth(2);
  QVector<QVector<QPointF>> outlines;
  QVector<QPoint> path = area.path();
  if (path.size() > kBsvMaxPolygonPoints) path.resize(kBsvMaxPolygonPoints);
  if (!path.isEmpty()) outlines << toPointsF(path);
  if (!area.InnerRing.isEmpty()) outlines << toPointsF(area.InnerRing);
  if (!outlines.isEmpty()) court.polygons(outlines, Qt::black);
  court.setFillStyle(Canvas::FillStyle::Transparent);
  court.setDrawMode(DrawMode::CopyPen);

  // The legend: hatched like the area, or an empty framed box when reversed.
  legend.resetScale();
  legend.setBackColor(Qt::white);
  legend.cls();
  const double w = legend.size().width(), h = legend.size().height();
  if (!reversed) {
    legend.setDrawMode(DrawMode::CopyPen);
    legend.setFillStyle(Canvas::FillStyle::DiagonalCross);
    legend.setFillColor(Qt::black);
    legend.polygons({{QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)}}, QColor());
  }
  legend.setFillStyle(Canvas::FillStyle::Transparent);
  legend.setDrawMode(DrawMode::CopyPen);
  legend.setDrawWidth(2);
  legend.box(2, 2, w - 2, h - 2, Qt::black);
}

bool drawFieldArea(Canvas& court, Canvas& legend, const FieldArea& area, int testType, bool reversed) {
  if (testType == 1) lines(court, legend, area, reversed);
  else if (testType == 2) dlines(court, legend, area, reversed);
  else return false;
  return true;
}

}  // namespace evu
