#include "colour_settings/colour_preview.h"

#include <QPainter>
#include <algorithm>

#include "platform/canvas.h"

namespace evu {

namespace {

// A filled rectangle in a raster draw mode. The raster operations also combine the
// unused alpha byte of RGB32 pixels, so it is set back to opaque where drawn.
void fillRectInMode(QImage& image, const QRect& rect, const QColor& colour, int mode) {
  const QRect r = rect.intersected(image.rect());
  if (r.isEmpty()) return;
  {
    QPainter p(&image);
    applyDrawMode(p, mode);
    p.fillRect(r, QColor(colour.red(), colour.green(), colour.blue()));
  }
  for (int y = r.top(); y <= r.bottom(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) line[x] |= 0xff000000u;
  }
}

}  // namespace

QRect drawnBallRect(const PreviewScene& s) {
  const QRect r = s.ballPx;
  if (!s.ballIsCircle) return r;
  const int side = std::min(r.width(), r.height());
  return QRect(r.x() + (r.width() - side) / 2, r.y() + (r.height() - side) / 2, side, side);
}

QImage renderPreview(const PreviewScene& s) {
  QImage image(s.sizePx.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  image.fill(QColor(s.back.red(), s.back.green(), s.back.blue()));
  fillRectInMode(image, s.barPx, s.line, s.lineMode);
  if (s.ringPx.width() > 0 && s.ringPx.height() > 0)
    paintRing(image, s.ringPx, s.ringBorderPx, s.line, s.lineMode);
  const QRect ball = drawnBallRect(s);
  if (ball.width() > 0 && ball.height() > 0) {
    if (s.ballIsCircle) paintEllipse(image, ball, s.ball, s.ballMode);
    else fillRectInMode(image, ball, s.ball, s.ballMode);
  }
  return image;
}

}  // namespace evu
