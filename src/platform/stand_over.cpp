#include "platform/stand_over.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "platform/form.h"
#include "platform/frame_extents.h"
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
  return static_cast<Display*>(programXDisplay());
}
#endif

// Whether fluxbox manages the screen: it keeps a full-screen window in front only while the
// keyboard is in it or in a window standing right over it, and sends it to the bottom, with every
// window that stands over it, when a window further up takes the keyboard.
bool fluxboxManagesTheScreen() {
#ifdef EVU_HAVE_X11
  return windowManagerName(xDisplay()) == QLatin1String("Fluxbox");
#else
  return false;
#endif
}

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
// (_NET_WM_STATE_ABOVE), or no longer: some window managers (fluxbox) keep a full-screen window
// in a layer of its own above the normal one, out of reach of a window that merely stands over it.
void keepAboveNormalWindows(QWindow* window, bool above) {
#ifdef EVU_HAVE_X11
  Display* d = xDisplay();
  if (!d) return;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = static_cast<Window>(window->winId());
  e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = above ? 1 : 0;  // add, remove
  e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_ABOVE", False));
  e.xclient.data.l[3] = 1;  // from an application
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(d);
#else
  (void)window;
  (void)above;
#endif
}

bool shownFullScreen(const QWindow* w) { return w && w->isVisible() && (w->windowStates() & Qt::WindowFullScreen); }

// A window kept above normal windows while it stands over a full-screen window.
struct KeptAbove {
  QPointer<QWindow> window;
  QPointer<QWindow> fullScreen;
};

std::vector<KeptAbove>& keptAbove() {
  static std::vector<KeptAbove> k;
  return k;
}

// The keyboard went to another program, or came back to this one: the windows kept above normal
// windows are so only while the program has it, and only while they stand over a full-screen
// window. Another program's window the examiner turns to comes above them.
void keyboardMoved(Qt::ApplicationState state) {
  std::vector<KeptAbove>& k = keptAbove();
  std::erase_if(k, [](const KeptAbove& a) { return !a.window || !a.window->isVisible(); });
  for (const KeptAbove& a : k)
    keepAboveNormalWindows(a.window, state == Qt::ApplicationActive && shownFullScreen(a.fullScreen));
}

void watchTheKeyboard() {
  static QObject* on = nullptr;
  if (!qGuiApp || on == qGuiApp) return;
  on = qGuiApp;
  QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, qGuiApp, &keyboardMoved);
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
  if (!fullScreen->window()->isFullScreen() || !fluxboxManagesTheScreen()) return;
  QWindow* const handle = window->windowHandle();
  QWindow* const over = fullScreen->window()->windowHandle();
  if (!handle || !over || over == handle) return;
  for (QWindow* w = over; w; w = w->transientParent())
    if (w == handle) return;
  writeLink(handle, over);
  watchTheKeyboard();
  std::vector<KeptAbove>& k = keptAbove();
  std::erase_if(k, [handle](const KeptAbove& a) { return !a.window || a.window == handle; });
  k.push_back({handle, over});
  if (QGuiApplication::applicationState() == Qt::ApplicationActive) keepAboveNormalWindows(handle, true);
}

void showStandingOver(QWidget* window) {
  QWindow* const handle = window->windowHandle();
  QWindow* const beneath = handle ? handle->transientParent() : nullptr;
  QWindow* fullScreen = beneath;
  while (fullScreen && !shownFullScreen(fullScreen)) fullScreen = fullScreen->transientParent();
  if (!fullScreen || fullScreen == beneath || !fluxboxManagesTheScreen()) {
    window->show();
    return;
  }
  // The toolkit tells the window manager of the window beneath as it shows a window, before the
  // window manager takes the window on: it is shown standing over the full-screen window, then
  // given back the window beneath, which the toolkit does not tell the window manager again.
  handle->setTransientParent(fullScreen);
  window->show();
  handle->setTransientParent(beneath);
}

}  // namespace evu
