#include "shell/print_request.h"

#include <QPointer>
#include <memory>
#include <utility>
#include <QWidget>

#include "shell/print_layout.h"
#include "shell/printer_window.h"

namespace evu {

namespace {

// The controls a print keeps off the page: those that were shown are hidden, and shown
// again once, by the first of the print window's close and the end of the request.
class OffPage {
 public:
  explicit OffPage(const QList<QWidget*>& controls) {
    for (QWidget* w : controls) {
      if (!w || w->isHidden()) continue;
      hidden_ << w;
      w->hide();
    }
  }
  void showAgain() {
    for (const QPointer<QWidget>& w : std::exchange(hidden_, {}))
      if (w) w->show();
  }

 private:
  QList<QPointer<QWidget>> hidden_;
};

}  // namespace

void requestPrintReporting(AppContext& ctx, QWidget* window, const QString& kind, const QList<QWidget*>& offPage,
                           std::function<void(bool printed)> whenClosed) {
  auto printed = std::make_shared<bool>(false);
  requestPrint(ctx, window, kind, offPage, [printed, whenClosed]() {
    if (whenClosed) whenClosed(*printed);
  });
  if (!window || !isPrintableKind(kind)) return;
  if (auto* printer = qobject_cast<SPrinter*>(ctx.windows->find(QStringLiteral("SPrinter"))))
    QObject::connect(printer, &SPrinter::pagePrinted, [printed]() { *printed = true; });
}

void requestPrint(AppContext& ctx, QWidget* window, const QString& kind, const QList<QWidget*>& offPage,
                  std::function<void()> whenClosed) {
  if (!window || !isPrintableKind(kind)) {
    ctx.dialogs->notice(QStringLiteral("There is no result window to print for this test."));
    if (whenClosed) whenClosed();
    return;
  }
  auto hidden = std::make_shared<OffPage>(offPage);
  // The window is captured as it is drawn: without the hidden controls.
  ctx.app->processEvents();
  const QString savedKind = ctx.state->TestKind;
  ctx.state->TestKind = kind;
  AppContext* c = &ctx;
  ctx.windows->open(QStringLiteral("SPrinter"), ShowMode::Modal, [c, savedKind, whenClosed, hidden]() {
    hidden->showAgain();  // a print window that never opened, or went without closing
    c->state->TestKind = savedKind;
    if (whenClosed) whenClosed();
  });
  if (auto* printer = qobject_cast<SPrinter*>(ctx.windows->find(QStringLiteral("SPrinter")))) {
    printer->setTarget(window, kind);
    // The window is put back as the print window closes, before its word on the print.
    QObject::connect(printer, &SPrinter::closed, printer, [hidden]() { hidden->showAgain(); });
  }
}

}  // namespace evu
