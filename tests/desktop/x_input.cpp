#include "x_input.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <iterator>

namespace evu::test {

namespace {
Display* dpy(void* d) { return static_cast<Display*>(d); }
// A window that goes while it is looked at is not a failure of the look.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }
}  // namespace

XUserInput::XUserInput() {
  XSetErrorHandler(ignoreErrors);
  Display* d = XOpenDisplay(nullptr);
  int event = 0, error = 0, major = 0, minor = 0;
  if (d && !XTestQueryExtension(d, &event, &error, &major, &minor)) {
    XCloseDisplay(d);
    d = nullptr;
  }
  // A key typed is a tap, let go at once: on a busy machine the test program may wait longer
  // to send the key's release than the server waits before it repeats a key held down, and a
  // repeated Escape would close one window more than the examiner's one press does.
  if (d) {
    XAutoRepeatOff(d);
    XSync(d, False);
  }
  display_ = d;
}

XUserInput::~XUserInput() {
  if (display_) XCloseDisplay(dpy(display_));
}

bool XUserInput::key(unsigned long keysym, bool down) const {
  if (!display_) return false;
  Display* d = dpy(display_);
  const KeyCode code = XKeysymToKeycode(d, keysym);
  if (code == 0) return false;
  XTestFakeKeyEvent(d, code, down ? True : False, CurrentTime);
  if (!down) ++letGo_;
  // Each key on its way before the next: the server keeps them in the order sent.
  XFlush(d);
  return true;
}

bool XUserInput::tap(const char* name, std::initializer_list<const char*> held) const {
  const KeySym sym = XStringToKeysym(name);
  if (sym == NoSymbol) return false;
  bool ok = true;
  for (const char* m : held) ok = key(XStringToKeysym(m), true) && ok;
  ok = key(sym, true) && ok;
  ok = key(sym, false) && ok;
  for (auto it = std::rbegin(held); it != std::rend(held); ++it) ok = key(XStringToKeysym(*it), false) && ok;
  if (display_) XSync(dpy(display_), False);
  return ok;
}

bool XUserInput::type(const QString& text) const {
  bool ok = true;
  for (const QChar c : text) {
    // Latin-1 keysyms are the characters' own codes; these are on a key's first level.
    const bool plain = c.isDigit() || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                       QStringLiteral("/.-_").contains(c);
    if (!plain) return false;
    const KeySym sym = c.unicode();
    ok = key(sym, true) && key(sym, false) && ok;
  }
  if (display_) XSync(dpy(display_), False);
  return ok;
}

void XUserInput::click(const QPoint& at) const {
  if (!display_) return;
  Display* d = dpy(display_);
  XTestFakeMotionEvent(d, DefaultScreen(d), at.x(), at.y(), CurrentTime);
  XTestFakeButtonEvent(d, 1, True, CurrentTime);
  XTestFakeButtonEvent(d, 1, False, CurrentTime);
  XSync(d, False);
}

QString XUserInput::focusName() const {
  if (!display_) return QStringLiteral("none");
  Display* d = dpy(display_);
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  if (focus == None) return QStringLiteral("none");
  if (focus == PointerRoot || focus == DefaultRootWindow(d)) return QStringLiteral("root");
  // The focus may be on a frame or a part of one: the first window up or down with a title.
  for (Window w = focus; w && w != DefaultRootWindow(d);) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
      const QString s = QString::fromLocal8Bit(name);
      XFree(name);
      return QStringLiteral("\"%1\"").arg(s);
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &count)) break;
    if (children) XFree(children);
    w = parent;
  }
  return QStringLiteral("window 0x%1 without a title").arg(focus, 0, 16);
}

}  // namespace evu::test
