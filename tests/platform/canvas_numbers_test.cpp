// Canvas drawing with any numbers a damaged file can put into it: places at the int
// range's ends, at 1e30, infinite or NaN, just outside the image, and outlines whose
// sides cross the int range. Each shape may change only the pixels it reaches; every
// other pixel is a guard that must keep its colour (a write past a row's end would land
// in the next row's guard). Where the shape crosses the image, it must come out as the
// same shape given with small numbers.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <limits>

#include "platform/canvas.h"

namespace evu {
namespace {

constexpr int kW = 48, kH = 40;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kTop = 2147483647.0;      // 2^31 - 1
constexpr double kBottom = -2147483648.0;  // -2^31
constexpr double k2p31 = 2147483648.0;     // 2^31, just past the int range
const QColor kGround(200, 220, 240);

struct Pen {
  const char* name;
  int mode, width;
  Canvas::FillStyle fill;
};
const Pen kPens[] = {{"copy pen, hairline", DrawMode::CopyPen, 1, Canvas::FillStyle::Transparent},
                     {"copy pen, 3 wide, hatched", DrawMode::CopyPen, 3, Canvas::FillStyle::DiagonalCross},
                     {"mode 2, 2 wide, solid", DrawMode::NotMergePen, 2, Canvas::FillStyle::Solid}};

Canvas canvasFor(const Pen& pen) {
  Canvas c;
  c.setBackColor(kGround);
  c.resize(QSize(kW, kH));
  c.setDrawMode(pen.mode);
  c.setDrawWidth(pen.width);
  c.setFillStyle(pen.fill);
  c.setFillColor(Qt::black);
  c.setForeColor(Qt::black);
  return c;
}

using Draw = std::function<void(Canvas&)>;

struct Case {
  QString what;
  Draw draw;
  // The pixels the shape may reach, before its pen's width (may lie outside the image;
  // empty: it must change nothing).
  QRect reach;
  // The same shape in small numbers: the result must be the same picture.
  Draw same = nullptr;
};

QRect rows(int from, int to) { return QRect(QPoint(-1000, from), QPoint(1000, to)); }
QRect columns(int from, int to) { return QRect(QPoint(from, -1000), QPoint(to, 1000)); }

QVector<Case> cases() {
  QVector<Case> out;
  const auto add = [&out](const QString& what, Draw draw, QRect reach = QRect(), Draw same = nullptr) {
    out.append({what, std::move(draw), reach, std::move(same)});
  };
  // Single places outside the image, or nowhere.
  const double outside[] = {kW, -1, kTop, kBottom, k2p31, -k2p31, 1e30, -1e30, kInf, -kInf, kNaN};
  for (const double v : outside) {
    const QString n = QString::number(v);
    add("pset x " + n, [v](Canvas& c) { c.pset(v, 5, Qt::black); });
    add("pset y " + n, [v](Canvas& c) { c.pset(5, v == kW ? kH : v, Qt::black); });
    add("box at " + n, [v](Canvas& c) { c.box(v, 5, v, 30, Qt::black, true); });
    if (v == kW || v == -1) continue;  // the shapes below reach in from just outside
    add("circle at " + n, [v](Canvas& c) { c.circle(v, v, 5, Qt::black); });
    add("ellipse at " + n, [v](Canvas& c) { c.ellipse(v, 20, 4, 3, Qt::black); });
    add("text at " + n, [v](Canvas& c) {
      c.setCurrent(v, 5);
      c.print(QStringLiteral("Wy"));
    });
  }
  for (const double v : {kInf, -kInf, kNaN}) {
    const QString n = QString::number(v);
    add("line to " + n, [v](Canvas& c) { c.line(10, 10, v, 10, Qt::black); });
    add("line from " + n, [v](Canvas& c) { c.line(10, v, 30, 20, Qt::black); });
    add("circle of radius " + n, [v](Canvas& c) { c.circle(20, 15, v, Qt::black); });
    add("ellipse of radii " + n, [v](Canvas& c) { c.ellipse(20, 15, 5, v, Qt::black); });
    add("box to " + n, [v](Canvas& c) { c.box(5, 5, 20, v, Qt::black, true); });
    add("polygon with a corner at " + n,
        [v](Canvas& c) { c.polygon({QPointF(5, 5), QPointF(40, 5), QPointF(v, 20)}, Qt::black); });
  }

  // Shapes along the rows and columns just outside the image.
  for (const double far : {k2p31, 1e30}) {
    const QString n = QString::number(far);
    add("line along the row below, to " + n, [far](Canvas& c) { c.line(-far, kH, far, kH, Qt::black); },
        rows(kH, kH));
    add("line along the row above, to " + n, [far](Canvas& c) { c.line(far, -1, -far, -1, Qt::black); },
        rows(-1, -1));
    add("line along the column right, to " + n, [far](Canvas& c) { c.line(kW, -far, kW, far, Qt::black); },
        columns(kW, kW));
    add("line along the column left, to " + n, [far](Canvas& c) { c.line(-1, far, -1, -far, Qt::black); },
        columns(-1, -1));
    add("area right of the image, to " + n,
        [far](Canvas& c) {
          c.polygon({QPointF(kW + 1, -far), QPointF(far, -far), QPointF(far, far), QPointF(kW + 1, far)}, Qt::black);
        },
        columns(kW + 1, kW + 1));
    add("area below the image, to " + n,
        [far](Canvas& c) {
          c.polygon({QPointF(-far, kH + 1), QPointF(far, kH + 1), QPointF(far, far), QPointF(-far, far)}, Qt::black);
        },
        rows(kH + 1, kH + 1));
    // A box round everything: its border is out of sight.
    add("box border round the image, to " + n,
        [far](Canvas& c) {
          c.setFillStyle(Canvas::FillStyle::Transparent);
          c.box(-far, -far, far, far, Qt::black);
        });
    add("circle round the image, radius " + n,
        [far](Canvas& c) {
          c.setFillStyle(Canvas::FillStyle::Transparent);
          c.circle(20, 15, far, Qt::black);
        });
  }

  // Shapes crossing the image from far away: the same as in small numbers.
  for (const double far : {k2p31, 1e30}) {
    const QString n = QString::number(far);
    add("line across a row, from " + n, [far](Canvas& c) { c.line(-far, 10, far, 10, Qt::black); }, rows(10, 10),
        [](Canvas& c) { c.line(-100, 10, 200, 10, Qt::black); });
    add("line across a column, from " + n, [far](Canvas& c) { c.line(30, far, 30, -far, Qt::black); },
        columns(30, 30), [](Canvas& c) { c.line(30, 200, 30, -100, Qt::black); });
    add("band across the image, from " + n,
        [far](Canvas& c) {
          c.polygon({QPointF(-far, 5), QPointF(far, 5), QPointF(far, 20), QPointF(-far, 20)}, Qt::black);
        },
        rows(5, 20),
        [](Canvas& c) { c.polygon({QPointF(-100, 5), QPointF(200, 5), QPointF(200, 20), QPointF(-100, 20)}, Qt::black); });
    add("filled box across the image, from " + n, [far](Canvas& c) { c.box(-far, 12, far, 18, Qt::black, true); },
        rows(12, 18), [](Canvas& c) { c.box(-100, 12, 200, 18, Qt::black, true); });
  }
  add("diagonal through the int range", [](Canvas& c) { c.line(kBottom, kBottom, kTop + 1, kTop + 1, Qt::black); },
      QRect(0, 0, kW, kH), [](Canvas& c) { c.line(-100, -100, 200, 200, Qt::black); });

  // Outlines whose sides cross the int range: only their rows may change.
  add("outline of a damaged field test",
      [](Canvas& c) {
        c.polygon({QPointF(kTop, 20), QPointF(kBottom, -5), QPointF(5, 12), QPointF(20, 25), QPointF(40, 22)}, Qt::black);
      },
      rows(-5, 25));
  add("two outlines to the int range's ends",
      [](Canvas& c) {
        c.polygons({{QPointF(kTop, 2), QPointF(kBottom, 3), QPointF(kBottom, 20), QPointF(kTop, 21)},
                    {QPointF(10, 8), QPointF(kTop, 9), QPointF(12, 14)}},
                   Qt::black);
      },
      rows(2, 21));
  add("outline out to 1e30 and back",
      [](Canvas& c) { c.polygon({QPointF(1e30, 10), QPointF(-1e30, 12), QPointF(10, 15)}, Qt::black); }, rows(10, 15));
  add("circle from far left reaching in", [](Canvas& c) { c.circle(kBottom, 15, k2p31 + 10, Qt::black); },
      columns(-1000, 10));
  return out;
}

// Pixels that differ between the two images outside `allowed`.
int changedOutside(const QImage& before, const QImage& after, const QRect& allowed) {
  int n = 0;
  for (int y = 0; y < before.height(); ++y)
    for (int x = 0; x < before.width(); ++x)
      if (!allowed.contains(x, y) && before.pixel(x, y) != after.pixel(x, y)) ++n;
  return n;
}

TEST(CanvasAnyNumbers, ShapesChangeOnlyWhatTheyReachAndCrossTheImageAsInSmallNumbers) {
  int crossing = 0;
  for (const Pen& pen : kPens) {
    for (const Case& c : cases()) {
      const std::string what = c.what.toStdString() + " (" + pen.name + ")";
      Canvas canvas = canvasFor(pen);
      const QImage before = canvas.image().copy();
      c.draw(canvas);
      const QImage& after = canvas.image();
      ASSERT_EQ(after.size(), QSize(kW, kH)) << what;
      const int grow = pen.width - 1;
      const QRect allowed = c.reach.isNull() ? QRect() : c.reach.adjusted(-grow, -grow, grow, grow);
      EXPECT_EQ(changedOutside(before, after, allowed), 0) << what;
      if (c.same) {
        Canvas small = canvasFor(pen);
        c.same(small);
        EXPECT_EQ(after, small.image()) << what;
        crossing += after != before;
      }
    }
  }
  // The crossing shapes were drawn, not dropped.
  EXPECT_EQ(crossing, 3 * 9);
}

TEST(CanvasAnyNumbers, MovingShapesFarOutOrHugeDrawNothing) {
  constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
  const QRect rects[] = {QRect(QPoint(kMax - 5, 3), QPoint(kMax, 9)), QRect(QPoint(kMin, 3), QPoint(kMin + 5, 9)),
                         QRect(QPoint(kMin, kMin), QPoint(kMax, kMax)), QRect(QPoint(-5, -5), QPoint(kMax, 20)),
                         QRect(kW, 0, 10, 10), QRect(0, -12, 10, 10)};
  for (const QRect& r : rects) {
    QImage img(kW, kH, QImage::Format_RGB32);
    img.fill(kGround);
    const QImage before = img.copy();
    paintEllipse(img, r, Qt::black, DrawMode::XorPen);
    paintRing(img, r, 3, Qt::black, DrawMode::CopyPen);
    EXPECT_EQ(img, before) << r.x() << ", " << r.y();
  }
}

}  // namespace
}  // namespace evu
