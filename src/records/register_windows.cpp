#include "platform/window_registration.h"

namespace evu {

// Each group of windows registers itself in its own file.
void registerRecordsWindows(WindowFactoryTable& table) {
  registerPatientDialogs(table);
  registerFileDialogs(table);
}

}  // namespace evu
