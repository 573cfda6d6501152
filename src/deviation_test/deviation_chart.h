#pragma once
// The deviation result charts: one eye's readings of one test at the nine gaze
// positions, on the grid the test was done on (the curved grid, or the circular grid
// for grid code "ZC"), in an 80-unit chart box (origin top left, y downward, centre
// (40, 40), one unit one degree of the test screen).
//
// The positions are numbered as the test screen numbers them, row by row from its upper
// left, and drawn mirrored left to right: position 0 is the chart's upper right, 2 its
// upper left, 3 the middle right, 4 the centre, 8 the lower left.
//
// At each position the chart writes three lines, the horizontal, vertical and torsion
// readings, each as its size followed by a direction word (" 12  ESO", " 0 Vert"), or
// "SKP" when any of the three is the skip mark 500. H and V are stored in prism
// dioptres and T in degrees; the degree view converts H and V and writes T as stored.
//
// The geometry and the texts are plain functions (checked without a window); the
// drawing goes into a ChartPicture in two layers: the grid, the same for every test
// (results windows keep it drawn once per size, see KeptGrid), and the test's marks and
// readouts drawn over it.
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

namespace evu {

class ChartPicture;
struct SharedState;

inline constexpr int kGazePositions = 9;
// A component holding this value marks a position skipped in the test.
inline constexpr int kSkippedReading = 500;
// Extent of the chart boxes' user scale on both axes.
inline constexpr double kDeviationChartSpan = 80;

enum class DeviationGrid { Curved, Circular };
// "ZC" (exactly, case-sensitive) is the circular grid; any other code the curved one.
DeviationGrid deviationGridFor(const QString& gridCode);

// One position's readings: H and V in prism dioptres, T in degrees.
struct HvtReading {
  int h = 0, v = 0, t = 0;
  bool skipped() const { return h == kSkippedReading || v == kSkippedReading || t == kSkippedReading; }
};
using EyeReadings = std::array<HvtReading, kGazePositions>;
// The readings of one eye of test column `test` (zeros where the arrays hold nothing).
EyeReadings eyeReadings(const SharedState& state, bool rightEye, int test);

// The gaze angle a test was done at, from its TestInfo.Param text: the number it holds
// taken as the test screen takes an angle (radialGazeAngle), so 15, 20, 25 or 30, and
// 20 for anything else (0 or 1 when no angle was stored, a damaged or hand-made file).
int gazeAngleFromParam(const QString& param);

// ---- geometry -----------------------------------------------------------------------------
// The curved grid's projection of the gaze direction (a, b) (degrees, right and down
// positive) as an offset from the chart centre, the rule the test screen draws its
// curved grid by: (20, 20) gives (18.88, 18.88).
QPointF curvedGridOffset(double a, double b);
// The places of the nine positions for a gaze angle, in chart units.
std::array<QPointF, kGazePositions> curvedChartPlaces(int gazeAngleDeg);
std::array<QPointF, kGazePositions> circularChartPlaces(int gazeAngleDeg);
std::array<QPointF, kGazePositions> chartPlaces(DeviationGrid grid, int gazeAngleDeg);

// ---- texts ------------------------------------------------------------------------------
enum class HvtComponent { H, V, T };
// The direction word of a reading: " ESO", " EXO", "Horiz"; " Hyper", " Hypo", "Vert";
// " ICT", " ECT", "Torsion" (the words for non-zero readings begin with a blank).
QString directionWord(HvtComponent c, int value, bool rightEye);
// The size of a reading as written: as stored in the prism-dioptre view; in the degree
// view H and V divided by `pdPerDeg` (single precision) and rounded half to even, T as
// stored (it is in degrees already). Never negative: the lowest int (a damaged file's
// reading) shows the highest.
int shownMagnitude(HvtComponent c, int value, bool degreeView, float pdPerDeg);
// The three lines of a position, or {"SKP"}.
QStringList readoutLines(const HvtReading& r, bool rightEye, bool degreeView, float pdPerDeg);

struct ChartText {
  double x = 0, y = 0;  // top-left corner, chart units
  QString text;
};
// Every text of a chart, in drawing order (positions 0 to 8).
QVector<ChartText> chartReadouts(DeviationGrid grid, int gazeAngleDeg, const EyeReadings& readings,
                                 bool rightEye, bool degreeView, float pdPerDeg);

// ---- drawing ------------------------------------------------------------------------------
inline const QColor kCurvedGridColour{51, 51, 51};
inline const QColor kCircularGridColour{153, 153, 153};
inline const QColor kReadoutColour{255, 0, 0};

// The grid layer: sets the box's 80-unit scale and draws the grid lines only.
void drawDeviationGrid(ChartPicture& pic, DeviationGrid grid);

struct DeviationChartLook {
  QFont font;            // the readouts' font
  QColor curvedMarkFill = Qt::black;  // fill of the curved chart's position marks
};
// The test layer over the grid: the nine position marks and the readouts.
void drawDeviationTest(ChartPicture& pic, DeviationGrid grid, int gazeAngleDeg, const EyeReadings& readings,
                       bool rightEye, bool degreeView, float pdPerDeg, const DeviationChartLook& look);

}  // namespace evu
