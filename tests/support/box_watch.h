#pragma once
// The program's real boxes (QtDialogs), looked at and answered from their own loop while
// they wait, and the window system's close of a window as the window manager sends it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>
#include <functional>
#include <iterator>
#include <utility>

namespace evu::test {

// Runs the program's events that are due now, deferred deletions included, a few times over.
inline void letTheLoopRun(int passes = 5) {
  for (int i = 0; i < passes; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
}

// Runs the handlers in turn for the boxes of type Box that come up, each from its box's own
// loop once the box waits; each handler must answer its box (or leave a button of it
// pressed, which answers it in the same loop). A box beyond the handlers is a failure.
template <class Box>
class BoxWatcherOf : public QObject {
 public:
  using Handler = std::function<void(Box*)>;
  explicit BoxWatcherOf(QList<Handler> handlers) : handlers_(std::move(handlers)) { qApp->installEventFilter(this); }
  ~BoxWatcherOf() override { EXPECT_TRUE(handlers_.isEmpty()) << handlers_.size() << " box(es) did not come"; }
  int seen() const { return seen_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A box coming up (not one restored from being minimised, which is still the same box).
    auto* box = qobject_cast<Box*>(watched);
    if (!box || event->type() != QEvent::Show || event->spontaneous()) return false;
    ++seen_;
    if (handlers_.isEmpty()) {
      // A box no one expected fails the test rather than wait for ever.
      QTimer::singleShot(0, this, [box = QPointer<Box>(box)]() {
        ADD_FAILURE() << "a box came that the test did not expect";
        if (box) box->reject();
      });
      return false;
    }
    // Shown: its loop starts next.
    QTimer::singleShot(0, this, [fn = handlers_.takeFirst(), box = QPointer<Box>(box)]() {
      ASSERT_TRUE(box && box->isVisible());
      fn(box);
      if (!box || !box->isVisible()) return;
      for (QAbstractButton* b : box->template findChildren<QAbstractButton*>())
        if (b->isDown()) return;
      ADD_FAILURE() << "the box was not answered";
      box->reject();
    });
    return false;
  }

 private:
  QList<Handler> handlers_;
  int seen_ = 0;
};

using BoxWatcher = BoxWatcherOf<QMessageBox>;

// A window closed by the window system (its close box, Alt+F4), as the window manager
// closes it: through the toolkit's entry for the window system, where a window behind a box
// of its own is refused the close before the program hears of it. True when the window took
// the close (it is no longer shown).
inline bool closeFromTheWindowSystem(QWidget* w) {
  if (!w || !w->windowHandle()) {
    ADD_FAILURE() << "no window to close";
    return false;
  }
  // The toolkit's answer says nothing of a close it refused for a window behind a box: whether
  // the window went tells.
  const QPointer<QWidget> window(w);
  QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(w->windowHandle());
  return !window || !window->isVisible();
}

// Calls `seen` for every message box that shows, and takes away one still waiting after a
// while (a failure), so that a key that should have answered it does not leave the test
// waiting for ever.
class BoxSeen : public QObject {
 public:
  explicit BoxSeen(std::function<void(QMessageBox*)> seen) : seen_(std::move(seen)) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* box = qobject_cast<QMessageBox*>(o);
    if (!box || e->type() != QEvent::Show || e->spontaneous()) return false;
    seen_(box);
    QTimer::singleShot(3000, box, [box] {
      if (!box->isVisible()) return;
      ADD_FAILURE() << "nothing answered the box \"" << qPrintable(box->text()) << "\"";
      box->reject();
    });
    return false;
  }

 private:
  std::function<void(QMessageBox*)> seen_;
};

// A key typed as the window system hands it to `window`, with nothing of the program run in
// between or after (as keys typed quickly arrive before the program has carried out what the
// first one asked): the modifier keys pressed first and let go last, each event carrying the
// modifiers held before it, as a keyboard sends them.
inline void typeAtOnce(QWindow* window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                       const QString& text = QString()) {
  using W = QWindowSystemInterface;
  const std::pair<Qt::KeyboardModifier, Qt::Key> modifierKeys[] = {
      {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}, {Qt::ShiftModifier, Qt::Key_Shift}};
  Qt::KeyboardModifiers held;
  for (const auto& [m, k] : modifierKeys)
    if (mods & m) {
      W::handleKeyEvent<W::SynchronousDelivery>(window, QEvent::KeyPress, k, held);
      held |= m;
    }
  W::handleKeyEvent<W::SynchronousDelivery>(window, QEvent::KeyPress, key, mods, text);
  W::handleKeyEvent<W::SynchronousDelivery>(window, QEvent::KeyRelease, key, mods, text);
  for (auto it = std::rbegin(modifierKeys); it != std::rend(modifierKeys); ++it)
    if (held & it->first) {
      W::handleKeyEvent<W::SynchronousDelivery>(window, QEvent::KeyRelease, it->second, held);
      held &= ~it->first;
    }
}

// A key typed at the window a box waits in (its own, or the window it is drawn on) as the
// window system hands it, and the box's loop run until the key has answered it (the box
// hidden, or a button of it pressed) or a while has passed: a box of its own takes its keys
// once the window system has given it the keyboard. The toolkit drops keys for a window that
// a modal window shuts out: a box drawn on one is never answered so.
inline void typeAtTheBox(QDialog* box, Qt::Key key, const QString& text = QString()) {
  const QPointer<QDialog> b(box);
  typeAtOnce(box->window()->windowHandle(), key, Qt::NoModifier, text);
  const auto pressed = [&b] {
    for (QAbstractButton* button : b->findChildren<QAbstractButton*>())
      if (button->isDown()) return true;
    return false;
  };
  QElapsedTimer waited;
  waited.start();
  while (b && b->isVisible() && !pressed() && waited.elapsed() < 3000)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

}  // namespace evu::test
