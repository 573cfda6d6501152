#pragma once
// Ends a start-up benchmark once its window is on the screen: at the window's first
// expose, after the paint that the expose brings (the next turn of the event loop).
// The process ends there without tearing down, as the moment measured is the window
// shown, not the program's end. It prints the window's size first ("866x720"), for the
// comparison of a reference window of the same size.
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

class ExitOnFirstExpose : public QObject {
 public:
  explicit ExitOnFirstExpose(QWidget* widget) : QObject(widget), widget_(widget) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWindow*>(watched);
    if (event->type() == QEvent::Expose && window && window->isExposed() && !armed_) {
      armed_ = true;
      QTimer::singleShot(0, [w = widget_] {
        std::printf("%dx%d\n", w->width(), w->height());
        std::fflush(nullptr);
        std::_Exit(0);
      });
    }
    return false;
  }

 private:
  QWidget* widget_;
  bool armed_ = false;
};

// `widget` must have been shown (so that it has its native window).
inline void exitOnFirstExpose(QWidget& widget) {
  QWindow* window = widget.windowHandle();
  if (!window) std::abort();
  window->installEventFilter(new ExitOnFirstExpose(&widget));
}
