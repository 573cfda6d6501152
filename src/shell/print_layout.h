#pragma once
// Rules of result printing that need no window: which result kinds print, on which
// page orientation, which window stands for a kind, and where the captured picture
// goes on the page.
#include <QRectF>
#include <QString>

#include "platform/printing.h"

namespace evu {

// Margin kept inside the fitted rectangle on every side, in twips.
inline constexpr float kPrintMarginTwips = 500.0f;

// The kinds a print can be asked for: the results of each test kind ("Quor", "Velmo",
// "Torsion", "BSV", "UFF"), the muscle graphs ("PEMG") and the acuity list ("PLTF").
// Exact, case-sensitive names.
bool isPrintableKind(const QString& kind);
// The acuity list prints on a portrait page, every other result on a landscape page.
PageOrientation orientationForKind(const QString& kind);
// The window that shows a kind's result ("dou2" for "Quor" and "Velmo", "DTorsion7",
// "BSVShow2", "DUFOF", "graph3", "VAList"); empty for a kind that prints nothing.
QString printedWindowForKind(const QString& kind);

// Fits a picture of picW x picH (any unit) onto a printable area of pageW x pageH
// twips keeping its proportions, then keeps the margin inside that rectangle. The
// result is in twips from the top left of the printable area; empty when the picture
// or the page has no area or the page is too small for the margins.
QRectF fitPictureOnPage(float picW, float picH, float pageW, float pageH);

}  // namespace evu
