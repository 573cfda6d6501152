#pragma once
// How a result window asks for a print.
//
//   requestPrint(ctx, this, QStringLiteral("Quor"), {exitButton, helpLabel}, [this] { exitButton->setFocus(); });
//
// requestPrint hides those of the window's controls named in `offPage` (exit and help
// buttons, the "Press F1 For Help" label...) that are shown, lets pending events run, then
// opens the print window "SPrinter" modally and returns at once; the print window
// captures `window` itself (never the screen area it covers), so the window must stay open
// and drawn until `whenClosed` runs.
//
// Once a print is over, sent or not, the hidden controls show again before the print
// window's word on it ("Done Printing Test...", or why nothing was printed), which then
// waits over the window as it was, not over the bare page; `whenClosed` runs as soon as
// that word is answered, so that the window's controls and the caller's own state are
// back together. A print window left without a print (Cancel, Escape, its close box) says
// nothing: the controls come back, and `whenClosed` runs, once it has gone.
//
// `kind` says what is printed and on which page: "Quor", "Velmo", "Torsion", "BSV",
// "UFF" (the results windows), "PEMG" (the muscle graphs), all landscape, and "PLTF"
// (the acuity list), portrait. The shared TestKind holds `kind` while the print window
// is open and gets its earlier value back before `whenClosed` runs, so printing the
// graphs or the acuity list never leaves "PEMG" or "PLTF" behind. Any other kind, or no
// window, prints nothing and hides nothing: the examiner is told, and `whenClosed` runs at
// once.
#include <QList>
#include <QString>
#include <functional>

#include "platform/app_context.h"

class QWidget;

namespace evu {

void requestPrint(AppContext& ctx, QWidget* window, const QString& kind, const QList<QWidget*>& offPage = {},
                  std::function<void()> whenClosed = {});

// The same, telling `whenClosed` whether a page went to the printer (false when the
// print window was cancelled, the print failed, or nothing could be printed).
void requestPrintReporting(AppContext& ctx, QWidget* window, const QString& kind, const QList<QWidget*>& offPage,
                           std::function<void(bool printed)> whenClosed);

}  // namespace evu
