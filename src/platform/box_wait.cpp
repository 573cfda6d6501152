#include "platform/box_wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <deque>
#include <utility>
#include <vector>

#ifdef EVU_HAVE_X11
#include <QAbstractNativeEventFilter>
#include <xcb/xcb.h>
#endif

#include "platform/form.h"
#include "platform/frame_extents.h"
#include "platform/key_order.h"
#include "platform/keyboard_asks.h"
#include "platform/run_holds.h"
#include "platform/stand_over.h"

namespace evu {

namespace {

bool within(const QObject* o, const QObject* root) {
  if (!root) return false;
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// The widget an event for `o` goes to: `o` itself, or the widget an access key or a
// shortcut object belongs to.
QWidget* widgetOf(QObject* o) {
  for (; o; o = o->parent())
    if (o->isWidgetType()) return static_cast<QWidget*>(o);
  return nullptr;
}

// The window of the program (a Form) that `o` is part of, if any: the toolkit's own windows
// (a box, a dialog, a popup without a parent) are none.
const Form* formOf(const QObject* o) {
  for (; o; o = o->parent())
    if (auto* f = qobject_cast<const Form*>(o)) return f;
  return nullptr;
}

bool isInput(QEvent::Type t) {
  switch (t) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
    case QEvent::GestureOverride:
    // What another program drops, and text an input method commits, change a window as a
    // key does.
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::InputMethod:
      return true;
    default:
      return false;
  }
}

// One box waiting: what takes input while it does.
struct Frame {
  QPointer<QWidget> box;
  QPointer<QWidget> drawnOn;
  QPointer<QWidget> shield;
  bool real = false;  // a real box: input for the program's other windows is shut out
  // The box, or a window it stands over, went down with the keyboard in it: the window manager
  // hands the keyboard on to another window, and that next change of the keyboard is its doing,
  // not the examiner's.
  bool keyboardToBeHandedOn = false;
  // The part that takes input: the shield the box is drawn in, or the box's own window.
  const QObject* root() const { return shield ? static_cast<const QObject*>(shield) : box.data(); }
  QWidget* keyWindow() const {
    if (drawnOn) return drawnOn->window();
    return box ? box->window() : nullptr;
  }
};

std::vector<Frame>& frames() {
  static std::vector<Frame> f;
  return f;
}

// Whether `o` is in a window the innermost box shuts out: one of the program's windows, or a
// box that waits outside it (only the innermost box takes input), and no part of that box.
bool behindTheBox(const QObject* o) {
  const std::vector<Frame>& f = frames();
  if (f.empty() || within(o, f.back().root())) return false;
  if (formOf(o)) return true;
  for (std::size_t i = 0; i + 1 < f.size(); ++i)
    if (f[i].real && within(o, f[i].root())) return true;
  return false;
}

// Whether the box's window `w`, or a window it stands over, is going down (minimised) as the X
// server has it, while the toolkit still has it up: a window manager that hands the keyboard on
// before it takes the window down (xfwm4) tells the program of the keyboard first, and the toolkit
// hears of the window going down only after that.
bool goingDownUnheard(const QWidget* w) {
  for (const QWindow* h = w ? w->windowHandle() : nullptr; h; h = h->transientParent()) {
    const QWidget* d = widgetOfWindow(h);
    if (!d || d->isMinimized() || !h->isExposed()) continue;
    if (const std::optional<ShownPlace> at = shownPlace(d); at && !at->shown) return true;
  }
  return false;
}

// The examiner turned to `turnedTo`, a window the box shuts out (a click on it, a panel's task
// button, Alt+Tab): the box, or the window it is drawn on, comes back in front with the
// keyboard, as the toolkit brings its modal window forward; one that is down (minimised) is
// restored, and so is a window it stands over that is down with it (metacity keeps a window down
// while one it stands over is). A box of its own window turned away from to a full-screen test
// screen is told to the window manager as standing over that screen, which some window managers
// keep in a layer of its own. Not `evenIfDown`: the window manager merely handed the keyboard on
// as the box went down, and a box that is down stays down; so does one whose window it stands over
// is down, though the box itself is still up (xfwm4 on a busy computer hands the keyboard on before
// it takes the box down after that window, and a box given the keyboard then brings both back).
// Nor does a box come forward while it goes down, before the toolkit hears of it.
void bringTheBoxForward(QWidget* turnedTo, bool evenIfDown) {
  const Frame& top = frames().back();
  QWidget* w = top.keyWindow();
  if (!top.real || !w || !w->isVisible() || closingForm(w)) return;
  bool down = false;
  for (const QWindow* h = w->windowHandle(); h && !down; h = h->transientParent())
    if (const QWidget* d = widgetOfWindow(h)) down = d->isMinimized();
  if (!evenIfDown && (down || !w->windowHandle() || !w->windowHandle()->isExposed())) return;
  // The window manager hands the keyboard on as the box goes down: it is no turn of the examiner's.
  if (goingDownUnheard(w)) return;
  if (down) {
    for (const QWindow* h = w->windowHandle(); h; h = h->transientParent())
      if (QWidget* d = widgetOfWindow(h); d && d->isMinimized()) d->setWindowState(d->windowState() & ~Qt::WindowMinimized);
  }
  if (!top.drawnOn && turnedTo) standOverFullScreen(w, turnedTo);
  w->raise();
  askForTheKeyboard(w);
}

// `window`, a top-level window of the program, went down (minimised) by the window system's
// doing. When it is the box's window, or one the box stands over, and the keyboard was in it or
// in the box, the window manager hands the keyboard on to another window now.
void wentDown(QWidget* window) {
  Frame& top = frames().back();
  QWidget* const w = top.keyWindow();
  if (!w || !window->windowHandle()) return;
  bool under = false;
  for (const QWindow* h = w->windowHandle(); h && !under; h = h->transientParent())
    under = h == window->windowHandle();
  if (!under) return;
  const QWidget* active = QApplication::activeWindow();
  top.keyboardToBeHandedOn = active && (active == window || active == w || within(active, top.root()));
}

// Whether a modal window of the toolkit shuts the window `w` out, by the toolkit's own rule: an
// application-modal window shuts out every window but those standing over it, a window-modal one
// the windows it stands over.
bool shutOutByAModalWindow(const QWindow* w) {
  for (QWindow* m : QGuiApplication::topLevelWindows()) {
    if (m == w || !m->isVisible() || m->modality() == Qt::NonModal || m->isAncestorOf(w, QWindow::IncludeTransients))
      continue;
    if (m->modality() == Qt::ApplicationModal || w->isAncestorOf(m, QWindow::IncludeTransients)) return true;
  }
  return false;
}

#ifdef EVU_HAVE_X11
// The window manager gave the keyboard to a window that the box shuts out and that a modal window
// of the toolkit shuts out as well (the main menu brought forward from a panel while a results
// window waits under its question). The toolkit tells the program nothing of it: it hands the
// keyboard on to its modal window, asking the X server with the time of the last event it saw.
// Where the window manager gave the keyboard later than that (fluxbox), the server refuses, and
// the window turned to keeps the keyboard, in front of the box. The box is brought forward as for
// any window the examiner turns to.
class TurnsToBlockedWindows : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (frames().empty() || type != QByteArrayLiteral("xcb_generic_event_t")) return false;
    if ((static_cast<const xcb_generic_event_t*>(message)->response_type & ~0x80) != XCB_FOCUS_IN) return false;
    const auto* in = static_cast<const xcb_focus_in_event_t*>(message);
    // The pointer is merely over the window: it has no keyboard (the toolkit passes it by too).
    if (in->detail == XCB_NOTIFY_DETAIL_POINTER) return false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->internalWinId() != in->event) continue;
      if (w->windowHandle() && behindTheBox(w) && shutOutByAModalWindow(w->windowHandle())) {
        QPointer<QWidget> turnedTo(w);
        QTimer::singleShot(0, w, [turnedTo] {
          if (turnedTo && !frames().empty() && behindTheBox(turnedTo)) bringTheBoxForward(turnedTo, false);
        });
      }
      break;
    }
    return false;
  }
};
#endif

// ---- work that waits for the boxes ----------------------------------------------------

struct Work {
  QPointer<QObject> context;
  std::function<void()> fn;
};

struct WaitingWork {
  std::deque<Work> queue;
  bool releasePosted = false;
};

WaitingWork& work() {
  static WaitingWork w;
  return w;
}

void release();

void scheduleRelease() {
  WaitingWork& w = work();
  if (w.releasePosted || !qApp || w.queue.empty()) return;
  w.releasePosted = true;
  QMetaObject::invokeMethod(qApp, &release, Qt::QueuedConnection);
}

// The last box was answered and the code that asked has gone on: the work that waited
// runs in order. A box that one of them opens holds the rest until it is answered in turn.
void release() {
  WaitingWork& w = work();
  w.releasePosted = false;
  while (!BoxWait::waiting() && !w.queue.empty()) {
    Work next = std::move(w.queue.front());
    w.queue.pop_front();
    if (next.context && next.fn) next.fn();
  }
}

void postWork(QObject* context, std::function<void()> fn, bool step) {
  QPointer<QObject> guard(context);
  // A step of a command holds the keys typed behind it until it has run; the timer's call
  // goes with the timer, run or not (its context gone), and so does the step. What upkeep
  // posts (a timer's call) is upkeep too.
  const bool command = step && !KeyOrder::inUpkeep();
  std::shared_ptr<KeyOrder::Step> underWay = command ? std::make_shared<KeyOrder::Step>() : nullptr;
  QTimer::singleShot(0, context, [guard, fn = std::move(fn), underWay, command]() {
    if (!guard) return;
    std::function<void()> run = fn;
    if (!command) {
      run = [fn] {
        const KeyOrder::Upkeep upkeep;
        fn();
      };
    }
    if (BoxWait::waiting()) BoxWait::afterBoxes(guard.data(), run);
    else run();
  });
}

// ---- deletions after the asker ------------------------------------------------------------

// The windows closed while a box waited go once control is back below the code that asked
// it, not in an event loop that code turns itself after the answer (their own deletion was
// asked within the box's loop, and the toolkit would carry it out there). A sentinel whose
// deletion is asked from that code, once the last box is answered, goes exactly then: the
// windows held for it go with it, and with no other.
class Deletions {
 public:
  // A window's deletion came due while a box waits: it goes with the sentinel made when the
  // last box is answered.
  void holdForTheBoxes(QObject* window) { held_.push_back({window, lastSentinel_ + 1}); }

  // A window's deletion came due once the boxes were answered, in an event loop deeper than
  // the code that asked the last of them: asked within that box's loop, it goes with the
  // latest sentinel. True when held.
  bool holdForTheAsker(QObject* window, int loopLevel) {
    if (pending_.empty() || loopLevel <= pending_.back().level) return false;
    held_.push_back({window, pending_.back().id});
    return true;
  }

  // The last box was answered: a sentinel goes once the code that asked it has gone on.
  void lastBoxAnswered() {
    if (!qApp) return;
    const int id = ++lastSentinel_;
    auto* sentinel = new QObject;
    QObject::connect(sentinel, &QObject::destroyed, [this, id] { sentinelGone(id); });
    auto* going = new QDeferredDeleteEvent;
    QCoreApplication::postEvent(sentinel, going);
    // Read before the event loop turns: the level the toolkit gave the deletion.
    pending_.push_back({id, going->loopLevel()});
  }

 private:
  struct Held {
    QPointer<QObject> window;
    int sentinel;
  };
  struct Sentinel {
    int id;
    int level;
  };

  void sentinelGone(int id) {
    std::erase_if(pending_, [id](const Sentinel& s) { return s.id == id; });
    std::vector<QPointer<QObject>> going;
    for (auto it = held_.begin(); it != held_.end();) {
      if (it->sentinel == id) {
        going.push_back(it->window);
        it = held_.erase(it);
      } else {
        ++it;
      }
    }
    for (const QPointer<QObject>& w : going) delete w.data();
  }

  std::vector<Held> held_;
  std::vector<Sentinel> pending_;
  int lastSentinel_ = 0;
};

Deletions& deletions() {
  static Deletions d;
  return d;
}

// ---- controls held down ------------------------------------------------------------------

// The control a mouse button is held on, known from the input the gate sees.
struct HeldControl {
  QPointer<QWidget> pressed;
  Qt::MouseButton button = Qt::NoButton;

  void see(QObject* o, QEvent* e) {
    if (!e->spontaneous() || !o->isWidgetType()) return;
    const QEvent::Type t = e->type();
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) {
      // The control the button is held on: the first to take the press.
      if (!pressed || !static_cast<QWidget*>(o)->isAncestorOf(pressed)) {
        pressed = static_cast<QWidget*>(o);
        button = static_cast<QMouseEvent*>(e)->button();
      }
    } else if (t == QEvent::MouseButtonRelease && QGuiApplication::mouseButtons() == Qt::NoButton) {
      pressed = nullptr;
    }
  }

  // A control held down when a box comes is let go without its click: a mouse button's
  // release off the control (a button then clicks nothing, a scroll bar's arrow stops
  // repeating), and a button held by its key is simply up again.
  void letGo(const QObject* root) {
    if (QWidget* w = pressed.data(); w && formOf(w) && !within(w, root)) {
      pressed = nullptr;
      const QPointF off(-1, -1);
      QMouseEvent up(QEvent::MouseButtonRelease, off, w->mapToGlobal(off), button, Qt::NoButton,
                     QGuiApplication::keyboardModifiers());
      QCoreApplication::sendEvent(w, &up);
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (!qobject_cast<Form*>(top) || !top->isVisible()) continue;
      for (QAbstractButton* b : top->findChildren<QAbstractButton*>())
        if (b->isDown() && !within(b, root)) b->setDown(false);
    }
    // A popup of one of the program's windows would hold the keyboard and the pointer with
    // its input shut out.
    for (int i = 0; i < 8; ++i) {
      QWidget* popup = QApplication::activePopupWidget();
      if (!popup || !formOf(popup) || within(popup, root)) break;
      popup->close();
    }
  }
};

HeldControl& heldControl() {
  static HeldControl h;
  return h;
}

// ---- the rule -----------------------------------------------------------------------------

// The window manager's close of `window` (a top-level widget) while a box waits: the box's
// own window and the toolkit's windows within it take it; the window the box is drawn on
// has it answer the box; every other window of the program refuses it. True when refused.
bool refuseClose(QWidget* window) {
  const Frame& top = frames().back();
  if (!window || !behindTheBox(window)) return false;
  if (top.drawnOn && window == top.drawnOn->window() && top.box) top.box->close();
  return true;
}

bool shutOut(QObject* o, QEvent* e) {
  const QEvent::Type t = e->type();
  if (t == QEvent::Close && o->isWindowType()) {
    // A window whose own close is still deciding (its question waits) takes no second close:
    // the toolkit, which never asks a window that is closing again, would take the window
    // away from the screen at once, with the window still there and shown.
    const auto* f = qobject_cast<const Form*>(widgetOfWindow(o));
    return f && f->decidingClose();
  }
  if (frames().empty()) return false;
  const Frame& top = frames().back();
  if (t == QEvent::Close) {
    // The window manager's close, as the toolkit hands it to the window (the program's own
    // close comes as none of the window system's).
    if (!e->spontaneous()) return false;
    return o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() && refuseClose(static_cast<QWidget*>(o));
  }
  if (!top.real || !isInput(t)) return false;
  QWidget* w = widgetOf(o);
  // Input for a window itself reaches its controls next and is looked at there.
  if (!w) return t == QEvent::Shortcut;
  return behindTheBox(w);
}

// Sees every event of the program while it runs (see box_wait.h).
class Gate : public QObject {
 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    const QEvent::Type t = e->type();
    std::vector<Frame>& f = frames();
    switch (t) {
      case QEvent::Hide:
        // The box answered: the program hid it. A hide of the window system's (the box or
        // its window minimised) answers nothing.
        if (!f.empty() && o == f.back().box && !e->spontaneous()) KeyOrder::boxAnswered();
        if (!f.empty() && e->spontaneous() && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
          wentDown(static_cast<QWidget*>(o));
        break;
      case QEvent::Show:
        // The box's window is up again: nothing more is handed on for its going down.
        if (!f.empty() && e->spontaneous() && o == f.back().keyWindow()) f.back().keyboardToBeHandedOn = false;
        break;
      case QEvent::DeferredDelete:
        if (!qobject_cast<Form*>(o)) break;
        // A window closed while a box waits goes once it is answered, after its asker.
        if (!f.empty()) {
          deletions().holdForTheBoxes(o);
          return true;
        }
        if (deletions().holdForTheAsker(o, static_cast<QDeferredDeleteEvent*>(e)->loopLevel())) return true;
        break;
      case QEvent::Close:
        if (shutOut(o, e)) {
          static_cast<QCloseEvent*>(e)->ignore();
          return true;
        }
        break;
      case QEvent::ChildAdded:
        // A new part of the window the box is drawn on stands beneath the box.
        if (!f.empty() && f.back().shield && o == f.back().drawnOn) f.back().shield->raise();
        break;
      case QEvent::WindowActivate:
        // The first window given the keyboard after the box went down with it is the window
        // manager's choice; any other the examiner turned to.
        if (!f.empty() && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
          const bool handedOn = std::exchange(f.back().keyboardToBeHandedOn, false);
          if (o != f.back().keyWindow() && behindTheBox(o)) bringTheBoxForward(static_cast<QWidget*>(o), !handedOn);
        }
        break;
      case QEvent::WindowDeactivate:
        // The keyboard went to another program, or to none: handed on there.
        if (!f.empty() && !QApplication::activeWindow()) f.back().keyboardToBeHandedOn = false;
        break;
      case QEvent::ZOrderChange:
        if (!f.empty() && f.back().shield && o != f.back().shield && o->isWidgetType() &&
            static_cast<QWidget*>(o)->parentWidget() == f.back().drawnOn)
          f.back().shield->raise();
        break;
      default:
        // The examiner's own input comes before the keyboard is handed on: the next change of
        // the keyboard is the examiner's doing.
        if (!f.empty() && e->spontaneous() && (t == QEvent::MouseButtonPress || t == QEvent::KeyPress))
          f.back().keyboardToBeHandedOn = false;
        if (shutOut(o, e)) {
          if (t == QEvent::MouseButtonPress && e->spontaneous()) bringTheBoxForward(widgetOf(o)->window(), true);
          return true;
        }
        heldControl().see(o, e);
        break;
    }
    return false;
  }
};

void installGate() {
  static Gate* const g = new Gate;
  static QObject* on = nullptr;
  if (qApp && on != qApp) {
    on = qApp;
    qApp->installEventFilter(g);
#ifdef EVU_HAVE_X11
    static TurnsToBlockedWindows* const turns = new TurnsToBlockedWindows;
    qApp->installNativeEventFilter(turns);
#endif
  }
}

}  // namespace

struct BoxWait::Scope::Held {
  RunHolds::Scope runs;
};

bool BoxWait::waiting() { return !frames().empty(); }

std::optional<BoxWait::WaitingBox> BoxWait::innermost() {
  if (frames().empty()) return std::nullopt;
  const Frame& f = frames().back();
  if (!f.real || !f.box) return WaitingBox{};
  return WaitingBox{true, f.box.data(), f.keyWindow()};
}

bool BoxWait::partOfTheBox(const QObject* o) { return !frames().empty() && within(o, frames().back().root()); }

bool BoxWait::isProgramWindow(const QObject* o) { return formOf(o) != nullptr; }

bool BoxWait::shutOutByTheBox(const QObject* o) { return behindTheBox(o); }

bool BoxWait::shutsOut(QObject* o, QEvent* e) { return shutOut(o, e); }

bool BoxWait::releasePending() { return work().releasePosted; }

void BoxWait::afterBoxes(QObject* context, std::function<void()> fn) {
  work().queue.push_back({QPointer<QObject>(context), std::move(fn)});
  if (!waiting()) scheduleRelease();
}

void BoxWait::post(QObject* context, std::function<void()> fn) { postWork(context, std::move(fn), true); }

void BoxWait::postUpkeep(QObject* context, std::function<void()> fn) { postWork(context, std::move(fn), false); }

void BoxWait::watchInput() { installGate(); }

BoxWait::Scope::Scope(QWidget* box, QWidget* drawnOn, QWidget* shield) {
  installGate();
  Frame f;
  f.box = box;
  f.drawnOn = drawnOn;
  f.shield = shield;
  f.real = box != nullptr;
  // Let go while the gate still lets the release through.
  if (f.real) heldControl().letGo(f.root());
  frames().push_back(f);
  KeyOrder::boxAsked();
  held_ = std::make_unique<Held>();
}

BoxWait::Scope::~Scope() {
  frames().pop_back();
  KeyOrder::boxGone();
  if (frames().empty()) {
    deletions().lastBoxAnswered();
    scheduleRelease();
  }
  // The runs go on from here, their held time left out.
  held_.reset();
}

}  // namespace evu
