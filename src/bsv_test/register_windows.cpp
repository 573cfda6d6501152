#include "bsv_test/bsv_results_window.h"
#include "platform/window_registration.h"

namespace evu {

// Windows of this folder, by the names other windows open them with.
void registerBsvTestWindows(WindowFactoryTable& table) {
  table.add(QStringLiteral("BSVShow2"), [](AppContext& ctx) -> QWidget* { return new BsvResultsWindow(ctx); });
}

}  // namespace evu
