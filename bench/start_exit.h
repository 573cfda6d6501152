#pragma once
// Ends a start-up benchmark once its window is on the screen: at the window's first
// expose, after the paint that the expose brings (the next turn of the event loop).
// The process ends there without tearing down, as the moment measured is the window
// shown, not the program's end.
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

class ExitOnFirstExpose : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWindow*>(watched);
    if (event->type() == QEvent::Expose && window && window->isExposed() && !armed_) {
      armed_ = true;
      QTimer::singleShot(0, [] {
        std::fflush(nullptr);
        std::_Exit(0);
      });
    }
    return false;
  }

 private:
  bool armed_ = false;
};

// `widget` must have been shown (so that it has its native window).
inline void exitOnFirstExpose(QWidget& widget) {
  QWindow* window = widget.windowHandle();
  if (!window) std::abort();
  window->installEventFilter(new ExitOnFirstExpose(window));
}
