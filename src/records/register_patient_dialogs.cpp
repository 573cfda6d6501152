/*
 * Adds the patient data dialog as "ptdata" and the test data dialog as "ttdata" to the window
 * factory table; each lambda builds a new window on every call.
 */
#include "platform/window_registration.h"
#include "records/patient_dialog.h"
#include "records/test_data_dialog.h"

namespace evu {

void registerPatientDialogs(WindowFactoryTable& table) {
  table.add(QStringLiteral("ptdata"), [](AppContext& ctx) -> QWidget* { return new PatientDialog(ctx); });
  table.add(QStringLiteral("ttdata"), [](AppContext& ctx) -> QWidget* { return new TestDataDialog(ctx); });
}

}  // namespace evu
