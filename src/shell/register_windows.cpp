#include "platform/window_registration.h"

namespace evu {

// Each group of windows registers itself in its own file.
void registerShellWindows(WindowFactoryTable& table) {
  registerMainMenu(table);
  registerTestKindMenus(table);
  registerPrintAndHelpWindows(table);
}

}  // namespace evu
