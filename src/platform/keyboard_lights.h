#pragma once
// The Caps Lock light of the examiner's keyboard, which the acuity test flashes to tell
// the examiner, who stands beside the screen, that a new grating is up.
//
// On an X display with the keyboard extension the light follows the Caps Lock lock
// state, which is switched through the extension directly (no key press is ever
// synthesised, so no window receives a key). Elsewhere (no X server, the offscreen
// platform, Wayland) nothing can be switched: capsLockOn() answers nullopt and
// setCapsLock() does nothing.
#include <memory>
#include <optional>

namespace evu {

class KeyboardLights {
 public:
  virtual ~KeyboardLights() = default;
  // The Caps Lock state now, or nullopt when it cannot be read (and so not switched).
  virtual std::optional<bool> capsLockOn() const = 0;
  virtual void setCapsLock(bool on) = 0;
};

// The lights of the display the program runs on: the X keyboard extension when the
// application runs on X and the extension answers, otherwise a light that does nothing.
// Create it after the QGuiApplication.
std::unique_ptr<KeyboardLights> makeSystemKeyboardLights();

}  // namespace evu
