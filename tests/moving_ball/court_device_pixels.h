#pragma once
// Pictures of a moving-ball test screen in the monitor's own (device) pixels, for the tests
// that run again on a scaled desktop: what the window shows against what the same monitor
// shows unscaled.
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <cmath>

#include "platform/canvas.h"

namespace evu::test {

// The window painted as the monitor shows it, in device pixels. (The offscreen platform's
// grab of a window cuts it to its size in the desktop's pixels, so the window is painted
// afresh at its device pixel ratio instead, through the same paint handlers.)
inline QImage grabDevicePixels(QWidget& window) {
  return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What a test screen shows on an unscaled monitor of `device` pixels: its black window with
// the court, as composed now, at the court view's place (`court` belongs to a screen laid
// out at the ratio 1, where view pixels are device pixels).
inline QImage unscaledScreenPicture(const QSize& device, const CanvasView& court) {
  QImage want(device, QImage::Format_RGB32);
  want.fill(Qt::black);
  QPainter painter(&want);
  painter.drawImage(court.geometry().topLeft(), court.composed());
  return want;
}

// How many device pixels of `shown` differ from `want`, leaving out those under the
// window's visible controls (each in the desktop's pixels, rounded out to device pixels):
// the controls keep the desktop's scaling and are no stimulus.
inline int stimulusPixelsDiffering(const QImage& shown, const QImage& want, const QWidget& window,
                                   const QWidget& court) {
  const double r = window.devicePixelRatioF();
  QRegion controls;
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (w == &court || !w->isVisible()) continue;
    const QRect g(w->mapTo(&window, QPoint(0, 0)), w->size());
    const int left = static_cast<int>(std::floor(g.left() * r)), top = static_cast<int>(std::floor(g.top() * r));
    const int right = static_cast<int>(std::ceil((g.left() + g.width()) * r));
    const int bottom = static_cast<int>(std::ceil((g.top() + g.height()) * r));
    controls += QRect(left, top, right - left, bottom - top);
  }
  int differing = 0;
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x) {
      if (controls.contains(QPoint(x, y))) continue;
      const bool inside = x < shown.width() && y < shown.height();
      differing += inside && shown.pixel(x, y) == want.pixel(x, y) ? 0 : 1;
    }
  return differing;
}

}  // namespace evu::test
