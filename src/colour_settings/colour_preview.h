#pragma once
// The preview picture of a colour window: the background colour, a line bar and a
// target ring in the line colour and the ball on top, each shape mixed into what lies
// beneath in the raster draw mode the test screen uses for it, so the examiner sees the
// colours as that screen mixes them.
#include <QColor>
#include <QImage>
#include <QRect>

namespace evu {

struct PreviewScene {
  QSize sizePx;
  QColor back, line, ball;
  int lineMode = 15;  // bar and ring
  int ballMode = 13;
  QRect barPx, ringPx, ballPx;
  int ringBorderPx = 6;
  // A circle ball is the largest circle that fits its rectangle, centred in it; else
  // the ball fills its rectangle.
  bool ballIsCircle = true;
};

// The ball as drawn: for a circle ball the centred square the circle fills.
QRect drawnBallRect(const PreviewScene& scene);
QImage renderPreview(const PreviewScene& scene);

}  // namespace evu
