#include "acuity_test/grating_window.h"
#include "acuity_test/setup_window.h"
#include "platform/window_registration.h"

namespace evu {

// Windows of this folder, by the names other windows open them with.
void registerAcuityTestWindows(WindowFactoryTable& table) {
  table.add(QStringLiteral("pl1"), [](AppContext& ctx) -> QWidget* { return new AcuitySetupWindow(ctx); });
  table.add(QStringLiteral("pl2"), [](AppContext& ctx) -> QWidget* { return new GratingWindow(ctx); });
}

}  // namespace evu
