#pragma once
// The patient record, the test table and the test bookkeeping.
#include <QString>
#include <QStringList>

namespace evu {

// Nine text fields per test, one column per test.
struct TestInfoTable {
  QStringList Number, Date, Examiner, NoteA, NoteB, Param, Minutes, Param2, Mode;

  static constexpr int kFieldCount = 9;
  // The fields in file order.
  QStringList* field(int i) {
    QStringList* f[kFieldCount] = {&Number, &Date, &Examiner, &NoteA, &NoteB,
                                   &Param, &Minutes, &Param2, &Mode};
    return (i >= 0 && i < kFieldCount) ? f[i] : nullptr;
  }
  const QStringList* field(int i) const { return const_cast<TestInfoTable*>(this)->field(i); }

  int columns() const { return static_cast<int>(Number.size()); }
  // Keeps existing columns, pads with empty ones (or drops the surplus).
  void resize(int n) {
    for (int i = 0; i < kFieldCount; ++i) {
      QStringList& l = *field(i);
      while (l.size() < n) l.append(QString());
      while (l.size() > n) l.removeLast();
    }
  }
  // n columns, every field empty.
  void reset(int n) {
    for (int i = 0; i < kFieldCount; ++i) field(i)->clear();
    resize(n);
  }
  // Safe read of one field of one column; empty outside the table.
  QString get(const QStringList& f, int col) const {
    return (col >= 0 && col < f.size()) ? f.at(col) : QString();
  }
  bool operator==(const TestInfoTable&) const = default;
};

// The patient and test a run was started for: who it was (file number and name), which
// test column it fills, and the load and clear counts of that moment. A run stores its
// points only while the state still holds this same patient's same test
// (common/run_owner.h).
struct RunOwner {
  bool held = false;  // false: there was no test to run for
  QString fileNumber, patientName;
  int column = -1;
  int loads = 0;
  int clears = 0;
  bool operator==(const RunOwner&) const = default;
};

struct RecordsState {
  QString PatientName, DateOfBirth, Sex, FileNumber, TestFileName;
  QString TestKind;  // "Quor", "Velmo", "Torsion", "BSV", "UFF"; print also "PEMG", "PLTF"
  QString RightTested, LeftTested;  // "OD" / "OS" once tested

  TestInfoTable TestInfo;

  int TestCount = 0;
  int ShownTestIndex = 0;
  int LastTestIndex = 0;
  int TestDataIndex = 0;
  int PatientEntered = 0;
  int TestDataEntered = 0;
  int FileLoaded = 0;
  int OpenedFromFile = 0;
  int LoadedPatientAccepted = 0;
  int RightEyeDone = 0, LeftEyeDone = 0;
  int RightEyePending = 0, LeftEyePending = 0;
  int ChartUnsaved = 0;
  int FieldUnsaved = 0;
  int BSVTestPending = 0, UFOFTestPending = 0;
  double TestStartSec = 0, TestEndSec = 0;

  QString TestFileKey;       // cipher key of the test files
  QString ChosenFileName;    // file chosen in the file manager or a save dialog
  int BSVPointCount = 48;
  // Raised by every load of a test file, so that a window kept open across a load can
  // tell that the patient it was opened for has been replaced.
  int PatientLoadCount = 0;
  // Raised by every clear of the test table (a new patient, another test kind, a menu
  // left), so that a run can tell that the test it was started for is gone.
  int TestTableClears = 0;
  // The chart test in progress: taken by the right eye's screen and carried to the left
  // eye, so that both eyes of one test belong to one patient's one test column.
  RunOwner ChartRunOwner;
  // Raised each time the examiner cancels a run from outside it (a menu, exit): windows
  // of the run that are closing then bring nothing of it back.
  int RunsCancelled = 0;
  // The test file this patient's tests were loaded from or last saved to, and the
  // patient it belongs to (see patientFileKey). Saving over it needs no question; any
  // other existing file, even one named after the patient's file number, is asked for.
  QString OwnTestFile;
  QString OwnTestFilePatient;

  // The patient dialog's edit mode: 1 while an accepted patient is being edited. Kept
  // while the dialog is closed and opened again.
  int PatientDialogEditMode = 0;
  // Step of the deviation test's movable line, set by the patient dialog.
  double DeviationStepXDeg = 1.0, DeviationStepYDeg = 1.0;
};

}  // namespace evu
