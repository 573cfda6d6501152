#pragma once
// Keeping a window that blocks others above them.
//
// Window managers keep a window above the one it is transient for (WM_TRANSIENT_FOR), and
// raise the two together. A window shown modal without one is left to each window
// manager's own idea: icewm, for one, may stack it under the window it blocks, and metacity
// raises a blocked window clicked over the window that blocks it. So a modal window of the
// program, and a box shown as a window of its own, is made the transient of the window it
// stands over when it is shown.
class QWidget;

namespace evu {

// The window that a window opened now stands over: a modal window shown, else the one just
// shown that the window manager has yet to give the keyboard to, else the one that has it;
// none when none is shown (or it is `opening` itself, or on its way out): the keyboard is in
// another program.
QWidget* windowToStandOver(const QWidget* opening);

// Makes the top-level `window`, about to be shown, stand over `beneath` (none: over no
// window in particular). Call it before the window is shown, and standingOverShown() once
// it has been.
void standOver(QWidget* window, QWidget* beneath);

// `window` has just been shown. On X11 the toolkit tells the window manager of the window
// beneath only for dialogs and tool windows, and takes it back from any other window it
// shows: for those the link is told here, which the window managers take from a shown
// window as well. Does nothing for other windows and off X11.
void standingOverShown(QWidget* window);

// `window`, shown, stands over the full-screen window `fullScreen` from now on as the window
// manager sees it (a box the examiner turned away from to a test screen): it is made its
// transient and kept in the layer above normal windows, as some window managers (fluxbox) keep
// a full-screen window in a layer of its own, out of reach of a window merely raised. The
// toolkit's own link is left as it was: it decides which windows a modal window of the toolkit
// shuts out. Does nothing off X11, for a window that is not full-screen, or where the link
// would make a ring.
void standOverFullScreen(QWidget* window, QWidget* fullScreen);

}  // namespace evu
