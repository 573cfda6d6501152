#pragma once
// The primary monitor as the X server has it: in its own (device) pixels, which on a
// scaled desktop the toolkit reports only divided by the scale and rounded.
#include <QRect>
#include <optional>

namespace evu {

// The primary monitor's rectangle in the X server's pixels (the monitor the desktop marks
// primary, else the one at `origin`); nullopt off X11 or when the server cannot tell.
std::optional<QRect> primaryMonitorDevicePixels(QPoint origin);

}  // namespace evu
