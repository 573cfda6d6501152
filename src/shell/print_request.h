#pragma once
// How a result window asks for a print.
//
//   requestPrint(ctx, this, QStringLiteral("Quor"), [this] { showControlsAgain(); });
//
// The caller first hides what must not be on paper (exit and help buttons, the
// "Press F1 For Help" label...) and lets pending events run (ctx.app->processEvents()).
// requestPrint then opens the print window "SPrinter" modally and returns at once; the
// print window captures `window` itself (never the screen area it covers), so the
// window must stay open and drawn until `whenClosed` runs. `whenClosed` runs once the
// print window has gone, whatever happened in it (printed, failed, cancelled): show the
// hidden controls again there.
//
// `kind` says what is printed and on which page: "Quor", "Velmo", "Torsion", "BSV",
// "UFF" (the results windows), "PEMG" (the muscle graphs), all landscape, and "PLTF"
// (the acuity list), portrait. The shared TestKind holds `kind` while the print window
// is open and gets its earlier value back before `whenClosed` runs, so printing the
// graphs or the acuity list never leaves "PEMG" or "PLTF" behind. Any other kind, or no
// window, prints nothing: the examiner is told, and `whenClosed` runs at once.
#include <QString>
#include <functional>

#include "platform/app_context.h"

class QWidget;

namespace evu {

void requestPrint(AppContext& ctx, QWidget* window, const QString& kind,
                  std::function<void()> whenClosed = {});

// The same, telling `whenClosed` whether a page went to the printer (false when the
// print window was cancelled, the print failed, or nothing could be printed).
void requestPrintReporting(AppContext& ctx, QWidget* window, const QString& kind,
                           std::function<void(bool printed)> whenClosed);

}  // namespace evu
