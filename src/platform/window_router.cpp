#include "platform/window_router.h"

#include <QTimer>

#include "platform/form.h"

namespace evu {

QtWindowRouter::~QtWindowRouter() {
  // Windows still loaded go with the router; their close handling does not run.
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
  // The window may outlive the router (closed, deletion pending): the link back to the
  // router is cut when the router goes.
  std::weak_ptr<int> alive = alive_;
  QObject::connect(w, &QObject::destroyed, [this, alive, name, w]() {
    if (alive.expired()) return;
    if (loaded_.value(name) == nullptr || loaded_.value(name) == w) loaded_.remove(name);
    const auto callbacks = onClosed_.take(w);
    // The successor opens from the event loop, once the closed window is gone.
    for (const auto& cb : callbacks)
      if (cb) QTimer::singleShot(0, cb);
  });
  return w;
}

void QtWindowRouter::open(const QString& name, ShowMode mode, std::function<void()> onClosed) {
  QWidget* const alreadyLoaded = find(name);
  QWidget* w = load(name);
  if (!w) {
    if (onClosed) QTimer::singleShot(0, onClosed);
    return;
  }
  // Shown again for a new purpose: what it shows comes from the state as it is now.
  if (alreadyLoaded)
    if (auto* f = qobject_cast<Form*>(w)) f->refreshFromState();
  if (onClosed) onClosed_[w].append(std::move(onClosed));
  if (mode == ShowMode::Modal && !w->isVisible()) w->setWindowModality(Qt::ApplicationModal);
  w->show();
  w->raise();
  w->activateWindow();
}

void QtWindowRouter::show(const QString& name) {
  if (QWidget* w = find(name)) {
    w->show();
    w->raise();
    w->activateWindow();
  }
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
  QTimer::singleShot(0, [this, name]() { open(name); });
}

void QtWindowRouter::refreshWindows() {
  const auto windows = loaded_;
  for (const auto& w : windows) {
    auto* f = qobject_cast<Form*>(w.data());
    if (f && !f->isClosing()) f->refreshFromState();
  }
}

bool QtWindowRouter::isLoaded(const QString& name) const { return find(name) != nullptr; }

QWidget* QtWindowRouter::find(const QString& name) const {
  auto it = loaded_.constFind(name);
  if (it == loaded_.constEnd()) return nullptr;
  QWidget* w = it.value().data();
  // A window whose close was accepted is on its way out: it no longer counts as loaded.
  if (auto* f = qobject_cast<Form*>(w); f && f->isClosing()) return nullptr;
  return w;
}

}  // namespace evu
