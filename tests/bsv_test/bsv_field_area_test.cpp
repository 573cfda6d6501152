// The field area of a BSV test: scaling onto the results court, the plain path, the gap
// finders, the whole ring, and the hatching in both modes, by pixel probes.
#include <cmath>

#include "bsv_test/bsv_field_area.h"
#include "bsv_test/bsv_results_fixture.h"
#include "platform/canvas.h"

namespace evu::test {
namespace {

class FieldAreaTest : public BsvFixture {
 protected:
  // A results court of the window's size on this screen, its grid kept.
  void drawCourt(bool reversed) {
    court.setBackColor(Qt::white);
    court.resize(QSize(767, 611));
    legend.setBackColor(Qt::white);
    legend.resize(QSize(129, 67));
    DrawPolarGrid(court, reversed);
    court.cls();
    const int type = buildFieldArea(area, p.state);
    drawFieldArea(court, legend, area, type, reversed);
  }
  // Results-court pixel of meridian angle `angleDeg` (clockwise from the right),
  // `degrees` out from the test court's centre.
  QPoint probe(double angleDeg, double degrees) const {
    const double a = angleDeg * 3.14159265358979 / 180, r = degrees * kPxPerDegree;
    const double ratio = p.state.ScreenShortLongRatio;
    return {static_cast<int>(std::lround((kTestCourtCentreX + r * std::cos(a)) * ratio)),
            static_cast<int>(std::lround((kTestCourtCentreY + r * std::sin(a)) * ratio))};
  }
  // Pixels of `colour` in the 7 x 7 square about `at`.
  static int around(const QImage& img, QPoint at, const QColor& colour) {
    int n = 0;
    for (int y = at.y() - 3; y <= at.y() + 3; ++y)
      for (int x = at.x() - 3; x <= at.x() + 3; ++x) n += img.pixelColor(x, y) == colour;
    return n;
  }
  QPoint scaled(int slot) const {
    const SharedState& s = p.state;
    return {scaleToResultsCourt(s.BSVPoints.get(slot, 1, s.ShownTestIndex), s.ScreenShortLongRatio),
            scaleToResultsCourt(s.BSVPoints.get(slot, 2, s.ShownTestIndex), s.ScreenShortLongRatio)};
  }
  QVector<QPoint> slotsInOrder(std::initializer_list<std::pair<int, int>> runs) const {
    QVector<QPoint> out;
    for (auto [from, to] : runs)
      for (int i = from; from >= to ? i >= to : i <= to; i += from >= to ? -1 : 1) out << scaled(i);
    return out;
  }

  Canvas court, legend;
  FieldArea area;
};

TEST(FieldAreaScaling, FourDecimalRatioRoundedHalfToEven) {
  const struct { int v; double ratio; int expect; } cases[] = {
      {400, 0.75, 300}, {300, 0.75, 225}, {1, 0.5, 0}, {3, 0.5, 2}, {5, 0.5, 2},
      {675, 0.566, 382}, {540, 0.566, 306}, {0, 0.566, 0}, {-3, 0.5, -2}};
  for (const auto& c : cases) EXPECT_EQ(scaleToResultsCourt(c.v, c.ratio), c.expect) << c.v << " x " << c.ratio;
}

// Points recorded on a scaled desktop's test screen, in the monitor's own pixels, come to
// the desktop's pixels before they are rounded.
TEST(FieldAreaScaling, TestScreenPixelsOfAScaledDesktopComeToTheDesktops) {
  const struct { int v; double ratio, testScreenRatio; int expect; } cases[] = {
      {1350, 0.566, 2, 382}, {1080, 0.566, 2, 306}, {1012, 0.566, 1.5, 382}, {6, 0.5, 2, 2},
      {10, 0.5, 2, 2},       {-6, 0.5, 2, -2},      {400, 0.75, 1, 300},     {3, 0.5, 2, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(scaleToResultsCourt(c.v, c.ratio, c.testScreenRatio), c.expect)
        << c.v << " x " << c.ratio << " / " << c.testScreenRatio;
}

TEST_F(FieldAreaTest, CentreTestOutlineRunsInMeridianOrder) {
  loadTests({centreTest(20), centreTest(20, true)});
  p.state.ShownTestIndex = 0;
  EXPECT_EQ(buildFieldArea(area, p.state), 1);
  EXPECT_EQ(area.path(), slotsInOrder({{1, 24}}));
  p.state.ShownTestIndex = 1;
  buildFieldArea(area, p.state);
  QVector<QPoint> even;
  for (int slot = 1; slot <= 23; slot += 2) even << scaled(slot);
  EXPECT_EQ(area.path(), even);

  // A point with a coordinate 0 is empty; a type that is not 1 or 2 draws nothing.
  p.state.BSVPoints.set(0, 1, 2, 1);
  buildFieldArea(area, p.state);
  EXPECT_EQ(area.AreaPointCount, 11);
  p.state.TestInfo.Param[1] = QStringLiteral("x");
  EXPECT_EQ(buildFieldArea(area, p.state), 0);
  EXPECT_FALSE(drawFieldArea(court, legend, area, 0, false));
}

TEST_F(FieldAreaTest, AGapAtMeridiansFiveToSevenGivesTheLongWayRoundPath) {
  loadTests({diplopiaTest(8, 25, {5, 6, 7})});
  buildFieldArea(area, p.state);
  EXPECT_FALSE(area.GapPathBuilt);  // cleared after the chain
  EXPECT_TRUE(area.InnerRing.isEmpty());
  ASSERT_EQ(area.AreaPointCount, 42);
  // Inner meridians 8 to 23, inner 0 to 4, outer 4 down to 0, outer 23 down to 8.
  EXPECT_EQ(area.path(), slotsInOrder({{40, 25}, {48, 44}, {5, 1}, {24, 9}}));
  // Drawn: hatched on the ring, nothing in the gap.
  drawCourt(false);
  EXPECT_GT(around(court.image(), probe(15 * 12 + 7.5, 16), Qt::black), 0);
  EXPECT_EQ(around(court.image(), probe(15 * 6 + 7.5, 16), Qt::black), 0);
}

TEST_F(FieldAreaTest, GapFindersApplyByTheirEndSlots) {
  // Every other meridian, meridian 10 diplopic: only SupDefect3 has its end slots.
  loadTests({diplopiaTest(8, 25, {10}, true), diplopiaTest(8, 25, {0})});
  p.state.ShownTestIndex = 0;
  EXPECT_FALSE(SupDefect1(area, p.state));
  EXPECT_FALSE(SupDefect2(area));
  EXPECT_TRUE(SupDefect3(area));
  EXPECT_TRUE(area.GapPathBuilt);
  EXPECT_EQ(area.AreaPointCount, 22);

  // All meridians, meridian 0 diplopic: SupDefect2 applies but finds no pair; the ring
  // cut at meridian 0 is kept, so the gap there stays open.
  p.state.ShownTestIndex = 1;
  area = FieldArea();
  EXPECT_FALSE(SupDefect1(area, p.state));
  EXPECT_FALSE(SupDefect2(area));
  EXPECT_FALSE(SupDefect3(area));
  buildFieldArea(area, p.state);
  EXPECT_EQ(area.AreaPointCount, 46);
  EXPECT_TRUE(area.InnerRing.isEmpty());
  drawCourt(false);
  EXPECT_EQ(around(court.image(), probe(4, 16), Qt::black), 0);
  EXPECT_GT(around(court.image(), probe(15 * 12 + 7.5, 16), Qt::black), 0);
}

TEST_F(FieldAreaTest, AFullRingIsTwoClosedOutlinesWithTheWedgeAtMeridianZeroHatched) {
  loadTests({diplopiaTest(10, 25), diplopiaTest(10, 25, {}, true), diplopiaTest(10, 25, {9})});
  p.state.ShownTestIndex = 0;
  buildFieldArea(area, p.state);
  EXPECT_EQ(area.path(), slotsInOrder({{1, 24}}));
  EXPECT_EQ(area.InnerRing, slotsInOrder({{25, 48}}));
  drawCourt(false);
  // Between meridians 23 and 0, and everywhere round the ring: hatched; the hole white.
  EXPECT_GT(around(court.image(), probe(-7.5, 17.5), Qt::black), 0);
  EXPECT_GT(around(court.image(), probe(97.5, 17.5), Qt::black), 0);
  EXPECT_EQ(around(court.image(), probe(52.5, 5), Qt::black), 0);
  EXPECT_EQ(around(court.image(), probe(52.5, 31), Qt::black), 0);

  // Every other meridian without a gap: 12 outer and 12 inner points.
  p.state.ShownTestIndex = 1;
  buildFieldArea(area, p.state);
  EXPECT_EQ(area.AreaPointCount, 12);
  EXPECT_EQ(area.InnerRing.size(), 12);
  // A single meridian missing is no full ring: the path cut at meridian 0 stays.
  p.state.ShownTestIndex = 2;
  buildFieldArea(area, p.state);
  EXPECT_EQ(area.AreaPointCount, 46);
  EXPECT_TRUE(area.InnerRing.isEmpty());
}

TEST_F(FieldAreaTest, HatchingInsideOrOutsideAndTheLegend) {
  loadTests({centreTest(20)});
  const QColor grey(128, 128, 128);
  drawCourt(false);
  EXPECT_GT(around(court.image(), probe(52.5, 7.5), Qt::black), 5);
  EXPECT_EQ(around(court.image(), probe(52.5, 32.5), Qt::black), 0);
  EXPECT_EQ(around(court.image(), probe(52.5, 32.5), grey), 0);
  EXPECT_GT(around(legend.image(), QPoint(64, 33), Qt::black), 5);

  // Reversed: the outside hatched grey, the area white, the legend an empty frame.
  drawCourt(true);
  EXPECT_EQ(around(court.image(), probe(52.5, 7.5), Qt::white), 49);
  EXPECT_GT(around(court.image(), probe(52.5, 32.5), grey), 5);
  EXPECT_EQ(around(legend.image(), QPoint(64, 33), Qt::white), 49);
  EXPECT_EQ(legend.image().pixelColor(2, 33), QColor(Qt::black));
}

}  // namespace
}  // namespace evu::test
