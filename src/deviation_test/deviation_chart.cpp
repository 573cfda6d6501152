/*
 * Turns one eye's stored readings into a deviation chart. Plain geometry places the nine gaze
 * positions for a grid and gaze angle. The text functions build each position's readout lines.
 * drawDeviationGrid draws only the grid layer. drawDeviationTest draws the position marks and then
 * the texts from chartReadouts, which joins chartPlaces, readoutPlaces and readoutLines. Nothing
 * is kept between calls, and every result depends only on the arguments.
 */
#include "deviation_test/deviation_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "chart_results/chart_picture.h"
#include "chart_results/result_rules.h"
#include "common/chart_geometry.h"
#include "common/number_text.h"
#include "common/shared_state.h"
#include "deviation_test/radial_run.h"

namespace evu {

namespace {

constexpr double kPi = 3.14159265358979;
// The chart centre, 40 units in from each edge of the 80-unit box.
constexpr double kCentre = kDeviationChartSpan / 2;
// Prism dioptres per degree used when the caller's factor is zero, negative or NaN: 2.22, so 45 PD
// shows as 45 / 2.22 = 20.25, written as 20 degrees.
constexpr float kDefaultPdPerDeg = 100.0f / 45.0f;

// Readout places relative to a position's place: H line, V line, T line, "SKP".
struct ReadoutPlaces {
  QPointF h, v, t, skip;
};
// Each offset is added to a position's place to give a text's top-left corner. The lines sit two
// units apart, so on a circular chart H is written 4 units above the mark and T level with it.
ReadoutPlaces readoutPlaces(DeviationGrid grid, int position) {
  if (grid == DeviationGrid::Circular) return {{-2, -4}, {-2, -2}, {-2, 0}, {-2, -2}};
  // The upper right position of the curved chart writes further left, clear of the
  // chart's 30-degree corner.
  const double dx = position == 0 ? -5 : -3;
  return {{dx, -3}, {dx, -1}, {dx, 1}, {-3, -2}};
}

// Mirrors one gaze direction into all four quadrants by flipping the signs of the offset, so the
// grid is drawn from the positive quadrant's angles only.
void quadrantDots(ChartPicture& pic, double a, double b) {
  const QPointF o = curvedGridOffset(a, b);
  for (const double sx : {1.0, -1.0})
    for (const double sy : {1.0, -1.0}) pic.dot(kCentre + sx * o.x(), kCentre + sy * o.y(), kCurvedGridColour);
}

void drawCurvedGrid(ChartPicture& pic) {
  // Lines of equal horizontal angle, then of equal vertical angle, one degree apart.
  for (int a = 0; a <= 45; a += 5)
    for (int b = 0; b <= 45; ++b) quadrantDots(pic, a, b);
  for (int b = 0; b <= 45; b += 5)
    for (int a = 0; a <= 45; ++a) quadrantDots(pic, a, b);
  // The axes, denser and straight.
  for (double t = 1; t <= 30; t += 0.4) {
    pic.dot(kCentre + t, kCentre, kCurvedGridColour);
    pic.dot(kCentre - t, kCentre, kCurvedGridColour);
    pic.dot(kCentre, kCentre + t, kCurvedGridColour);
    pic.dot(kCentre, kCentre - t, kCurvedGridColour);
  }
  // The 30-degree square closed, the 15-degree one stopping at its corners.
  for (const int a : {0, 15, 30})
    for (double b = 0; b <= 30; b += 0.4)
      if (a == 30 || (a == 15 && b < 15)) quadrantDots(pic, a, b);
  for (double a = 0; a <= 30; a += 0.4)
    for (const int b : {0, 15, 30})
      if (b == 30 || (b == 15 && a < 15)) quadrantDots(pic, a, b);
}

void drawCircularGrid(ChartPicture& pic) {
  for (int n = 0; n < 24; ++n) {
    const double angle = n * kPi / 12;
    pic.line(kCentre, kCentre, kCentre + 45 * std::cos(angle), kCentre + 45 * std::sin(angle),
             kCircularGridColour, 1, Qt::DotLine);
  }
  // Dotted rings every 5 degrees: small circles 4.5 degrees of arc apart.
  for (int ring = 1; ring <= 9; ++ring) {
    const double radius = 5.0 * ring;
    for (int n = 1; n <= 80; ++n) {
      const double angle = n * 2 * kPi / 80;
      pic.circle(kCentre + radius * std::cos(angle), kCentre + radius * std::sin(angle), 0.1, kCircularGridColour);
    }
  }
}

}  // namespace

DeviationGrid deviationGridFor(const QString& gridCode) {
  return gridCode == QLatin1String("ZC") ? DeviationGrid::Circular : DeviationGrid::Curved;
}

EyeReadings eyeReadings(const SharedState& state, bool rightEye, int test) {
  // H, V and T are stored at third index 1, 2 and 3. VArray::get returns 0 outside the bounds, so
  // a missing test or position reads as zeros, not as skipped.
  const VArray3<int>& a = rightEye ? state.RightHvt : state.LeftHvt;
  EyeReadings r{};
  for (int i = 0; i < kGazePositions; ++i) r[i] = {a.get(i, test, 1), a.get(i, test, 2), a.get(i, test, 3)};
  return r;
}

int gazeAngleFromParam(const QString& param) { return radialGazeAngle(leadingNumber(param)); }

// tan(a)/sqrt(tan²b+1) equals tan(a)·cos(b). For (20, 20), tan 20 · cos 20 = sin 20 = 0.342, whose
// arctangent is 18.88 degrees.
QPointF curvedGridOffset(double a, double b) {
  const double ta = std::tan(a * kChartDegToRad);
  const double tb = std::tan(b * kChartDegToRad);
  return {std::atan(ta / std::sqrt(tb * tb + 1)) / kChartDegToRad,
          std::atan(tb / std::sqrt(ta * ta + 1)) / kChartDegToRad};
}

std::array<QPointF, kGazePositions> curvedChartPlaces(int gazeAngleDeg) {
  std::array<QPointF, kGazePositions> places;
  int i = 0;
  // Rows run top to bottom and columns right to left, so index 0 is column 1, row -1: the upper
  // right, which gives the mirrored numbering.
  for (int row = -1; row <= 1; ++row)
    for (int column = 1; column >= -1; --column)
      places[i++] = QPointF(kCentre, kCentre) + curvedGridOffset(gazeAngleDeg * column, gazeAngleDeg * row);
  return places;
}

std::array<QPointF, kGazePositions> circularChartPlaces(int gazeAngleDeg) {
  std::array<QPointF, kGazePositions> places;
  places[4] = QPointF(kCentre, kCentre);
  // Clockwise on the screen from the right, 45 degrees apart.
  static constexpr int kPositionAt[8] = {3, 6, 7, 8, 5, 2, 1, 0};
  for (int n = 0; n < 8; ++n) {
    const double angle = n * kPi / 4;
    places[kPositionAt[n]] = QPointF(kCentre + gazeAngleDeg * std::cos(angle), kCentre + gazeAngleDeg * std::sin(angle));
  }
  return places;
}

std::array<QPointF, kGazePositions> chartPlaces(DeviationGrid grid, int gazeAngleDeg) {
  return grid == DeviationGrid::Circular ? circularChartPlaces(gazeAngleDeg) : curvedChartPlaces(gazeAngleDeg);
}

QString directionWord(HvtComponent c, int value, bool rightEye) {
  switch (c) {
    case HvtComponent::H:
      if (value == 0) return QStringLiteral("Horiz");
      // An eye turned in shows a negative reading on the right eye, a positive one on
      // the left.
      return (value < 0) == rightEye ? QStringLiteral(" ESO") : QStringLiteral(" EXO");
    case HvtComponent::V:
      if (value == 0) return QStringLiteral("Vert");
      return value < 0 ? QStringLiteral(" Hyper") : QStringLiteral(" Hypo");
    case HvtComponent::T:
      if (value == 0) return QStringLiteral("Torsion");
      return value < 0 ? QStringLiteral(" ICT") : QStringLiteral(" ECT");
  }
  return QString();
}

int shownMagnitude(HvtComponent c, int value, bool degreeView, float pdPerDeg) {
  // A damaged file's reading can be the lowest int, whose size has no int: it is worked
  // out in 64 bits and shown clamped to the int range, as the other drawings clamp.
  const int64_t magnitude = std::min<int64_t>(std::abs(int64_t{value}), INT32_MAX);
  // Torsion is stored in degrees, so it is never divided, whichever view is chosen.
  if (!degreeView || c == HvtComponent::T) return static_cast<int>(magnitude);
  const float perDeg = pdPerDeg > 0 ? pdPerDeg : kDefaultPdPerDeg;
  const float degrees = static_cast<float>(magnitude) / perDeg;
  return roundToInt32(degrees);
}

QStringList readoutLines(const HvtReading& r, bool rightEye, bool degreeView, float pdPerDeg) {
  // One skipped component turns the whole position into a single SKP line, which chartReadouts
  // places at the skip offset.
  if (r.skipped()) return {QStringLiteral("SKP")};
  auto line = [&](HvtComponent c, int value) {
    return countText(shownMagnitude(c, value, degreeView, pdPerDeg)) + QLatin1Char(' ') +
           directionWord(c, value, rightEye);
  };
  return {line(HvtComponent::H, r.h), line(HvtComponent::V, r.v), line(HvtComponent::T, r.t)};
}

QVector<ChartText> chartReadouts(DeviationGrid grid, int gazeAngleDeg, const EyeReadings& readings,
                                 bool rightEye, bool degreeView, float pdPerDeg) {
  const auto places = chartPlaces(grid, gazeAngleDeg);
  QVector<ChartText> texts;
  for (int i = 0; i < kGazePositions; ++i) {
    const QPointF at = places[i];
    // A circular chart writes nothing at a place on the box's left or top edge.
    if (grid == DeviationGrid::Circular && (at.x() == 0 || at.y() == 0)) continue;
    const ReadoutPlaces rp = readoutPlaces(grid, i);
    const QStringList lines = readoutLines(readings[i], rightEye, degreeView, pdPerDeg);
    // A single line can only be SKP. Otherwise there are always three lines, matched in order to
    // the H, V and T offsets.
    if (lines.size() == 1) {
      texts.append({at.x() + rp.skip.x(), at.y() + rp.skip.y(), lines[0]});
      continue;
    }
    const QPointF offsets[3] = {rp.h, rp.v, rp.t};
    for (int k = 0; k < 3; ++k) texts.append({at.x() + offsets[k].x(), at.y() + offsets[k].y(), lines[k]});
  }
  return texts;
}

void drawDeviationGrid(ChartPicture& pic, DeviationGrid grid) {
  pic.setUserScale(kDeviationChartSpan, kDeviationChartSpan);
  if (grid == DeviationGrid::Circular) drawCircularGrid(pic);
  else drawCurvedGrid(pic);
}

void drawDeviationTest(ChartPicture& pic, DeviationGrid grid, int gazeAngleDeg, const EyeReadings& readings,
                       bool rightEye, bool degreeView, float pdPerDeg, const DeviationChartLook& look) {
  // Setting the scale again puts the marks and texts in the same 80-unit space as the grid layer,
  // whichever call drew that layer.
  pic.setUserScale(kDeviationChartSpan, kDeviationChartSpan);
  const bool circular = grid == DeviationGrid::Circular;
  const QColor markColour = circular ? kCircularGridColour : kCurvedGridColour;
  const QColor markFill = circular ? kCircularGridColour : look.curvedMarkFill;
  const double radius = circular ? 0.3 : 0.2;
  for (const QPointF& at : chartPlaces(grid, gazeAngleDeg)) pic.circle(at.x(), at.y(), radius, markColour, markFill);
  for (const ChartText& t : chartReadouts(grid, gazeAngleDeg, readings, rightEye, degreeView, pdPerDeg))
    pic.text(t.x, t.y, t.text, look.font, kReadoutColour);
}

}  // namespace evu
