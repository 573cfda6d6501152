#pragma once
// What the desktop's window system says of a window the window manager frames: the frame
// (title bar and borders) it puts around the window, and where the window really is.
// On X11 only; elsewhere every answer is "nothing known".
#include <QMargins>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

class QWidget;

namespace evu {

// The items of a window's property of 32-bit items of the X type `type` (an Xlib Atom:
// XA_ATOM, XA_CARDINAL, ...), at most `most` of them, as Xlib hands them out; nullopt when
// the window has no such property of that type. `xDisplay` is an Xlib Display*, `xWindow`
// the window's id. An atom no one has made is a property no window has: none is made.
std::optional<std::vector<long>> windowProperty32(void* xDisplay, unsigned long xWindow, const char* name,
                                                  unsigned long type, long most);

// The program's own Xlib connection to the X server (a Display*); null off X11 or before the
// application is made.
void* programXDisplay();

// The name the running window manager gives itself (_NET_WM_NAME of the window the root's
// _NET_SUPPORTING_WM_CHECK names); empty when none runs, or it names itself nowhere.
// `xDisplay` is an Xlib Display*.
QString windowManagerName(void* xDisplay);

// The frame the window manager announces for a window it has taken in hand (the
// desktop's frame extents property): left, top, right, bottom. Nullopt when there is
// nothing to read: not on X11, the window not framed yet, or a window manager that does
// not announce its frames.
std::optional<QMargins> announcedFrameExtents(const QWidget* window);
// The same for any window of an X display: `xDisplay` is an Xlib Display*, `xWindow` the
// window's id. Also what a look at the server from outside the program reads.
std::optional<QMargins> announcedFrameExtents(void* xDisplay, unsigned long xWindow);

// The frame the window manager will put around a window that is made but not yet shown:
// the window manager is asked for it (the desktop's request for frame extents) and its
// answer is waited for, at most `timeoutMs`, on a connection of the program's own, so
// that no event of the toolkit is taken or run meanwhile. Nullopt when the window manager
// does not offer the request or does not answer in time; one that once did not answer is
// not asked again.
std::optional<QMargins> askedFrameExtents(const QWidget* window, int timeoutMs);

// Where the window's client area really is on the screen, as the X server has it, and
// whether it is shown; nullopt when it cannot be read. The answers about a window of the
// program's (frame, place) are in the desktop's pixels, as the toolkit places windows,
// also on a scaled desktop.
struct ShownPlace {
  QRect client;
  bool shown = false;
};
std::optional<ShownPlace> shownPlace(const QWidget* window);

// Tells the toolkit, and only the toolkit, that the window's client area is at `client`:
// the notice a window manager sends when it moves a window, sent by the program to its
// own window. The window manager is not asked anything.
void noticeOwnPlace(const QWidget* window, const QRect& client);

}  // namespace evu
