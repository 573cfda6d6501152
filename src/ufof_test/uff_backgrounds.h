#pragma once
// The court of the UFOF test screen and its dim backgrounds, without any widget.
//
// The court is a square as high as the screen. It stands centred on the screen and is
// then moved sideways toward the tested eye by half the sum of the interpupillary
// distance (mm) and the ball size (px), in screen pixels per millimetre. On it one of two
// backgrounds is drawn once per layout:
//   DrawBGFF  full field: 24 meridian lines 15 degrees apart with their labels, degree
//             circles 5 degrees apart with labels;
//   DrawBGNC  Newcastle: the six meridians of the tested eye (NewcastleAngles) and the
//             same circles.
// Angles are screen angles in radians: clockwise from the right, y downwards.
//
// Nothing here reads or writes the shared state: the callers hand in the screen's
// geometry, so that laying out the court never changes what other windows read.
#include <QColor>
#include <array>
#include <vector>

namespace evu {

class Canvas;

// Colour of the lines, circles and labels.
inline const QColor kUffLineColour = QColor(68, 68, 68);
// Default colours of the court and of the ball (0xRRGGBB).
inline constexpr unsigned int kUffCourtBackDefault = 0x333333;
inline constexpr unsigned int kUffBallDefault = 0xFF0000;
// Circles are drawn while their radius stays within this many pixels, whatever the screen.
inline constexpr float kUffMaxCircleRadiusPx = 672.0f;

// The screen width in pixels as the screen-geometry step computes it: the width in twips
// and the twips per pixel each made whole (halves to even), then divided, dropping the
// remainder. 0 when either is no usable number.
float uffScreenWidthPx(double widthTwips, double twipsPerPixelX);

// Where the court stands on the screen.
struct UffCourtPlacement {
  double pxPerMmX = 0;  // screen pixels per millimetre across
  float shift = 0;      // sideways move from the centred place, pixels
  float left = 0;       // the court's left edge on the screen (it may lie off the screen)
  int side = 0;         // the court's side, pixels
  // How far the court reaches past the nearer screen edge, pixels; 0 when it fits.
  float pastEdge = 0;
};
// `screenWidthPx` and `pxPerMmX` as the screen geometry holds them; `courtSide` the
// court's side (the screen height in pixels).
UffCourtPlacement placeUffCourt(float screenWidthPx, double pxPerMmX, int ipdMm, int ballSizePx, bool rightEye,
                                int courtSide);

// The six Newcastle meridians of an eye (entries 1 to 6 as indices 0 to 5), each
// d x 2 pi / 360 in single precision: right eye 0, 67, 144, 180, 219, 293 degrees; the
// left eye's set is the right eye's mirrored about the vertical (180 - d, modulo 360).
std::array<float, 6> NewcastleAngles(bool rightEye);

// The radii of the degree circles on a court `courtHeight` pixels high: 5 degrees apart
// (a degree is courtHeight / 80 pixels), accumulated in single precision, while at most
// kUffMaxCircleRadiusPx.
std::vector<float> uffCircleRadii(int courtHeight);

// Label places of the full-field meridians: for meridian i (15 i degrees clockwise), the
// offset of the label's top left from the line's end; meridians without a label are
// absent.
struct UffMeridianLabel {
  int i;
  int dx, dy;
};
const std::vector<UffMeridianLabel>& uffMeridianLabels();

// DrawBGFF: clears `canvas` (sized to the court) to `back` and, unless `linesHidden`,
// draws the full-field meridians, labels and circles; then keeps the picture as the
// court's background.
void DrawBGFF(Canvas& canvas, const QColor& back, bool linesHidden);
// DrawBGNC: the same with the Newcastle meridians of the eye. Returns NewcastleAngles,
// which are filled whether or not the lines are drawn.
std::array<float, 6> DrawBGNC(Canvas& canvas, const QColor& back, bool linesHidden, bool rightEye);

}  // namespace evu
