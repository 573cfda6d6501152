#include "common/run_owner.h"

namespace evu {

RunOwner ownerOfNewestTest(const SharedState& s) {
  RunOwner o;
  o.fileNumber = s.FileNumber;
  o.patientName = s.PatientName;
  o.column = s.TestCount - 1;
  o.loads = s.PatientLoadCount;
  o.clears = s.TestTableClears;
  o.held = o.column >= 0;
  return o;
}

bool ownerHolds(const SharedState& s, const RunOwner& o) {
  return o.held && o.column >= 0 && o.column < s.TestCount && o.loads == s.PatientLoadCount &&
         o.clears == s.TestTableClears && o.fileNumber == s.FileNumber && o.patientName == s.PatientName;
}

QString droppedRunText() {
  return QStringLiteral(
      "This test was not stored: the patient or test it was started for is no longer the one held.\r\n"
      "Load the patient again and repeat the test.");
}

namespace {

// The one list of what a run may change, both ways: the state and the kept copy use the
// same member names.
template <typename To, typename From>
void copyRunTests(To& to, const From& from) {
  to.TestInfo = from.TestInfo;
  to.TestCount = from.TestCount;
  to.ShownTestIndex = from.ShownTestIndex;
  to.LastTestIndex = from.LastTestIndex;
  to.TestDataIndex = from.TestDataIndex;
  to.TestDataEntered = from.TestDataEntered;
  to.FileLoaded = from.FileLoaded;
  to.RightTested = from.RightTested;
  to.LeftTested = from.LeftTested;
  to.RightEyeDone = from.RightEyeDone;
  to.LeftEyeDone = from.LeftEyeDone;
  to.RightEyePending = from.RightEyePending;
  to.LeftEyePending = from.LeftEyePending;
  to.ChartUnsaved = from.ChartUnsaved;
  to.FieldUnsaved = from.FieldUnsaved;
  to.BSVTestPending = from.BSVTestPending;
  to.UFOFTestPending = from.UFOFTestPending;
  to.TestStartSec = from.TestStartSec;
  to.TestEndSec = from.TestEndSec;
  to.PendingChart = from.PendingChart;
  to.RightDevX = from.RightDevX;
  to.RightDevY = from.RightDevY;
  to.LeftDevX = from.LeftDevX;
  to.LeftDevY = from.LeftDevY;
  to.RightHvt = from.RightHvt;
  to.LeftHvt = from.LeftHvt;
  to.BSVPoints = from.BSVPoints;
  to.UFOFRightPoints = from.UFOFRightPoints;
  to.UFOFLeftPoints = from.UFOFLeftPoints;
  to.IPDMm = from.IPDMm;
  to.UFOFEye = from.UFOFEye;
  to.GazeAngleDeg = from.GazeAngleDeg;
}

}  // namespace

RunTests testsOf(const SharedState& s) {
  RunTests t;
  copyRunTests(t, s);
  return t;
}

namespace {

bool samePatient(const TestsAtRunStart& kept, const SharedState& s) {
  return kept.fileNumber == s.FileNumber && kept.patientName == s.PatientName && kept.loads == s.PatientLoadCount &&
         kept.clears == s.TestTableClears;
}

}  // namespace

void beginRun(SharedState& s, RunStart start) {
  std::optional<TestsAtRunStart>& held = s.TestsBeforeRun;
  if (start == RunStart::HeldTests && held && held->newTest && held->leftUnrun && samePatient(*held, s) &&
      *held->leftUnrun == testsOf(s)) {
    // The new test left unrun is run now: should this run not end either, the test is
    // gone as if it had been cancelled at once.
    held->leftUnrun.reset();
    return;
  }
  TestsAtRunStart kept;
  kept.fileNumber = s.FileNumber;
  kept.patientName = s.PatientName;
  kept.loads = s.PatientLoadCount;
  kept.clears = s.TestTableClears;
  kept.tests = testsOf(s);
  kept.newTest = start == RunStart::NewTest;
  held = std::move(kept);
}

void runStoredAnEye(SharedState& s) {
  if (s.TestsBeforeRun) s.TestsBeforeRun->eyeStored = true;
}

void keepRun(SharedState& s) { s.TestsBeforeRun.reset(); }

std::optional<TestsAtRunStart> undoRun(SharedState& s) {
  std::optional<TestsAtRunStart>& held = s.TestsBeforeRun;
  if (!held) return std::nullopt;
  if (!samePatient(*held, s)) {
    held.reset();
    return std::nullopt;
  }
  if (held->newTest && !held->eyeStored) {
    // Nothing of the new test was run: its test data stay entered, as when its screen
    // is left, and what was kept waits for the menu's run of it.
    held->leftUnrun = testsOf(s);
    return std::nullopt;
  }
  copyRunTests(s, held->tests);
  std::optional<TestsAtRunStart> undone = std::move(held);
  held.reset();
  return undone;
}

}  // namespace evu
