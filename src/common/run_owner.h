#pragma once
// A run belongs to the patient and test it was started for. It takes its owner when it
// starts and, before it stores anything, checks that the state still holds that owner:
// after a clear, a load or another patient it stores nothing.
//
// A run also answers for the patient's tests as a whole: what they were when it began is
// kept aside (beginRun), dropped once the run has stored its last eye (keepRun), and put
// back when the run closes without ending (undoRun). A repeat cancelled half way leaves
// the earlier test as it was; a new test cancelled half way is gone again.
#include <QString>
#include <optional>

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

// How a run begins: with a new test just entered by its test data, or on the tests held
// (a repeat, or the newest test run again from the menu).
enum class RunStart { NewTest, HeldTests };

// What a run may change of the patient's tests, as the state holds them now.
RunTests testsOf(const SharedState& state);

// A run begins: the patient's tests as they are now are kept aside. Called before
// anything of the run is written, a new test's column included. A run of the tests held
// that finds a new test left unrun goes on as that new test while it is still the one
// held: the same patient with no load or clear since, as many tests, its test data as
// accepted and no eye of it stored. Looking at other tests in between does not change
// that, and what was changed in between (a note on an earlier test) outlasts its cancel.
void beginRun(SharedState& state, RunStart start = RunStart::HeldTests);

// An eye of the run has ended and been written into the tests.
void runStoredAnEye(SharedState& state);

// The run has ended and stored its results: what was kept aside is dropped.
void keepRun(SharedState& state);

// The run closes without ending: the patient's tests are put back as they were when it
// began, provided the state still holds that patient with no load or clear since
// (otherwise nothing of theirs is left to put back). A new test of which no eye ended
// stays entered, to be run from the menu, as a test whose screen was merely left. What
// was put back (with what else the run began from), or nothing.
std::optional<TestsAtRunStart> undoRun(SharedState& state);

}  // namespace evu
