#pragma once
// The Caps Lock flash of a new grating: six switches of the light 100 ms apart (three
// flashes), ending in the state the examiner's keyboard had when the flash began. A
// flash cut short (a new display, the grating window gone, a box that comes meanwhile and
// holds the program's timers) puts the light back at once.
#include <optional>

namespace evu {

class Clock;
class KeyboardLights;

class CapsLockFlash {
 public:
  static constexpr int kTicks = 6;
  static constexpr int kIntervalMs = 100;

  CapsLockFlash(KeyboardLights* lights, Clock* clock) : lights_(lights), clock_(clock) {}
  ~CapsLockFlash() { stop(); }
  CapsLockFlash(const CapsLockFlash&) = delete;
  CapsLockFlash& operator=(const CapsLockFlash&) = delete;

  // Starts the six switches afresh (a flash still running is put back first).
  void start();
  // Cuts the flash short: the light goes back to the examiner's state.
  void stop();
  // One switch; the timer calls it.
  void tick();

  bool running() const { return timer_ >= 0; }
  int ticks() const { return ticks_; }

 private:
  KeyboardLights* lights_;
  Clock* clock_;
  int timer_ = -1;
  int hold_ = -1;
  int ticks_ = 0;
  std::optional<bool> examinerState_;
};

}  // namespace evu
