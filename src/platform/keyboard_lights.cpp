/*
 * Gives the Caps Lock light as a KeyboardLights object. When the application runs on an X display
 * whose keyboard extension answers, reads and switches go through the extension on that same
 * connection. Otherwise reads report unknown and switches do nothing.
 */
#include "platform/keyboard_lights.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#ifdef EVU_HAVE_XKB
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#endif

namespace evu {

namespace {

class NoKeyboardLights : public KeyboardLights {
 public:
  std::optional<bool> capsLockOn() const override { return std::nullopt; }
  void setCapsLock(bool) override {}
};

#ifdef EVU_HAVE_XKB
// Uses the application's own X connection (never one of its own), so the change goes to
// the server the program's windows are on.
class XkbKeyboardLights : public KeyboardLights {
 public:
  explicit XkbKeyboardLights(Display* display) : display_(display) {}

  std::optional<bool> capsLockOn() const override {
    XkbStateRec st{};
    // The core keyboard's state is asked for, and a failed request reads as unknown rather than as
    // off.
    if (XkbGetState(display_, XkbUseCoreKbd, &st) != Success) return std::nullopt;
    return (st.locked_mods & LockMask) != 0;
  }
  void setCapsLock(bool on) override {
    // Only the Lock modifier is in the mask, so other locks stay as they are; the flush sends the
    // request now instead of at the connection's next flush.
    XkbLockModifiers(display_, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
    XFlush(display_);
  }

 private:
  Display* display_;
};

Display* applicationDisplay() {
  auto* app = qGuiApp;
  if (!app) return nullptr;
  auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return nullptr;
  Display* d = x11->display();
  if (!d) return nullptr;
  int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  // A server without the keyboard extension yields no display, so the caller falls back to the
  // light that does nothing.
  if (!XkbQueryExtension(d, &opcode, &event, &error, &major, &minor)) return nullptr;
  return d;
}
#endif

}  // namespace

std::unique_ptr<KeyboardLights> makeSystemKeyboardLights() {
#ifdef EVU_HAVE_XKB
  if (Display* d = applicationDisplay()) return std::make_unique<XkbKeyboardLights>(d);
#endif
  return std::make_unique<NoKeyboardLights>();
}

}  // namespace evu
