#include "platform/window_registration.h"

namespace evu {

// Each group of windows registers itself in its own file.
void registerMainMenu(WindowFactoryTable& table);       // mainC
void registerTestKindMenus(WindowFactoryTable& table);  // mainA, mainB
void registerPrintAndHelpWindows(WindowFactoryTable& table);  // SPrinter, About, HelpF

void registerShellWindows(WindowFactoryTable& table) {
  registerMainMenu(table);
  registerTestKindMenus(table);
  registerPrintAndHelpWindows(table);
}

}  // namespace evu
