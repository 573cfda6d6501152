#include "bsv_test/bsv_results_window.h"
#include "bsv_test/centre_bsv_screen.h"
#include "platform/window_registration.h"

namespace evu {

// Windows of this folder, by the names other windows open them with.
void registerBsvTestWindows(WindowFactoryTable& table) {
  table.add(QStringLiteral("BSVShow2"), [](AppContext& ctx) -> QWidget* { return new BsvResultsWindow(ctx); });
  table.add(CentreBsvScreen::windowName(), [](AppContext& ctx) -> QWidget* { return new CentreBsvScreen(ctx); });
  table.add(DiplopiaScreen::windowName(), [](AppContext& ctx) -> QWidget* { return new DiplopiaScreen(ctx); });
}

}  // namespace evu
