#pragma once
// The examiner's keyboard and mouse, through the X server's XTEST extension: each key and
// click goes into the server as the real devices' do, and reaches whatever the server gives
// it to (the window with the input focus, the window a popup's grab holds), as the window
// manager has left them; never a widget the test picks. Uses a connection of its own.
#include <QPoint>
#include <QString>
#include <initializer_list>

namespace evu::test {

class XUserInput {
 public:
  XUserInput();
  ~XUserInput();
  XUserInput(const XUserInput&) = delete;
  XUserInput& operator=(const XUserInput&) = delete;

  // Connected to a server that has XTEST.
  bool connected() const { return display_ != nullptr; }

  // Presses and lets go of the key named by its keysym name ("F9", "Escape", "End", "a",
  // "slash"), holding the modifier keys named ("Control_L") around it. False when the
  // keyboard has no such key.
  bool tap(const char* key, std::initializer_list<const char*> held = {}) const;
  // Types the letters, digits and "/.-_" of `text`, one key each (no Shift).
  bool type(const QString& text) const;
  // Moves the pointer to `at` (root coordinates) and clicks the left button there.
  void click(const QPoint& at) const;

  // The window the X server sends the keys to now, for reports: its title (or its frame's
  // client's), "root" or "none".
  QString focusName() const;
  // How many keys (modifiers included) have been let go so far: each key typed is let go once.
  int keysLetGo() const { return letGo_; }

 private:
  bool key(unsigned long keysym, bool down) const;
  void* display_ = nullptr;
  mutable int letGo_ = 0;
};

}  // namespace evu::test
