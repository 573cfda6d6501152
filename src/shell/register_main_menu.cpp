#include "platform/window_registration.h"
#include "shell/leave_rules.h"
#include "shell/main_menu.h"

namespace evu {

void registerMainMenu(WindowFactoryTable& table) {
  table.add(QStringLiteral("mainC"), [](AppContext& ctx) -> QWidget* { return new MainMenu(ctx); });
  // The program starts from the main menu, and comes back to it when no window is left.
  table.setWayOn(QStringLiteral("mainC"), showWayOn);
}

}  // namespace evu
