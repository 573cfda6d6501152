#pragma once
// A run belongs to the patient and test it was started for. It takes its owner when it
// starts and, before it stores anything, checks that the state still holds that owner:
// after a clear, a load or another patient it stores nothing.
#include <QString>

#include "common/shared_state.h"

namespace evu {

// The owner of a run started now: the newest test of the patient held. Not held when
// there is no test (TestCount 0), so such a run never stores.
RunOwner ownerOfNewestTest(const SharedState& state);

// True when the state still holds the owner's patient (same file number and name, no
// load and no clear since) and its test column.
bool ownerHolds(const SharedState& state, const RunOwner& owner);

// What the examiner is told when a finished run is not stored.
QString droppedRunText();

}  // namespace evu
