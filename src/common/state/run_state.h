#pragma once
// The patient's tests as they stood when the run in progress began. A run writes into
// the shared state as it goes (the right eye before the left one runs, the IPD into the
// test columns, a new test's column when its test data are accepted); a run that does
// not end puts these back, so that a finished test is never changed nor a half test
// left behind without the examiner's word (common/run_owner.h).
#include <QMap>
#include <QString>
#include <optional>

#include "common/state/chart_state.h"
#include "common/state/deviation_state.h"
#include "common/state/field_state.h"
#include "common/state/records_state.h"

namespace evu {

// What a run may change of the patient's tests, named as in the state (copied member by
// member).
struct RunTests {
  TestInfoTable TestInfo;
  int TestCount = 0, ShownTestIndex = 0, LastTestIndex = 0, TestDataIndex = 0;
  int TestDataEntered = 0, FileLoaded = 0;
  QString RightTested, LeftTested;
  int RightEyeDone = 0, LeftEyeDone = 0, RightEyePending = 0, LeftEyePending = 0;
  int ChartUnsaved = 0, FieldUnsaved = 0, BSVTestPending = 0, UFOFTestPending = 0;
  double TestStartSec = 0, TestEndSec = 0;
  PendingChartEye PendingChart;
  VArray2<float> RightDevX, RightDevY, LeftDevX, LeftDevY;
  VArray3<int> RightHvt, LeftHvt;
  VArray3<int> BSVPoints, UFOFRightPoints, UFOFLeftPoints;
  int IPDMm = 0;
  QString UFOFEye;
  // The deviation test's gaze angle: a repeat starts from the angle held, which the run may
  // have changed.
  float GazeAngleDeg = 0;
  bool operator==(const RunTests&) const = default;
};

struct TestsAtRunStart {
  // Whose tests they are: put back only while the state holds the same patient, with no
  // load and no clear since.
  QString fileNumber, patientName;
  int loads = 0;
  int clears = 0;
  RunTests tests;
  // The run is a new test, entered by its test data just before it began.
  bool newTest = false;
  // An eye of the run has ended and is in the tests.
  bool eyeStored = false;
  // A new test's run: the test-kind menus' "&Test Data" buttons as they were before its
  // test data were accepted (which turned them off), by menu name; a menu that was not
  // open is not listed. When the new test is gone again, so is what its test data did.
  QMap<QString, bool> testDataButtons;
  // A new test left before any eye of it ended stays entered, to be run from the menu:
  // the tests as they were left. While it is still that test, the menu's run goes on as
  // the same new test.
  std::optional<RunTests> leftUnrun;
};

struct RunState {
  // Taken when a run begins, dropped when it ends or has been undone.
  std::optional<TestsAtRunStart> TestsBeforeRun;
};

}  // namespace evu
