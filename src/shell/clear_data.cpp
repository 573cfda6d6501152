#include "shell/clear_data.h"

namespace evu {

void ClearData(SharedState& s) {
  s.PatientName.clear();
  s.DateOfBirth.clear();
  s.Sex.clear();
  s.FileNumber.clear();
  s.RightTested.clear();
  s.LeftTested.clear();
  s.TestKind.clear();
  // As many columns as before, taken before LastTestIndex is reset.
  s.TestInfo.reset(s.LastTestIndex + 1 > 0 ? s.LastTestIndex + 1 : 0);
  s.PatientEntered = 0;
  s.ChartUnsaved = 0;
  clearTestBookkeeping(s);
}

void clearTestBookkeeping(SharedState& s) {
  ++s.TestTableClears;  // a run started before this clear no longer has its test
  s.TestFileName.clear();
  s.TestCount = 0;
  s.ShownTestIndex = 0;
  s.LastTestIndex = 0;
  s.TestDataIndex = 0;
  s.TestDataEntered = 0;
  s.FileLoaded = 0;
  s.RightEyePending = 0;
  s.LeftEyePending = 0;
  s.RightEyeDone = 0;
  s.LeftEyeDone = 0;
  s.BSVTestPending = 0;
  s.UFOFTestPending = 0;
  s.BallStepPx = 0;
  s.TestStartSec = 0;
  s.TestEndSec = 0;
}

}  // namespace evu
