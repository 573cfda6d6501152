#include "platform/window_registration.h"

namespace evu {

void registerMainMenu(WindowFactoryTable& table) {
  (void)table;
}

}  // namespace evu
