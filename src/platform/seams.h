#pragma once
// The seams through which every window reaches the user and the system: message and
// input boxes, opening and closing windows, time, randomness, the desktop shell, the
// screen, and leaving the program. Each has a Qt implementation (qt_platform.h) and a
// fake for tests (tests/support/fake_platform.h).
#include <QDate>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cmath>
#include <functional>
#include <optional>

class QWidget;

namespace evu {

// ---- message and input boxes ------------------------------------------------------
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Information, Question, Exclamation, Critical };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

struct MessageRequest {
  QString text;
  QString title;  // empty: the box shows the application title
  MsgButtons buttons = MsgButtons::Ok;
  MsgIcon icon = MsgIcon::None;
  // The answer of the default button (Return's answer); none: the first button's.
  std::optional<MsgAnswer> defaultAnswer = std::nullopt;
};

struct InputRequest {
  QString prompt;
  QString title;     // empty: the application title
  QString proposed;  // the proposed answer
  std::optional<QPoint> topLeftTwips;  // screen position of the box's top-left corner
};

// Title a box shows when it has none of its own.
inline constexpr const char* kApplicationTitle = "QUOR";

// A window that covers the whole screen, its panels included, sets this property true while
// the boxes opened over it are to be drawn on it, as parts of it, rather than as windows of
// their own: some window managers put their panel back over a full-screen window as soon as
// another window of the program is shown above it, and a box of its own would shut out the
// window behind it before the window manager gave it the keyboard (the toolkit drops the keys
// typed meanwhile), where a box drawn on the window takes them. Such a box answers its keys
// and clicks as any box does, shuts out clicks on the rest of the window while it is up, and
// gives the keyboard back when it is answered.
inline constexpr const char* kHostsBoxesProperty = "hostsBoxes";

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual MsgAnswer message(const MessageRequest& request) = 0;
  // nullopt when the examiner cancels.
  virtual std::optional<QString> input(const InputRequest& request) = 0;

  MsgAnswer notice(const QString& text, const QString& title = QString()) {
    return message({text, title, MsgButtons::Ok, MsgIcon::None});
  }
  MsgAnswer ask(const QString& text, MsgButtons buttons, const QString& title = QString(),
                MsgIcon icon = MsgIcon::Question) {
    return message({text, title, buttons, icon});
  }
  // A question whose Yes (or OK) throws something away that cannot be had back (a running
  // test, a file replaced, a patient or unsaved tests cleared): its keeping answer (No, or
  // Cancel) is its default button, so that a Return typed ahead, or one that lands here,
  // keeps it. Throwing it away takes a deliberate Yes (or OK).
  MsgAnswer askKeepingByDefault(const QString& text, const QString& title = QString(),
                                MsgButtons buttons = MsgButtons::YesNo, MsgIcon icon = MsgIcon::Question) {
    const MsgAnswer keep = buttons == MsgButtons::OkCancel ? MsgAnswer::Cancel : MsgAnswer::No;
    return message({text, title, buttons, icon, keep});
  }
};

// ---- windows by name ----------------------------------------------------------------
enum class ShowMode { Modeless, Modal };

// Opens, shows, hides and closes the program's windows by their names ("mainC",
// "ptdata", "TestRtN", ...). Modal windows block input to the others but never nest an
// event loop: the caller goes on at once and gets `onClosed` when the window has gone.
//
// Windows that show shared data (the patient, the test table, the test kind) show the
// state as it is now, never a copy taken when they were built: open() of a window that is
// already loaded asks it to take its data from the state again before it is raised
// (Form::refreshFromState), and every step that replaces the patient or the test table
// (a load, a new patient, a clear) calls refreshWindows() so that no open window goes on
// showing, or later storing, what was replaced.
class WindowRouter {
 public:
  virtual ~WindowRouter() = default;
  // Loads the window if it is not loaded (a loaded one takes its data from the state
  // again), then shows it and brings it forward.
  virtual void open(const QString& name, ShowMode mode = ShowMode::Modeless,
                    std::function<void()> onClosed = {}) = 0;
  // Shows a loaded window again without reloading it (no effect when not loaded).
  virtual void show(const QString& name) = 0;
  virtual void hide(const QString& name) = 0;
  // Unloads the window (its close handling runs).
  virtual void close(const QString& name) = 0;
  // Unloads the window and loads and shows it afresh, once the event loop is free.
  virtual void reload(const QString& name) = 0;
  virtual bool isLoaded(const QString& name) const = 0;
  virtual QWidget* find(const QString& name) const = 0;
  // Every loaded window takes the shared data it shows from the state again.
  virtual void refreshWindows() = 0;
};

// ---- time ------------------------------------------------------------------------------
class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic milliseconds; never wraps in the life of the program.
  virtual qint64 tickMs() const = 0;
  virtual QDate today() const = 0;
  // Seconds since midnight, local time.
  virtual double secondsSinceMidnight() const = 0;
  // Calls `fn` from the event loop once tickMs() has reached `targetTick`. Returns an id
  // for cancel().
  virtual int callAt(qint64 targetTick, std::function<void()> fn) = 0;
  // Calls `fn` every `intervalMs` until cancelled.
  virtual int every(int intervalMs, std::function<void()> fn) = 0;
  // While a box waits for its answer, the calls above wait with the rest of the program
  // (platform/box_wait.h): a call due meanwhile comes once the box is answered, a repeating
  // one misses its turns. This one comes when due all the same: for the platform's own
  // upkeep of where a window stands, which closes nothing and asks nothing.
  virtual int callAtDuringBoxes(qint64 targetTick, std::function<void()> fn) { return callAt(targetTick, std::move(fn)); }
  virtual void cancel(int id) = 0;
};

// ---- randomness -------------------------------------------------------------------------
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A value in [0, 1).
  virtual double next() = 0;
};

// ---- desktop shell ----------------------------------------------------------------------
// Hides the desktop's panel while menus and tests fill the screen and keeps the screen
// saver from starting; everything it changed is undone by restore() at exit.
class SystemShell {
 public:
  virtual ~SystemShell() = default;
  virtual void showTaskbar(bool show) = 0;
  virtual void setScreenSaverRunning() = 0;
  virtual void restore() = 0;
};

// ---- the screen -------------------------------------------------------------------------
// The program's screen is the desktop's primary monitor, whole: its windows are centred on
// it and its test screens cover it, whatever other monitors the desktop has. Places are in
// the desktop's coordinates, where the primary monitor need not start at 0,0.
//
// Sizes are in the desktop's (logical) pixels, which menus, dialogs and results windows are
// laid out in, so that they follow the desktop's scaling. A scaled desktop shows each of
// them on devicePixelRatio() of the monitor's own (device) pixels; the test screens work
// out and draw their stimuli in device pixels, as the same monitor shows them unscaled.
class ScreenInfo {
 public:
  virtual ~ScreenInfo() = default;
  virtual QSize sizePx() const = 0;
  // The monitor's top-left corner in the desktop's coordinates.
  virtual QPoint originPx() const { return QPoint(0, 0); }
  // The part of the screen that the desktop's panels leave to windows (the whole screen
  // where there are none), in the desktop's coordinates: within screenRectPx().
  virtual QRect freeAreaPx() const { return screenRectPx(); }
  // Twips (1/1440 inch) per pixel, from the screen's logical resolution.
  virtual double twipsPerPixelX() const = 0;
  virtual double twipsPerPixelY() const = 0;
  // Device pixels per pixel of the desktop: 1 on an unscaled desktop.
  virtual double devicePixelRatio() const { return 1.0; }
  QRect screenRectPx() const { return QRect(originPx(), sizePx()); }
  // The monitor's own pixels.
  virtual QSize deviceSizePx() const {
    const double r = devicePixelRatio() > 0 ? devicePixelRatio() : 1.0;
    return QSize(static_cast<int>(std::lround(sizePx().width() * r)), static_cast<int>(std::lround(sizePx().height() * r)));
  }
  double widthTwips() const { return sizePx().width() * twipsPerPixelX(); }
  double heightTwips() const { return sizePx().height() * twipsPerPixelY(); }
};

// ---- the application ----------------------------------------------------------------
class AppControl {
 public:
  virtual ~AppControl() = default;
  // Ends the program at once (the fake records it).
  virtual void quit() = 0;
  // True once quit() was called: the program is on its way out.
  virtual bool quitting() const = 0;
  virtual void processEvents() = 0;
  // Runs `fn` from the event loop after the current handler has returned (and after a box
  // waiting then is answered).
  virtual void post(std::function<void()> fn) = 0;
  virtual void beep() = 0;
};

}  // namespace evu
