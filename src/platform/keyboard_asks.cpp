#include "platform/keyboard_asks.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include "platform/frame_extents.h"

namespace evu {

namespace {

// The window manager is told that `w` is not to be given the keyboard when it puts it on the
// screen (below: Xlib's macros would clash with the toolkit's names).
void noKeyboardWhenMapped(QWidget* w);

// The window whose ask waits until it is on the screen: the latest ask, if it waits.
class WaitingAsk : public QObject {
 public:
  void wait(QWidget* w) {
    if (window_) {
      window_->removeEventFilter(this);
      // Dropped for a later ask: the window must not take the keyboard when it comes up either.
      if (widget_ && widget_ != w && !window_->isExposed()) noKeyboardWhenMapped(widget_);
    }
    widget_ = w;
    window_ = w ? w->windowHandle() : nullptr;
    if (window_) window_->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && watched == window_ && window_->isExposed()) {
      QWidget* w = widget_.data();
      widget_ = nullptr;
      wait(nullptr);
      if (w) w->activateWindow();
    }
    return false;
  }

 private:
  QPointer<QWidget> widget_;
  QPointer<QWindow> window_;
};

WaitingAsk& waiting() {
  static WaitingAsk* const ask = new WaitingAsk;
  return *ask;
}

}  // namespace

void askForTheKeyboard(QWidget* w) {
  if (!w) return;
  w = w->window();
  // A window with no native window yet takes no ask, as the toolkit's own takes none.
  const QWindow* handle = w->windowHandle();
  if (!handle || handle->isExposed()) {
    waiting().wait(nullptr);
    w->activateWindow();
    return;
  }
  waiting().wait(w);
}

}  // namespace evu

// Last: Xlib's macros (None, Bool...) would clash with names above.
#ifdef EVU_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace evu {
namespace {

// The window manager is told that `w`, which it has not put on the screen yet, is not to be given
// the keyboard when it does (_NET_WM_USER_TIME 0, as the toolkit tells it of a window shown
// without the keyboard): some window managers (metacity, xfwm4) give a window they map the
// keyboard by their own rule, after the program's later asks for other windows. The toolkit sets
// the time afresh at the examiner's next input in the window.
void noKeyboardWhenMapped(QWidget* w) {
#ifdef EVU_HAVE_X11
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* const d = x11 ? x11->display() : nullptr;
  if (!d || !w || !w->windowHandle()) return;
  auto id = static_cast<unsigned long>(w->winId());
  // The toolkit keeps the time on a window of its own where the window manager reads it there.
  if (const auto timeWindow = windowProperty32(d, id, "_NET_WM_USER_TIME_WINDOW", XA_WINDOW, 1);
      timeWindow && timeWindow->size() == 1 && (*timeWindow)[0] != 0)
    id = static_cast<unsigned long>((*timeWindow)[0]);
  const long never = 0;
  XChangeProperty(d, static_cast<Window>(id), XInternAtom(d, "_NET_WM_USER_TIME", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&never), 1);
  XFlush(d);
#else
  (void)w;
#endif
}

}  // namespace
}  // namespace evu
