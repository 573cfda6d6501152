#pragma once
// Colour options of the chart test screens. With the red/green goggles one eye sees the
// ball and the other the circle; each option is a set of colours and raster draw modes
// that keeps the two apart on some kind of display. The examiner steps through them
// with F5; the saved colours of the colour windows serve one option per eye.
#include <QColor>

namespace evu {

struct SharedState;

enum class ChartEye { Right, Left };

struct ChartScheme {
  QColor back;    // test area background
  QColor fill;    // chart dots, target marks and the eye label
  QColor ball;    // ball fill
  QColor circle;  // target circle border
  int circleMode = 13;
  int ballMode = 13;
};

// Number of options of the eye (3 right, 4 left).
int chartOptionCount(ChartEye eye);
// The option after `option` (the last one wraps to 1).
int nextChartOption(ChartEye eye, int option);
// The scheme of `option` (an option out of range counts as 1). Colours from colour texts
// fall back to their slot's default when a text is empty or malformed.
ChartScheme chartScheme(ChartEye eye, int option, const SharedState& state);

}  // namespace evu
