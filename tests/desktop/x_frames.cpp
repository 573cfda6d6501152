#include "x_frames.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

#include "platform/frame_extents.h"

namespace evu::test {

namespace {
Display* dpy(void* d) { return static_cast<Display*>(d); }

// A property of 32-bit items of the given type, `count` of them, as Xlib hands them out.
std::optional<std::vector<long>> property(Display* d, Window w, const char* name, Atom type, unsigned long count) {
  const Atom prop = XInternAtom(d, name, True);
  if (prop == 0) return std::nullopt;
  Atom got = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<std::vector<long>> out;
  if (XGetWindowProperty(d, w, prop, 0, static_cast<long>(count), False, type, &got, &format, &n, &after, &data) ==
          Success &&
      got == type && format == 32 && n == count && data) {
    const auto* v = reinterpret_cast<const long*>(data);
    out = std::vector<long>(v, v + count);
  }
  if (data) XFree(data);
  return out;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }
}  // namespace

XFrames::XFrames() : display_(XOpenDisplay(nullptr)) {
  // A window that goes while it is looked at is not a failure of the look.
  XSetErrorHandler(ignoreErrors);
}

XFrames::~XFrames() {
  if (display_) XCloseDisplay(dpy(display_));
}

QSize XFrames::screenSize() const {
  if (!display_) return {};
  Display* d = dpy(display_);
  return QSize(DisplayWidth(d, DefaultScreen(d)), DisplayHeight(d, DefaultScreen(d)));
}

QRect XFrames::freeArea() const {
  const QRect whole(QPoint(0, 0), screenSize());
  if (!display_) return whole;
  Display* d = dpy(display_);
  const auto v = property(d, DefaultRootWindow(d), "_NET_WORKAREA", XA_CARDINAL, 4);
  if (!v) return whole;
  return QRect(static_cast<int>((*v)[0]), static_cast<int>((*v)[1]), static_cast<int>((*v)[2]),
               static_cast<int>((*v)[3]))
      .intersected(whole);
}

QString XFrames::windowManagerName() const {
  if (!display_) return {};
  Display* d = dpy(display_);
  const auto check = property(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1);
  if (!check) return {};
  const Atom nameAtom = XInternAtom(d, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  QString name = QStringLiteral("(unnamed)");
  if (XGetWindowProperty(d, static_cast<Window>((*check)[0]), nameAtom, 0, 256, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data && count > 0)
    name = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(count));
  if (data) XFree(data);
  return name;
}

std::optional<XFrame> XFrames::frameOf(unsigned long clientWindow) const {
  if (!display_ || clientWindow == 0) return std::nullopt;
  Display* d = dpy(display_);
  XSync(d, False);
  // The outermost window the window manager put around the client: the child of the root
  // it hangs under.
  Window w = clientWindow;
  Window top = w;
  for (int depth = 0; depth < 16; ++depth) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return std::nullopt;
    if (children) XFree(children);
    top = w;
    if (parent == root || parent == 0) break;
    w = parent;
  }
  XWindowAttributes fa{}, ca{};
  if (!XGetWindowAttributes(d, top, &fa) || !XGetWindowAttributes(d, clientWindow, &ca)) return std::nullopt;
  int cx = 0, cy = 0;
  Window child = 0;
  XTranslateCoordinates(d, clientWindow, DefaultRootWindow(d), 0, 0, &cx, &cy, &child);
  XFrame f;
  f.client = QRect(cx, cy, ca.width, ca.height);
  // Some window managers draw shadows and grips outside the frame they announce, within a
  // larger frame window: the announced frame is the one the examiner sees.
  if (const std::optional<QMargins> e = announcedFrameExtents(display_, clientWindow))
    f.frame = f.client.marginsAdded(*e);
  else
    f.frame = QRect(fa.x, fa.y, fa.width + 2 * fa.border_width, fa.height + 2 * fa.border_width);
  f.viewable = ca.map_state == IsViewable && fa.map_state == IsViewable;
  return f;
}

}  // namespace evu::test
