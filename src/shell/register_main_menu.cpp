#include "platform/window_registration.h"
#include "shell/main_menu.h"

namespace evu {

void registerMainMenu(WindowFactoryTable& table) {
  table.add(QStringLiteral("mainC"), [](AppContext& ctx) -> QWidget* { return new MainMenu(ctx); });
}

}  // namespace evu
