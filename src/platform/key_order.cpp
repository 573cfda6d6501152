#include "platform/key_order.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QShortcutEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "platform/box_wait.h"
#include "platform/form.h"
#include "platform/seams.h"

namespace evu {

namespace {

// How long the window manager may take to give the keyboard to a window the program showed
// or brought forward, or to a box it asked. Past that, keys waiting for a window are dropped
// (the window never took the keyboard, and the one the command left must not get them);
// keys for a box go to the box all the same.
constexpr qint64 kKeyboardComingMs = 1500;
// The longest any key waits behind a command; past that the keys waiting are dropped.
constexpr qint64 kLongestKeyWaitMs = 5000;
// Keys waiting are looked at again this often, only while there are any.
constexpr int kKeyRecheckMs = 20;
constexpr std::size_t kMostKeysWaiting = 64;

// A key taken from the window system and not yet handed on.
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

// The key being handed on: it passes once.
struct Replaying {
  int key;
  bool release;
};

// What the keys know of a box that waits.
struct BoxKeys {
  bool real = false;
  qint64 askedAt = 0;
  // The box has had the keyboard: keys no longer wait for the window manager to give it to
  // the box (the examiner may have given it to another window since).
  bool hadKeyboard = false;
  bool answered = false;
  bool answeredByKey = false;
  // The key handed on when the box was asked: given back when it goes.
  const Replaying* replaying = nullptr;
  bool handingOn = false;
};

enum class Verdict { Go, Wait, Drop };

// One thread drives every window, so plain tables serve.
struct State {
  bool on = false;
  int steps = 0;    // steps of commands posted and not yet run
  int upkeep = 0;   // depth of work that is no command
  std::deque<HeldKey> held;
  QList<int> pressedThrough;  // keys whose press went on: their release follows it
  const Replaying* replaying = nullptr;
  bool handingOn = false;        // a waiting key is being handed on
  bool lastInputWasKey = false;  // the examiner's last input: a key, or the pointer
  QPointer<QWidget> awaited;     // the window a command gave the keyboard to
  qint64 awaitedSince = 0;
  bool clickedElsewhere = false;  // the examiner clicked another window since
  std::vector<BoxKeys> boxes;
  bool drainPosted = false;
  QPointer<QTimer> recheck;
  QElapsedTimer elapsed;
  const Clock* clock = nullptr;  // the program's clock; none: the toolkit's
  QObject* filterOn = nullptr;
};

State& st() {
  static State s;
  if (!s.elapsed.isValid()) s.elapsed.start();
  return s;
}

// The time the waits are counted in: the program's clock where it has one.
qint64 now() {
  State& s = st();
  return s.clock ? s.clock->tickMs() : s.elapsed.elapsed();
}

// The window the command gave the keyboard to, while it has yet to take it: Drop once the
// window manager has not given it in time. A window that took it (or went) is awaited no
// more.
Verdict awaitedVerdict() {
  State& s = st();
  QWidget* w = s.awaited.data();
  if (w && (!w->isVisible() || closingForm(w) || w->isActiveWindow())) {
    s.awaited = nullptr;
    w = nullptr;
  }
  if (!w) return Verdict::Go;
  return now() - s.awaitedSince < kKeyboardComingMs ? Verdict::Wait : Verdict::Drop;
}

// The window with the keyboard is the box's own, or one the toolkit opened within it.
QWidget* boxWindowWithTheKeyboard(const BoxWait::WaitingBox& b) {
  if (b.keyWindow && b.keyWindow->isActiveWindow()) return b.keyWindow;
  QWidget* active = QApplication::activeWindow();
  return active && BoxWait::partOfTheBox(active) ? active : nullptr;
}

bool boxHasTheKeyboard(const BoxWait::WaitingBox& b) { return boxWindowWithTheKeyboard(b) != nullptr; }

// Whether the keys waiting can go on now, the first of them having waited `waitedMs`.
Verdict verdict(qint64 waitedMs) {
  State& s = st();
  const bool overdue = waitedMs >= kLongestKeyWaitMs;
  if (const std::optional<BoxWait::WaitingBox> b = BoxWait::innermost()) {
    // While a box waits the keys are its own, even when the step that asked it is still
    // running (the box waits inside it) or others wait behind it. A stand-in shuts out nothing.
    if (!b->real || s.boxes.empty()) return Verdict::Go;
    BoxKeys& k = s.boxes.back();
    // Answered: the keys behind the answer wait for the code that asked to go on.
    if (k.answered) return overdue ? Verdict::Drop : Verdict::Wait;
    const bool late = now() - k.askedAt >= kKeyboardComingMs;
    QWidget* kw = b->keyWindow;
    if (!kw || !kw->isVisible() || !b->box->isVisible()) return late ? Verdict::Drop : Verdict::Wait;
    // Up, and given the keyboard, in its window or in one opened within it (a file dialog of
    // the print dialog); or taking long to be given it: its access keys then do nothing, its
    // other keys act.
    if (boxHasTheKeyboard(*b)) k.hadKeyboard = true;
    return k.hadKeyboard || late ? Verdict::Go : Verdict::Wait;
  }
  if (s.steps > 0 || BoxWait::releasePending()) return overdue ? Verdict::Drop : Verdict::Wait;
  return awaitedVerdict();
}

// The keys waiting were typed for what never took the keyboard: none of them acts
// elsewhere. A window that was not given the keyboard in time is awaited no more.
void dropHeld() {
  State& s = st();
  s.held.clear();
  if (s.awaited && now() - s.awaitedSince >= kKeyboardComingMs) s.awaited = nullptr;
}

// Where the keys go now: the box that waits, else the window that has the keyboard.
QWindow* keyTarget(const HeldKey& k) {
  if (const std::optional<BoxWait::WaitingBox> b = BoxWait::innermost(); b && b->real) {
    if (QWidget* w = boxWindowWithTheKeyboard(*b)) return w->windowHandle();
    if (b->keyWindow && b->keyWindow->isVisible()) return b->keyWindow->windowHandle();
    return nullptr;
  }
  if (QWindow* focus = QGuiApplication::focusWindow(); focus && widgetOfWindow(focus)) return focus;
  return k.addressedTo && k.addressedTo->isVisible() ? k.addressedTo.data() : nullptr;
}

void scheduleDrain();

void drain() {
  State& s = st();
  s.drainPosted = false;
  // The keys waiting now, at most: one that came back would wait its turn, not go round.
  for (std::size_t n = s.held.size(); n > 0 && !s.held.empty(); --n) {
    const Verdict v = verdict(now() - s.held.front().typedAt);
    if (v == Verdict::Wait) {
      // Looked at again shortly; the toolkit's own events (a window given the keyboard, a
      // box shown) bring it sooner.
      if (!s.recheck) {
        s.recheck = new QTimer(qApp);
        s.recheck->setSingleShot(true);
        QObject::connect(s.recheck, &QTimer::timeout, qApp, &drain);
      }
      if (!s.recheck->isActive()) s.recheck->start(kKeyRecheckMs);
      return;
    }
    if (v == Verdict::Drop) {
      dropHeld();
      break;
    }
    const HeldKey k = s.held.front();
    s.held.pop_front();
    QWindow* to = keyTarget(k);
    if (!to) continue;
    const Replaying r{k.key, k.type == QEvent::KeyRelease};
    const Replaying* before = std::exchange(s.replaying, &r);
    const bool wasHandingOn = std::exchange(s.handingOn, true);
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        to, k.type, k.key, k.modifiers, k.text, k.autoRepeat, k.count);
    s.handingOn = wasHandingOn;
    s.replaying = before;
  }
  if (!s.held.empty()) scheduleDrain();
  else if (s.recheck) s.recheck->stop();
}

void scheduleDrain() {
  State& s = st();
  if (s.drainPosted || s.held.empty() || !qApp) return;
  s.drainPosted = true;
  QMetaObject::invokeMethod(qApp, &drain, Qt::QueuedConnection);
}

// A key the window system hands to `win` while a box waits, meant for a window the box shuts
// out (another of the program's windows, or a box outside it).
bool meantForAWindowBehindTheBox(QWindow* win) {
  const std::optional<BoxWait::WaitingBox> b = BoxWait::innermost();
  if (!b || !b->real) return false;
  QWidget* target = widgetOfWindow(win);
  return target && b->keyWindow && target != b->keyWindow && BoxWait::shutOutByTheBox(target);
}

// The innermost box was asked less than a second and a half ago and has yet to be given the
// keyboard: a key typed now at a window it shuts out was typed for the box (right behind the
// command that asked it), and waits for it. Once the box has been up with the keyboard, or
// later, a key typed at another window was typed where the examiner looked instead, maybe with
// the box out of sight behind it: it answers nothing. The order of the window system's events
// tells which came first.
bool typedAheadOfTheBox() {
  State& s = st();
  const std::optional<BoxWait::WaitingBox> b = BoxWait::innermost();
  if (!b || !b->real || s.boxes.empty()) return false;
  BoxKeys& k = s.boxes.back();
  if (boxHasTheKeyboard(*b)) k.hadKeyboard = true;
  return !k.hadKeyboard && now() - k.askedAt < kKeyboardComingMs;
}

// A key the window system hands to `win`: true when it waits (held) instead of going on.
bool holdKey(QWindow* win, QKeyEvent* k) {
  State& s = st();
  const QEvent::Type t = k->type();
  // The modifiers as the window system gave them: a modifier key's own event reports them
  // otherwise, and handed on with those it would come out changed.
  const Qt::KeyboardModifiers mods = k->QInputEvent::modifiers();
  if (s.replaying && s.handingOn && s.replaying->key == k->key() && s.replaying->release == (t == QEvent::KeyRelease)) {
    // Handed on: it goes on, once.
    if (t != QEvent::ShortcutOverride) s.replaying = nullptr;
    return false;
  }
  // A popup of the toolkit's takes the keys as ever.
  if (QApplication::activePopupWidget()) return false;
  if (t == QEvent::KeyRelease && !k->isAutoRepeat() && s.pressedThrough.removeOne(k->key())) return false;
  Verdict verdictNow = verdict(0);
  if (verdictNow == Verdict::Drop) {
    // What the keys before it waited for never came: they go, and this one is looked at
    // afresh.
    dropHeld();
    verdictNow = verdict(0);
  }
  const bool behind = meantForAWindowBehindTheBox(win);
  if (behind && !typedAheadOfTheBox()) {
    // Dropped, shortcut and all.
    k->accept();
    return true;
  }
  const bool wait = !s.held.empty() || verdictNow != Verdict::Go || behind;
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
  if (s.held.size() < kMostKeysWaiting)
    s.held.push_back({win, t, k->key(), mods, k->text(), k->isAutoRepeat(), static_cast<ushort>(k->count()),
                      now()});
  scheduleDrain();
  return true;
}

// An access key clicks its button at once, as a plain key acts at once (the toolkit would
// click it a moment later, after keys typed behind it had acted). An option it clicks takes
// the focus as the toolkit's own access key gives it, and as a click does: without switching
// the window to the keyboard's focus frame (which Tab and Shift+Tab show), so the option
// looks afterwards as a click leaves it.
bool clickedByAccessKey(QObject* o, QEvent* e) {
  auto* b = qobject_cast<QAbstractButton*>(o);
  if (!b || static_cast<QShortcutEvent*>(e)->isAmbiguous() || !b->isEnabled()) return false;
  QWidget* top = b->window();
  if (!BoxWait::isProgramWindow(b) && !qobject_cast<QMessageBox*>(top) && !qobject_cast<QInputDialog*>(top))
    return false;
  if (b->isCheckable() && (b->focusPolicy() & Qt::ClickFocus)) b->setFocus(Qt::OtherFocusReason);
  b->click();
  return true;
}

bool isKey(QEvent::Type t) {
  return t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride;
}

class KeyFilter : public QObject {
 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    State& s = st();
    const QEvent::Type t = e->type();
    if (s.on && isKey(t) && o->isWindowType() && e->spontaneous())
      return holdKey(static_cast<QWindow*>(o), static_cast<QKeyEvent*>(e));
    switch (t) {
      case QEvent::Show:
        // A window of the program shown by a command is to have the keyboard; one the window
        // system shows again (restored from the panel) is no command of the program's.
        if (qobject_cast<Form*>(o) && static_cast<QWidget*>(o)->isWindow() && !e->spontaneous())
          KeyOrder::awaitKeyboard(static_cast<QWidget*>(o));
        if (!s.held.empty()) scheduleDrain();
        break;
      case QEvent::WindowActivate:
        // The window awaited took the keyboard: from now on the keys go where it goes.
        if (s.awaited && s.awaited->isActiveWindow()) s.awaited = nullptr;
        if (const std::optional<BoxWait::WaitingBox> b = BoxWait::innermost();
            b && b->real && !s.boxes.empty() && boxHasTheKeyboard(*b))
          s.boxes.back().hadKeyboard = true;
        if (!s.held.empty()) scheduleDrain();
        break;
      case QEvent::MouseButtonPress:
        if (e->spontaneous() && s.awaited && o->isWidgetType() && static_cast<QWidget*>(o)->window() != s.awaited)
          s.clickedElsewhere = true;
        [[fallthrough]];
      case QEvent::MouseButtonRelease:
        if (e->spontaneous()) s.lastInputWasKey = false;
        break;
      case QEvent::Close:
        if (e->spontaneous() && o->isWindowType()) s.lastInputWasKey = false;
        break;
      case QEvent::Shortcut:
        return s.on && !BoxWait::shutsOut(o, e) && clickedByAccessKey(o, e);
      default:
        break;
    }
    return false;
  }
};

void installFilter() {
  static KeyFilter* const filter = new KeyFilter;
  State& s = st();
  if (qApp && s.filterOn != qApp) {
    s.filterOn = qApp;
    qApp->installEventFilter(filter);
  }
}

}  // namespace

void KeyOrder::start() {
  installFilter();
  st().on = true;
}

void KeyOrder::useClock(const Clock* clock) { st().clock = clock; }

bool KeyOrder::started() { return st().on; }

void KeyOrder::awaitKeyboard(QWidget* w) {
  State& s = st();
  if (!w || s.upkeep > 0) return;
  w = w->window();
  // Already with the keyboard: the keys go there, not to a window an earlier command awaited.
  if (w->isActiveWindow()) {
    s.awaited = nullptr;
    return;
  }
  s.awaited = w;
  s.awaitedSince = now();
  s.clickedElsewhere = false;
}

QWidget* KeyOrder::windowComingUp() {
  State& s = st();
  QWidget* w = s.awaited.data();
  // However long the window manager takes (a busy computer): the window is still the one the
  // examiner's last command put before them, until the examiner clicks another window or the
  // keys typed for it are dropped.
  if (!w || !w->isVisible() || w->isActiveWindow() || closingForm(w) || s.clickedElsewhere) return nullptr;
  return w;
}

KeyOrder::Step::Step() { ++st().steps; }

KeyOrder::Step::~Step() {
  if (--st().steps == 0) scheduleDrain();
}

KeyOrder::Upkeep::Upkeep() { ++st().upkeep; }
KeyOrder::Upkeep::~Upkeep() { --st().upkeep; }

bool KeyOrder::inUpkeep() { return st().upkeep > 0; }

void KeyOrder::boxAsked() {
  State& s = st();
  BoxKeys k;
  const std::optional<BoxWait::WaitingBox> b = BoxWait::innermost();
  k.real = b && b->real;
  k.askedAt = now();
  // A box drawn on the window that has the keyboard has it from the start.
  k.hadKeyboard = k.real && b->keyWindow && b->keyWindow->isActiveWindow();
  // A box asked by a key being handed on starts with no key handed on: its own answer is
  // the examiner's next input.
  k.replaying = std::exchange(s.replaying, nullptr);
  k.handingOn = std::exchange(s.handingOn, false);
  s.boxes.push_back(k);
}

void KeyOrder::boxAnswered() {
  State& s = st();
  if (s.boxes.empty() || s.boxes.back().answered) return;
  s.boxes.back().answered = true;
  s.boxes.back().answeredByKey = s.handingOn || s.lastInputWasKey;
}

void KeyOrder::boxGone() {
  State& s = st();
  if (s.boxes.empty()) return;
  const BoxKeys k = s.boxes.back();
  s.boxes.pop_back();
  // Keys still waiting when the box was answered by a click (or taken away) go with it:
  // none acts after that answer. Those behind a key that answered it go on after it.
  if (k.real && !k.answeredByKey) s.held.clear();
  s.replaying = k.replaying;
  s.handingOn = k.handingOn;
  if (!s.held.empty()) scheduleDrain();
}

}  // namespace evu
