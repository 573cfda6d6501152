/*
 * Reads, on X11 only, what the X server and window manager know of a program window: its announced
 * frame extents, the frame a window not yet shown will get, and where its client area really sits.
 * Off X11 each function returns nothing. Values read from the server are in the monitor's pixels
 * and are turned into the desktop's pixels the toolkit places windows in, scaled by the window's
 * device pixel ratio about its monitor's top-left corner. askedFrameExtents waits for the window
 * manager on a second connection opened once, leaving the toolkit's event queue alone, and
 * noticeOwnPlace goes the other way, telling the toolkit where its window is.
 */
#include "platform/frame_extents.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#ifdef EVU_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#endif

#include <algorithm>
#include <cmath>

namespace evu {

#ifdef EVU_HAVE_X11
namespace {

// The toolkit's own Xlib connection and the window's id, once the window has been made.
Display* toolkitDisplay(const QWidget* window) {
  // A window whose native window has not been created has no X id yet, so nothing is read for it.
  if (!window || !window->testAttribute(Qt::WA_WState_Created)) return nullptr;
  return static_cast<Display*>(programXDisplay());
}

Window idOf(const QWidget* window) { return static_cast<Window>(window->winId()); }

// The X server counts the monitor's own pixels; the toolkit, on a scaled desktop, the
// desktop's, each monitor's top-left corner the same in both.
double scaleOf(const QWidget* window) {
  const double r = window->devicePixelRatioF();
  return r > 0 ? r : 1.0;
}
QPoint monitorOrigin(const QWidget* window) {
  const QScreen* s = window->screen();
  return s ? s->geometry().topLeft() : QPoint(0, 0);
}
QMargins toDesktopPixels(const QMargins& m, double r) {
  if (r == 1.0) return m;
  // Up to a whole pixel, so that a window placed for it keeps its frame whole.
  const auto up = [r](int v) { return static_cast<int>(std::ceil(v / r - 1e-9)); };
  return QMargins(up(m.left()), up(m.top()), up(m.right()), up(m.bottom()));
}
QRect toDesktopPixels(const QRect& native, const QWidget* window) {
  const double r = scaleOf(window);
  if (r == 1.0) return native;
  const QPoint o = monitorOrigin(window);
  // Positions scale about the monitor's origin, the one corner both units share: with origin x
  // 1920 and r = 2, native x 2120 becomes 1920 + 100 / 2 = 1970.
  const auto at = [r](int v, int origin) { return static_cast<int>(std::lround((v - origin) / r)) + origin; };
  return QRect(QPoint(at(native.left(), o.x()), at(native.top(), o.y())),
               QSize(static_cast<int>(std::lround(native.width() / r)), static_cast<int>(std::lround(native.height() / r))));
}
QRect toMonitorPixels(const QRect& desktop, const QWidget* window) {
  const double r = scaleOf(window);
  if (r == 1.0) return desktop;
  const QPoint o = monitorOrigin(window);
  // The inverse of the conversion above, rounded to the nearest pixel: desktop x 1970 on that
  // monitor goes back to 1920 + 50 * 2 = 2020.
  const auto at = [r](int v, int origin) { return static_cast<int>(std::lround((v - origin) * r)) + origin; };
  return QRect(QPoint(at(desktop.left(), o.x()), at(desktop.top(), o.y())),
               QSize(static_cast<int>(std::lround(desktop.width() * r)), static_cast<int>(std::lround(desktop.height() * r))));
}

// Whether the running window manager lists `name` among what it supports.
bool supported(Display* d, const char* name) {
  // Only an existing atom is looked up; one the server has never had means the window manager
  // cannot list it.
  const Atom wanted = XInternAtom(d, name, True);
  if (wanted == 0) return false;
  const auto atoms = windowProperty32(d, DefaultRootWindow(d), "_NET_SUPPORTED", XA_ATOM, 4096);
  return atoms && std::find(atoms->begin(), atoms->end(), static_cast<long>(wanted)) != atoms->end();
}

// A connection of the program's own to the same display, for waiting on the window
// manager's answers without touching the toolkit's events. Made once, kept for the run.
Display* ownConnection(Display* toolkit) {
  // Opened at most once; when XOpenDisplay fails, the null stays and every later call returns it
  // without trying again.
  static Display* own = nullptr;
  static bool tried = false;
  if (!tried) {
    tried = true;
    own = XOpenDisplay(DisplayString(toolkit));
  }
  return own;
}

// A window manager that once let a request for frame extents go unanswered.
bool frameRequestsUnanswered = false;

}  // namespace
#endif

std::optional<QMargins> announcedFrameExtents(const QWidget* window) {
#ifdef EVU_HAVE_X11
  Display* d = toolkitDisplay(window);
  if (!d) return std::nullopt;
  const std::optional<QMargins> m = announcedFrameExtents(d, idOf(window));
  if (!m) return std::nullopt;
  return toDesktopPixels(*m, scaleOf(window));
#else
  (void)window;
  return std::nullopt;
#endif
}

std::optional<std::vector<long>> windowProperty32(void* xDisplay, unsigned long xWindow, const char* name,
                                                  unsigned long type, long most) {
#ifdef EVU_HAVE_X11
  auto* d = static_cast<Display*>(xDisplay);
  if (!d || xWindow == 0) return std::nullopt;
  const Atom prop = XInternAtom(d, name, True);
  if (prop == 0) return std::nullopt;
  Atom got = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<std::vector<long>> out;
  if (XGetWindowProperty(d, static_cast<Window>(xWindow), prop, 0, most, False, static_cast<Atom>(type), &got,
                         &format, &count, &after, &data) == Success &&
      got == static_cast<Atom>(type) && format == 32 && data) {
    const auto* v = reinterpret_cast<const long*>(data);
    out = std::vector<long>(v, v + count);
  }
  // Freed whenever Xlib handed data, also when its type or format did not match.
  if (data) XFree(data);
  return out;
#else
  (void)xDisplay;
  (void)xWindow;
  (void)name;
  (void)type;
  (void)most;
  return std::nullopt;
#endif
}

void* programXDisplay() {
#ifdef EVU_HAVE_X11
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->display() : nullptr;
#else
  return nullptr;
#endif
}

QString windowManagerName(void* xDisplay) {
#ifdef EVU_HAVE_X11
  auto* d = static_cast<Display*>(xDisplay);
  const auto check = windowProperty32(xDisplay, d ? DefaultRootWindow(d) : 0, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1);
  // The root's check property must name exactly one window; anything else counts as no window
  // manager.
  if (!check || check->size() != 1) return {};
  const Atom nameAtom = XInternAtom(d, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  QString name;
  // At most 256 32-bit units (1024 bytes) of the name are read; with format 8, count is the number
  // of bytes.
  if (XGetWindowProperty(d, static_cast<Window>((*check)[0]), nameAtom, 0, 256, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data && format == 8)
    name = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
  if (data) XFree(data);
  return name;
#else
  (void)xDisplay;
  return {};
#endif
}

std::optional<QMargins> announcedFrameExtents(void* xDisplay, unsigned long xWindow) {
#ifdef EVU_HAVE_X11
  // Four 32-bit cardinals, left, right, top, bottom.
  const auto v = windowProperty32(xDisplay, xWindow, "_NET_FRAME_EXTENTS", XA_CARDINAL, 4);
  if (!v || v->size() != 4) return std::nullopt;
  // Any value outside [0, 1000) makes the whole answer unreadable rather than a partial frame.
  const auto sane = [](long x) { return x >= 0 && x < 1000; };
  if (!std::all_of(v->begin(), v->end(), sane)) return std::nullopt;
  // The property's order is left, right, top, bottom, so items 0, 2, 1, 3 fill QMargins' left,
  // top, right, bottom.
  return QMargins(static_cast<int>((*v)[0]), static_cast<int>((*v)[2]), static_cast<int>((*v)[1]),
                  static_cast<int>((*v)[3]));
#else
  (void)xDisplay;
  (void)xWindow;
  return std::nullopt;
#endif
}

std::optional<QMargins> askedFrameExtents(const QWidget* window, int timeoutMs) {
#ifdef EVU_HAVE_X11
  Display* toolkit = toolkitDisplay(window);
  // Without the window manager's listed support for the request, or after one unanswered request,
  // no request is sent.
  if (!toolkit || frameRequestsUnanswered || !supported(toolkit, "_NET_REQUEST_FRAME_EXTENTS")) return std::nullopt;
  Display* d = ownConnection(toolkit);
  if (!d) return std::nullopt;
  const Window w = idOf(window);
  const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
  // Watched before asking, so that the answer cannot come unseen.
  XSelectInput(d, w, PropertyChangeMask);
  // The selection takes effect before the property is first read, so a change made after that read
  // arrives as an event instead of slipping between read and request.
  XSync(d, False);
  // Extents already set on the window are taken as they are, with no request sent.
  std::optional<QMargins> answer = announcedFrameExtents(d, w);
  if (!answer) {
    XEvent ask{};
    ask.xclient.type = ClientMessage;
    ask.xclient.window = w;
    ask.xclient.message_type = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
    ask.xclient.format = 32;
    // Sent to the root window with the substructure masks, the way EWMH client messages reach the
    // window manager.
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &ask);
    XFlush(d);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    bool answered = false;
    while (!answered) {
      // Every queued event is taken off this connection; only a new value of this window's frame
      // extents property ends the wait, the rest are discarded.
      while (!answered && XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        answered = e.type == PropertyNotify && e.xproperty.window == w && e.xproperty.atom == extents &&
                   e.xproperty.state == PropertyNewValue;
      }
      if (answered) break;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      // The deadline is checked between waits; poll sleeps on the connection's socket for the time
      // left, and a poll error ends the wait as a timeout.
      if (left <= 0) break;
      pollfd p{ConnectionNumber(d), POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) < 0) break;
    }
    if (answered) answer = announcedFrameExtents(d, w);
    else frameRequestsUnanswered = true;
  }
  XSelectInput(d, w, NoEventMask);
  // Passing True discards any event still queued on the program's own connection.
  XSync(d, True);  // nothing more of this window is waited for
  // The answer was read in monitor pixels; it is converted only once, here, for both the read and
  // the asked path.
  if (answer) answer = toDesktopPixels(*answer, scaleOf(window));
  return answer;
#else
  (void)window;
  (void)timeoutMs;
  return std::nullopt;
#endif
}

std::optional<ShownPlace> shownPlace(const QWidget* window) {
#ifdef EVU_HAVE_X11
  Display* d = toolkitDisplay(window);
  if (!d) return std::nullopt;
  const Window w = idOf(window);
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, w, &a)) return std::nullopt;
  int x = 0, y = 0;
  Window child = 0;
  // Translating the client's origin to the root gives its place on the screen, whatever frame
  // window the manager has put it in.
  if (!XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child)) return std::nullopt;
  // Counted as shown only when the map state is IsViewable, which needs every ancestor mapped as
  // well.
  return ShownPlace{toDesktopPixels(QRect(x, y, a.width, a.height), window), a.map_state == IsViewable};
#else
  (void)window;
  return std::nullopt;
#endif
}

void noticeOwnPlace(const QWidget* window, const QRect& client) {
#ifdef EVU_HAVE_X11
  Display* d = toolkitDisplay(window);
  if (!d) return;
  const Window w = idOf(window);
  // The client place comes in desktop pixels and is scaled to the monitor's, the units the
  // server's notice carries.
  const QRect native = toMonitorPixels(client, window);
  XEvent e{};
  e.xconfigure.type = ConfigureNotify;
  e.xconfigure.event = w;
  e.xconfigure.window = w;
  e.xconfigure.x = native.x();
  e.xconfigure.y = native.y();
  e.xconfigure.width = native.width();
  e.xconfigure.height = native.height();
  e.xconfigure.border_width = 0;
  e.xconfigure.above = None;
  e.xconfigure.override_redirect = False;
  // Sent to the window itself on the toolkit's connection with StructureNotifyMask, so only the
  // toolkit receives the notice; the window manager is left out.
  XSendEvent(d, w, False, StructureNotifyMask, &e);
  XFlush(d);
#else
  (void)window;
  (void)client;
#endif
}

}  // namespace evu
