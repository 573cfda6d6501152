#include "platform/window_registration.h"

namespace evu {

// Windows of this folder, by the names other windows open them with.
void registerAcuityTestWindows(WindowFactoryTable& table) {
  (void)table;
}

}  // namespace evu
