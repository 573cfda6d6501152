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

// Under fluxbox, `window`, shown, stands over the full-screen window `fullScreen` from now on as
// the window manager sees it (a box the examiner turned away from to a test screen): it is made its
// transient and kept in the layer above normal windows. fluxbox keeps a full-screen window that
// has the keyboard in a layer of its own, out of reach of a window merely raised, and gives the
// keyboard to a window of the program from it only when that window stands over it. That layer is
// held only while the program has the keyboard: when the examiner turns to another program, its
// windows come above `window` as above any window of the program, and `window` is kept above
// normal windows again when the keyboard comes back to the program. The other window managers
// bring `window` back in front of a full-screen window as of any other. The toolkit's own link is
// left as it was: it decides which windows a modal window of the toolkit shuts out. Does nothing
// off X11, for a window that is not full-screen, or where the link would make a ring.
void standOverFullScreen(QWidget* window, QWidget* fullScreen);

// Shows the top-level `window`, which stands over the window set with standOver(). Under fluxbox,
// where that window stands in turn over a full-screen window (a box asked while a test screen's
// colour dialog is open), `window` is shown standing right over the full-screen window as the
// window manager sees it: fluxbox keeps a full-screen window in front only while the keyboard is
// in it or in a window standing right over it, and sends it to the bottom, with every window that
// stands over it, as soon as a window further up takes the keyboard. The other window managers
// are told of the window beneath, as they need: they keep a window-modal dialog above every other
// window that stands over the same window. The toolkit's own link stays with the window beneath:
// it decides which windows a modal window of the toolkit shuts out.
void showStandingOver(QWidget* window);

}  // namespace evu
