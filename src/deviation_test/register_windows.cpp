#include "deviation_test/deviation_results_window.h"
#include "deviation_test/radial_screen.h"
#include "platform/window_registration.h"

namespace evu {

// Windows of this folder, by the names other windows open them with.
void registerDeviationTestWindows(WindowFactoryTable& table) {
  table.add(QStringLiteral("DTorsion7"), [](AppContext& ctx) -> QWidget* { return new DeviationResultsWindow(ctx); });
  table.add(RadialScreen::windowName(), [](AppContext& ctx) -> QWidget* { return new RadialScreen(ctx); });
}

}  // namespace evu
