// The UFOF court: its place on the screen, the Newcastle meridians, the degree circles
// and what the two backgrounds draw.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/canvas.h"
#include "ufof_test/uff_backgrounds.h"

using namespace evu;

namespace {

TEST(UffCourt, PlacementTable) {
  const struct {
    float screenWidth;
    double mm;
    int ipd, ball;
    bool right;
    int side;
    float shift, left, pastEdge;
  } cases[] = {
      // 1024 x 768, 400 mm: 2.56 px/mm; (60 + 5) / 2 x 2.56 = 83.2.
      {1024, 400, 60, 5, true, 768, 83.2f, 211.2f, 0},
      {1024, 400, 60, 5, false, 768, 83.2f, 44.8f, 0},
      // 1280 x 1024, 376 mm, IPD 85, ball 10: the court reaches past the right edge.
      {1280, 376, 85, 10, true, 1024, 161.70213f, 289.70213f, 33.70213f},
      {1280, 376, 85, 10, false, 1024, 161.70213f, -33.70213f, 33.70213f},
      // 1920 x 1080, 530 mm, IPD 62, ball 5.
      {1920, 530, 62, 5, true, 1080, 121.35849f, 541.35849f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screenWidth << " " << c.ipd << " " << c.right);
    const UffCourtPlacement p = placeUffCourt(c.screenWidth, c.screenWidth / c.mm, c.ipd, c.ball, c.right, c.side);
    EXPECT_NEAR(p.shift, c.shift, 1e-4);
    EXPECT_NEAR(p.left, c.left, 1e-3);
    EXPECT_NEAR(p.pastEdge, c.pastEdge, 1e-3);
    EXPECT_EQ(p.side, c.side);
  }
  // The screen width as the geometry step takes it: twips and twips per pixel made whole.
  EXPECT_EQ(uffScreenWidthPx(1024 * 15.0, 15.0), 1024.0f);
  EXPECT_EQ(uffScreenWidthPx(1366 * 14.999, 15.4), 1365.0f);  // 20489 \ 15
  EXPECT_EQ(uffScreenWidthPx(0, 15), 0.0f);
  EXPECT_EQ(uffScreenWidthPx(std::nan(""), 15), 0.0f);
}

TEST(UffCourt, NewcastleAnglesOfBothEyes) {
  const std::array<float, 6> right = NewcastleAngles(true);
  const std::array<float, 6> left = NewcastleAngles(false);
  const int rightDeg[6] = {0, 67, 144, 180, 219, 293};
  const int leftDeg[6] = {0, 36, 113, 180, 247, 321};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(right[k], static_cast<float>(rightDeg[k] * 2 * 3.14159265358979 / 360)) << k;
    EXPECT_EQ(left[k], static_cast<float>(leftDeg[k] * 2 * 3.14159265358979 / 360)) << k;
  }
  // The left eye's set is the right eye's mirrored about the vertical, modulo 360, and
  // both rise clockwise from 0.
  std::vector<int> mirrored;
  for (int d : rightDeg) mirrored.push_back(((180 - d) % 360 + 360) % 360);
  std::sort(mirrored.begin(), mirrored.end());
  EXPECT_EQ(mirrored, std::vector<int>(std::begin(leftDeg), std::end(leftDeg)));
}

TEST(UffCourt, DegreeCirclesStopAt672Pixels) {
  const std::vector<float> c768 = uffCircleRadii(768);
  ASSERT_EQ(c768.size(), 14u);
  EXPECT_EQ(c768.front(), 48.0f);
  EXPECT_EQ(c768.back(), 672.0f);
  const std::vector<float> c1080 = uffCircleRadii(1080);
  ASSERT_EQ(c1080.size(), 9u);
  EXPECT_EQ(c1080.front(), 67.5f);
  EXPECT_EQ(c1080.back(), 607.5f);
  EXPECT_TRUE(uffCircleRadii(0).empty());
}

// A line pixel at (x, y) or next to it (lines are one pixel wide and land on whole pixels).
bool lineNear(const QImage& img, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (img.rect().contains(x + dx, y + dy) && img.pixelColor(x + dx, y + dy) == kUffLineColour) return true;
  return false;
}

Canvas courtCanvas(int side) {
  Canvas c;
  c.resize(QSize(side, side));
  return c;
}

TEST(UffCourt, FullFieldBackground) {
  Canvas c = courtCanvas(768);
  DrawBGFF(c, QColor(0x33, 0x33, 0x33), false);
  const QImage& img = c.image();
  EXPECT_EQ(img.pixelColor(600, 384), kUffLineColour);           // the 0-degree meridian
  EXPECT_EQ(img.pixelColor(384 + 48, 384 - 30), QColor(0x33, 0x33, 0x33));  // between lines
  // The 15-degree line ends at (754.9, 483.4); its label 345 starts 50 pixels left of it.
  const double a = 2 * 3.14159265358979 / 24;
  EXPECT_NEAR(384 + 384 * std::cos(a), 754.9, 0.05);
  EXPECT_NEAR(384 + 384 * std::sin(a), 483.4, 0.05);
  EXPECT_TRUE(lineNear(img, static_cast<int>(384 + 300 * std::cos(a)), static_cast<int>(384 + 300 * std::sin(a))));
  const auto& labels = uffMeridianLabels();
  EXPECT_EQ(labels.size(), 17u);
  EXPECT_EQ(labels.front().i, 1);
  EXPECT_EQ(labels.front().dx, -50);
  // The first circle (radius 48) crosses the vertical below the centre, where no line runs.
  bool circle = false;
  for (int y = 384 + 46; y <= 384 + 50; ++y) circle = circle || img.pixelColor(384 + 5, y) == kUffLineColour;
  EXPECT_TRUE(circle);
  EXPECT_TRUE(c.hasPicture());
}

TEST(UffCourt, NewcastleBackgroundWithAndWithoutLines) {
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden);
    Canvas c = courtCanvas(768);
    const std::array<float, 6> angles = DrawBGNC(c, QColor(0x20, 0x30, 0x40), hidden, true);
    // The angles are filled either way, so the run still covers six meridians.
    EXPECT_EQ(angles, NewcastleAngles(true));
    const QImage& img = c.image();
    // The 180-degree meridian runs to the court's left edge (150 pixels beyond its half).
    EXPECT_EQ(lineNear(img, 2, 384), !hidden);
    // No full-field line at 15 degrees.
    EXPECT_EQ(img.pixelColor(674, 462), QColor(0x20, 0x30, 0x40));
    int drawn = 0;
    for (int y = 0; y < img.height(); y += 3)
      for (int x = 0; x < img.width(); x += 3) drawn += img.pixelColor(x, y) != QColor(0x20, 0x30, 0x40);
    EXPECT_EQ(drawn == 0, hidden);
    EXPECT_TRUE(c.hasPicture());
  }
}

}  // namespace
