#include "acuity_test/face_catch.h"
#include "acuity_test/grating_window.h"
#include "acuity_test/result_list.h"
#include "acuity_test/setup_window.h"
#include "platform/window_registration.h"

namespace evu {

// Windows of this folder, by the names other windows open them with.
void registerAcuityTestWindows(WindowFactoryTable& table) {
  table.add(QStringLiteral("pl1"), [](AppContext& ctx) -> QWidget* { return new AcuitySetupWindow(ctx); });
  // The grating and the attention face are parts of the gray screen: with no gray screen
  // open (a way out or a reload under way) neither shows.
  const auto onGrayScreen = [](AppContext& ctx) { return ctx.windows->find(QStringLiteral("pl1")) != nullptr; };
  table.add(QStringLiteral("pl2"), [onGrayScreen](AppContext& ctx) -> QWidget* {
    return onGrayScreen(ctx) ? new GratingWindow(ctx) : nullptr;
  });
  table.add(QStringLiteral("VAList"), [](AppContext& ctx) -> QWidget* { return new ResultList(ctx); });
  table.add(QStringLiteral("FaceCatch"), [onGrayScreen](AppContext& ctx) -> QWidget* {
    return onGrayScreen(ctx) ? new FaceCatch(ctx) : nullptr;
  });
}

}  // namespace evu
