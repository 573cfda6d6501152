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

// The one list of what a run may change. The state and the kept copy use the same member
// names, so each use below spells a field once through this list.
#define EVU_RUN_TESTS_FIELDS(X)                                                                      \
  X(TestInfo) X(TestCount) X(ShownTestIndex) X(LastTestIndex) X(TestDataIndex) X(TestDataEntered) \
  X(FileLoaded) X(RightTested) X(LeftTested) X(RightEyeDone) X(LeftEyeDone) X(RightEyePending)    \
  X(LeftEyePending) X(ChartUnsaved) X(FieldUnsaved) X(BSVTestPending) X(UFOFTestPending)          \
  X(TestStartSec) X(TestEndSec) X(PendingChart) X(RightDevX) X(RightDevY) X(LeftDevX) X(LeftDevY) \
  X(RightHvt) X(LeftHvt) X(BSVPoints) X(UFOFRightPoints) X(UFOFLeftPoints) X(IPDMm) X(UFOFEye)    \
  X(GazeAngleDeg)

template <typename To, typename From>
void copyRunTests(To& to, const From& from) {
#define EVU_COPY_FIELD(f) to.f = from.f;
  EVU_RUN_TESTS_FIELDS(EVU_COPY_FIELD)
#undef EVU_COPY_FIELD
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

// The new test left unrun is still the one held (its patient checked apart): as many
// tests, its own column's test data as accepted, and no eye of it stored. What a window
// shows (the test paged to, the gaze angle taken from it), a note on an earlier test or
// a patient dialog left again leaves it that test.
bool stillTheNewTestLeft(const RunTests& left, const SharedState& s) {
  const int column = left.TestCount - 1;
  if (column < 0 || s.TestCount != left.TestCount) return false;
  const TestInfoTable& was = left.TestInfo;
  const TestInfoTable& is = s.TestInfo;
  for (const QStringList TestInfoTable::*f : {&TestInfoTable::Number, &TestInfoTable::Date, &TestInfoTable::Examiner})
    if (is.get(is.*f, column) != was.get(was.*f, column)) return false;
  return s.RightEyeDone == left.RightEyeDone && s.LeftEyeDone == left.LeftEyeDone &&
         s.BSVTestPending == left.BSVTestPending && s.UFOFTestPending == left.UFOFTestPending;
}

// What the tests go back to should the waiting new test's run not end either: as before
// its test data were accepted, with whatever else changed them after it was left (from
// `left` to `now`) kept, a note typed on an earlier test or the test a window shows.
RunTests withoutTheNewTest(const RunTests& before, const RunTests& left, const RunTests& now) {
  RunTests out = before;
#define EVU_KEEP_LATER_CHANGE(f) \
  if (!(now.f == left.f)) out.f = now.f;
  EVU_RUN_TESTS_FIELDS(EVU_KEEP_LATER_CHANGE)
#undef EVU_KEEP_LATER_CHANGE
  // The text fields cell by cell, of the earlier tests only: the new test's column goes.
  out.TestInfo = before.TestInfo;
  for (int f = 0; f < TestInfoTable::kFieldCount; ++f) {
    const QStringList& nowField = *now.TestInfo.field(f);
    const QStringList& leftField = *left.TestInfo.field(f);
    QStringList& outField = *out.TestInfo.field(f);
    for (int c = 0; c < before.TestCount && c < outField.size(); ++c)
      if (now.TestInfo.get(nowField, c) != left.TestInfo.get(leftField, c)) outField[c] = now.TestInfo.get(nowField, c);
  }
  // A window that was on the new test would point past the tests put back.
  for (int RunTests::*index : {&RunTests::ShownTestIndex, &RunTests::TestDataIndex})
    if (out.*index >= out.TestCount) out.*index = before.*index;
  return out;
}

}  // namespace

void beginRun(SharedState& s, RunStart start) {
  std::optional<TestsAtRunStart>& held = s.TestsBeforeRun;
  if (start == RunStart::HeldTests && held && held->newTest && held->leftUnrun && samePatient(*held, s) &&
      stillTheNewTestLeft(*held->leftUnrun, s)) {
    // The new test left unrun is run now: should this run not end either, the test is
    // gone as if it had been cancelled at once, and what was done since it was left stays.
    const RunTests& left = *held->leftUnrun;
    held->tests = withoutTheNewTest(held->tests, left, testsOf(s));
    // It goes on at the gaze angle it was left with, not one a results window took from
    // the test it showed in between.
    s.GazeAngleDeg = left.GazeAngleDeg;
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
