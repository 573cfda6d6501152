#include "platform/box_wait.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <utility>
#include <vector>

#include "platform/form.h"
#include "platform/run_holds.h"

namespace evu {

namespace {

// One box waiting: what takes input while it does.
struct Frame {
  QPointer<QWidget> box;
  QPointer<QWidget> drawnOn;
  QPointer<QWidget> shield;
  bool shutsOut = false;  // a real box: input for anything else is shut out
  // The part that takes input: the shield the box is drawn in, or the box's own window.
  const QObject* root() const { return shield ? static_cast<const QObject*>(shield) : box.data(); }
};

struct Work {
  QPointer<QObject> context;
  std::function<void()> fn;
};

// One thread drives every window, so plain tables serve.
std::vector<Frame>& frames() {
  static std::vector<Frame> f;
  return f;
}
std::deque<Work>& waitingWork() {
  static std::deque<Work> w;
  return w;
}
std::vector<QPointer<QObject>>& heldDeletions() {
  static std::vector<QPointer<QObject>> d;
  return d;
}
bool releasePosted = false;

bool within(const QObject* o, const QObject* root) {
  if (!root) return false;
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

// The widget an event for `o` goes to: `o` itself, or the widget an access key or a
// shortcut object belongs to.
const QWidget* widgetOf(const QObject* o) {
  for (; o; o = o->parent())
    if (o->isWidgetType()) return static_cast<const QWidget*>(o);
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

void release();

void scheduleRelease() {
  if (releasePosted || !qApp || (waitingWork().empty() && heldDeletions().empty())) return;
  releasePosted = true;
  QMetaObject::invokeMethod(qApp, &release, Qt::QueuedConnection);
}

// The last box was answered and the code that asked has gone on: the windows closed
// meanwhile go, then the work that waited runs in order. A box that one of them opens holds
// the rest until it is answered in turn.
void release() {
  releasePosted = false;
  if (BoxWait::waiting()) return;  // the end of the box now waiting releases them
  for (const QPointer<QObject>& o : std::exchange(heldDeletions(), {}))
    if (o) delete o.data();
  while (!BoxWait::waiting() && !waitingWork().empty()) {
    Work w = std::move(waitingWork().front());
    waitingWork().pop_front();
    if (w.context && w.fn) w.fn();
  }
}

// Sees every event of the program while a box waits (see box_wait.h).
class Gate : public QObject {
 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (frames().empty()) return false;
    const Frame& top = frames().back();
    const QObject* root = top.root();
    switch (e->type()) {
      case QEvent::DeferredDelete:
        // A window closed while the box waits goes once it is answered.
        if (!qobject_cast<Form*>(o)) return false;
        heldDeletions().push_back(o);
        return true;
      case QEvent::Close: {
        if (!e->spontaneous() || !o->isWidgetType() || !static_cast<QWidget*>(o)->isWindow()) return false;
        if (within(o, root)) return false;  // the box's own window: its own close answers it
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
      case QEvent::Timer:
        // A control's own timer in a window of the program (an access key's delayed click, a
        // held button's repeat) comes again once the box is answered. The toolkit's own
        // windows (a tip) keep theirs.
        return top.shutsOut && o->isWidgetType() && qobject_cast<Form*>(static_cast<QWidget*>(o)->window()) &&
               !within(o, root);
      default:
        break;
    }
    if (!top.shutsOut || !isInput(e->type())) return false;
    const QWidget* w = widgetOf(o);
    // Input for the windows themselves reaches their controls next and is looked at there.
    if (!w) return e->type() == QEvent::Shortcut;
    return !within(w, root);
  }
};

Gate& gate() {
  static Gate* const g = new Gate;
  return *g;
}

}  // namespace

struct BoxWait::Scope::Held {
  RunHolds::Scope runs;
};

bool BoxWait::waiting() { return !frames().empty(); }

void BoxWait::afterBoxes(QObject* context, std::function<void()> fn) {
  waitingWork().push_back({QPointer<QObject>(context), std::move(fn)});
  if (!waiting()) scheduleRelease();
}

void BoxWait::post(QObject* context, std::function<void()> fn) {
  QPointer<QObject> guard(context);
  QTimer::singleShot(0, context, [guard, fn = std::move(fn)]() {
    if (!guard) return;
    if (waiting()) afterBoxes(guard.data(), fn);
    else fn();
  });
}

BoxWait::Scope::Scope(QWidget* box, QWidget* drawnOn, QWidget* shield) : held_(std::make_unique<Held>()) {
  frames().push_back({box, drawnOn, shield, box != nullptr});
  if (frames().size() == 1 && qApp) qApp->installEventFilter(&gate());
}

BoxWait::Scope::~Scope() {
  frames().pop_back();
  if (frames().empty()) {
    if (qApp) qApp->removeEventFilter(&gate());
    scheduleRelease();
  }
  // The runs go on from here, their held time left out.
  held_.reset();
}

}  // namespace evu
