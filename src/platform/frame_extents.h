#pragma once
// The frame (title bar and borders) that the desktop's window manager puts around a
// window, as far as the window system tells it.
#include <QMargins>
#include <optional>

class QWidget;

namespace evu {

// The frame the window manager announces for a window it has taken in hand (the
// desktop's frame extents property): left, top, right, bottom. Nullopt when there is
// nothing to read: not on X11, the window not framed yet, or a window manager that does
// not announce its frames.
std::optional<QMargins> announcedFrameExtents(const QWidget* window);
// The same for any window of an X display: `xDisplay` is an Xlib Display*, `xWindow` the
// window's id. Also what a look at the server from outside the program reads.
std::optional<QMargins> announcedFrameExtents(void* xDisplay, unsigned long xWindow);

}  // namespace evu
