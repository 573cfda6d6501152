#pragma once
// Empties the current patient: the patient record, the test table (same number of
// columns, every field empty) and the test bookkeeping. Results, FieldUnsaved, the
// interpupillary distance, the UFOF eye, the hospital name, the screen geometry and
// the colours stay as they are.
#include "common/shared_state.h"

namespace evu {

void ClearData(SharedState& s);

// The test bookkeeping every clear of a patient resets: the test counters and indexes,
// the eye and pending flags, the ball step, the testing times and the test-file name.
void clearTestBookkeeping(SharedState& s);

}  // namespace evu
