// The deviation result charts: places of the gaze positions on both grids, the readout
// lines (sizes, direction words, units, "SKP") and where they are written, and the
// readings taken from a loaded deviation test file.
#include <QApplication>

#include "chart_results/chart_picture.h"
#include "deviation_test/deviation_chart.h"
#include "deviation_test/deviation_fixture.h"

namespace evu::test {
namespace {

constexpr float kPd = 100.0f / 45.0f;

TEST(DeviationChart, GridCodeZCAloneGivesTheCircularGrid) {
  EXPECT_EQ(deviationGridFor("ZC"), DeviationGrid::Circular);
  for (const char* code : {"KR", "", "zc", "ZC "}) EXPECT_EQ(deviationGridFor(code), DeviationGrid::Curved) << code;
}

TEST(DeviationChart, GazeAngleComesFromTheStoredParameter) {
  const std::pair<const char*, int> cases[] = {
      {"0", 20},  {"1", 20},    {"", 20},     {"abc", 20}, {" 25", 25}, {"25", 25},   {" 15", 15}, {"30", 30},
      {"22.5", 20}, {"24.5", 20}, {"25.5", 20}, {"14.6", 15}, {"1E30", 20}, {"-25", 20}, {"89", 20}};
  for (const auto& [param, angle] : cases) EXPECT_EQ(gazeAngleFromParam(param), angle) << param;
}

TEST(DeviationChart, PlacesOfTheNinePositions) {
  const auto near = [](QPointF a, double x, double y) { return std::abs(a.x() - x) < 0.005 && std::abs(a.y() - y) < 0.005; };
  const auto curved = curvedChartPlaces(20);
  EXPECT_TRUE(near(curved[0], 58.88, 21.12)) << curved[0].x() << "," << curved[0].y();
  EXPECT_TRUE(near(curved[3], 60, 40));
  EXPECT_TRUE(near(curved[4], 40, 40));
  EXPECT_TRUE(near(curved[8], 21.12, 58.88));
  // Mirrored: the test screen's upper left (0) is the chart's upper right.
  EXPECT_GT(curved[0].x(), curved[2].x());
  EXPECT_NEAR(curvedGridOffset(30, 30).x(), 26.57, 0.005);

  const auto circular = circularChartPlaces(20);
  EXPECT_TRUE(near(circular[0], 54.14, 25.86)) << circular[0].x() << "," << circular[0].y();
  EXPECT_TRUE(near(circular[3], 60, 40));
  EXPECT_TRUE(near(circular[7], 40, 60));
  EXPECT_TRUE(near(circular[2], 25.86, 25.86));
  EXPECT_TRUE(near(circular[4], 40, 40));
  EXPECT_TRUE(near(circularChartPlaces(30)[5], 10, 40));
}

TEST(DeviationChart, ReadoutLines) {
  struct Case {
    const char* name;
    HvtReading r;
    bool rightEye;
    bool degrees;
    QStringList lines;
  };
  const Case cases[] = {
      {"right eye", {-12, 3, -2}, true, false, {" 12  ESO", " 3  Hypo", " 2  ICT"}},
      {"left eye", {-12, 3, -2}, false, false, {" 12  EXO", " 3  Hypo", " 2  ICT"}},
      {"other signs", {7, -4, 6}, true, false, {" 7  EXO", " 4  Hyper", " 6  ECT"}},
      {"left eye, positive H", {7, 0, 0}, false, false, {" 7  ESO", " 0 Vert", " 0 Torsion"}},
      {"all zero (or never measured)", {0, 0, 0}, true, false, {" 0 Horiz", " 0 Vert", " 0 Torsion"}},
      // Degrees: H and V divided by 100/45 and rounded half to even; T is in degrees.
      {"degrees 30, 10, 5", {30, -10, 5}, true, true, {" 13  EXO", " 4  Hyper", " 5  ECT"}},
      {"degrees 2, 1", {-2, 1, 0}, true, true, {" 1  ESO", " 0  Hypo", " 0 Torsion"}},
      {"degrees 45, 70", {45, 70, -100}, false, true, {" 20  ESO", " 31  Hypo", " 100  ICT"}},
      {"degrees 100, 20", {-100, -20, 0}, false, true, {" 45  EXO", " 9  Hyper", " 0 Torsion"}},
      {"prism dioptres: T 5 as stored", {0, 0, 5}, true, false, {" 0 Horiz", " 0 Vert", " 5  ECT"}},
      {"H skipped", {500, 3, 2}, true, false, {"SKP"}},
      {"V skipped", {4, 500, 2}, false, true, {"SKP"}},
      {"T skipped", {4, 3, 500}, true, true, {"SKP"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readoutLines(c.r, c.rightEye, c.degrees, kPd), c.lines);
  }
  // A setting not yet made falls back to 100/45.
  EXPECT_EQ(shownMagnitude(HvtComponent::H, 30, true, 0), 13);
}

TEST(DeviationChart, WhereTheReadoutsAreWritten) {
  EyeReadings r{};
  r[5] = {500, 0, 0};
  const auto curved = chartReadouts(DeviationGrid::Curved, 20, r, true, false, kPd);
  ASSERT_EQ(curved.size(), 8 * 3 + 1);
  const auto places = curvedChartPlaces(20);
  // Position 0 writes 5 units left of its mark, the others 3; lines 2 units apart.
  EXPECT_NEAR(curved[0].x, 53.88, 0.005);
  EXPECT_NEAR(curved[0].y, places[0].y() - 3, 1e-9);
  EXPECT_NEAR(curved[2].y, places[0].y() + 1, 1e-9);
  EXPECT_NEAR(curved[9].x, 57, 1e-9);  // position 3's H line
  EXPECT_NEAR(curved[9].y, 37, 1e-9);
  // Position 5 skipped: one "SKP" at (x - 3, y - 2).
  EXPECT_EQ(curved[15].text, QStringLiteral("SKP"));
  EXPECT_NEAR(curved[15].x, places[5].x() - 3, 1e-9);
  EXPECT_NEAR(curved[15].y, places[5].y() - 2, 1e-9);

  const auto circular = chartReadouts(DeviationGrid::Circular, 20, r, true, false, kPd);
  const auto cp = circularChartPlaces(20);
  EXPECT_NEAR(circular[0].x, cp[0].x() - 2, 1e-9);
  EXPECT_NEAR(circular[0].y, cp[0].y() - 4, 1e-9);
  EXPECT_NEAR(circular[2].y, cp[0].y(), 1e-9);
  EXPECT_NEAR(circular[15].x, cp[5].x() - 2, 1e-9);
  EXPECT_NEAR(circular[15].y, cp[5].y() - 2, 1e-9);
}

class DeviationChartDrawing : public DeviationFixture {};

TEST_F(DeviationChartDrawing, ChartsShowTheReadingsOfTheLoadedFile) {
  DeviationTestData t0 = sampleDeviationTest(0), t1 = sampleDeviationTest(1);
  t1.grid = QStringLiteral("ZC");
  t1.param = QStringLiteral(" 25");
  t1.right[0] = {-12, 3, -2};
  t1.left[0] = {-12, 3, -2};
  t1.left[4] = {0, 500, 1};
  loadDeviationFile({t0, t1});
  const SharedState& s = p.state;
  EXPECT_EQ(s.TestInfo.Mode[1], QStringLiteral("ZC"));
  EXPECT_EQ(gazeAngleFromParam(s.TestInfo.Param[1]), 25);
  const EyeReadings right = eyeReadings(s, true, 1), left = eyeReadings(s, false, 1);
  EXPECT_EQ(readoutLines(right[0], true, false, kPd), QStringList({" 12  ESO", " 3  Hypo", " 2  ICT"}));
  EXPECT_EQ(readoutLines(left[0], false, false, kPd), QStringList({" 12  EXO", " 3  Hypo", " 2  ICT"}));
  EXPECT_EQ(readoutLines(left[4], false, false, kPd), QStringList({"SKP"}));
  for (int i = 0; i < 9; ++i) EXPECT_EQ(eyeReadings(s, true, 0)[i].h, t0.right[i][0]);

  // Drawn into a box: the grid layer, then the marks and the same texts.
  // Large boxes, where the readouts pass clear of the marks.
  ChartPicture pic;
  pic.resize(1600, 1600);
  drawDeviationGrid(pic, DeviationGrid::Circular);
  DeviationChartLook look;
  look.font = QFont(QStringLiteral("Tahoma"), 8);
  drawDeviationTest(pic, DeviationGrid::Circular, 25, left, false, false, kPd, look);
  const auto expected = chartReadouts(DeviationGrid::Circular, 25, left, false, false, kPd);
  ASSERT_EQ(pic.texts().size(), expected.size());
  for (int k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(pic.texts()[k].text, expected[k].text);
    EXPECT_EQ(pic.texts()[k].color, kReadoutColour);
  }
  // The centre mark is grey on the circular grid, black on the curved one.
  const QPoint centre = pic.toPixels(40, 40).toPoint();
  EXPECT_EQ(pic.image().pixelColor(centre), kCircularGridColour);
  ChartPicture curved;
  curved.resize(1600, 1600);
  drawDeviationGrid(curved, DeviationGrid::Curved);
  drawDeviationTest(curved, DeviationGrid::Curved, 20, right, true, false, kPd, look);
  const QPoint mark = curved.toPixels(curvedChartPlaces(20)[0].x(), curvedChartPlaces(20)[0].y()).toPoint();
  EXPECT_EQ(curved.image().pixelColor(mark), QColor(Qt::black));
  // A grid dot of the curved grid: the 30-degree square's corner at (26.57, 26.57).
  const QPointF corner = curved.toPixels(40 + curvedGridOffset(30, 30).x(), 40 + curvedGridOffset(30, 30).y());
  EXPECT_EQ(curved.image().pixelColor(static_cast<int>(corner.x()), static_cast<int>(corner.y())), kCurvedGridColour);
}

}  // namespace
}  // namespace evu::test
