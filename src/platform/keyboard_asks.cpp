#include "platform/keyboard_asks.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <optional>

#include "platform/frame_extents.h"

namespace evu {

namespace {

// The time of the examiner's last input the window manager reads for a window (the toolkit's
// _NET_WM_USER_TIME): where it is kept and what it was.
struct UserTime {
  unsigned long xWindow = 0;
  long time = 0;
};

// Tells the window manager that `w`, not on the screen yet, is not to be given the keyboard when
// it puts it there; the time it replaced (below: Xlib's macros would clash with the toolkit's
// names).
std::optional<UserTime> noKeyboardWhenMapped(QWidget* w);
// Puts the time back, unless the toolkit has set a newer one since (the examiner's input).
void putBack(const UserTime& t);

// Once the window is on the screen, its time is put back: the window manager reads it again
// when it chooses a window to give the keyboard to later (a dialog over it closed), and passes
// by a window that claims never to have had the examiner's input.
class TimeBackWhenShown : public QObject {
 public:
  TimeBackWhenShown(QWindow* window, UserTime t) : QObject(window), t_(t) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
      putBack(t_);
      watched->removeEventFilter(this);
      deleteLater();
    }
    return false;
  }

 private:
  UserTime t_;
};

void keepNoKeyboardWhenMapped(QWidget* w) {
  QWindow* const handle = w->windowHandle();
  if (!handle) return;
  const std::optional<UserTime> t = noKeyboardWhenMapped(w);
  // Told before and not on the screen since: the time first replaced is put back.
  if (t && handle->findChildren<TimeBackWhenShown*>(Qt::FindDirectChildrenOnly).isEmpty())
    new TimeBackWhenShown(handle, *t);
}

// The window whose ask waits until it is on the screen: the latest ask, if it waits.
class WaitingAsk : public QObject {
 public:
  // `w` waits for the screen; none when the latest ask is for a window on the screen already
  // (`inFront`: that window is put in front of the one waiting, which must then not take the
  // keyboard when it comes up either). A window asked for behind another waiting one is left to
  // the window manager: should the later one go before it is on the screen (a dialog answered at
  // once), the earlier one is the window to go on in.
  void wait(QWidget* w, bool inFront = false) {
    if (window_) {
      window_->removeEventFilter(this);
      if (inFront && widget_ && !window_->isExposed()) keepNoKeyboardWhenMapped(widget_);
    }
    widget_ = w;
    window_ = w ? w->windowHandle() : nullptr;
    if (window_) window_->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && watched == window_ && window_->isExposed()) {
      QWidget* w = widget_.data();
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
    waiting().wait(nullptr, handle != nullptr);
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
// keyboard by their own rule, after the program's later asks for other windows.
std::optional<UserTime> noKeyboardWhenMapped(QWidget* w) {
#ifdef EVU_HAVE_X11
  Display* const d = static_cast<Display*>(programXDisplay());
  if (!d || !w || !w->windowHandle()) return std::nullopt;
  auto id = static_cast<unsigned long>(w->winId());
  // The toolkit keeps the time on a window of its own where the window manager reads it there.
  if (const auto timeWindow = windowProperty32(d, id, "_NET_WM_USER_TIME_WINDOW", XA_WINDOW, 1);
      timeWindow && timeWindow->size() == 1 && (*timeWindow)[0] != 0)
    id = static_cast<unsigned long>((*timeWindow)[0]);
  const auto was = windowProperty32(d, id, "_NET_WM_USER_TIME", XA_CARDINAL, 1);
  if (!was || was->size() != 1 || (*was)[0] == 0) return std::nullopt;
  const long never = 0;
  XChangeProperty(d, static_cast<Window>(id), XInternAtom(d, "_NET_WM_USER_TIME", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&never), 1);
  XFlush(d);
  return UserTime{id, (*was)[0]};
#else
  (void)w;
  return std::nullopt;
#endif
}

void putBack(const UserTime& t) {
#ifdef EVU_HAVE_X11
  Display* const d = static_cast<Display*>(programXDisplay());
  if (!d) return;
  const auto now = windowProperty32(d, t.xWindow, "_NET_WM_USER_TIME", XA_CARDINAL, 1);
  if (!now || now->size() != 1 || (*now)[0] != 0) return;
  XChangeProperty(d, static_cast<Window>(t.xWindow), XInternAtom(d, "_NET_WM_USER_TIME", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&t.time), 1);
  XFlush(d);
#else
  (void)t;
#endif
}

}  // namespace
}  // namespace evu
