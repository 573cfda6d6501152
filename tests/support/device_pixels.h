#pragma once
// The test screens in the monitor's own (device) pixels, for the tests that run again on a
// scaled desktop: a fake monitor of so many device pixels at a scale, and what a window
// shows against what the same monitor shows unscaled.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <cmath>

#include "platform/canvas.h"
#include "shell/screen_geometry.h"
#include "support/fake_platform.h"

namespace evu::test {

// The fake screen a monitor of `device` pixels at `ratio` device pixels to a pixel of the
// desktop, of `mm` millimetres, with the screen geometry the main menu derives from it.
inline void onMonitor(FakePlatform& p, QSize device, double ratio, QSize mm) {
  p.screen.ratio = ratio;
  p.screen.size = QSize(static_cast<int>(std::lround(device.width() / ratio)),
                        static_cast<int>(std::lround(device.height() / ratio)));
  p.screen.device = device;
  p.state.ScreenWidthMm = mm.width();
  p.state.ScreenHeightMm = mm.height();
  RSZForm(p.state, p.screen);
}

// Whether `ratio` divides `devicePx` device pixels into whole pixels of the desktop.
inline bool ratioDivides(int devicePx, double ratio) {
  const double desktopPx = devicePx / ratio;
  return std::abs(desktopPx - std::round(desktopPx)) < 1e-9;
}

// A window's picture in the monitor's pixels at `ratio` device pixels to a pixel of the
// desktop, with `area` on it. The toolkit paints the window at its desktop size times the
// ratio: the monitor's pixels exactly along a side the ratio divides into whole desktop
// pixels, give or take the one that rounding adds or drops along a side it does not (on
// the monitor the window covers them all).
inline ::testing::AssertionResult paintedInDevicePixels(const QImage& shown, QSize device, double ratio, QRect area) {
  const QSize s = shown.size();
  const int offX = ratioDivides(device.width(), ratio) ? 0 : 1;
  const int offY = ratioDivides(device.height(), ratio) ? 0 : 1;
  if (std::abs(s.width() - device.width()) <= offX && std::abs(s.height() - device.height()) <= offY &&
      QRect(QPoint(0, 0), s).contains(area))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "painted " << s.width() << "x" << s.height() << " on a monitor of "
                                       << device.width() << "x" << device.height() << " at the ratio " << ratio
                                       << " (off by at most " << offX << " across, " << offY << " down), the stimuli at "
                                       << area.x() << "," << area.y() << " " << area.width() << "x" << area.height();
}

// Pixels of `shown` within `area` that differ from `want`, and around it (6 pixels, as far
// as `shown` reaches) that are not `outside`.
inline int pixelsDifferingAround(const QImage& shown, const QRect& area, const QImage& want, QRgb outside) {
  int wrong = 0;
  const QRect around = area.adjusted(-6, -6, 6, 6).intersected(shown.rect());
  for (int y = around.top(); y <= around.bottom(); ++y)
    for (int x = around.left(); x <= around.right(); ++x) {
      const QPoint c = QPoint(x, y) - area.topLeft();
      const QRgb w = want.rect().contains(c) ? want.pixel(c) : outside;
      wrong += (shown.pixel(x, y) & 0xffffff) == (w & 0xffffff) ? 0 : 1;
    }
  return wrong;
}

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
