#pragma once
// The four test-file kinds, each as a pair of pure functions over plain (deciphered)
// bytes:
//   compose(state, random)  -> the plain text of every test held for the patient;
//   parse(plain)            -> a record of its own, or nothing when the buffer is not
//                              exactly a file of this kind;
//   commit(record, state)   -> replaces the patient, the test table and the kind's
//                              result arrays in the shared state.
// parse never touches the shared state, so a damaged file can't leave a mix of two
// patients: the caller commits only a record that parsed whole. Files are refused when
// the test count is outside 1..99, a line is missing, extra or of the wrong shape, or a
// number is due and something else stands there.
//
// Line counts (n tests):
//   QuorFile    5 + (5, 6 or 7 info lines by the date rule) + 101 per test
//   TorsionFile 5 + 9n + 251n
//   BSVFile     5 + 7n + 96n      (48 point slots x and y per test, bare numbers)
//   UFFFile     5 + 9n + 96n      (all right-eye blocks of every test, then the left-eye ones)
#include <QByteArray>
#include <optional>

#include "common/shared_state.h"
#include "records/testfile_text.h"

namespace evu {

class RandomSource;

// Chart test, ".evu". Line 5 is the kind, "Quor" or "Velmo".
struct QuorFile {
  struct Record {
    PatientBlock patient;
    TestInfoTable TestInfo;
    VArray2<float> RightDevX, RightDevY, LeftDevX, LeftDevY;  // point 0..24 by test 0..n-1
  };
  static QByteArray compose(const SharedState& s, RandomSource& random);
  static std::optional<Record> parse(const QByteArray& plain);
  static void commit(Record&& r, SharedState& s);
};

// Deviation and torsion test, ".trn". Line 5 is "Torsion".
struct TorsionFile {
  struct Record {
    PatientBlock patient;
    TestInfoTable TestInfo;
    VArray3<int> RightHvt, LeftHvt;  // point 0..24 by test 0..n (one spare, zero) by component 1..3
    VArray2<float> RightDevX, RightDevY, LeftDevX, LeftDevY;  // point 0..24 by test 0..n-1
  };
  static QByteArray compose(const SharedState& s, RandomSource& random);
  static std::optional<Record> parse(const QByteArray& plain);
  static void commit(Record&& r, SharedState& s);
};

// Field of binocular single vision, ".bsv". Line 5 is the ball step's number text.
struct BSVFile {
  struct Record {
    PatientBlock patient;
    float BallStepPx = 0;
    TestInfoTable TestInfo;
    VArray3<int> BSVPoints;  // slot 1..48 by coordinate 1..2 by test 0..n-1
  };
  // `pointCount` slots a test are written (the save dialog's BSVPointCount, 48); the
  // reader always takes 48.
  static QByteArray compose(const SharedState& s, int pointCount = 48);
  static std::optional<Record> parse(const QByteArray& plain);
  static void commit(Record&& r, SharedState& s);
};

// Uniocular field of fixation, ".uff". Line 5 is the ball step's number text.
struct UFFFile {
  struct Record {
    PatientBlock patient;
    float BallStepPx = 0;
    TestInfoTable TestInfo;
    VArray3<int> UFOFRightPoints, UFOFLeftPoints;  // slot 1..24 by coordinate 1..2 by test 0..n-1
  };
  static QByteArray compose(const SharedState& s);
  static std::optional<Record> parse(const QByteArray& plain);
  static void commit(Record&& r, SharedState& s);
};

}  // namespace evu
