#include "platform/window_registration.h"
#include "ufof_test/ufof_results_window.h"
#include "ufof_test/uff_screen.h"

namespace evu {

// Windows of this folder, by the names other windows open them with.
void registerUfofTestWindows(WindowFactoryTable& table) {
  table.add(QStringLiteral("DUFOF"), [](AppContext& ctx) -> QWidget* { return new UfofResultsWindow(ctx); });
  table.add(UffTestScreen::windowName(), [](AppContext& ctx) -> QWidget* { return new UffTestScreen(ctx); });
}

}  // namespace evu
