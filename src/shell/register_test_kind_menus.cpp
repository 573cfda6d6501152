#include "platform/window_registration.h"

namespace evu {

void registerTestKindMenus(WindowFactoryTable& table) {
  (void)table;
}

}  // namespace evu
