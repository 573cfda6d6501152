#include "platform/window_registration.h"

namespace evu {

void registerPrintAndHelpWindows(WindowFactoryTable& table) {
  (void)table;
}

}  // namespace evu
