#include "platform/window_registration.h"

namespace evu {

void registerPatientDialogs(WindowFactoryTable& table) {
  (void)table;
}

}  // namespace evu
