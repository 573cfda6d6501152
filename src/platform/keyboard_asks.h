#pragma once
// The program asks the window manager to give one of its windows the keyboard.
//
// The toolkit carries out an ask for a window that is not on the screen yet (shown a moment
// ago, or down) only once the window manager has put the window there, however late that is:
// on a busy computer, after windows the program put in front of it since and gave the keyboard
// to (a full-screen test screen, a question). Carried out then, it would take the keyboard from
// them, and the examiner's keys would go to a window out of sight behind the screen. So only
// the program's latest ask counts: one for a window not on the screen yet waits until the
// window is there, and is dropped when the program has asked for another window meanwhile.
// Where that other window is on the screen already (put in front of the one waiting), the window
// manager is told as well not to give the waiting window the keyboard when it puts it there, as
// some (metacity, xfwm4) otherwise do of their own accord.
class QWidget;

namespace evu {

// Asks the keyboard for `w`'s window, as QWidget::activateWindow() does.
void askForTheKeyboard(QWidget* w);

}  // namespace evu
