// The UFOF result pictures: where a stored point lands, the polar grid kept as the
// pictures' background, the full-field outline and hatched area, and the mirrored
// Newcastle spokes.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "common/shared_state.h"
#include "platform/canvas.h"
#include "ufof_test/ufof_drawing.h"

namespace evu::test {
namespace {

Canvas gridPicture(int side) {
  Canvas c;
  c.resize(QSize(side, side));
  CircleGridRt(c);
  return c;
}

// True when a pixel of `colour` lies within `radius` pixels of `at`.
bool colourNear(const QImage& image, QPoint at, const QColor& colour, int radius = 1) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const QPoint q = at + QPoint(dx, dy);
      if (image.rect().contains(q) && image.pixelColor(q) == colour) return true;
    }
  return false;
}

int countColour(const QImage& image, const QColor& colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
  return n;
}

VArray3<int> oneColumn() {
  VArray3<int> a;
  a.redim({{{1, 24}, {1, 2}, {0, 0}}});
  return a;
}

TEST(UfofDrawing, StoredPointsLandAtHalfTheirOffsetRoundedHalfToEven) {
  struct Case { double cx; int x, y; QPoint expected; };
  const Case cases[] = {
      {192, 377, 0, {380, 192}},    // 380.5 -> 380
      {192, -377, 0, {4, 192}},     // 3.5 -> 4
      {192, 1, 3, {192, 194}},      // 192.5 -> 192, 193.5 -> 194
      {192, 0, 0, {192, 192}},
      {192.5, 0, -1, {192, 192}},   // 192.5 -> 192, 192.0
      {270, -540, 540, {0, 540}},   // the court's corner on the picture's
  };
  for (const Case& c : cases) EXPECT_EQ(ufofPicturePoint(c.cx, c.cx, c.x, c.y), c.expected) << c.x << "," << c.y;
  // Points of a scaled desktop's test screen, in the monitor's own pixels, come to the
  // desktop's pixels first.
  struct ScaledCase { double cx; int x, y; double testScreenRatio; QPoint expected; };
  const ScaledCase scaledCases[] = {
      {192, 754, 0, 2, {380, 192}},       // 380.5 -> 380
      {192, -754, 0, 2, {4, 192}},        // 3.5 -> 4
      {270, -810, 810, 1.5, {0, 540}},    // the court's corner on the picture's
      {270, -540, 540, 1, {0, 540}},
  };
  for (const ScaledCase& c : scaledCases)
    EXPECT_EQ(ufofPicturePoint(c.cx, c.cx, c.x, c.y, c.testScreenRatio), c.expected)
        << c.x << "," << c.y << " / " << c.testScreenRatio;
  // A Newcastle spoke is mirrored about the vertical centre line, for either eye.
  EXPECT_EQ(ufofNewcastleSpokeEnd(384, 192, 192, 158, 377), QPoint(113, 380));
  EXPECT_EQ(ufofNewcastleSpokeEnd(384, 192, 192, -158, 377), QPoint(271, 380));
}

TEST(UfofDrawing, TheGridIsKeptAsTheBackgroundAndEveryClearBringsItBack) {
  Canvas c = gridPicture(384);
  const QImage grid = c.image().copy();
  // Meridians in mode 2 come out black on white; the 0-degree one too.
  EXPECT_EQ(grid.pixelColor(300, 192), QColor(Qt::black));
  EXPECT_EQ(grid.pixelColor(192, 100), QColor(Qt::black));
  // Circles every 5 degrees (24 pixels on a 384-pixel picture) in grid grey: the
  // 15-degree circle between two meridians.
  EXPECT_TRUE(colourNear(grid, QPoint(192 + 71, 192 + 9), kUfofGridGrey));
  EXPECT_GT(countColour(grid, kUfofGridGrey), 1000);
  c.setForeColor(Qt::red);
  c.line(0, 0, 383, 383, Qt::red);
  c.cls();
  EXPECT_EQ(c.image(), grid);
}

TEST(UfofDrawing, FullFieldOutlinesAndHatchesTheTwelveOddSlotsUnmirrored) {
  Canvas c = gridPicture(384);
  VArray3<int> a = oneColumn();
  for (int n = 1; n <= 12; ++n) {
    const double ang = (n - 1) * 30 * 3.14159265358979 / 180, radius = n == 1 ? 300 : 150;
    a.set(static_cast<int>(std::lround(radius * std::cos(ang))), 2 * n - 1, 1, 0);
    a.set(static_cast<int>(std::lround(radius * std::sin(ang))), 2 * n - 1, 2, 0);
  }
  // Even slots are never drawn.
  a.set(-370, 2, 1, 0);
  a.set(-370, 2, 2, 0);
  ASSERT_TRUE(drawUfofFullField(c, a, 0));
  const QImage& img = c.image();
  // Slot 1 (300, 0) is drawn to the right: (342, 192), not mirrored.
  EXPECT_TRUE(colourNear(img, QPoint(342, 192), kUfofFullFieldOutline));
  EXPECT_FALSE(colourNear(img, QPoint(42, 192), kUfofFullFieldOutline, 3));
  // The even slot's place stays clear of the outline.
  EXPECT_FALSE(colourNear(img, QPoint(7, 7), kUfofFullFieldOutline, 3));
  // The hatch inside: black pixels between the meridians 40 pixels out, and white.
  int black = 0, white = 0;
  for (int y = 165; y < 180; ++y)
    for (int x = 215; x < 230; ++x) {
      black += img.pixelColor(x, y) == QColor(Qt::black);
      white += img.pixelColor(x, y) == QColor(Qt::white);
    }
  EXPECT_GT(black, 20);
  EXPECT_GT(white, 100);
  // Outside the field nothing is hatched.
  EXPECT_EQ(img.pixelColor(20, 60), QColor(Qt::white));

  // Shown again for a test without points there: a cleared picture, the grid alone.
  const QImage grid = gridPicture(384).image();
  EXPECT_FALSE(drawUfofFullField(c, a, 1));
  EXPECT_EQ(c.image(), grid);
}

TEST(UfofDrawing, AFullFieldPointAtTheCentreIsDrawnThere) {
  Canvas c = gridPicture(384);
  VArray3<int> a = oneColumn();
  for (int n = 1; n <= 12; ++n) {
    const double ang = (n - 1) * 30 * 3.14159265358979 / 180;
    a.set(static_cast<int>(std::lround(200 * std::cos(ang))), 2 * n - 1, 1, 0);
    a.set(static_cast<int>(std::lround(200 * std::sin(ang))), 2 * n - 1, 2, 0);
  }
  a.set(0, 7, 1, 0);
  a.set(0, 7, 2, 0);
  ASSERT_TRUE(drawUfofFullField(c, a, 0));
  EXPECT_TRUE(colourNear(c.image(), QPoint(192, 192), kUfofFullFieldOutline));
}

TEST(UfofDrawing, NewcastleSpokesAreMirroredForEitherEye) {
  Canvas right = gridPicture(384), left = gridPicture(384);
  SharedState s;
  s.ShownTestIndex = 0;
  s.UFOFRightPoints = oneColumn();
  s.UFOFLeftPoints = oneColumn();
  s.UFOFRightPoints.set(158, 1, 1, 0);
  s.UFOFRightPoints.set(377, 1, 2, 0);
  s.UFOFLeftPoints.set(-200, 3, 1, 0);
  s.UFOFLeftPoints.set(0, 3, 2, 0);
  // Slots 7 to 24 are never drawn.
  s.UFOFRightPoints.set(-300, 9, 1, 0);
  s.UFOFRightPoints.set(-300, 9, 2, 0);
  const NewcastleDrawn d = NewCT(right, left, s);
  EXPECT_TRUE(d.right);
  EXPECT_TRUE(d.left);
  // (158, 377) is recorded right of and below the centre: the spoke runs to (113, 380).
  EXPECT_TRUE(colourNear(right.image(), QPoint(113, 380), kUfofNewcastleSpoke, 0));
  EXPECT_TRUE(colourNear(right.image(), QPoint(152, 286), kUfofNewcastleSpoke));  // half way
  EXPECT_FALSE(colourNear(right.image(), QPoint(271, 380), kUfofNewcastleSpoke, 4));
  EXPECT_FALSE(colourNear(right.image(), QPoint(42, 42), kUfofNewcastleSpoke, 6));
  // (-200, 0) on the left eye: drawn to the right of the centre, at (292, 192).
  EXPECT_TRUE(colourNear(left.image(), QPoint(290, 192), kUfofNewcastleSpoke, 0));
  EXPECT_FALSE(colourNear(left.image(), QPoint(94, 192), kUfofNewcastleSpoke, 2));
}

}  // namespace
}  // namespace evu::test
