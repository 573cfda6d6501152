/*
 * RSZForm turns the entered screen size and the screen's twips into the shared state's aspect,
 * ratio and twips and pixels per millimetre. testScreenPixels reuses those values on an unscaled
 * desktop and recomputes them from device pixels on a scaled one. The testing distance functions
 * are plain trigonometry on the shorter side.
 */
#include "shell/screen_geometry.h"

#include <QString>
#include <cmath>

#include "common/number_text.h"
#include "platform/seams.h"

namespace evu {

namespace {
constexpr double kPi = 3.14159265358979;
}

double testingDistanceMm(double shortSideMm) {
  // Half the short side over tan 40 degrees: a 300 mm side gives 150 / 0.8391, about 178.8, so 179
  // mm (18 cm).
  return roundHalfEven((shortSideMm / 2.0) / std::tan(40.0 * kPi / 180.0));
}

double testingDistanceCm(double shortSideMm) {
  return roundHalfEven(testingDistanceMm(shortSideMm) / 10.0);
}

QSizeF RSZForm(ShellState& s, const ScreenInfo& screen) {
  const double w = s.ScreenWidthMm;
  const double h = s.ScreenHeightMm;
  double ratio;
  // The aspect is always long over short and the ratio short over long: 400 by 300 mm gives 1.333
  // and 0.75.
  if (w >= h) {
    s.ScreenAspect = static_cast<float>(w / h);
    ratio = h / w;
  } else {
    s.ScreenAspect = static_cast<float>(h / w);
    ratio = w / h;
  }
  // Four decimals, then shown as "0.000" and read back: three decimals.
  ratio = roundHalfEven(ratio * 10000.0) / 10000.0;
  s.ScreenShortLongRatio = roundHalfEven(ratio * 1000.0) / 1000.0;

  const double widthTwips = screen.widthTwips();
  const double heightTwips = screen.heightTwips();
  s.TwipsPerMmX = widthTwips / w;
  s.TwipsPerMmY = heightTwips / h;

  // Twips per pixel are rounded to whole numbers before dividing, and the pixel count is floored,
  // so a fractional last pixel is dropped.
  const double tppX = roundHalfEven(screen.twipsPerPixelX());
  const double tppY = roundHalfEven(screen.twipsPerPixelY());
  s.ScreenWidthPx = tppX > 0 ? static_cast<float>(std::floor(roundHalfEven(widthTwips) / tppX)) : 0.0f;
  s.ScreenHeightPx = tppY > 0 ? static_cast<float>(std::floor(roundHalfEven(heightTwips) / tppY)) : 0.0f;
  s.PxPerMmX = s.ScreenWidthPx / w;
  s.PxPerMmY = s.ScreenHeightPx / h;
  s.PdPerDeg = static_cast<float>(100.0 / 45.0);

  // Millimetres times TwipsPerMmX is the screen's full width in twips, so the menu is 60% of the
  // screen's twips whatever millimetres were entered.
  return QSizeF(static_cast<float>(w * 0.6 * s.TwipsPerMmX), static_cast<float>(h * 0.87 * s.TwipsPerMmY));
}

TestScreenPixels testScreenPixels(const ShellState& s, const ScreenInfo* screen) {
  TestScreenPixels t;
  // A missing screen or a non-positive ratio counts as unscaled, with a 1024 by 768 desktop when
  // no screen is given.
  t.ratio = screen && screen->devicePixelRatio() > 0 ? screen->devicePixelRatio() : 1.0;
  t.desktop = screen ? screen->sizePx() : QSize(1024, 768);
  if (t.ratio == 1.0) {
    t.screen = t.desktop;
    t.widthPx = s.ScreenWidthPx;
    t.heightPx = s.ScreenHeightPx;
    t.pxPerMmX = s.PxPerMmX;
    t.pxPerMmY = s.PxPerMmY;
    return t;
  }
  // As RSZForm on the unscaled monitor: its width in twips over its twips per pixel.
  t.screen = screen->deviceSizePx();
  const double tppX = roundHalfEven(screen->twipsPerPixelX());
  const double tppY = roundHalfEven(screen->twipsPerPixelY());
  t.widthPx = tppX > 0 ? static_cast<float>(std::floor(roundHalfEven(t.screen.width() * screen->twipsPerPixelX()) / tppX)) : 0.0f;
  t.heightPx = tppY > 0 ? static_cast<float>(std::floor(roundHalfEven(t.screen.height() * screen->twipsPerPixelY()) / tppY)) : 0.0f;
  // A zero side gives 0 pixels per millimetre instead of dividing by it.
  t.pxPerMmX = s.ScreenWidthMm > 0 ? t.widthPx / static_cast<double>(s.ScreenWidthMm) : 0.0;
  t.pxPerMmY = s.ScreenHeightMm > 0 ? t.heightPx / static_cast<double>(s.ScreenHeightMm) : 0.0;
  return t;
}

QSize TestScreenPixels::devicePixelsOf(const QSize& window) const {
  if (window == desktop) return screen;
  // As the toolkit sizes a window's pixels: to the nearest, halves up.
  return QSize(static_cast<int>(std::lround(window.width() * ratio)),
               static_cast<int>(std::lround(window.height() * ratio)));
}

}  // namespace evu
