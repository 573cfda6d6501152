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
// again once.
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

// One print asked for, ended once: by the answer to the print window's word on the print,
// or, for a print window left without a print (or one that never opened), once it has gone.
struct PendingPrint {
  PendingPrint(const QList<QWidget*>& controls, QString kind, std::function<void()> fn)
      : offPage(controls), savedKind(std::move(kind)), whenClosed(std::move(fn)) {}
  void end(AppContext& ctx) {
    if (ended) return;
    ended = true;
    offPage.showAgain();
    ctx.state->TestKind = savedKind;
    if (whenClosed) whenClosed();
  }

  OffPage offPage;
  QString savedKind;
  std::function<void()> whenClosed;
  bool ended = false;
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
  auto print = std::make_shared<PendingPrint>(offPage, ctx.state->TestKind, std::move(whenClosed));
  // The window is captured as it is drawn: without the hidden controls.
  ctx.app->processEvents();
  ctx.state->TestKind = kind;
  AppContext* c = &ctx;
  ctx.windows->open(QStringLiteral("SPrinter"), ShowMode::Modal, [c, print]() { print->end(*c); });
  if (auto* printer = qobject_cast<SPrinter*>(ctx.windows->find(QStringLiteral("SPrinter")))) {
    printer->setTarget(window, kind);
    QObject::connect(printer, &SPrinter::printOver, printer, [print]() { print->offPage.showAgain(); });
    QObject::connect(printer, &SPrinter::wordAnswered, printer, [c, print]() { print->end(*c); });
  }
}

}  // namespace evu
