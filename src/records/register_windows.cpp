#include "platform/window_registration.h"

namespace evu {

// Each group of windows registers itself in its own file.
void registerPatientDialogs(WindowFactoryTable& table);  // ptdata, ttdata
void registerFileDialogs(WindowFactoryTable& table);     // FileManager, Save2, SaveTorsion, SaveBSV2

void registerRecordsWindows(WindowFactoryTable& table) {
  registerPatientDialogs(table);
  registerFileDialogs(table);
}

}  // namespace evu
