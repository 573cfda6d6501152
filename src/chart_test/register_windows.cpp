#include "chart_test/chart_screen.h"
#include "platform/window_registration.h"

namespace evu {

// Windows of this folder, by the names other windows open them with.
void registerChartTestWindows(WindowFactoryTable& table) {
  table.add(ChartTestScreen::windowName(ChartEye::Right),
            [](AppContext& ctx) -> QWidget* { return new ChartTestScreen(ctx, ChartEye::Right); });
  table.add(ChartTestScreen::windowName(ChartEye::Left),
            [](AppContext& ctx) -> QWidget* { return new ChartTestScreen(ctx, ChartEye::Left); });
}

}  // namespace evu
