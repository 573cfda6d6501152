/*
 * Registers the print, about and help window factories by name; every print window the table makes
 * shares one SPrinterMemory.
 */
#include <memory>

#include "platform/window_registration.h"
#include "shell/about_window.h"
#include "shell/help_window.h"
#include "shell/printer_window.h"

namespace evu {

void registerPrintAndHelpWindows(WindowFactoryTable& table) {
  // The print window's memory (its default-printer object) outlives each opening.
  auto printerMemory = std::make_shared<SPrinterMemory>();
  // Captured by copy, the shared memory lives as long as this factory does rather than as long as
  // one window.
  table.add(QStringLiteral("SPrinter"),
            [printerMemory](AppContext& ctx) -> QWidget* { return new SPrinter(ctx, *printerMemory); });
  table.add(QStringLiteral("About"), [](AppContext& ctx) -> QWidget* { return new About(ctx); });
  table.add(QStringLiteral("HelpF"), [](AppContext& ctx) -> QWidget* { return new HelpF(ctx); });
}

}  // namespace evu
