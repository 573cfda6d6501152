#include "platform/window_registration.h"

namespace evu {

void registerFileDialogs(WindowFactoryTable& table) {
  (void)table;
}

}  // namespace evu
