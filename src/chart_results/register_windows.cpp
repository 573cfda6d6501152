#include "chart_results/one_eye_view.h"
#include "chart_results/results_window.h"
#include "platform/window_registration.h"

namespace evu {

// Windows of this folder, by the names other windows open them with.
void registerChartResultsWindows(WindowFactoryTable& table) {
  table.add(QStringLiteral("dod2"), [](AppContext& ctx) -> QWidget* { return new OneEyeView(ctx, true); });
  table.add(QStringLiteral("dos2"), [](AppContext& ctx) -> QWidget* { return new OneEyeView(ctx, false); });
  table.add(QStringLiteral("dou2"), [](AppContext& ctx) -> QWidget* { return new ResultsWindow(ctx); });
}

}  // namespace evu
