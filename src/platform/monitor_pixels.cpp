/*
 * Lists the X server's RandR monitors over the application's own connection and returns one
 * rectangle in device pixels. The primary monitor wins if its corner lies at `origin`; otherwise
 * it is the monitor whose corner is there. Off xcb, or below RandR 1.5, the result is nothing.
 */
#include "platform/monitor_pixels.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#if defined(EVU_HAVE_X11) && defined(EVU_HAVE_XRANDR)
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#endif

namespace evu {

std::optional<QRect> primaryMonitorDevicePixels(QPoint origin) {
#if defined(EVU_HAVE_X11) && defined(EVU_HAVE_XRANDR)
  if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* d = x11 ? x11->display() : nullptr;
  if (!d) return std::nullopt;
  // Version 1.4 gives 1*100+4 = 104, below 105, and is refused; 2.0 gives 200 and passes.
  int event = 0, error = 0, major = 0, minor = 0;
  // Monitors came with the extension's version 1.5.
  if (!XRRQueryExtension(d, &event, &error) || !XRRQueryVersion(d, &major, &minor) || major * 100 + minor < 105)
    return std::nullopt;
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(d, DefaultRootWindow(d), True, &count);
  if (!monitors) return std::nullopt;
  std::optional<QRect> primary, atOrigin;
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& m = monitors[i];
    const QRect r(m.x, m.y, m.width, m.height);
    if (m.primary) primary = r;
    // The toolkit keeps each monitor's top-left corner as the server has it.
    if (r.topLeft() == origin) atOrigin = r;
  }
  XRRFreeMonitors(monitors);
  // A primary monitor elsewhere is passed over for the one at `origin`, and when none lies there
  // the result is empty.
  if (primary && primary->topLeft() == origin) return primary;
  return atOrigin;
#else
  (void)origin;
  return std::nullopt;
#endif
}

}  // namespace evu
