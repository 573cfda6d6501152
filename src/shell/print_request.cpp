#include "shell/print_request.h"

#include <QPointer>
#include <memory>
#include <QWidget>

#include "shell/print_layout.h"
#include "shell/printer_window.h"

namespace evu {

void requestPrintReporting(AppContext& ctx, QWidget* window, const QString& kind,
                           std::function<void(bool printed)> whenClosed) {
  auto printed = std::make_shared<bool>(false);
  requestPrint(ctx, window, kind, [printed, whenClosed]() {
    if (whenClosed) whenClosed(*printed);
  });
  if (!window || !isPrintableKind(kind)) return;
  if (auto* printer = qobject_cast<SPrinter*>(ctx.windows->find(QStringLiteral("SPrinter"))))
    QObject::connect(printer, &SPrinter::pagePrinted, [printed]() { *printed = true; });
}

void requestPrint(AppContext& ctx, QWidget* window, const QString& kind, std::function<void()> whenClosed) {
  if (!window || !isPrintableKind(kind)) {
    ctx.dialogs->notice(QStringLiteral("There is no result window to print for this test."));
    if (whenClosed) whenClosed();
    return;
  }
  const QString savedKind = ctx.state->TestKind;
  ctx.state->TestKind = kind;
  AppContext* c = &ctx;
  ctx.windows->open(QStringLiteral("SPrinter"), ShowMode::Modal, [c, savedKind, whenClosed]() {
    c->state->TestKind = savedKind;
    if (whenClosed) whenClosed();
  });
  if (auto* printer = qobject_cast<SPrinter*>(ctx.windows->find(QStringLiteral("SPrinter"))))
    printer->setTarget(window, kind);
}

}  // namespace evu
