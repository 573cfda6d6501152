#include "platform/frame_extents.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#ifdef EVU_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace evu {

std::optional<QMargins> announcedFrameExtents(const QWidget* window) {
#ifdef EVU_HAVE_X11
  if (!window || !qGuiApp || !window->testAttribute(Qt::WA_WState_Created)) return std::nullopt;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* d = x11 ? x11->display() : nullptr;
  if (!d) return std::nullopt;
  return announcedFrameExtents(d, static_cast<unsigned long>(window->winId()));
#else
  (void)window;
  return std::nullopt;
#endif
}

std::optional<QMargins> announcedFrameExtents(void* xDisplay, unsigned long xWindow) {
#ifdef EVU_HAVE_X11
  auto* d = static_cast<Display*>(xDisplay);
  if (!d || xWindow == 0) return std::nullopt;
  // Only read, never made: an atom the window manager never made is a property no
  // window has.
  const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", True);
  if (extents == 0) return std::nullopt;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<QMargins> out;
  // Four 32-bit cardinals, left, right, top, bottom, which Xlib hands out as longs.
  if (XGetWindowProperty(d, static_cast<Window>(xWindow), extents, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success &&
      type == XA_CARDINAL && format == 32 && count == 4 && data) {
    const auto* v = reinterpret_cast<const long*>(data);
    const auto sane = [](long x) { return x >= 0 && x < 1000; };
    if (sane(v[0]) && sane(v[1]) && sane(v[2]) && sane(v[3]))
      out = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3]));
  }
  if (data) XFree(data);
  return out;
#else
  (void)xDisplay;
  (void)xWindow;
  return std::nullopt;
#endif
}

}  // namespace evu
