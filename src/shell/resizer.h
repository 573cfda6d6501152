#pragma once
// Proportional window resizer. A window calls ResizeForm first in its resize handler.
// The first call for a visible window records the design geometry of the window and
// its controls; every later call places, sizes and scales the fonts of the controls by
// the ratio of the window's current size to that design size (fonts by the width ratio
// only). Windows are known by name, so a window closed and opened again is scaled from
// the first one's design. The registry lives in the shared state of a Form's context.
//
// Design values are kept unrounded, in twips: a control placed with
// Form::placeTwips and a window sized with Form::setDesignSizeTwips give their exact
// design twips, so repeated scaling never drifts or collapses a layout. The window is
// scaled in place, never hidden and shown again.
//
// Controls are the window's direct child widgets, and the children of any child that
// carries the dynamic property "resizerContainer" = true (a frame holding controls).
// Menu bars and widgets with the property "resizerSkip" = true are not controls
// themselves (a skipped container's children still are). A window or control whose
// dynamic property "resizerTag" contains "NoFontResize" keeps its font size; with
// scaleAll false only controls tagged "AutoResize" (and not "NoResize") are moved and
// sized.
#include <QString>

class QWidget;

namespace evu {

void ResizeForm(QWidget* window, bool scaleAll = true);
// The same with an explicit registry name (default: the window's objectName()).
void ResizeForm(QWidget* window, const QString& name, bool scaleAll);

// Forgets every window registered outside a Form's shared state (plain widgets).
void resetResizerRegistry();
// Number of windows registered for `window`'s registry.
int resizerRegisteredCount(const QWidget* window = nullptr);

}  // namespace evu
