#pragma once
// Keeping a window off the desktop's taskbar while it stays an ordinary window.
//
// The toolkit leaves only tool windows off the taskbar, and on X11 a tool window without
// a parent is made the transient of the whole program: window managers keep it above every
// other window of the program. A window that other windows of the program must be able to
// cover asks for no taskbar button this way instead.
class QWidget;

namespace evu {

// Asks the window manager to show no taskbar or pager entry for `window`. Call it while
// the window is hidden, before each showing (the window manager reads it when the window
// is mapped, and drops it when the window is hidden). Does nothing off X11.
void keepOffTaskbar(QWidget* window);

}  // namespace evu
