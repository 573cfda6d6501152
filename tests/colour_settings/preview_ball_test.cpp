#include <gtest/gtest.h>

#include "colour_settings/preview_ball.h"

using namespace evu;

namespace {

// The left-eye window's design ball, at 15 twips per pixel.
PreviewBall leftBall() { return PreviewBall(QRectF(6075, 2340, 735, 735), 15, 15, false); }
PreviewBall rightBall() { return PreviewBall(QRectF(6210, 2520, 735, 735), 15, 15, true); }

}  // namespace

TEST(PreviewBall, KeysMoveAndSizeByPixelSteps) {
  struct Case { int key; bool shift; QRectF expect; };
  const Case cases[] = {
      {Qt::Key_Right, false, {6090, 2340, 735, 735}},
      {Qt::Key_Right, true, {6150, 2340, 735, 735}},
      {Qt::Key_Left, false, {6060, 2340, 735, 735}},
      {Qt::Key_Up, false, {6075, 2325, 735, 735}},
      {Qt::Key_Down, true, {6075, 2415, 735, 735}},
      {Qt::Key_PageUp, false, {6075, 2340, 750, 750}},
      {Qt::Key_PageDown, true, {6075, 2340, 660, 660}},  // top left stays
      {Qt::Key_W, false, {6075, 2340, 750, 735}},
      {Qt::Key_Q, true, {6075, 2340, 660, 735}},
      {Qt::Key_H, false, {6075, 2340, 735, 750}},
      {Qt::Key_G, false, {6075, 2340, 735, 720}},
      {Qt::Key_A, false, {6075, 2340, 735, 735}},
  };
  for (const Case& c : cases) {
    PreviewBall b = leftBall();
    EXPECT_EQ(b.keyDown(c.key, c.shift), c.key != Qt::Key_A) << c.key;
    EXPECT_EQ(b.rect(), c.expect) << c.key << " shift " << c.shift;
    // The bounds follow every key of the table.
    EXPECT_EQ(b.shapeRight(), static_cast<float>(c.expect.right())) << c.key;
    EXPECT_EQ(b.shapeBottom(), static_cast<float>(c.expect.bottom())) << c.key;
  }
  // Steps come from the screen's twips per pixel, halves to the even neighbour.
  EXPECT_EQ(PreviewBall(QRectF(0, 0, 10, 10), 12.5, 10.5, false).stepX(), 12);
  EXPECT_EQ(PreviewBall(QRectF(0, 0, 10, 10), 12.5, 10.5, false).stepY(), 10);
}

TEST(PreviewBall, SizesNeverGoBelowZero) {
  PreviewBall b(QRectF(100, 100, 15, 30), 15, 15, false);
  b.keyDown(Qt::Key_Q, false);
  EXPECT_EQ(b.width(), 0.f);
  b.keyDown(Qt::Key_Q, false);
  EXPECT_EQ(b.width(), 15.f);  // the distance from zero
  b.keyDown(Qt::Key_G, true);  // 30 - 75
  EXPECT_EQ(b.height(), 45.f);
  EXPECT_EQ(b.left(), 100.f);
}

TEST(PreviewBall, PointerShapesByPosition) {
  PreviewBall b = leftBall();  // bounds 6075..6810 by 2340..3075
  struct Case { float x, y; PointerShape shape; };
  const Case cases[] = {
      {6075, 2340, PointerShape::SizeNWSE}, {6810, 3075, PointerShape::SizeNWSE},
      {6075, 3075, PointerShape::SizeNESW}, {6810, 2340, PointerShape::SizeNESW},
      {6810, 2700, PointerShape::SizeWE},   {6075, 2700, PointerShape::SizeWE},
      {6400, 2340, PointerShape::SizeNS},   {6400, 3075, PointerShape::SizeNS},
      {6400, 2700, PointerShape::SizeAll},  {6825, 2700, PointerShape::Default},
      {6090, 2355, PointerShape::SizeAll},  // a corner outside the drawn circle still counts
  };
  for (const Case& c : cases) {
    b.mouseMove(c.x, c.y);
    EXPECT_EQ(b.pointer(), c.shape) << c.x << "," << c.y;
  }
  // The right-eye window shows the move shape everywhere.
  PreviewBall r = rightBall();
  EXPECT_EQ(r.pointer(), PointerShape::Default);
  r.mouseMove(10, 10);
  EXPECT_EQ(r.pointer(), PointerShape::SizeAll);
}

TEST(PreviewBall, ABallWithoutInsideCannotBeDragged) {
  PreviewBall b(QRectF(1000, 1000, 15, 300), 15, 15, false);
  b.keyDown(Qt::Key_Q, false);  // width 0
  for (float y : {1000.f, 1150.f, 1300.f}) {
    b.mouseMove(1000, y);
    EXPECT_NE(b.pointer(), PointerShape::SizeAll) << y;
  }
  b.mouseDown(1000, 1150);
  EXPECT_FALSE(b.dragging());
  EXPECT_TRUE(b.holding());
  b.mouseUp();
  b.keyDown(Qt::Key_W, false);
  b.mouseMove(1005, 1150);
  EXPECT_EQ(b.pointer(), PointerShape::SizeAll);
}

TEST(PreviewBall, DragKeepsTheOffsetAndStoresBoundsOnRelease) {
  PreviewBall b = leftBall();
  b.mouseMove(6400, 2700);
  b.mouseDown(6400, 2700);
  ASSERT_TRUE(b.dragging());
  EXPECT_TRUE(b.mouseMove(6500, 2600));
  EXPECT_EQ(b.rect(), QRectF(6175, 2240, 735, 735));
  // No jump, the bounds wait for the release, the pointer shape is left alone.
  EXPECT_EQ(b.shapeLeft(), 6075.f);
  b.mouseMove(-5000, 9000);  // beyond the preview's edge
  EXPECT_EQ(b.left(), -5000.f - 6400 + 6075);
  EXPECT_EQ(b.pointer(), PointerShape::SizeAll);
  // A key during the drag acts at once; the next motion puts the place back, the size stays.
  b.keyDown(Qt::Key_W, true);
  EXPECT_EQ(b.width(), 810.f);
  b.mouseMove(6500, 2600);
  EXPECT_EQ(b.rect(), QRectF(6175, 2240, 810, 735));
  b.mouseUp();
  EXPECT_FALSE(b.dragging());
  EXPECT_EQ(b.shapeLeft(), 6175.f);
  EXPECT_EQ(b.shapeRight(), 6985.f);
}

TEST(PreviewBall, PressOutsideOrOnAnEdgeOnlyHolds) {
  PreviewBall b = leftBall();
  b.mouseMove(5000, 2000);
  b.mouseDown(5000, 2000);
  EXPECT_TRUE(b.holding());
  // Moving across the ball changes neither the ball nor the pointer shape.
  EXPECT_FALSE(b.mouseMove(6400, 2700));
  EXPECT_EQ(b.pointer(), PointerShape::Default);
  EXPECT_EQ(b.rect(), QRectF(6075, 2340, 735, 735));
  b.mouseUp();
  b.mouseMove(6400, 2700);
  EXPECT_EQ(b.pointer(), PointerShape::SizeAll);
  // A press on the right edge keeps the left bound as its anchor; the ball stays as it was.
  b.mouseMove(6810, 2700);
  b.mouseDown(6810, 2700);
  EXPECT_TRUE(b.holding());
  EXPECT_EQ(b.dragStartX(), 6075.f);
  b.mouseMove(7000, 2700);
  EXPECT_EQ(b.rect(), QRectF(6075, 2340, 735, 735));
}

TEST(PreviewBall, RightEyeDragsFromAnywhereAfterAMotion) {
  PreviewBall r = rightBall();
  // Before any motion the pointer is the default shape: a press starts no drag.
  r.mouseDown(100, 100);
  EXPECT_FALSE(r.dragging());
  r.mouseUp();
  r.mouseMove(100, 100);
  r.mouseDown(100, 100);
  ASSERT_TRUE(r.dragging());
  r.mouseMove(400, 250);
  EXPECT_EQ(r.rect(), QRectF(6510, 2670, 735, 735));
  // The pixel position follows releases and every key, in or out of the table.
  EXPECT_EQ(r.positionText(), QStringLiteral("X: 414  Y: 168"));
  r.mouseUp();
  EXPECT_EQ(r.positionText(), QStringLiteral("X: 434  Y: 178"));
  for (int i = 0; i < 6; ++i) r.keyDown(Qt::Key_Left, true);
  for (int i = 0; i < 7; ++i) r.keyDown(Qt::Key_Up, true);
  EXPECT_EQ(r.positionText(), QStringLiteral("X: 404  Y: 143"));
  // Halves go to the even neighbour; negative values keep their sign.
  PreviewBall n(QRectF(-37.5, 22.5, 10, 10), 15, 15, true);
  n.keyDown(Qt::Key_Return, false);
  EXPECT_EQ(n.positionText(), QStringLiteral("X: -2  Y: 2"));
}
