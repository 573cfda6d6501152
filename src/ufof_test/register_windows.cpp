#include "platform/window_registration.h"
#include "ufof_test/ufof_results_window.h"

namespace evu {

// Windows of this folder, by the names other windows open them with.
void registerUfofTestWindows(WindowFactoryTable& table) {
  table.add(QStringLiteral("DUFOF"), [](AppContext& ctx) -> QWidget* { return new UfofResultsWindow(ctx); });
}

}  // namespace evu
