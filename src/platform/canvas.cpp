#include "platform/canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPaintEvent>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "common/number_text.h"

namespace evu {

void applyDrawMode(QPainter& painter, int mode) {
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPainter::CompositionMode m = QPainter::CompositionMode_Source;
  switch (mode) {
    case DrawMode::Blackness: m = QPainter::RasterOp_ClearDestination; break;
    case DrawMode::NotMergePen: m = QPainter::RasterOp_NotSourceAndNotDestination; break;
    case DrawMode::MaskNotPen: m = QPainter::RasterOp_NotSourceAndDestination; break;
    case DrawMode::NotCopyPen: m = QPainter::RasterOp_NotSource; break;
    case DrawMode::MaskPenNot: m = QPainter::RasterOp_SourceAndNotDestination; break;
    case DrawMode::Invert: m = QPainter::RasterOp_NotDestination; break;
    case DrawMode::XorPen: m = QPainter::RasterOp_SourceXorDestination; break;
    case DrawMode::NotMaskPen: m = QPainter::RasterOp_NotSourceOrNotDestination; break;
    case DrawMode::MaskPen: m = QPainter::RasterOp_SourceAndDestination; break;
    case DrawMode::NotXorPen: m = QPainter::RasterOp_NotSourceXorDestination; break;
    case DrawMode::Nop: m = QPainter::CompositionMode_Destination; break;
    case DrawMode::MergeNotPen: m = QPainter::RasterOp_NotSourceOrDestination; break;
    case DrawMode::MergePenNot: m = QPainter::RasterOp_SourceOrNotDestination; break;
    case DrawMode::MergePen: m = QPainter::RasterOp_SourceOrDestination; break;
    case DrawMode::Whiteness: m = QPainter::RasterOp_SetDestination; break;
    case DrawMode::CopyPen:
    default: m = QPainter::CompositionMode_Source; break;
  }
  painter.setCompositionMode(m);
}

namespace {

// The loops over single pixels and rows carry no coverage probes when the fuzzer builds
// this file: they decide nothing worth fuzzing, and a probe on every pixel slows the
// fuzzer's drawing many times over. (The address and overflow checks stay.)
#if defined(__clang__)
#define EVU_PIXEL_LOOP __attribute__((no_sanitize("coverage")))
#else
#define EVU_PIXEL_LOOP
#endif

// Raster operations also combine the unused alpha byte of RGB32 pixels; put it back to
// opaque within the area just drawn so the image stays a plain RGB picture.
EVU_PIXEL_LOOP void restoreOpaque(QImage& image, const QRect& area) {
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) line[x] |= 0xff000000u;
  }
}

// ---- wide lines and hatches, drawn pixel by pixel ---------------------------------------
// A wide line and a hatched area are drawn here row by row into the image's own pixels,
// with the raster operation applied to each pixel once: no painter, no path, and none of
// the worker threads the painter hands large fills to (whose hand-over costs more than
// these few thousand pixels).

// The raster operation of draw mode `mode` on one pixel's colour bits.
EVU_PIXEL_LOOP inline QRgb rop(int mode, QRgb pen, QRgb screen) {
  const QRgb s = pen & 0xffffffu, d = screen & 0xffffffu;
  QRgb r;
  switch (mode) {
    case DrawMode::Blackness: r = 0; break;
    case DrawMode::NotMergePen: r = ~(s | d); break;
    case DrawMode::MaskNotPen: r = ~s & d; break;
    case DrawMode::NotCopyPen: r = ~s; break;
    case DrawMode::MaskPenNot: r = s & ~d; break;
    case DrawMode::Invert: r = ~d; break;
    case DrawMode::XorPen: r = s ^ d; break;
    case DrawMode::NotMaskPen: r = ~(s & d); break;
    case DrawMode::MaskPen: r = s & d; break;
    case DrawMode::NotXorPen: r = ~(s ^ d); break;
    case DrawMode::Nop: r = d; break;
    case DrawMode::MergeNotPen: r = ~s | d; break;
    case DrawMode::MergePenNot: r = s | ~d; break;
    case DrawMode::MergePen: r = s | d; break;
    case DrawMode::Whiteness: r = 0xffffffu; break;
    case DrawMode::CopyPen:
    default: r = s; break;
  }
  return 0xff000000u | (r & 0xffffffu);
}

// Applies the pen to the pixels x0..x1 of row y (clipped to the image).
EVU_PIXEL_LOOP void spanRop(QImage& image, int y, int x0, int x1, QRgb pen, int mode) {
  if (y < 0 || y >= image.height()) return;
  x0 = std::max(x0, 0);
  x1 = std::min(x1, image.width() - 1);
  if (x0 > x1) return;
  auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
  if (mode == DrawMode::CopyPen) {
    std::fill(line + x0, line + x1 + 1, 0xff000000u | pen);
    return;
  }
  for (int x = x0; x <= x1; ++x) line[x] = rop(mode, pen, line[x]);
}

// Narrows [lo, hi] to the x where lo' <= k x + c <= hi' (k may be 0).
void clampLinear(double k, double c, double lower, double upper, double& lo, double& hi) {
  if (k == 0) {
    if (c < lower || c > upper) hi = lo - 1;
    return;
  }
  double a = (lower - c) / k, b = (upper - c) / k;
  if (a > b) std::swap(a, b);
  lo = std::max(lo, a);
  hi = std::min(hi, b);
}

// A line `width` pixels wide from pixel a to pixel b with round ends: every pixel whose
// centre lies within width / 2 of the segment, each touched once.
void wideSegment(QImage& image, QPoint a, QPoint b, int width, QRgb pen, int mode) {
  const double r = width / 2.0;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double len2 = dx * dx + dy * dy, len = std::sqrt(len2);
  const int y0 = static_cast<int>(std::ceil(std::min(a.y(), b.y()) - r));
  const int y1 = static_cast<int>(std::floor(std::max(a.y(), b.y()) + r));
  const double eps = 1e-9;
  for (int y = std::max(y0, 0); y <= y1 && y < image.height(); ++y) {
    double lo = 1e18, hi = -1e18;
    // The round ends.
    for (const QPoint& e : {a, b}) {
      const double h = r * r - (y - e.y()) * (y - e.y());
      if (h < 0) continue;
      const double w = std::sqrt(h);
      lo = std::min(lo, e.x() - w);
      hi = std::max(hi, e.x() + w);
    }
    // The body: within r of the line through a and b, between the ends.
    if (len2 > 0) {
      double blo = -1e18, bhi = 1e18;
      // Distance along the normal: (p - a) x d / len, in [-r, r].
      clampLinear(-dy / len, (dx * (y - a.y()) + dy * a.x()) / len, -r, r, blo, bhi);
      // Position along the segment: (p - a) . d, in [0, len2].
      clampLinear(dx, dy * (y - a.y()) - dx * a.x(), 0, len2, blo, bhi);
      if (blo <= bhi) {
        lo = std::min(lo, blo);
        hi = std::max(hi, bhi);
      }
    }
    if (lo > hi) continue;
    spanRop(image, y, static_cast<int>(std::ceil(lo - eps)), static_cast<int>(std::floor(hi + eps)), pen, mode);
  }
}

// The hatch's pixels x0..x1 of row y.
EVU_PIXEL_LOOP void hatchSpan(QRgb* line, int y, int x0, int x1, QRgb pen, int mode) {
  // The rising diagonals (x + y a multiple of 8), then the falling ones (x - y a
  // multiple of 8) where they do not cross a rising one.
  for (int x = x0 + ((-y - x0) & 7); x <= x1; x += 8) line[x] = rop(mode, pen, line[x]);
  for (int x = x0 + ((y - x0) & 7); x <= x1; x += 8)
    if (((x + y) & 7) != 0) line[x] = rop(mode, pen, line[x]);
}

// The inside of one or more polygons (odd-even rule over all their edges, pixel
// centres) hatched with crossing diagonals 8 pixels apart, aligned to the image as a
// hatch brush is; the pixels between the diagonals keep what they hold.
EVU_PIXEL_LOOP void hatchPolygons(QImage& image, const QVector<QPolygon>& polys, QRgb pen, int mode) {
  QRect box;
  for (const QPolygon& poly : polys)
    if (poly.size() >= 3) box = box.united(poly.boundingRect());
  if (box.isNull()) return;
  std::vector<double> xs;
  const int width = image.width();
  for (int y = std::max(box.top(), 0); y <= box.bottom() && y < image.height(); ++y) {
    xs.clear();
    for (const QPolygon& poly : polys) {
      const int n = static_cast<int>(poly.size());
      if (n < 3) continue;
      const QPoint* corners = poly.constData();
      for (int i = 0; i < n; ++i) {
        const QPoint& p = corners[i];
        const QPoint& q = corners[i + 1 < n ? i + 1 : 0];
        if ((p.y() <= y && q.y() > y) || (q.y() <= y && p.y() > y)) {
          // In double throughout: the differences of far corners leave the int range.
          const double px = p.x(), py = p.y(), qx = q.x(), qy = q.y();
          xs.push_back(px + (y - py) * (qx - px) / (qy - py));
        }
      }
    }
    std::sort(xs.begin(), xs.end());
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    // A crossing beyond the row's ends counts as just beyond them, before any whole
    // number is taken of it.
    const auto column = [width](double x) { return static_cast<int>(std::ceil(std::clamp(x, -1.0, width + 1.0))); };
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
      const int x0 = std::max(column(xs[k]), 0);
      const int x1 = std::min(column(xs[k + 1]) - 1, width - 1);
      if (x0 > x1) continue;
      hatchSpan(line, y, x0, x1, pen, mode);
    }
  }
}

// The pen of lines and borders: a wide pen has round ends and joins.
QPen linePen(const QColor& colour, int width) {
  if (width > 1) return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  return QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

// Fills `path` with a hatch of `colour`. The hatch's gaps keep the pixels beneath, so
// copy-pen draws it over them rather than as a source copy (which would also copy the
// gaps).
void fillHatch(QPainter& p, const QPainterPath& path, const QColor& colour, int mode) {
  if (mode == DrawMode::CopyPen) p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.fillPath(path, QBrush(QColor(colour.red(), colour.green(), colour.blue()), Qt::DiagCrossPattern));
  applyDrawMode(p, mode);
}

// ---- ellipses and rings from kept pixel masks -------------------------------------------
// The ball and the circles of the test screens are painted on every move, into a small
// piece of the picture. Their pixels are found once per size, by filling the shape's path
// with the painter, and kept as runs of pixels; painting is then the raster operation on
// those runs. A shape at whole-pixel places covers the same pixels wherever it is, so the
// result is the painter's own, pixel for pixel.

// The runs of one shape: for each row from the top of its rectangle, the [x0, x1]
// columns (from the rectangle's left) it covers; a row may hold several runs.
struct ShapeMask {
  struct Run {
    int y, x0, x1;
  };
  std::vector<Run> runs;
};

// A filled ellipse, or a ring of `border` pixels inside the rectangle.
struct ShapeKind {
  bool ring = false;
  int border = 0;
  bool operator==(const ShapeKind&) const = default;
};

QPainterPath shapePath(const QRectF& rect, ShapeKind kind) {
  QPainterPath path;
  path.addEllipse(rect);
  if (kind.ring) {
    const int ringBorderPx = kind.border;
    // One path with both ellipses and odd-even filling: every pixel of the ring is
    // touched exactly once, which the XOR-like modes rely on.
    path.setFillRule(Qt::OddEvenFill);
    const QRectF inner = rect.adjusted(ringBorderPx, ringBorderPx, -ringBorderPx, -ringBorderPx);
    if (inner.width() > 0 && inner.height() > 0) path.addEllipse(inner);
  }
  return path;
}

ShapeMask makeMask(QSize size, ShapeKind kind) {
  // A margin around the rectangle, in case the painter touches a pixel outside it.
  constexpr int m = 2;
  QImage scratch(size.width() + 2 * m, size.height() + 2 * m, QImage::Format_RGB32);
  scratch.fill(Qt::black);
  {
    QPainter p(&scratch);
    applyDrawMode(p, DrawMode::CopyPen);
    p.setPen(Qt::NoPen);
    p.fillPath(shapePath(QRectF(m, m, size.width(), size.height()), kind), Qt::white);
  }
  ShapeMask mask;
  for (int y = 0; y < scratch.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
    for (int x = 0; x < scratch.width();) {
      if ((line[x] & 0xffffffu) == 0) {
        ++x;
        continue;
      }
      const int x0 = x;
      while (x < scratch.width() && (line[x] & 0xffffffu) != 0) ++x;
      mask.runs.push_back({y - m, x0 - m, x - 1 - m});
    }
  }
  return mask;
}

// The mask of a shape of `size`, made on first use and kept. A handful of sizes are in
// use at a time (the ball, the circle, a preview); the kept ones are few and small.
const ShapeMask& shapeMask(QSize size, ShapeKind kind) {
  struct Entry {
    QSize size;
    ShapeKind kind;
    ShapeMask mask;
  };
  thread_local std::vector<Entry> kept;
  for (const Entry& e : kept)
    if (e.size == size && e.kind == kind) return e.mask;
  if (kept.size() >= 16) kept.erase(kept.begin());
  kept.push_back({size, kind, makeMask(size, kind)});
  return kept.back().mask;
}

// Sides of the moving shapes beyond this are not drawn: no screen shows a ball that
// large, and its mask would be an image of that size.
constexpr int64_t kLargestShapeSidePx = 8192;

void paintShape(QImage& target, const QRect& rect, ShapeKind kind, const QColor& colour, int mode) {
  if (target.isNull()) return;
  // The rectangle's own arithmetic (width, adjusted) is int: check it in 64 bits first.
  const int64_t left = rect.left(), top = rect.top();
  const int64_t w = int64_t(rect.right()) - left + 1, h = int64_t(rect.bottom()) - top + 1;
  if (w <= 0 || h <= 0 || w > kLargestShapeSidePx || h > kLargestShapeSidePx) return;
  if (left + w + 2 <= 0 || top + h + 2 <= 0 || left - 2 >= target.width() || top - 2 >= target.height()) return;
  const QRgb pen = colour.rgb() & 0xffffffu;
  for (const ShapeMask::Run& r : shapeMask(rect.size(), kind).runs)
    spanRop(target, rect.top() + r.y, rect.left() + r.x0, rect.left() + r.x1, pen, mode);
}

// ---- places from any numbers ---------------------------------------------------------
// Drawing takes any numbers: places far outside the image (a damaged file's points),
// infinities and NaN. Places are worked out in double; whatever reaches the painter or
// an int is first clipped to the image widened by kClipMarginPx, far enough out that
// nothing drawn inside the image changes, near enough for int and for the painter's
// fixed-point arithmetic. A place that is NaN or infinite draws nothing.
constexpr double kClipMarginPx = 32768;
// Coordinates beyond this are taken as this, so that differences of two stay finite.
constexpr double kFarthestPx = 1e300;

bool finite(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

QPointF nearer(const QPointF& p) {
  return {std::clamp(p.x(), -kFarthestPx, kFarthestPx), std::clamp(p.y(), -kFarthestPx, kFarthestPx)};
}

// The image widened by the margin and the pen.
QRectF clipArea(const QImage& image, int penWidth) {
  const double m = kClipMarginPx + penWidth;
  return {-m, -m, image.width() + 2 * m, image.height() + 2 * m};
}

QPointF clampTo(const QPointF& p, const QRectF& r) {
  return {std::clamp(p.x(), r.left(), r.right()), std::clamp(p.y(), r.top(), r.bottom())};
}

// A place within a clipping area as whole pixels.
QPoint wholePixel(const QPointF& p) {
  return {static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))};
}

// The part of `r` on the image, in whole pixels (empty when none).
QRect insideImage(const QImage& image, const QRectF& r) {
  const QRectF on = r.intersected(QRectF(image.rect()));
  return on.isEmpty() ? QRect() : on.toAlignedRect().intersected(image.rect());
}

// Where the segment from `in` to `out` crosses the line x = at (`vertical`) or y = at,
// worked out from `in`: the part near `in` keeps its precision however far `out` lies,
// and a side along an axis stays exactly on it.
QPointF crossing(const QPointF& in, const QPointF& out, bool vertical, double at) {
  if (vertical) {
    const double t = (at - in.x()) / (out.x() - in.x());
    return {at, in.y() + t * (out.y() - in.y())};
  }
  const double t = (at - in.y()) / (out.y() - in.y());
  return {in.x() + t * (out.x() - in.x()), at};
}

// Clips a closed outline to `r` (Sutherland-Hodgman): inside `r` the clipped outline
// covers what the outline covers, odd-even as well; its new sides run along `r`'s edges.
QVector<QPointF> clipPolygon(const QVector<QPointF>& outline, const QRectF& r) {
  QVector<QPointF> in = outline, out;
  // Each edge of r in turn: which side is inside, and where a side crosses it.
  for (int edge = 0; edge < 4 && !in.isEmpty(); ++edge) {
    const bool vertical = edge < 2;
    const double at = edge == 0 ? r.left() : edge == 1 ? r.right() : edge == 2 ? r.top() : r.bottom();
    const auto inside = [&](const QPointF& p) {
      switch (edge) {
        case 0: return p.x() >= at;
        case 1: return p.x() <= at;
        case 2: return p.y() >= at;
        default: return p.y() <= at;
      }
    };
    out.clear();
    for (int i = 0; i < in.size(); ++i) {
      const QPointF& p = in[i];
      const QPointF& q = in[(i + 1) % in.size()];
      const bool pIn = inside(p), qIn = inside(q);
      if (pIn) out << p;
      if (pIn && !qIn) out << crossing(p, q, vertical, at);
      if (!pIn && qIn) out << crossing(q, p, vertical, at);
    }
    std::swap(in, out);
  }
  for (QPointF& p : in) p = clampTo(p, r);
  return in;
}

}  // namespace

void paintEllipse(QImage& target, const QRect& rect, const QColor& fill, int mode) {
  paintShape(target, rect, ShapeKind{}, fill, mode);
}

void paintRing(QImage& target, const QRect& rect, int borderPx, const QColor& colour, int mode) {
  paintShape(target, rect, ShapeKind{true, borderPx}, colour, mode);
}

bool clipSegment(QPointF& a, QPointF& b, const QRectF& r) {
  if (!finite(a) || !finite(b)) return false;
  a = nearer(a);
  b = nearer(b);
  enum : int { Left = 1, Right = 2, Top = 4, Bottom = 8 };
  const auto code = [&r](const QPointF& p) {
    return (p.x() < r.left() ? Left : p.x() > r.right() ? Right : 0) |
           (p.y() < r.top() ? Top : p.y() > r.bottom() ? Bottom : 0);
  };
  // Cohen-Sutherland: an end outside moves onto the edge it lies beyond, along the line,
  // worked out from the other end. Four moves place both ends; rounding may ask for more.
  for (int move = 0; move < 8; ++move) {
    const int ca = code(a), cb = code(b);
    if ((ca | cb) == 0) return true;
    if ((ca & cb) != 0) return false;
    QPointF& p = ca ? a : b;
    const QPointF& q = ca ? b : a;
    const int c = ca ? ca : cb;
    if (c & Left) p = crossing(q, p, true, r.left());
    else if (c & Right) p = crossing(q, p, true, r.right());
    else if (c & Top) p = crossing(q, p, false, r.top());
    else p = crossing(q, p, false, r.bottom());
  }
  a = clampTo(a, r);
  b = clampTo(b, r);
  return true;
}

// ---- Canvas ---------------------------------------------------------------------------

void Canvas::resize(const QSize& sizePx) {
  image_ = QImage(sizePx.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image_.fill(back_);
  picture_ = QImage();
  curX_ = left_;
  curY_ = top_;
}

void Canvas::setScale(double left, double top, double width, double height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

void Canvas::resetScale() { setScale(0, 0, 0, 0); }

double Canvas::unitsToPxX(double w) const {
  return width_ == 0 ? w : w * image_.width() / width_;
}
double Canvas::unitsToPxY(double h) const {
  return height_ == 0 ? h : h * image_.height() / height_;
}
double Canvas::pxToUnitsX(double px) const {
  return width_ == 0 || image_.width() == 0 ? px : px * width_ / image_.width();
}
double Canvas::pxToUnitsY(double px) const {
  return height_ == 0 || image_.height() == 0 ? px : px * height_ / image_.height();
}

QPointF Canvas::toPixels(double x, double y) const {
  return {unitsToPxX(x - left_), unitsToPxY(y - top_)};
}

QPointF Canvas::toUnits(const QPointF& px) const {
  return {left_ + pxToUnitsX(px.x()), top_ + pxToUnitsY(px.y())};
}

std::optional<QPointF> Canvas::pixelCorner(double x, double y) const {
  const QPointF p = toPixels(x, y);
  if (!finite(p)) return std::nullopt;
  return nearer(QPointF(std::floor(p.x()), std::floor(p.y())));
}

void Canvas::cls() {
  if (!picture_.isNull() && picture_.size() == image_.size()) {
    // Into the image's own pixels when it has them to itself: no new image each time.
    if (image_.isDetached() && image_.format() == picture_.format() &&
        image_.bytesPerLine() == picture_.bytesPerLine())
      std::memcpy(image_.bits(), picture_.constBits(), static_cast<size_t>(picture_.sizeInBytes()));
    else
      image_ = picture_.copy();
  } else {
    image_.fill(back_);
  }
  curX_ = left_;
  curY_ = top_;
}

void Canvas::print(const QString& text) {
  const QFontMetrics fm(font_);
  const std::optional<QPointF> corner = pixelCorner(curX_, curY_);
  // A text placed far outside the picture (or nowhere) is not drawn; the current
  // position moves on all the same.
  if (!image_.isNull() && corner && clipArea(image_, 0).contains(*corner)) {
    const QPoint at = wholePixel(*corner);
    {
      QPainter p(&image_);
      applyDrawMode(p, drawMode_);
      p.setFont(font_);
      p.setPen(fore_);
      p.drawText(QPoint(at.x(), at.y() + fm.ascent()), text);
    }
    restoreOpaque(image_, QRect(at, fm.size(0, text)).adjusted(-2, -2, 2, 2));
  }
  curX_ = left_;
  curY_ += pxToUnitsY(fm.lineSpacing());
}

void Canvas::pset(double x, double y, const QColor& colour) {
  const std::optional<QPointF> corner = pixelCorner(x, y);
  if (!corner || !(corner->x() >= 0 && corner->x() < image_.width() && corner->y() >= 0 && corner->y() < image_.height()))
    return;
  const QPoint at(static_cast<int>(corner->x()), static_cast<int>(corner->y()));
  if (drawMode_ == DrawMode::CopyPen) {
    image_.setPixel(at, colour.rgb());
    return;
  }
  {
    QPainter p(&image_);
    applyDrawMode(p, drawMode_);
    p.fillRect(QRect(at, QSize(1, 1)), colour);
  }
  restoreOpaque(image_, QRect(at, QSize(1, 1)));
}

void Canvas::line(double x1, double y1, double x2, double y2, const QColor& colour) {
  if (image_.isNull()) return;
  const std::optional<QPointF> from = pixelCorner(x1, y1), to = pixelCorner(x2, y2);
  if (!from || !to) return;
  QPointF fa = *from, fb = *to;
  if (!clipSegment(fa, fb, clipArea(image_, drawWidth_))) return;
  const QPoint a = wholePixel(fa), b = wholePixel(fb);
  if (drawWidth_ > 1) {
    wideSegment(image_, a, b, drawWidth_, colour.rgb() & 0xffffffu, drawMode_);
    return;
  }
  {
    QPainter p(&image_);
    applyDrawMode(p, drawMode_);
    p.setPen(linePen(colour, drawWidth_));
    p.drawLine(a, b);
  }
  restoreOpaque(image_, QRect(a, b).normalized().adjusted(-drawWidth_, -drawWidth_, drawWidth_, drawWidth_));
}

void Canvas::drawEllipseShape(const QPointF& centre, double rx, double ry, const QColor& colour, bool filled) {
  if (image_.isNull() || !finite(centre) || !std::isfinite(rx) || !std::isfinite(ry)) return;
  const QPointF c = nearer(centre);
  const double rxp = std::min(std::abs(rx), kFarthestPx), ryp = std::min(std::abs(ry), kFarthestPx);
  const QRectF bounds(c.x() - rxp, c.y() - ryp, 2 * rxp, 2 * ryp);
  const QRectF reach = bounds.adjusted(-drawWidth_, -drawWidth_, drawWidth_, drawWidth_);
  if (!reach.intersects(QRectF(image_.rect()))) return;
  const QRectF area = clipArea(image_, drawWidth_);
  const bool hatched = filled && fillStyle_ == FillStyle::DiagonalCross;
  const bool solid = filled && fillStyle_ == FillStyle::Solid;
  {
    QPainter p(&image_);
    applyDrawMode(p, drawMode_);
    if (area.contains(bounds)) {
      if (hatched) {
        QPainterPath inside;
        inside.addEllipse(bounds);
        fillHatch(p, inside, fill_, drawMode_);
      }
      p.setPen(QPen(colour, drawWidth_));
      p.setBrush(solid ? QBrush(fill_) : QBrush(Qt::NoBrush));
      p.drawEllipse(bounds);
    } else {
      // Larger than the clipping area: the ellipse as a fine polygon, clipped to it.
      constexpr int kCorners = 4096;
      constexpr double kPi = 3.14159265358979323846;
      QVector<QPointF> corners;
      corners.reserve(kCorners);
      for (int i = 0; i < kCorners; ++i) {
        const double a = 2 * kPi * i / kCorners;
        corners << QPointF(c.x() + rxp * std::cos(a), c.y() + ryp * std::sin(a));
      }
      const QPolygonF shape(clipPolygon(corners, area));
      if (!shape.isEmpty()) {
        if (hatched) {
          QPainterPath inside;
          inside.addPolygon(shape);
          inside.closeSubpath();
          fillHatch(p, inside, fill_, drawMode_);
        }
        p.setPen(QPen(colour, drawWidth_));
        p.setBrush(solid ? QBrush(fill_) : QBrush(Qt::NoBrush));
        p.drawPolygon(shape);
      }
    }
  }
  restoreOpaque(image_, insideImage(image_, reach));
}

void Canvas::circle(double x, double y, double r, const QColor& colour) {
  const double rp = unitsToPxX(r);
  drawEllipseShape(toPixels(x, y), rp, rp, colour, true);
}

void Canvas::polygon(const QVector<QPointF>& points, const QColor& colour) { polygons({points}, colour); }

void Canvas::polygons(const QVector<QVector<QPointF>>& outlines, const QColor& colour) {
  if (image_.isNull()) return;
  const QRectF area = clipArea(image_, drawWidth_);
  QVector<QPolygon> px;
  QRectF reach;
  for (const QVector<QPointF>& outline : outlines) {
    if (outline.isEmpty()) continue;
    QVector<QPointF> corners;
    corners.reserve(outline.size());
    bool placed = true;
    for (const QPointF& u : outline) {
      const std::optional<QPointF> c = pixelCorner(u.x(), u.y());
      if (!c) {
        placed = false;
        break;
      }
      corners << *c;
    }
    // An outline with a corner nowhere (NaN, infinite) has no shape: it is left out.
    if (!placed) continue;
    QRectF cornerBox = QPolygonF(corners).boundingRect();
    if (!area.contains(cornerBox)) {
      corners = clipPolygon(corners, area);
      if (corners.isEmpty()) continue;
      cornerBox = QPolygonF(corners).boundingRect();
    }
    QPolygon poly;
    poly.reserve(corners.size());
    for (const QPointF& c : corners) poly << wholePixel(c);
    reach = reach.united(cornerBox);
    px << poly;
  }
  if (px.isEmpty()) return;
  // Copy-pen hatches and borders (the usual case) go pixel by pixel; a border pixel
  // where two edges meet is set twice, which copy-pen allows.
  if (drawMode_ == DrawMode::CopyPen && fillStyle_ != FillStyle::Solid && drawWidth_ > 1) {
    if (fillStyle_ == FillStyle::DiagonalCross) hatchPolygons(image_, px, fill_.rgb() & 0xffffffu, drawMode_);
    if (colour.isValid()) {
      const QRgb pen = colour.rgb() & 0xffffffu;
      for (const QPolygon& poly : px)
        for (int i = 0; i < poly.size(); ++i)
          wideSegment(image_, poly[i], poly[(i + 1) % poly.size()], drawWidth_, pen, drawMode_);
    }
    return;
  }
  {
    QPainter p(&image_);
    applyDrawMode(p, drawMode_);
    QPainterPath inside;
    inside.setFillRule(Qt::OddEvenFill);
    for (const QPolygon& poly : px) {
      inside.addPolygon(QPolygonF(poly));
      inside.closeSubpath();
    }
    if (fillStyle_ == FillStyle::Solid) p.fillPath(inside, fill_);
    else if (fillStyle_ == FillStyle::DiagonalCross) fillHatch(p, inside, fill_, drawMode_);
    if (colour.isValid()) {
      p.setPen(linePen(colour, drawWidth_));
      p.setBrush(Qt::NoBrush);
      for (const QPolygon& poly : px) p.drawPolygon(poly);
    }
  }
  restoreOpaque(image_, insideImage(image_, reach.adjusted(-drawWidth_, -drawWidth_, drawWidth_, drawWidth_)));
}

void Canvas::ellipse(double x, double y, double rx, double ry, const QColor& colour) {
  drawEllipseShape(toPixels(x, y), unitsToPxX(rx), unitsToPxY(ry), colour, false);
}

void Canvas::box(double x1, double y1, double x2, double y2, const QColor& colour, bool filled) {
  if (image_.isNull()) return;
  const std::optional<QPointF> from = pixelCorner(x1, y1), to = pixelCorner(x2, y2);
  if (!from || !to) return;
  // Clipping a box's corners to the area clips the box: its sides outside move further
  // out of sight.
  const QRectF area = clipArea(image_, drawWidth_);
  const QRect r = QRect(wholePixel(clampTo(*from, area)), wholePixel(clampTo(*to, area))).normalized();
  if (!QRectF(r).adjusted(-drawWidth_, -drawWidth_, drawWidth_ + 1, drawWidth_ + 1).intersects(QRectF(image_.rect())))
    return;
  {
    QPainter p(&image_);
    applyDrawMode(p, drawMode_);
    if (filled) {
      p.fillRect(r, colour);
    } else {
      p.setPen(QPen(colour, drawWidth_, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
      p.setBrush(fillStyle_ == FillStyle::Solid ? QBrush(fill_) : QBrush(Qt::NoBrush));
      p.drawRect(r);
    }
  }
  restoreOpaque(image_, r.adjusted(-drawWidth_, -drawWidth_, drawWidth_, drawWidth_));
}

// ---- CanvasView ------------------------------------------------------------------------

CanvasView::CanvasView(QWidget* parent) : QWidget(parent) {
  // Every pixel of the view is painted by paintEvent: no background fill first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasView::setCanvas(const Canvas* canvas) {
  canvas_ = canvas;
  update();
}

DeviceCover deviceCover(const QRect& deviceRect, double ratio) {
  if (!(ratio > 0) || ratio == 1.0) return {deviceRect, QPointF()};
  const int left = static_cast<int>(std::floor(deviceRect.left() / ratio));
  const int top = static_cast<int>(std::floor(deviceRect.top() / ratio));
  const int right = static_cast<int>(std::ceil((deviceRect.left() + deviceRect.width()) / ratio));
  const int bottom = static_cast<int>(std::ceil((deviceRect.top() + deviceRect.height()) / ratio));
  return {QRect(left, top, std::max(0, right - left), std::max(0, bottom - top)),
          QPointF(deviceRect.left() - left * ratio, deviceRect.top() - top * ratio)};
}

void CanvasView::setDeviceMapping(double ratio, QPointF offset) {
  ratio_ = ratio > 0 ? ratio : 1.0;
  offset_ = offset;
  // Beyond the canvas the parent's background shows, so the view no longer paints every
  // one of its pixels itself.
  setAttribute(Qt::WA_OpaquePaintEvent, !deviceMapped());
  update();
}

QPointF placeOverDeviceRect(QWidget* widget, const QRect& deviceRect, double ratio) {
  // Worked out in the window's pixels, whose top-left corner is a whole device pixel, then
  // placed in the parent's.
  const DeviceCover c = deviceCover(deviceRect, ratio);
  QWidget* parent = widget->parentWidget();
  const QPoint at =
      parent && !widget->isWindow() ? parent->mapFrom(widget->window(), c.widget.topLeft()) : c.widget.topLeft();
  widget->setGeometry(QRect(at, c.widget.size()));
  return c.offset;
}

QPoint devicePixelUnder(const QPointF& windowPoint, double ratio) {
  // The pointer stands on a whole device pixel: its place times the ratio is one, but for
  // the error of the division that made it.
  const double r = ratio > 0 ? ratio : 1.0;
  return QPoint(static_cast<int>(roundHalfEven(windowPoint.x() * r)),
                static_cast<int>(roundHalfEven(windowPoint.y() * r)));
}

void paintInDevicePixels(QPainter& painter, double ratio, QPointF offset) {
  // The painter's own scale undone, the picture shifted by its offset.
  painter.setWorldTransform(QTransform(1 / ratio, 0, 0, 1 / ratio, offset.x() / ratio, offset.y() / ratio));
}

void CanvasView::coverDeviceRect(const QRect& deviceRect, double ratio) {
  setDeviceMapping(ratio, placeOverDeviceRect(this, deviceRect, ratio));
}

QPointF CanvasView::canvasPoint(const QPointF& viewPoint) const { return viewPoint * ratio_ - offset_; }

QRect CanvasView::viewRectOf(const QRect& canvasRect) const {
  if (!deviceMapped() || canvasRect.isEmpty()) return canvasRect;
  const double l = (canvasRect.left() + offset_.x()) / ratio_, t = (canvasRect.top() + offset_.y()) / ratio_;
  const double r = (canvasRect.left() + canvasRect.width() + offset_.x()) / ratio_;
  const double b = (canvasRect.top() + canvasRect.height() + offset_.y()) / ratio_;
  const int left = static_cast<int>(std::floor(l)), top = static_cast<int>(std::floor(t));
  return QRect(left, top, static_cast<int>(std::ceil(r)) - left, static_cast<int>(std::ceil(b)) - top);
}

void Canvas::keepOnly(const QRegion& keep, const QColor& colour) {
  if (image_.isNull()) return;
  const QRegion outside = QRegion(image_.rect()).subtracted(keep);
  if (outside.isEmpty()) return;
  QPainter p(&image_);
  p.setClipRegion(outside);
  p.fillRect(image_.rect(), colour);
}

QRegion CanvasView::viewRegionOf(const QRegion& canvasRegion) const {
  if (!deviceMapped()) return canvasRegion;
  QRegion out;
  for (const QRect& r : canvasRegion) out += viewRectOf(r);
  return out;
}

QRect CanvasView::canvasRectOf(const QRect& viewRect) const {
  if (!deviceMapped()) return viewRect;
  const double l = viewRect.left() * ratio_ - offset_.x(), t = viewRect.top() * ratio_ - offset_.y();
  const double r = (viewRect.left() + viewRect.width()) * ratio_ - offset_.x();
  const double b = (viewRect.top() + viewRect.height()) * ratio_ - offset_.y();
  const int left = static_cast<int>(std::floor(l + 1e-9)), top = static_cast<int>(std::floor(t + 1e-9));
  return QRect(left, top, static_cast<int>(std::ceil(r - 1e-9)) - left, static_cast<int>(std::ceil(b - 1e-9)) - top);
}

int CanvasView::addShape(ShapePainter painter) {
  shapes_.push_back(Shape{QRect(), false, std::move(painter)});
  return static_cast<int>(shapes_.size()) - 1;
}

int CanvasView::addEllipse(const QColor& fill, int mode) {
  return addShape([fill, mode](QImage& part, const QRect& rect) { paintEllipse(part, rect, fill, mode); });
}

int CanvasView::addRing(int borderPx, const QColor& colour, int mode) {
  return addShape([borderPx, colour, mode](QImage& part, const QRect& rect) {
    paintRing(part, rect, borderPx, colour, mode);
  });
}

void CanvasView::moveShape(int id, const QRect& rect) {
  if (!validId(id)) return;
  Shape& s = shapes_[id];
  if (s.visible && s.rect == rect) return;
  if (s.visible) update(viewRectOf(s.rect));
  s.rect = rect;
  s.visible = true;
  update(viewRectOf(rect));
}

void CanvasView::setShapeVisible(int id, bool visible) {
  if (!validId(id) || shapes_[id].visible == visible) return;
  shapes_[id].visible = visible;
  update(viewRectOf(shapes_[id].rect));
}

void CanvasView::repaintShape(int id) {
  if (validId(id) && shapes_[id].visible) update(viewRectOf(shapes_[id].rect));
}

QRect CanvasView::shapeRect(int id) const { return validId(id) ? shapes_[id].rect : QRect(); }

bool CanvasView::isShapeVisible(int id) const { return validId(id) && shapes_[id].visible; }

QImage CanvasView::composePart(const QRect& area) const {
  QImage part;
  if (canvas_ && !canvas_->image().isNull()) {
    const QImage& image = canvas_->image();
    part = image.rect().contains(area) ? image.copy(area) : QImage();
    if (part.isNull()) {
      // Partly outside the picture: back colour there.
      part = QImage(area.size(), QImage::Format_RGB32);
      part.fill(canvas_->backColor());
      QPainter p(&part);
      p.drawImage(QPoint(0, 0), image, area);
    }
  } else {
    part = QImage(area.size(), QImage::Format_RGB32);
    part.fill(Qt::black);
  }
  for (const Shape& s : shapes_)
    if (s.visible && s.paint && s.rect.intersects(area)) s.paint(part, s.rect.translated(-area.topLeft()));
  return part;
}

QImage CanvasView::composed() const {
  const QSize sz = canvas_ && !canvas_->image().isNull() ? canvas_->image().size() : size();
  return composePart(QRect(QPoint(0, 0), sz.expandedTo(QSize(1, 1))));
}

void CanvasView::paintEvent(QPaintEvent* event) {
  lastPaint_ = event->region();
  QPainter p(this);
  const QImage* image = canvas_ && !canvas_->image().isNull() ? &canvas_->image() : nullptr;
  if (deviceMapped()) {
    // Canvas pixels one to one on device pixels. Only the canvas is drawn; the parent
    // shows beyond it.
    paintInDevicePixels(p, ratio_, offset_);
    const QRect whole = image ? image->rect() : QRect(QPoint(0, 0), size() * ratio_);
    for (const QRect& r : event->region()) {
      const QRect area = canvasRectOf(r).intersected(whole);
      if (area.isEmpty()) continue;
      bool underShape = false;
      for (const Shape& s : shapes_) underShape = underShape || (s.visible && s.rect.intersects(area));
      if (!underShape && image) p.drawImage(area.topLeft(), *image, area);
      else p.drawImage(area.topLeft(), composePart(area));
    }
    return;
  }
  for (const QRect& r : event->region()) {
    bool underShape = false;
    for (const Shape& s : shapes_) underShape = underShape || (s.visible && s.rect.intersects(r));
    if (!underShape && image && image->rect().contains(r)) {
      p.drawImage(r.topLeft(), *image, r);  // straight from the canvas, no copy
    } else {
      p.drawImage(r.topLeft(), composePart(r));
    }
  }
}

}  // namespace evu
