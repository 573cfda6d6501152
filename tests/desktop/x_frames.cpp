/*
 * Reads and drives the desktop over X connections of its own: screen and free-area sizes, the
 * frame a window manager put around a client, the root's children in stacking order, screen
 * pixels, and requests to the window manager to close, activate, minimise or map a window. The
 * tree walks sync first, so they see every request sent before them. XActivationRequests collects
 * activation requests that applications send to the root; StoppedWindowManager freezes the window
 * manager's process group for its lifetime; XOtherProgram shows a plain window of another program
 * that can take the keyboard. Each object whose display did not open does nothing and answers
 * empty, zero or false.
 */
#include "x_frames.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>
#include <signal.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "platform/frame_extents.h"

namespace evu::test {

namespace {
Display* dpy(void* d) { return static_cast<Display*>(d); }

// A property of 32-bit items of the given type, exactly `count` of them.
std::optional<std::vector<long>> property(Display* d, Window w, const char* name, Atom type, unsigned long count) {
  // Any other count gives nothing, so a property that is shorter, or longer than asked for, counts
  // as absent.
  auto v = windowProperty32(d, w, name, type, static_cast<long>(count));
  if (!v || v->size() != count) return std::nullopt;
  return v;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

// Whether the X server sends the keys to the client window `client`: to the window itself, or
// to the frame the window manager put around it.
bool keyboardOn(Display* d, unsigned long client) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  for (Window w = static_cast<Window>(client); w && w != DefaultRootWindow(d);) {
    if (focus == w) return true;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) break;
    if (children) XFree(children);
    w = parent;
  }
  return false;
}
}  // namespace

// Xlib keeps one error handler for the whole process, so this one covers every connection, and it
// is set even when the display did not open.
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

QRect XFrames::screenRect() const {
  const QRect whole(QPoint(0, 0), screenSize());
  // EVU_TEST_PRIMARY is "x,y,width,height"; "0,0,1024,768" on a 1920x1080 screen gives that
  // rectangle, and one with a zero width, or without four fields, gives the whole screen.
  const QStringList v = qEnvironmentVariable("EVU_TEST_PRIMARY").split(QLatin1Char(','));
  if (v.size() != 4) return whole;
  const QRect primary(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt());
  return primary.isValid() ? primary.intersected(whole) : whole;
}

QRect XFrames::freeArea() const {
  const QRect whole = screenRect();
  if (!display_) return whole;
  Display* d = dpy(display_);
  // With exactly four items only: a work area listing one rectangle per desktop, say eight items
  // for two, leaves the whole screen rect.
  const auto v = property(d, DefaultRootWindow(d), "_NET_WORKAREA", XA_CARDINAL, 4);
  if (!v) return whole;
  return QRect(static_cast<int>((*v)[0]), static_cast<int>((*v)[1]), static_cast<int>((*v)[2]),
               static_cast<int>((*v)[3]))
      .intersected(whole);
}

QString XFrames::windowManagerName() const {
  if (!display_) return {};
  const QString name = evu::windowManagerName(display_);
  // A window manager that runs without naming itself.
  if (name.isEmpty() && property(dpy(display_), DefaultRootWindow(dpy(display_)), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, 1))
    return QStringLiteral("(unnamed)");
  return name;
}

std::optional<XFrame> XFrames::frameOf(unsigned long clientWindow) const {
  if (!display_ || clientWindow == 0) return std::nullopt;
  Display* d = dpy(display_);
  // So that the tree and geometry read below include every request already sent on this
  // connection.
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
    // Stops at the child of the root; a client with no frame is its own top, and after 16 levels
    // the last window walked is used.
    if (parent == root || parent == 0) break;
    w = parent;
  }
  XWindowAttributes fa{}, ca{};
  if (!XGetWindowAttributes(d, top, &fa) || !XGetWindowAttributes(d, clientWindow, &ca)) return std::nullopt;
  int cx = 0, cy = 0;
  Window child = 0;
  // Only the client's root position is translated: the top's x and y are already relative to its
  // parent, the root.
  XTranslateCoordinates(d, clientWindow, DefaultRootWindow(d), 0, 0, &cx, &cy, &child);
  XFrame f;
  f.client = QRect(cx, cy, ca.width, ca.height);
  // Some window managers draw shadows and grips outside the frame they announce, within a
  // larger frame window: the announced frame is the one the examiner sees.
  if (const std::optional<QMargins> e = announcedFrameExtents(display_, clientWindow))
    f.frame = f.client.marginsAdded(*e);
  else
    f.frame = QRect(fa.x, fa.y, fa.width + 2 * fa.border_width, fa.height + 2 * fa.border_width);
  // IsViewable needs every ancestor mapped as well, so both checks fail while the frame is
  // unmapped.
  f.viewable = ca.map_state == IsViewable && fa.map_state == IsViewable;
  return f;
}


namespace {
// The name of a window or, for a frame, of the first named window inside it.
QString nameWithin(Display* d, Window w, int depth) {
  char* raw = nullptr;
  if (XFetchName(d, w, &raw) && raw) {
    const QString name = QString::fromLocal8Bit(raw);
    XFree(raw);
    if (!name.isEmpty()) return name;
  }
  if (depth <= 0) return {};
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  QString found;
  if (XQueryTree(d, w, &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n && found.isEmpty(); ++i) found = nameWithin(d, children[i], depth - 1);
  }
  if (children) XFree(children);
  return found;
}
}  // namespace

// XQueryTree lists the root's children bottom first, so the result is in stacking order from the
// bottom up.
std::vector<XTopLevel> XFrames::stackingOrder() const {
  std::vector<XTopLevel> out;
  if (!display_) return out;
  Display* d = dpy(display_);
  XSync(d, False);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return out;
  for (unsigned int i = 0; i < n; ++i) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, children[i], &a)) continue;  // gone meanwhile
    XTopLevel t;
    t.id = children[i];
    t.rect = QRect(a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width);
    t.viewable = a.map_state == IsViewable;
    t.inputOnly = a.c_class == InputOnly;
    // Names are looked up only for shown windows that draw, as the slowest part of the walk.
    if (t.viewable && !t.inputOnly) t.name = nameWithin(d, children[i], 3);
    out.push_back(t);
  }
  if (children) XFree(children);
  return out;
}

// Unlike frameOf, gives 0 when the window is gone or sits deeper than 16 levels.
unsigned long XFrames::topLevelOf(unsigned long clientWindow) const {
  if (!display_ || clientWindow == 0) return 0;
  Display* d = dpy(display_);
  XSync(d, False);
  Window w = clientWindow;
  for (int depth = 0; depth < 16; ++depth) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
    if (children) XFree(children);
    if (parent == root || parent == 0) return w;
    w = parent;
  }
  return 0;
}

unsigned long XFrames::topLevelAt(const QPoint& at) const {
  const std::vector<XTopLevel> order = stackingOrder();
  // From the top of the stack down, so the first shown window containing the point is the one seen
  // there.
  for (auto t = order.rbegin(); t != order.rend(); ++t)
    if (t->viewable && !t->inputOnly && t->rect.contains(at)) return t->id;
  return 0;
}

QImage XFrames::screenImage(const QRect& area) const {
  if (!display_) return {};
  Display* d = dpy(display_);
  const QRect r = area.intersected(QRect(QPoint(0, 0), screenSize()));
  if (r.isEmpty()) return {};
  XSync(d, False);
  XImage* img = XGetImage(d, DefaultRootWindow(d), r.x(), r.y(), static_cast<unsigned>(r.width()),
                          static_cast<unsigned>(r.height()), AllPlanes, ZPixmap);
  if (!img) return {};
  // A channel of a pixel, by the image's own mask for it, scaled to 0..255.
  const auto channel = [](unsigned long pixel, unsigned long mask) {
    // Without this the shift loop would never find a set bit.
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long top = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255 / top);
  };
  QImage out(r.size(), QImage::Format_RGB32);
  for (int y = 0; y < r.height(); ++y)
    for (int x = 0; x < r.width(); ++x) {
      const unsigned long p = XGetPixel(img, x, y);
      out.setPixel(x, y, qRgb(channel(p, img->red_mask), channel(p, img->green_mask), channel(p, img->blue_mask)));
    }
  XDestroyImage(img);
  return out;
}

QStringList XFrames::atomsOf(unsigned long window, const char* property) const {
  QStringList names;
  if (!display_ || window == 0) return names;
  Display* d = dpy(display_);
  // Atoms the server can no longer name are left out.
  if (const auto atoms = windowProperty32(d, static_cast<Window>(window), property, XA_ATOM, 64))
    for (const long a : *atoms) {
      char* name = XGetAtomName(d, static_cast<Atom>(a));
      if (name) {
        names << QString::fromLatin1(name);
        XFree(name);
      }
    }
  return names;
}


namespace {
// The client under `w` (itself, or a window the window manager put it in) that process
// `pid` shows with `titlePart` in its title.
unsigned long clientWithin(Display* d, Window w, qint64 pid, const QString& titlePart, int depth) {
  const auto pidOf = property(d, w, "_NET_WM_PID", XA_CARDINAL, 1);
  char* raw = nullptr;
  if (pidOf && (*pidOf)[0] == pid && XFetchName(d, w, &raw) && raw) {
    const bool named = QString::fromLocal8Bit(raw).contains(titlePart);
    XFree(raw);
    XWindowAttributes a{};
    if (named && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) return w;
  }
  if (depth <= 0) return 0;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  unsigned long found = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n))
    for (unsigned int i = 0; i < n && !found; ++i) found = clientWithin(d, children[i], pid, titlePart, depth - 1);
  if (children) XFree(children);
  return found;
}
}  // namespace

unsigned long XFrames::clientOf(qint64 pid, const QString& titlePart) const {
  if (!display_) return 0;
  Display* d = dpy(display_);
  XSync(d, False);
  // Four levels from the root reach a client inside nested frames of the window manager.
  return clientWithin(d, DefaultRootWindow(d), pid, titlePart, 4);
}

void XFrames::movePointer(const QPoint& at) const {
  if (!display_) return;
  Display* d = dpy(display_);
  // With no source window the pointer goes to the absolute root position.
  XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, at.x(), at.y());
  XSync(d, False);
}

void XFrames::askToClose(unsigned long clientWindow) const {
  if (!display_) return;
  Display* d = dpy(display_);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = clientWindow;
  e.xclient.message_type = XInternAtom(d, "_NET_CLOSE_WINDOW", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = CurrentTime;
  e.xclient.data.l[1] = 2;  // from a pager or a tool, as wmctrl says
  // Sent to the root with the substructure masks, where the window manager listens for such
  // requests.
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XSync(d, False);
}

namespace {
// The window manager's request `type` about `w`, sent to the root as the EWMH has tools send it.
void sendToTheWindowManager(Display* d, Window w, const char* type, std::initializer_list<long> data) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, type, False);
  e.xclient.format = 32;
  int i = 0;
  for (const long v : data) e.xclient.data.l[i++] = v;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XSync(d, False);
}
}  // namespace

void XFrames::minimise(unsigned long clientWindow) const {
  if (!display_ || clientWindow == 0) return;
  Display* d = dpy(display_);
  // XIconifyWindow asks the window manager, through the root, to iconify; the state changes once
  // it acts.
  XIconifyWindow(d, static_cast<Window>(clientWindow), DefaultScreen(d));
  XSync(d, False);
}

void XFrames::activate(unsigned long clientWindow) const {
  if (!display_ || clientWindow == 0) return;
  // From a pager or a tool (2), which the window managers do not hold back as they may an
  // application's own request; no window of the tool's active.
  sendToTheWindowManager(dpy(display_), static_cast<Window>(clientWindow), "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
}

bool XFrames::hasTheKeyboard(unsigned long clientWindow) const {
  return display_ && clientWindow != 0 && keyboardOn(dpy(display_), clientWindow);
}

void XFrames::map(unsigned long clientWindow) const {
  if (!display_ || clientWindow == 0) return;
  Display* d = dpy(display_);
  XMapWindow(d, static_cast<Window>(clientWindow));
  XSync(d, False);
}

// An answer on the window's _NET_FRAME_EXTENTS shows the window manager has come to this request;
// false after `ms` without one, or with no display.
bool XFrames::windowManagerCaughtUp(int ms) const {
  if (!display_) return false;
  Display* d = dpy(display_);
  // A window of its own that is never shown: asking its frame changes nothing on the screen.
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 10, 10, 0, 0, 0);
  XSelectInput(d, w, PropertyChangeMask);
  const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
  sendToTheWindowManager(d, w, "_NET_REQUEST_FRAME_EXTENTS", {});
  QElapsedTimer t;
  t.start();
  bool answered = false;
  while (!answered && t.elapsed() < ms) {
    while (!answered && XPending(d) > 0) {
      XEvent e;
      XNextEvent(d, &e);
      answered = e.type == PropertyNotify && e.xproperty.window == w && e.xproperty.atom == extents;
    }
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    // Waits up to 20 ms for input, so the loop can run past `ms` by about that much.
    if (!answered) poll(&p, 1, 20);
  }
  XDestroyWindow(d, w);
  // Discards what is left in the queue, so nothing of this probe reaches the next call.
  XSync(d, True);
  return answered;
}

StoppedWindowManager::StoppedWindowManager() {
  const QByteArray group = qgetenv("EVU_TEST_WM_GROUP");
  const long g = group.toLong();
  // A negative pid signals the whole group; group_ is kept only when the stop worked, so the
  // destructor resumes only what was stopped.
  if (g > 0 && kill(static_cast<pid_t>(-g), SIGSTOP) == 0) group_ = g;
}

StoppedWindowManager::~StoppedWindowManager() {
  if (group_ > 0) kill(static_cast<pid_t>(-group_), SIGCONT);
}

XActivationRequests::XActivationRequests() : display_(XOpenDisplay(nullptr)) {
  if (!display_) return;
  Display* d = dpy(display_);
  // Client messages sent to the root with SubstructureNotifyMask, as activation requests are,
  // reach this connection too.
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
}

XActivationRequests::~XActivationRequests() {
  if (display_) XCloseDisplay(dpy(display_));
}

int XActivationRequests::fromAnApplicationFor(unsigned long clientWindow) {
  if (!display_) return 0;
  Display* d = dpy(display_);
  const Atom active = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
  // Behind a round trip, every request the server handled before it has been handed round.
  XSync(d, False);
  while (XPending(d) > 0) {
    XEvent e{};
    XNextEvent(d, &e);
    // Source 1 marks a request from an application, not from a pager or tool; they pile up across
    // calls, so the count covers every request since construction.
    if (e.type == ClientMessage && e.xclient.message_type == active && e.xclient.data.l[0] == 1)
      fromApplications_.push_back(e.xclient.window);
  }
  return static_cast<int>(std::count(fromApplications_.begin(), fromApplications_.end(), clientWindow));
}

XOtherProgram::XOtherProgram(const QString& title, const QSize& size) : display_(XOpenDisplay(nullptr)) {
  if (!display_) return;
  Display* d = dpy(display_);
  const int screen = DefaultScreen(d);
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(size.width()),
                                       static_cast<unsigned>(size.height()), 0, BlackPixel(d, screen),
                                       WhitePixel(d, screen));
  window_ = w;
  const QByteArray name = title.toUtf8();
  XStoreName(d, w, name.constData());
  // Where it asks to be, as a program placed by its user: clear of the program's centred windows.
  XSizeHints hints{};
  hints.flags = USPosition | USSize;
  hints.x = 0;
  hints.y = 0;
  hints.width = size.width();
  hints.height = size.height();
  XSetWMNormalHints(d, w, &hints);
  XWMHints wm{};
  // Input true, so the window manager gives it the keyboard when asked.
  wm.flags = InputHint | StateHint;
  wm.input = True;
  wm.initial_state = NormalState;
  XSetWMHints(d, w, &wm);
  XMapRaised(d, w);
  XSync(d, False);
}

XOtherProgram::~XOtherProgram() {
  if (!display_) return;
  Display* d = dpy(display_);
  XDestroyWindow(d, static_cast<Window>(window_));
  XCloseDisplay(d);
}

void XOtherProgram::takeTheKeyboard() const {
  if (!display_) return;
  Display* d = dpy(display_);
  const Window w = static_cast<Window>(window_);
  XWindowAttributes a{};
  // Focus can only go to a viewable window; an unmapped one is left alone.
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return;
  XRaiseWindow(d, w);
  // Asks the window manager and also sets the focus directly, so either alone suffices.
  sendToTheWindowManager(d, w, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
  XSetInputFocus(d, w, RevertToParent, CurrentTime);
  XSync(d, False);
}

bool XOtherProgram::hasTheKeyboard() const { return display_ && keyboardOn(dpy(display_), window_); }

}  // namespace evu::test
