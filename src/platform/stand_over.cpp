#include "platform/stand_over.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include "platform/form.h"
#include "platform/key_order.h"

// Last: Xlib's macros (None, Bool...) would clash with names above.
#ifdef EVU_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace evu {

namespace {

bool canStandOver(const QWidget* w, const QWidget* opening) {
  return w && w != opening && w->isVisible() && !closingForm(w);
}

// The kinds of window the toolkit itself makes transient on X11.
bool toolkitLinksIt(Qt::WindowType type) {
  switch (type) {
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
    case Qt::SplashScreen:
    case Qt::ToolTip:
    case Qt::Drawer:
    case Qt::Popup:
      return true;
    default:
      return false;
  }
}

}  // namespace

QWidget* windowToStandOver(const QWidget* opening) {
  // A modal window shuts out every other window it stands over: the new one stands over it
  // (a question asked while a colour dialog stands over a test screen).
  if (QWidget* modal = QApplication::activeModalWidget(); canStandOver(modal, opening)) return modal;
  // A window just shown is the newest of all, whether or not it has the keyboard yet.
  if (QWidget* coming = KeyOrder::windowComingUp(); canStandOver(coming, opening)) return coming;
  if (QWidget* active = QApplication::activeWindow(); canStandOver(active, opening)) return active;
  return nullptr;
}

void standOver(QWidget* window, QWidget* beneath) {
  if (!window || !window->isWindow()) return;
  QWidget* const over = beneath ? beneath->window() : nullptr;
  // Both need windows of their own to be linked; a window already shown stays where it is.
  window->winId();
  if (over) over->winId();
  QWindow* const handle = window->windowHandle();
  if (!handle) return;
  QWindow* parent = over ? over->windowHandle() : nullptr;
  // Never a ring: a window that stands (in turn) over this one is not put beneath it.
  for (QWindow* w = parent; w; w = w->transientParent())
    if (w == handle) {
      parent = nullptr;
      break;
    }
  handle->setTransientParent(parent);
}

namespace {

#ifdef EVU_HAVE_X11
// The program's connection to the X server; none off X11.
Display* xDisplay() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->display() : nullptr;
}
#endif

// Tells the window manager that `window` stands over `beneath` (WM_TRANSIENT_FOR), which it
// takes from a shown window as well.
void writeLink(QWindow* window, QWindow* beneath) {
#ifdef EVU_HAVE_X11
  Display* d = xDisplay();
  if (!d) return;
  const auto owner = static_cast<Window>(beneath->winId());
  XChangeProperty(d, static_cast<Window>(window->winId()), XA_WM_TRANSIENT_FOR, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&owner), 1);
  XFlush(d);
#else
  (void)window;
  (void)beneath;
#endif
}

// Asks the window manager to keep the shown `window` in the layer above normal windows
// (_NET_WM_STATE_ABOVE): some window managers (fluxbox) keep a full-screen window in a layer of
// its own above the normal one, out of reach of a window that merely stands over it.
void keepAboveNormalWindows(QWindow* window) {
#ifdef EVU_HAVE_X11
  Display* d = xDisplay();
  if (!d) return;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = static_cast<Window>(window->winId());
  e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = 1;  // add
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_ABOVE", False));
  e.xclient.data.l[3] = 1;  // from an application
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(d);
#else
  (void)window;
#endif
}

}  // namespace

void standingOverShown(QWidget* window) {
  if (!window || !window->isVisible() || !window->isWindow() || !qGuiApp) return;
  QWindow* const handle = window->windowHandle();
  QWindow* const beneath = handle ? handle->transientParent() : nullptr;
  if (!beneath || toolkitLinksIt(handle->type())) return;
  writeLink(handle, beneath);
}

void standOverFullScreen(QWidget* window, QWidget* fullScreen) {
  if (!window || !fullScreen || !window->isWindow() || !window->isVisible() || !qGuiApp) return;
  if (!fullScreen->window()->isFullScreen()) return;
  QWindow* const handle = window->windowHandle();
  QWindow* const over = fullScreen->window()->windowHandle();
  if (!handle || !over || over == handle) return;
  for (QWindow* w = over; w; w = w->transientParent())
    if (w == handle) return;
  writeLink(handle, over);
  keepAboveNormalWindows(handle);
}

}  // namespace evu
