#include "platform/window_router.h"

#include <QApplication>
#include <QEvent>

#include "platform/box_wait.h"
#include "platform/form.h"
#include "platform/key_order.h"
#include "platform/keyboard_asks.h"
#include "platform/stand_over.h"

namespace evu {

namespace {

// Passes of the event loop the check waits after a window has left the screen.
constexpr int kWayOnPasses = 3;

// Tells the router when one of its windows leaves the screen (closed or hidden).
class HideWatcher : public QObject {
 public:
  explicit HideWatcher(std::function<void()> hidden) : hidden_(std::move(hidden)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide) hidden_();
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> hidden_;
};

}  // namespace

QtWindowRouter::QtWindowRouter(AppContext& ctx, const WindowFactoryTable& table)
    : ctx_(ctx), table_(table), hideWatcher_(std::make_unique<HideWatcher>([this]() { checkWayOnLater(); })) {}

QtWindowRouter::~QtWindowRouter() {
  // Windows still loaded go with the router; their close handling does not run, and
  // their going shows nothing else.
  hideWatcher_.reset();
  const auto windows = loaded_;
  loaded_.clear();
  for (const auto& w : windows) {
    if (!w) continue;
    QObject::disconnect(w, &QObject::destroyed, nullptr, nullptr);
    delete w.data();
  }
}

QString QtWindowRouter::notAvailableText(const QString& name) {
  return QStringLiteral("The window \"%1\" is not available in this version of the program.").arg(name);
}

QWidget* QtWindowRouter::load(const QString& name) {
  if (QWidget* w = find(name)) return w;
  const WindowFactory* f = table_.get(name);
  if (!f) {
    ctx_.dialogs->notice(notAvailableText(name));
    return nullptr;
  }
  QWidget* w = (*f)(ctx_);
  if (!w) return nullptr;
  w->setObjectName(name);
  w->setAttribute(Qt::WA_DeleteOnClose, true);
  loaded_.insert(name, w);
  if (name == table_.home()) homeOpened_ = true;
  w->installEventFilter(hideWatcher_.get());
  // The window may outlive the router (closed, deletion pending): the link back to the
  // router is cut when the router goes.
  QPointer<QObject> alive(later_.get());
  QObject::connect(w, &QObject::destroyed, [this, alive, name, w]() {
    if (!alive) return;
    if (loaded_.value(name) == nullptr || loaded_.value(name) == w) loaded_.remove(name);
    const auto callbacks = onClosed_.take(w);
    // The successor opens from the event loop, once the closed window is gone.
    for (const auto& cb : callbacks)
      if (cb) BoxWait::post(later_.get(), cb);
  });
  return w;
}

void QtWindowRouter::open(const QString& name, ShowMode mode, std::function<void()> onClosed) {
  QWidget* const alreadyLoaded = find(name);
  QWidget* w = load(name);
  if (!w) {
    if (onClosed) BoxWait::post(later_.get(), onClosed);
    return;
  }
  // Shown again for a new purpose: what it shows comes from the state as it is now.
  if (alreadyLoaded)
    if (auto* f = qobject_cast<Form*>(w)) f->refreshFromState();
  if (onClosed) onClosed_[w].append(std::move(onClosed));
  if (mode == ShowMode::Modal && !w->isVisible()) {
    w->setWindowModality(Qt::ApplicationModal);
    // Kept above the window it blocks, whatever the window manager makes of a modal window.
    standOver(w, windowToStandOver(w));
  }
  bringForward(w);
}

void QtWindowRouter::show(const QString& name) {
  if (QWidget* w = find(name)) bringForward(w);
}

void QtWindowRouter::bringForward(QWidget* w) {
  w->show();
  // The toolkit takes a modal window's link to the window beneath away each time it shows it.
  if (w->isModal()) standingOverShown(w);
  w->raise();
  askForTheKeyboard(w);
  // Keys typed behind the command that brought it go to it once it has the keyboard.
  KeyOrder::awaitKeyboard(w);
}

void QtWindowRouter::hide(const QString& name) {
  if (QWidget* w = find(name)) w->hide();
}

void QtWindowRouter::close(const QString& name) {
  if (QWidget* w = find(name)) {
    if (w->close()) loaded_.remove(name);
  }
}

void QtWindowRouter::reload(const QString& name) {
  close(name);
  BoxWait::post(later_.get(), [this, name]() { open(name); });
}

void QtWindowRouter::refreshWindows() {
  const auto windows = loaded_;
  for (const auto& w : windows) {
    auto* f = qobject_cast<Form*>(w.data());
    if (f && !f->isClosing()) f->refreshFromState();
  }
}

void QtWindowRouter::checkWayOnLater() {
  // Before the program's first window, and once it is leaving, there is nothing to keep.
  if (!homeOpened_ || !table_.showWayOn() || (ctx_.app && ctx_.app->quitting())) return;
  checkWayOn(++wayOnGeneration_, kWayOnPasses);
}

void QtWindowRouter::checkWayOn(int generation, int passesLeft) {
  // A window hidden since has its own check on the way.
  if (generation != wayOnGeneration_) return;
  if (passesLeft > 0) {
    // A window that closes hands over to its successor through the event loop: the
    // successor opens in the pass after the close (a hand-over), or in the one after that
    // (a callback of the closed window's deletion). The check waits past both.
    BoxWait::postUpkeep(later_.get(), [this, generation, passesLeft]() { checkWayOn(generation, passesLeft - 1); });
    return;
  }
  if (ctx_.app && ctx_.app->quitting()) return;
  if (anyWindowShown()) return;
  table_.showWayOn()(ctx_);
}

bool QtWindowRouter::anyWindowShown() const {
  // Any window counts, ours or a box or dialog of the toolkit's over them; menus' drop-downs
  // and tips do not, nor a window of ours on its way out.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop) continue;
    if (closingForm(w)) continue;
    return true;
  }
  return false;
}

bool QtWindowRouter::isLoaded(const QString& name) const { return find(name) != nullptr; }

QWidget* QtWindowRouter::find(const QString& name) const {
  auto it = loaded_.constFind(name);
  if (it == loaded_.constEnd()) return nullptr;
  QWidget* w = it.value().data();
  // A window whose close was accepted is on its way out: it no longer counts as loaded.
  if (closingForm(w)) return nullptr;
  return w;
}

}  // namespace evu
