#pragma once
// Where a window goes on the screen when it is centred: the whole window, the window
// manager's frame (title bar and borders) included, as an examiner sees it. Pure
// arithmetic on sizes; the frame comes from the window system (platform/frame_extents.h).
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace evu {

// The client's top-left corner that centres the framed window on the screen, a rectangle
// in the desktop's coordinates: left = screen left + (screen width - frame width) / 2, top
// likewise.
// A framed window is then kept whole within `freeArea`, the part of the screen that the
// desktop's panels leave free: moved in from an edge it would cover, and, when it is
// larger than that area, with its title bar and left border in it, so that it can still be
// moved and closed. A window without a frame (`framed` false) is centred as it is, even
// where a corner then lies off the screen.
QPoint centredClientTopLeft(QRect screen, QRect freeArea, QSize client, QMargins frame, bool framed);

// The client size, no larger than `client` and no smaller than `smallest`, whose frame
// fits in `freeArea`: what a sizable window takes when its design size does not fit.
QSize clientSizeFitting(QRect freeArea, QSize client, QMargins frame, QSize smallest);

}  // namespace evu
