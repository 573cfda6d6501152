#pragma once
// The keys of a running test on the court, the same on every moving-ball screen: which
// of the run's operations a key calls, and how the key reaches the run.
#include <QPointer>
#include <functional>

#include "moving_ball/ball_engine.h"

namespace evu {

// The run's operation for `key` during the test (F9 only where the run has one), or an
// empty action when the run has no use for the key.
template <class Run>
std::function<void()> courtKeyAction(Run& r, int key) {
  switch (key) {
    case Qt::Key_Escape: return [&r]() { r.keyEscape(); };
    case Qt::Key_F12: return [&r]() { r.keyF12(); };
    case Qt::Key_F5: return [&r]() { r.keyF5(); };
    case Qt::Key_Return:
    case Qt::Key_Enter: return [&r]() { r.keyEnter(); };
    case Qt::Key_F7: return [&r]() { r.keyF7(); };
    case Qt::Key_Space: return [&r]() { r.keySpace(); };
    case Qt::Key_Backspace: return [&r]() { r.keyBackspace(); };
    case Qt::Key_Up: return [&r]() { r.keySpeed(true); };
    case Qt::Key_Down: return [&r]() { r.keySpeed(false); };
    case Qt::Key_F9:
      if constexpr (requires { r.keyF9(); }) return [&r]() { r.keyF9(); };
      return {};
    default: return {};
  }
}

// Hands a key's action to the engine: at once, or, during the pause before a meridian,
// at the run's first step; by then the screen may be gone or being left, and then the
// key does nothing.
template <class Screen>
void deliverCourtKey(Screen* screen, BallEngine& engine, std::function<void()> action) {
  QPointer<Screen> self(screen);
  engine.deliver([self, action]() {
    if (self && !self->leaving()) action();
  });
}

// A key pressed on a screen's start button: Enter and Space start the test, any other key
// but Tab is one of the screen's option keys. False for Tab, which moves the focus as
// usual.
inline bool startButtonKey(int key, const std::function<void()>& start, const std::function<void(int)>& option) {
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
    start();
    return true;
  }
  if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;
  option(key);
  return true;
}

}  // namespace evu
