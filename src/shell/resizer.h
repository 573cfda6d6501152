#pragma once
// Proportional window resizer. A window calls ResizeForm first in its resize handler.
// The first call for a visible window records the design geometry of the window and
// its controls; every later call places, sizes and scales the fonts of the controls by
// the ratio of the window's current size to that design size. Windows are known by
// name, so a window closed and opened again is scaled from the first one's design.
//
// Controls are the window's direct child widgets, and the children of any child that
// carries the dynamic property "resizerContainer" = true (a frame holding controls).
// A window or control whose dynamic property "resizerTag" contains "NoFontResize"
// keeps its font size; with scaleAll false only controls tagged "AutoResize" (and not
// "NoResize") are moved and sized.
#include <QString>

class QWidget;

namespace evu {

void ResizeForm(QWidget* window, bool scaleAll = true);
// The same with an explicit registry name (default: the window's objectName()).
void ResizeForm(QWidget* window, const QString& name, bool scaleAll);

// Forgets every registered window (tests start from an empty registry).
void resetResizerRegistry();
// Number of registered windows.
int resizerRegisteredCount();

}  // namespace evu
