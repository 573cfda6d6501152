#pragma once
// The court of the field-of-BSV screens (centre and diplopia centre): its size and place
// on the screen and the polar grid drawn on it once per load.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

namespace evu {

class Canvas;

// The court: as high as the screen, 1.25 times as wide, centred on the screen (it may
// reach past the screen's sides on a narrow screen). Sizes in whole pixels of the test
// screen: the monitor's own, as the unscaled monitor has them.
struct FieldCourt {
  QRect rect;       // on the screen window
  float maxX = 0;   // the run's right limit: scale width - 1
  float maxY = 0;   // the run's bottom limit: scale height - 1
  QSize size() const { return rect.size(); }
};
FieldCourt fieldCourtFor(const QSize& screenPx);

// Grid colour of the field screens.
inline const QColor kFieldGridColour = QColor(70, 70, 70);
// Default colours of the ball and the court.
inline constexpr unsigned int kFieldBallDefault = 0xFFFFFF;
inline constexpr unsigned int kFieldCourtDefault = 0x333333;

// The end points of the 24 meridian lines (index k: meridian k, 15k degrees clockwise
// from the right), half the court's width long, made whole (halves to even).
std::array<QPoint, 24> fieldMeridianEnds(const QSize& court);

// How many grid circles (5 degrees apart) a court of `courtHeight` pixels gets: they
// are drawn while their radius stays within 675 pixels.
int fieldCircleCount(int courtHeight);

// DrawFieldGrid: clears `canvas` (already sized to the court) to `back` and, unless
// `linesHidden`, draws the meridian lines, their labels, the circles and their labels;
// then keeps the picture as the court's background.
void drawFieldGrid(Canvas& canvas, const QColor& back, bool linesHidden);

}  // namespace evu
