#include "acuity_test/face_catch.h"
#include "acuity_test/grating_window.h"
#include "acuity_test/result_list.h"
#include "acuity_test/setup_window.h"
#include "platform/window_registration.h"

namespace evu {

// Windows of this folder, by the names other windows open them with.
void registerAcuityTestWindows(WindowFactoryTable& table) {
  table.add(QStringLiteral("pl1"), [](AppContext& ctx) -> QWidget* { return new AcuitySetupWindow(ctx); });
  table.add(QStringLiteral("pl2"), [](AppContext& ctx) -> QWidget* { return new GratingWindow(ctx); });
  table.add(QStringLiteral("VAList"), [](AppContext& ctx) -> QWidget* { return new ResultList(ctx); });
  table.add(QStringLiteral("FaceCatch"), [](AppContext& ctx) -> QWidget* { return new FaceCatch(ctx); });
}

}  // namespace evu
