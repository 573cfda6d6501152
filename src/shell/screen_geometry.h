#pragma once
// Screen geometry and testing distance. The tests divide the shorter side of the test
// screen into 80 degrees of visual angle, so half of it subtends 40 degrees at the
// testing distance.
#include <QSize>
#include <QSizeF>

#include "common/shared_state.h"

namespace evu {

class ScreenInfo;

// Smallest and largest screen side, in millimetres, that the program accepts.
inline constexpr int kMinScreenMm = 250;
inline constexpr int kMaxScreenMm = 32767;

// Testing distance for a shorter screen side of `shortSideMm`: millimetres (whole,
// half to even) and centimetres (the millimetres / 10, whole, half to even). Computed
// in double precision, so no side overflows it.
double testingDistanceMm(double shortSideMm);
double testingDistanceCm(double shortSideMm);

// Derives the screen geometry of the shared state from ScreenWidthMm and
// ScreenHeightMm (both at least 250) and the screen, and returns the main menu's size
// in twips: 60% of the screen width by 87% of its height.
QSizeF RSZForm(ShellState& s, const ScreenInfo& screen);

// The screen geometry the test screens work their stimuli out in: that of the same monitor
// unscaled, in its own (device) pixels, so that a scaled desktop shows every stimulus
// pixel for pixel as the unscaled one does. Twips convert to these pixels at the screen's
// twips per pixel, as on the unscaled monitor. On an unscaled desktop these are the shared
// state's own values (the main menu derived them from the same screen).
struct TestScreenPixels {
  double ratio = 1.0;  // device pixels per pixel of the desktop
  QSize screen;        // the monitor, in device pixels
  QSize desktop;       // the monitor, in the desktop's pixels
  float widthPx = 0, heightPx = 0;    // ScreenWidthPx, ScreenHeightPx
  double pxPerMmX = 0, pxPerMmY = 0;  // PxPerMmX, PxPerMmY

  // The device pixels a test screen's window of `window` (desktop pixels) spans. Covering
  // the monitor, as it does once shown, it spans the monitor's own pixels: its desktop size
  // times the ratio comes a pixel short of them or over wherever the ratio does not divide
  // the monitor (2880 x 1800 at 1.75 is 1646 x 1029 desktop pixels, 2880.5 x 1800.75).
  // Any other size is taken as the toolkit scales it.
  QSize devicePixelsOf(const QSize& window) const;
};
TestScreenPixels testScreenPixels(const ShellState& s, const ScreenInfo* screen);

}  // namespace evu
