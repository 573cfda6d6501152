#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTest>

#include "platform/canvas.h"

using namespace evu;

namespace {

// What each raster mode makes of screen bits d under pen bits s (one channel).
quint8 expectedChannel(int mode, quint8 s, quint8 d) {
  switch (mode) {
    case 1: return 0;
    case 2: return ~(s | d);
    case 3: return ~s & d;
    case 4: return ~s;
    case 5: return s & ~d;
    case 6: return ~d;
    case 7: return s ^ d;
    case 8: return ~(s & d);
    case 9: return s & d;
    case 10: return ~(s ^ d);
    case 11: return d;
    case 12: return ~s | d;
    case 13: return s;
    case 14: return s | ~d;
    case 15: return s | d;
    case 16: return 0xff;
  }
  return 0;
}

}  // namespace

TEST(Canvas, EveryRasterModeOnEveryChannel) {
  const QColor screen(150, 142, 138);
  const QColor pen(122, 221, 235);
  for (int mode = 1; mode <= 16; ++mode) {
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(screen);
    paintEllipse(img, QRect(0, 0, 8, 8), pen, mode);
    const QColor got = img.pixelColor(4, 4);
    EXPECT_EQ(got.red(), expectedChannel(mode, pen.red(), screen.red())) << mode;
    EXPECT_EQ(got.green(), expectedChannel(mode, pen.green(), screen.green())) << mode;
    EXPECT_EQ(got.blue(), expectedChannel(mode, pen.blue(), screen.blue())) << mode;
    EXPECT_EQ(qAlpha(img.pixel(4, 4)), 255) << mode;
    EXPECT_EQ(img.pixelColor(0, 0), screen) << mode;  // outside the ellipse
  }
}

TEST(Canvas, TheScreensOwnMixes) {
  struct Case { QColor screen, pen; int mode; QColor result; };
  const Case cases[] = {
      {{150, 142, 138}, {170, 128, 128}, 15, {190, 142, 138}},  // left option 1 circle
      {{150, 142, 138}, {122, 221, 235}, 12, {151, 174, 158}},  // left option 1 ball
      {{38, 74, 111}, {248, 149, 54}, 12, {39, 106, 239}},      // right option 2 circle
      {{121, 80, 255}, {255, 187, 198}, 10, {121, 20, 198}},    // left option 4 ball
  };
  for (const Case& c : cases) {
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(c.screen);
    paintEllipse(img, img.rect(), c.pen, c.mode);
    EXPECT_EQ(img.pixelColor(5, 5), c.result) << c.mode;
  }
}

TEST(Canvas, RingTouchesEachPixelOnceAndLeavesItsMiddle) {
  QImage img(40, 40, QImage::Format_RGB32);
  img.fill(QColor(10, 20, 30));
  const QImage before = img.copy();
  paintRing(img, QRect(1, 1, 38, 38), 6, QColor(200, 100, 50), DrawMode::XorPen);
  EXPECT_NE(img, before);
  EXPECT_EQ(img.pixelColor(20, 20), QColor(10, 20, 30));      // the hole
  EXPECT_EQ(img.pixelColor(20, 3), QColor(10 ^ 200, 20 ^ 100, 30 ^ 50));  // the border
  paintRing(img, QRect(1, 1, 38, 38), 6, QColor(200, 100, 50), DrawMode::XorPen);
  EXPECT_EQ(img, before);  // XOR twice: every pixel was touched exactly once per ring
}

TEST(Canvas, ScaleCurrentPositionAndKeptPicture) {
  Canvas c;
  c.setBackColor(QColor(1, 2, 3));
  c.resize(QSize(1080, 1080));
  c.setScale(0, 0, 80, 80);
  EXPECT_EQ(c.toPixels(40, 40), QPointF(540, 540));
  EXPECT_EQ(c.toUnits(QPointF(1080, 540)), QPointF(80, 40));
  EXPECT_DOUBLE_EQ(c.pxToUnitsX(31), 31 * 80 / 1080.0);
  c.pset(40, 40, Qt::white);
  c.pset(-1, 200, Qt::white);  // outside: ignored
  EXPECT_EQ(c.image().pixelColor(540, 540), QColor(Qt::white));
  c.keepPicture();
  c.box(10, 10, 20, 20, Qt::red, true);
  EXPECT_EQ(c.image().pixelColor(200, 200), QColor(Qt::red));
  c.setCurrent(30, 30);
  c.cls();  // back to the kept picture, position to the top left
  EXPECT_EQ(c.image().pixelColor(200, 200), QColor(1, 2, 3));
  EXPECT_EQ(c.image().pixelColor(540, 540), QColor(Qt::white));
  EXPECT_EQ(c.currentX(), 0);
  // A y-up scale: (0, 0) at the bottom left.
  c.setScale(0, 80, 80, -80);
  EXPECT_EQ(c.toPixels(0, 0), QPointF(0, 1080));
  // Text at the current position moves the position to the next line.
  c.resetScale();
  c.setForeColor(Qt::yellow);
  c.setCurrent(5, 3);
  c.print(QStringLiteral("Testing OD"));
  EXPECT_EQ(c.currentX(), 0);
  EXPECT_GT(c.currentY(), 3);
  bool inked = false;
  for (int y = 3; y < 30 && !inked; ++y)
    for (int x = 5; x < 80 && !inked; ++x) inked = c.image().pixelColor(x, y) == QColor(Qt::yellow);
  EXPECT_TRUE(inked);
}

TEST(Canvas, CircleFillsWithTheFillColourWhenSolid) {
  Canvas c;
  c.setBackColor(Qt::black);
  c.resize(QSize(100, 100));
  c.setScale(0, 0, 10, 10);
  c.setFillStyle(Canvas::FillStyle::Solid);
  c.setFillColor(Qt::green);
  c.circle(5, 5, 2, Qt::blue);
  EXPECT_EQ(c.image().pixelColor(50, 50), QColor(Qt::green));
  EXPECT_EQ(c.image().pixelColor(50, 30), QColor(Qt::blue));  // the border at radius 20 px
  EXPECT_EQ(c.image().pixelColor(5, 5), QColor(Qt::black));
}

TEST(Canvas, ViewRepaintsOnlyWhereAShapeLeftOrEntered) {
  Canvas canvas;
  canvas.setBackColor(QColor(38, 74, 111));
  canvas.resize(QSize(200, 200));
  canvas.line(0, 0, 199, 199, QColor(248, 149, 54));
  CanvasView view;
  view.setCanvas(&canvas);
  view.resize(200, 200);
  const int ring = view.addRing(3, QColor(248, 149, 54), DrawMode::MergeNotPen);
  const int ball = view.addEllipse(QColor(255, 187, 198), DrawMode::NotXorPen);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  view.moveShape(ring, QRect(50, 50, 30, 30));
  view.moveShape(ball, QRect(60, 60, 20, 20));
  QApplication::processEvents();
  auto repaintOf = [&](auto change) {
    change();
    QApplication::processEvents();
    const QRegion r = view.lastPaintRegion();
    return r;
  };
  EXPECT_EQ(repaintOf([&] { view.moveShape(ball, QRect(150, 20, 20, 20)); }),
            QRegion(60, 60, 20, 20).united(QRect(150, 20, 20, 20)));
  EXPECT_EQ(repaintOf([&] { view.setShapeVisible(ring, false); }), QRegion(50, 50, 30, 30));
  EXPECT_FALSE(view.isShapeVisible(ring));
  EXPECT_EQ(repaintOf([&] { view.repaintShape(ball); }), QRegion(150, 20, 20, 20));
  // Shapes over the line, composed piecewise, equal the whole picture composed at once.
  view.setShapeVisible(ring, true);
  view.moveShape(ball, QRect(45, 40, 20, 20));
  QApplication::processEvents();
  const QImage shown = view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.copy(0, 0, 200, 200), view.composed());
}

namespace evu {
namespace {

TEST(CanvasWide, WideLinesHaveRoundEndsAndTouchEachPixelOnce) {
  Canvas c;
  c.setBackColor(Qt::white);
  c.resize(QSize(60, 40));
  c.setDrawWidth(5);
  c.setDrawMode(DrawMode::XorPen);
  c.line(10, 20, 40, 20, Qt::white);
  const QImage& img = c.image();
  const QColor black(Qt::black), white(Qt::white);
  // Every pixel within 2.5 of the segment: round ends 2.5 beyond each end point.
  EXPECT_EQ(img.pixelColor(8, 20), black);
  EXPECT_EQ(img.pixelColor(42, 20), black);
  EXPECT_EQ(img.pixelColor(7, 20), white);
  EXPECT_EQ(img.pixelColor(43, 20), white);
  EXPECT_EQ(img.pixelColor(9, 18), black);
  EXPECT_EQ(img.pixelColor(8, 18), white);
  EXPECT_EQ(img.pixelColor(25, 22), black);
  EXPECT_EQ(img.pixelColor(25, 23), white);
  // XOR again: every pixel was touched once, so all come back.
  c.line(10, 20, 40, 20, Qt::white);
  QImage blank(60, 40, QImage::Format_RGB32);
  blank.fill(Qt::white);
  EXPECT_EQ(c.image(), blank);
  // A diagonal one in mode 2 over white comes out black, each pixel once.
  c.setDrawMode(DrawMode::NotMergePen);
  c.line(5, 5, 50, 30, QColor(0, 128, 128));
  EXPECT_EQ(c.image().pixelColor(5, 5), black);
  EXPECT_EQ(c.image().pixelColor(28, 18), black);
}

TEST(CanvasWide, AHatchedPolygonKeepsWhatLiesBetweenItsDiagonals) {
  Canvas c;
  c.setBackColor(QColor(200, 220, 240));
  c.resize(QSize(60, 60));
  c.setDrawWidth(3);
  c.setDrawMode(DrawMode::CopyPen);
  c.setFillStyle(Canvas::FillStyle::DiagonalCross);
  c.setFillColor(Qt::black);
  c.polygon({QPointF(10, 10), QPointF(50, 10), QPointF(50, 50), QPointF(10, 50)}, Qt::red);
  const QImage& img = c.image();
  EXPECT_EQ(img.pixelColor(20, 20), QColor(Qt::black));           // x + y a multiple of 8
  EXPECT_EQ(img.pixelColor(27, 19), QColor(Qt::black));           // x - y a multiple of 8
  EXPECT_EQ(img.pixelColor(21, 20), QColor(200, 220, 240));       // between the diagonals
  EXPECT_EQ(img.pixelColor(10, 30), QColor(Qt::red));             // the border
  EXPECT_EQ(img.pixelColor(5, 5), QColor(200, 220, 240));         // outside
}

}  // namespace
}  // namespace evu

// The ball and the circles are painted from kept pixel masks; they must give the pixels
// the painter gives when it fills the same shapes with the same raster operation.
TEST(Canvas, KeptShapeMasksPaintThePaintersOwnPixels) {
  auto byPainter = [](QImage& img, const QRect& rect, int ringBorder, const QColor& c, int mode) {
    QPainterPath path;
    path.addEllipse(QRectF(rect));
    if (ringBorder >= 0) {
      path.setFillRule(Qt::OddEvenFill);
      const QRectF inner = QRectF(rect).adjusted(ringBorder, ringBorder, -ringBorder, -ringBorder);
      if (inner.width() > 0 && inner.height() > 0) path.addEllipse(inner);
    }
    {
      QPainter p(&img);
      applyDrawMode(p, mode);
      p.setPen(Qt::NoPen);
      p.fillPath(path, QColor(c.red(), c.green(), c.blue()));
    }
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, img.pixel(x, y) | 0xff000000u);
  };
  QImage ground(90, 70, QImage::Format_RGB32);
  for (int y = 0; y < ground.height(); ++y)
    for (int x = 0; x < ground.width(); ++x) ground.setPixel(x, y, qRgb(x * 3, y * 3, (x ^ y) & 255));
  struct Case { QRect rect; int ringBorder; int mode; };  // ringBorder -1: a filled ellipse
  const Case cases[] = {
      {{10, 10, 33, 33}, -1, DrawMode::CopyPen},    {{11, 7, 33, 33}, -1, DrawMode::MergeNotPen},
      {{4, 5, 1, 1}, -1, DrawMode::XorPen},         {{3, 2, 20, 9}, -1, DrawMode::NotXorPen},
      {{-12, -9, 40, 40}, -1, DrawMode::MergePen},  {{70, 50, 33, 33}, -1, DrawMode::Invert},
      {{5, 6, 60, 60}, 6, DrawMode::MergePen},      {{6, 5, 61, 59}, 3, DrawMode::XorPen},
      {{20, 20, 10, 10}, 6, DrawMode::CopyPen},     {{30, 10, 12, 12}, 0, DrawMode::XorPen},
      {{-30, 40, 80, 80}, 5, DrawMode::NotMergePen},
  };
  for (const Case& c : cases) {
    const QColor colour(170, 128, 60);
    QImage expected = ground.copy();
    byPainter(expected, c.rect, c.ringBorder, colour, c.mode);
    QImage got = ground.copy();
    if (c.ringBorder < 0) paintEllipse(got, c.rect, colour, c.mode);
    else paintRing(got, c.rect, c.ringBorder, colour, c.mode);
    EXPECT_EQ(got, expected) << c.rect.x() << "," << c.rect.y() << " " << c.rect.width() << "x"
                             << c.rect.height() << " ring " << c.ringBorder << " mode " << c.mode;
  }
}

// A view covering a rectangle of device pixels: the widget's whole pixels that cover it,
// and where the rectangle starts in them.
TEST(Canvas, ADeviceRectangleIsCoveredByWholePixelsOfTheView) {
  struct Case {
    QRect device;
    double ratio;
    QRect widget;
    QPointF offset;
  };
  const Case cases[] = {
      {{115, 77, 201, 99}, 1.0, {115, 77, 201, 99}, {0, 0}},
      {{840, 0, 2160, 2160}, 2.0, {420, 0, 1080, 1080}, {0, 0}},
      {{115, 77, 201, 99}, 2.0, {57, 38, 101, 50}, {1, 1}},
      {{115, 77, 201, 99}, 1.5, {76, 51, 135, 67}, {1, 0.5}},
      {{0, 0, 3, 3}, 1.25, {0, 0, 3, 3}, {0, 0}},
  };
  for (const Case& c : cases) {
    const DeviceCover cover = deviceCover(c.device, c.ratio);
    EXPECT_EQ(cover.widget, c.widget) << c.ratio;
    EXPECT_EQ(cover.offset, c.offset) << c.ratio;
  }
}

// Run at every scale of the desktop (the tests' CMake file runs these again scaled): each
// canvas pixel is shown on exactly one device pixel, at the device place asked for, also
// after a shape moved and only its rectangles were painted again; beyond the canvas the
// window's background shows. The view may stand in the window itself or in a part of it.
TEST(CanvasDevicePixels, EachCanvasPixelOnOneDevicePixelAtItsPlace) {
  for (const bool inAPart : {false, true}) {
    QWidget window;
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, Qt::black);
    window.setPalette(pal);
    window.setAutoFillBackground(true);
    window.resize(400, 300);
    QWidget part(&window);
    part.setGeometry(33, 21, 300, 200);
    const double r = window.devicePixelRatioF();
    Canvas canvas;
    canvas.setBackColor(Qt::white);
    canvas.resize(QSize(201, 99));
    for (int x = 0; x < 201; x += 2) canvas.box(x, 0, x, 98, QColor(100, 100, 100), true);
    CanvasView view(inAPart ? &part : &window);
    view.setCanvas(&canvas);
    const QRect device(115, 77, 201, 99);
    view.coverDeviceRect(device, r);
    const int ball = view.addEllipse(QColor(255, 0, 0), DrawMode::CopyPen);
    view.moveShape(ball, QRect(10, 10, 7, 7));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    view.moveShape(ball, QRect(150, 60, 9, 9));
    QApplication::processEvents();
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_GE(shown.width(), device.right() + 10) << "a grab of " << shown.width() << " px at the ratio " << r;
    const QImage composed = view.composed();
    int wrong = 0;
    for (int y = device.top() - 8; y <= device.bottom() + 8; ++y)
      for (int x = device.left() - 8; x <= device.right() + 8; ++x) {
        const QPoint c = QPoint(x, y) - device.topLeft();
        const QRgb want = composed.rect().contains(c) ? composed.pixel(c) : qRgb(0, 0, 0);
        wrong += shown.pixel(x, y) == want ? 0 : 1;
      }
    EXPECT_EQ(wrong, 0) << "at the ratio " << r << (inAPart ? ", in a part" : "");
    EXPECT_EQ(QColor(shown.pixel(device.left() + 154, device.top() + 64)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(shown.pixel(device.left() + 13, device.top() + 13)), QColor(canvas.image().pixel(13, 13)));
    // A mouse place in the view is the canvas pixel under it.
    const QPointF at = view.canvasPoint(QPointF(view.width() / 2.0, view.height() / 2.0));
    EXPECT_NEAR(at.x(), view.width() / 2.0 * r - view.deviceOffset().x(), 1e-9);
  }
}
