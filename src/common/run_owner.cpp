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

}  // namespace evu
