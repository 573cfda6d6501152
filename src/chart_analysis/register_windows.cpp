#include "chart_analysis/diagnose_window.h"
#include "chart_analysis/graph_window.h"
#include "platform/window_registration.h"

namespace evu {

// Windows of this folder, by the names other windows open them with.
void registerChartAnalysisWindows(WindowFactoryTable& table) {
  table.add(QStringLiteral("Diagnose"), [](AppContext& ctx) -> QWidget* { return new DiagnoseWindow(ctx); });
  table.add(QStringLiteral("graph3"), [](AppContext& ctx) -> QWidget* { return new GraphWindow(ctx); });
}

}  // namespace evu
