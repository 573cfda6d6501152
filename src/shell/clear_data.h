#pragma once
// Empties the current patient: the patient record, the test table (same number of
// columns, every field empty) and the test bookkeeping. Results, FieldUnsaved, the
// interpupillary distance, the UFOF eye, the hospital name, the screen geometry and
// the colours stay as they are.
#include "common/shared_state.h"

namespace evu {

void ClearData(SharedState& s);

}  // namespace evu
