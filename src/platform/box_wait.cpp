#include "platform/box_wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <deque>
#include <utility>
#include <vector>

#include "platform/form.h"
#include "platform/run_holds.h"

// The toolkit's own entry for a key from the window system (the one its test library uses):
// the key goes through the shortcut map and to the window as if the window system sent it.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);
QT_END_NAMESPACE

namespace evu {

namespace {

// How long a window the program has shown, or a box it has asked, may take to be given the
// keyboard before the keys waiting for it go where the window system gives them; and the
// longest any key waits behind a command.
constexpr qint64 kKeyboardComingMs = 400;
constexpr qint64 kLongestKeyWaitMs = 1000;
// Keys waiting are looked at again this often, only while there are any.
constexpr int kKeyRecheckMs = 20;
constexpr std::size_t kMostKeysWaiting = 64;

// One box waiting: what takes input while it does.
struct Frame {
  QPointer<QWidget> box;
  QPointer<QWidget> drawnOn;
  QPointer<QWidget> shield;
  bool shutsOut = false;  // a real box: input for the program's other windows is shut out
  QElapsedTimer since;
  bool answered = false;
  bool answeredByKey = false;
  // The part that takes input: the shield the box is drawn in, or the box's own window.
  const QObject* root() const { return shield ? static_cast<const QObject*>(shield) : box.data(); }
  // The window that takes the box's keys.
  QWidget* keyWindow() const {
    if (drawnOn) return drawnOn->window();
    return box ? box->window() : nullptr;
  }
};

struct Work {
  QPointer<QObject> context;
  std::function<void()> fn;
};

// A key taken from the window system and not yet delivered.
struct HeldKey {
  QPointer<QWindow> addressedTo;
  QEvent::Type type;
  int key;
  Qt::KeyboardModifiers modifiers;
  QString text;
  bool autoRepeat;
  ushort count;
  qint64 typedAt;
};

// The key being handed back to the toolkit: it passes the gate once.
struct Replaying {
  int key;
  bool release;
};

// One thread drives every window, so plain tables serve.
struct State {
  std::vector<Frame> frames;
  std::deque<Work> waitingWork;
  // Windows closed while a box waited, and the sentinel whose going says that control is
  // back below the code that asked it (see goAfterTheAsker).
  struct HeldDeletion {
    QPointer<QObject> window;
    int sentinel;
  };
  std::vector<HeldDeletion> heldDeletions;
  int sentinels = 0;        // the last sentinel made
  int sentinelLevel = -1;   // the loop level of the pending sentinels' deletion (-1: none pending)
  int pendingSentinels = 0;
  bool releasePosted = false;
  // Steps of commands posted and not yet run.
  int stepsUnderWay = 0;
  bool keysInOrder = false;
  std::deque<HeldKey> heldKeys;
  QList<int> pressedThrough;  // keys whose press went on: their release follows it
  const Replaying* replaying = nullptr;
  bool handingOn = false;       // a waiting key is being handed on
  bool lastInputWasKey = false;  // the examiner's last input: a key, or the pointer
  bool drainPosted = false;
  QPointer<QTimer> recheck;
  QElapsedTimer clock;
  // The program's window shown last, and when.
  QPointer<QWidget> lastShown;
  qint64 lastShownAt = 0;
  // The control a mouse button is held on.
  QPointer<QWidget> pressed;
  Qt::MouseButton pressedButton = Qt::NoButton;
  QObject* gateOn = nullptr;
};

State& st() {
  static State s;
  if (!s.clock.isValid()) s.clock.start();
  return s;
}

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
Form* formOf(QObject* o) {
  for (; o; o = o->parent())
    if (auto* f = qobject_cast<Form*>(o)) return f;
  return nullptr;
}

QWidget* widgetOfWindow(const QWindow* w) {
  if (!w) return nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowHandle() == w) return top;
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
      return true;
    default:
      return false;
  }
}

bool isKey(QEvent::Type t) {
  return t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride;
}

void release();
void scheduleDrain();

void scheduleRelease() {
  State& s = st();
  if (s.releasePosted || !qApp || s.waitingWork.empty()) return;
  s.releasePosted = true;
  QMetaObject::invokeMethod(qApp, &release, Qt::QueuedConnection);
}

// The last box was answered and the code that asked has gone on: the work that waited
// runs in order. A box that one of them opens holds the rest until it is answered in turn.
void release() {
  State& s = st();
  s.releasePosted = false;
  if (BoxWait::waiting()) return;  // the end of the box now waiting releases them
  while (!BoxWait::waiting() && !s.waitingWork.empty()) {
    Work w = std::move(s.waitingWork.front());
    s.waitingWork.pop_front();
    if (w.context && w.fn) w.fn();
  }
  if (!s.heldKeys.empty()) scheduleDrain();
}

// ---- keys in the order typed ----------------------------------------------------------

// The window given the keyboard lately, while it has yet to take it.
bool comingUp(const QWidget* w, qint64 since) {
  return w && w->isVisible() && !w->isActiveWindow() && st().clock.elapsed() - since < kKeyboardComingMs;
}

QWidget* windowComingUpNow() {
  State& s = st();
  QWidget* w = s.lastShown.data();
  if (!w || !comingUp(w, s.lastShownAt)) return nullptr;
  if (auto* f = qobject_cast<Form*>(w); f && f->isClosing()) return nullptr;
  return w;
}

// True while a key must wait: the program is still carrying out a command, or the
// box or window that is to take the keys is not up yet.
bool keysMustWait() {
  State& s = st();
  // While a box waits the keys are its own, even when the step that asked it is still running
  // (the box waits inside it) or others wait behind it.
  if (!s.frames.empty()) {
    const Frame& f = s.frames.back();
    if (!f.shutsOut) return false;
    // Answered: the keys behind the answer wait for the code that asked to go on.
    if (f.answered) return true;
    QWidget* kw = f.keyWindow();
    if (!kw || !kw->isVisible() || (f.box && !f.box->isVisible())) return f.since.elapsed() < kKeyboardComingMs;
    return !kw->isActiveWindow() && f.since.elapsed() < kKeyboardComingMs;
  }
  if (s.stepsUnderWay > 0 || s.releasePosted) return true;
  return windowComingUpNow() != nullptr;
}

// Where the keys go now: the box that waits, else the window that has the keyboard.
QWindow* keyTarget(const HeldKey& k) {
  State& s = st();
  if (!s.frames.empty() && s.frames.back().shutsOut) {
    if (QWidget* kw = s.frames.back().keyWindow(); kw && kw->isVisible()) return kw->windowHandle();
  }
  if (QWindow* focus = QGuiApplication::focusWindow(); focus && widgetOfWindow(focus)) return focus;
  if (QWidget* coming = s.lastShown.data(); coming && coming->isVisible()) return coming->windowHandle();
  return k.addressedTo && k.addressedTo->isVisible() ? k.addressedTo.data() : nullptr;
}

void drain() {
  State& s = st();
  s.drainPosted = false;
  // The keys waiting now, at most: one that came back would wait its turn, not go round.
  for (std::size_t n = s.heldKeys.size(); n > 0 && !s.heldKeys.empty(); --n) {
    const bool overdue = s.clock.elapsed() - s.heldKeys.front().typedAt >= kLongestKeyWaitMs;
    if (!overdue && keysMustWait()) {
      // Looked at again shortly; the toolkit's own events (a window given the keyboard, a box
      // shown) bring it sooner.
      if (!s.recheck) {
        s.recheck = new QTimer(qApp);
        s.recheck->setSingleShot(true);
        QObject::connect(s.recheck, &QTimer::timeout, qApp, &drain);
      }
      if (!s.recheck->isActive()) s.recheck->start(kKeyRecheckMs);
      return;
    }
    const HeldKey k = s.heldKeys.front();
    s.heldKeys.pop_front();
    QWindow* to = keyTarget(k);
    if (!to) continue;
    const Replaying r{k.key, k.type == QEvent::KeyRelease};
    const Replaying* before = std::exchange(s.replaying, &r);
    const bool wasHandingOn = std::exchange(s.handingOn, true);
    qt_handleKeyEvent(to, k.type, k.key, k.modifiers, k.text, k.autoRepeat, k.count);
    s.handingOn = wasHandingOn;
    s.replaying = before;
  }
  if (!s.heldKeys.empty()) scheduleDrain();
  else if (s.recheck) s.recheck->stop();
}

void scheduleDrain() {
  State& s = st();
  if (s.drainPosted || s.heldKeys.empty() || !qApp) return;
  s.drainPosted = true;
  QMetaObject::invokeMethod(qApp, &drain, Qt::QueuedConnection);
}

// A key the window system hands to `win`: true when it waits (held) instead of going on.
bool holdKey(QWindow* win, QKeyEvent* k) {
  State& s = st();
  const QEvent::Type t = k->type();
  // The modifiers as the window system gave them: a modifier key's own event reports them
  // otherwise, and handed back with those it would come out changed.
  const Qt::KeyboardModifiers mods = k->QInputEvent::modifiers();
  if (s.replaying && s.handingOn && s.replaying->key == k->key() && s.replaying->release == (t == QEvent::KeyRelease)) {
    // Handed back: it goes on, once.
    if (t != QEvent::ShortcutOverride) s.replaying = nullptr;
    return false;
  }
  // A popup of the toolkit's takes the keys as ever.
  if (QApplication::activePopupWidget()) return false;
  if (t == QEvent::KeyRelease && !k->isAutoRepeat() && s.pressedThrough.removeOne(k->key())) return false;
  bool wait = !s.heldKeys.empty() || keysMustWait();
  if (!wait && !s.frames.empty() && s.frames.back().shutsOut) {
    // A key the window system still gives to another of the program's windows goes to the box.
    const Frame& f = s.frames.back();
    QWidget* target = widgetOfWindow(win);
    QWidget* kw = f.keyWindow();
    wait = target && kw && target != kw && formOf(target) && !within(target, f.root());
  }
  if (!wait) {
    s.lastInputWasKey = true;
    if (t != QEvent::KeyRelease && !k->isAutoRepeat() && !s.pressedThrough.contains(k->key()))
      s.pressedThrough.append(k->key());
    return false;
  }
  if (t == QEvent::ShortcutOverride) {
    // No shortcut now: the key waits whole, and its shortcut is looked for when it goes on.
    k->accept();
    return true;
  }
  if (s.heldKeys.size() < kMostKeysWaiting)
    s.heldKeys.push_back({win, t, k->key(), mods, k->text(), k->isAutoRepeat(),
                          static_cast<ushort>(k->count()), s.clock.elapsed()});
  scheduleDrain();
  return true;
}

// ---- the gate ---------------------------------------------------------------------------

// A control held down when a box comes is let go without its click: a mouse button's
// release off the control (a button then clicks nothing, a scroll bar's arrow stops
// repeating), and a button held by its key is simply up again.
void letGoOfHeldControls(const QObject* root) {
  State& s = st();
  if (QWidget* w = s.pressed.data(); w && formOf(w) && !within(w, root)) {
    s.pressed = nullptr;
    const QPointF off(-1, -1);
    QMouseEvent up(QEvent::MouseButtonRelease, off, w->mapToGlobal(off), s.pressedButton, Qt::NoButton,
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

// An access key clicks its button at once, as a plain key acts at once (the toolkit would
// click it a moment later, after keys typed behind it had acted).
bool clickedByAccessKey(QObject* o, QEvent* e) {
  auto* b = qobject_cast<QAbstractButton*>(o);
  if (!b || static_cast<QShortcutEvent*>(e)->isAmbiguous() || !b->isEnabled()) return false;
  QWidget* top = b->window();
  if (!formOf(b) && !qobject_cast<QMessageBox*>(top) && !qobject_cast<QInputDialog*>(top)) return false;
  if (b->isCheckable() && (b->focusPolicy() & Qt::ClickFocus)) b->setFocus(Qt::ShortcutFocusReason);
  b->click();
  return true;
}

// Sees every event of the program (see box_wait.h).
class Gate : public QObject {
 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    State& s = st();
    const QEvent::Type t = e->type();
    if (s.keysInOrder && isKey(t) && o->isWindowType() && e->spontaneous())
      return holdKey(static_cast<QWindow*>(o), static_cast<QKeyEvent*>(e));
    switch (t) {
      case QEvent::Show:
        if (qobject_cast<Form*>(o) && static_cast<QWidget*>(o)->isWindow()) {
          s.lastShown = static_cast<QWidget*>(o);
          s.lastShownAt = s.clock.elapsed();
        }
        if (!s.heldKeys.empty()) scheduleDrain();
        break;
      case QEvent::Hide:
        // The box answered: by a key, or by a click or the window manager's close.
        if (!s.frames.empty() && o == s.frames.back().box && !s.frames.back().answered) {
          s.frames.back().answered = true;
          s.frames.back().answeredByKey = s.handingOn || s.lastInputWasKey;
        }
        break;
      case QEvent::WindowActivate:
        if (!s.heldKeys.empty()) scheduleDrain();
        break;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::Close:
        if (e->spontaneous() && o->isWindowType()) s.lastInputWasKey = false;
        break;
      default:
        break;
    }
    if (t == QEvent::DeferredDelete && s.frames.empty() && s.pendingSentinels > 0 && qobject_cast<Form*>(o) &&
        static_cast<QDeferredDeleteEvent*>(e)->loopLevel() > s.sentinelLevel) {
      // Closed within the loop of a box now answered, and come due in an event loop the code
      // that asked the box turns itself: it goes with the others.
      s.heldDeletions.push_back({o, s.sentinels});
      return true;
    }
    const bool shut = !s.frames.empty() && boxRule(o, e);
    if (shut) return true;
    if (e->spontaneous() && o->isWidgetType()) {
      if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) {
        // The control the button is held on: the first to take the press.
        if (!s.pressed || !static_cast<QWidget*>(o)->isAncestorOf(s.pressed)) {
          s.pressed = static_cast<QWidget*>(o);
          s.pressedButton = static_cast<QMouseEvent*>(e)->button();
        }
      } else if (t == QEvent::MouseButtonRelease && QGuiApplication::mouseButtons() == Qt::NoButton) {
        s.pressed = nullptr;
      }
    }
    if (t == QEvent::Shortcut) return clickedByAccessKey(o, e);
    return false;
  }

 private:
  // While a box waits: true when the event is shut out.
  bool boxRule(QObject* o, QEvent* e) {
    State& s = st();
    const Frame& top = s.frames.back();
    const QObject* root = top.root();
    switch (e->type()) {
      case QEvent::DeferredDelete:
        // A window closed while the box waits goes once it is answered (goAfterTheAsker).
        if (!qobject_cast<Form*>(o)) return false;
        s.heldDeletions.push_back({o, s.sentinels + 1});
        return true;
      case QEvent::Close: {
        if (!e->spontaneous() || !o->isWidgetType() || !static_cast<QWidget*>(o)->isWindow()) return false;
        // The box's own window (and the toolkit's windows in it): its own close answers it.
        if (within(o, root) || !formOf(o)) return false;
        static_cast<QCloseEvent*>(e)->ignore();
        if (o == top.drawnOn && top.box) top.box->close();
        return true;
      }
      case QEvent::ChildAdded:
        // A new part of the window the box is drawn on stands beneath the box.
        if (top.shield && o == top.drawnOn) top.shield->raise();
        return false;
      case QEvent::ZOrderChange:
        if (top.shield && o != top.shield && o->isWidgetType() &&
            static_cast<QWidget*>(o)->parentWidget() == top.drawnOn)
          top.shield->raise();
        return false;
      default:
        break;
    }
    if (!top.shutsOut || !isInput(e->type())) return false;
    QWidget* w = widgetOf(o);
    // Input for a window itself reaches its controls next and is looked at there.
    if (!w) return e->type() == QEvent::Shortcut;
    return formOf(w) && !within(w, root);
  }
};

Gate& gate() {
  static Gate* const g = new Gate;
  State& s = st();
  if (qApp && s.gateOn != qApp) {
    s.gateOn = qApp;
    qApp->installEventFilter(g);
  }
  return *g;
}

// The windows closed while the last box waited go once control is back below the code that
// asked it, not in an event loop that code turns itself after the answer (their own deletion
// was asked within the box's loop, and the toolkit would carry it out there). A sentinel's
// deletion asked from here, in that code, comes exactly then: the windows go with it.
void goAfterTheAsker() {
  State& s = st();
  if (!qApp) return;
  const int id = ++s.sentinels;
  auto* sentinel = new QObject;
  QObject::connect(sentinel, &QObject::destroyed, [id] {
    State& s = st();
    --s.pendingSentinels;
    if (s.pendingSentinels == 0) s.sentinelLevel = -1;
    std::vector<State::HeldDeletion> going;
    for (auto it = s.heldDeletions.begin(); it != s.heldDeletions.end();) {
      if (it->sentinel <= id) {
        going.push_back(*it);
        it = s.heldDeletions.erase(it);
      } else {
        ++it;
      }
    }
    for (const State::HeldDeletion& d : going) delete d.window.data();
  });
  auto* going = new QDeferredDeleteEvent;
  QCoreApplication::postEvent(sentinel, going);
  // Read before the event loop turns: the level the toolkit gave the deletion.
  s.sentinelLevel = going->loopLevel();
  ++s.pendingSentinels;
}

// One step of a command under way: keys typed meanwhile wait until it has run or gone.
struct Step {
  Step() { ++st().stepsUnderWay; }
  ~Step() {
    if (--st().stepsUnderWay == 0) scheduleDrain();
  }
  Step(const Step&) = delete;
  Step& operator=(const Step&) = delete;
};

void postWork(QObject* context, std::function<void()> fn, bool step) {
  QPointer<QObject> guard(context);
  std::shared_ptr<Step> underWay = step ? std::make_shared<Step>() : nullptr;
  // The timer's call goes with the timer, run or not (its context gone): so does the step.
  QTimer::singleShot(0, context, [guard, fn = std::move(fn), underWay]() {
    if (!guard) return;
    if (BoxWait::waiting()) BoxWait::afterBoxes(guard.data(), fn);
    else fn();
  });
}

}  // namespace

struct BoxWait::Scope::Held {
  RunHolds::Scope runs;
  // A box asked by a key being handed on starts with no key handed on: its own answer is the
  // examiner's next input.
  const Replaying* replaying = std::exchange(st().replaying, nullptr);
  bool handingOn = std::exchange(st().handingOn, false);
};

bool BoxWait::waiting() { return !st().frames.empty(); }

void BoxWait::afterBoxes(QObject* context, std::function<void()> fn) {
  st().waitingWork.push_back({QPointer<QObject>(context), std::move(fn)});
  if (!waiting()) scheduleRelease();
}

void BoxWait::post(QObject* context, std::function<void()> fn) { postWork(context, std::move(fn), true); }

void BoxWait::postUpkeep(QObject* context, std::function<void()> fn) { postWork(context, std::move(fn), false); }

void BoxWait::watchInput() { gate(); }

void BoxWait::keepKeysInOrder() {
  gate();
  st().keysInOrder = true;
}

QWidget* BoxWait::windowComingUp() { return windowComingUpNow(); }

BoxWait::Scope::Scope(QWidget* box, QWidget* drawnOn, QWidget* shield) {
  State& s = st();
  gate();
  const bool real = box != nullptr;
  Frame f;
  f.box = box;
  f.drawnOn = drawnOn;
  f.shield = shield;
  f.shutsOut = real;
  f.since.start();
  // Let go while the gate still lets the release through.
  if (real) letGoOfHeldControls(f.root());
  s.frames.push_back(f);
  held_ = std::make_unique<Held>();
}

BoxWait::Scope::~Scope() {
  State& s = st();
  const Frame f = s.frames.back();
  s.frames.pop_back();
  // Keys still waiting when the box was answered by a click (or taken away) go with it:
  // none acts after that answer. Those behind a key that answered it go on after it.
  if (f.shutsOut && !f.answeredByKey) s.heldKeys.clear();
  if (s.frames.empty()) {
    goAfterTheAsker();
    scheduleRelease();
  }
  s.replaying = held_->replaying;
  s.handingOn = held_->handingOn;
  // The runs go on from here, their held time left out.
  held_.reset();
  if (!s.heldKeys.empty()) scheduleDrain();
}

}  // namespace evu
