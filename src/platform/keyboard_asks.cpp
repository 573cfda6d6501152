#include "platform/keyboard_asks.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace evu {

namespace {

// The window whose ask waits until it is on the screen: the latest ask, if it waits.
class WaitingAsk : public QObject {
 public:
  void wait(QWidget* w) {
    if (window_) window_->removeEventFilter(this);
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
    waiting().wait(nullptr);
    w->activateWindow();
    return;
  }
  waiting().wait(w);
}

}  // namespace evu
