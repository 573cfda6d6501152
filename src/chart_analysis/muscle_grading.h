#pragma once
// Grading of the twelve extraocular muscles from one chart test of both eyes.
//
// Each muscle is read at two chart points in its direction of action, one 15 degrees
// from the centre (inner) and one 30 degrees from it (outer), from one of the four
// deviation arrays, with a sign that makes a positive value an overaction and a
// negative one an underaction. The values are whole numbers (half to even). A muscle is
// graded in four grades, or as skipped, and listed per eye as a finding; two flags
// choose which statement rules run (diagnosis_statements.h).
//
// A point the chart test skipped holds a deviation of about +-1000. Its grade says
// "Skip" (or "UA-Skip"), but the value is unknown: no statement condition and no flag
// may hold on it, so no diagnosis is ever built on a skip mark.
#include <QString>
#include <array>

namespace evu {

struct SharedState;

enum class Muscle { RIO, RSR, RIR, RSO, RMR, RLR, LIO, LSR, LIR, LSO, LMR, LLR };
inline constexpr int kMuscleCount = 12;

enum class DeviationArray { RightX, RightY, LeftX, LeftY };

struct MuscleRow {
  const char* code;
  DeviationArray array;
  int sign;        // +1 or -1
  int innerPoint;  // 15 degrees from the centre
  int outerPoint;  // 30 degrees from the centre
  bool vertical;   // IO, SR, IR, SO; MR and LR are horizontal
};

// The muscles in the order of the Muscle enumeration.
extern const std::array<MuscleRow, kMuscleCount> kMuscleTable;
const MuscleRow& muscleRow(Muscle m);

// A deviation of this size or more can only be the skip mark of a point (the chart
// spans 80 degrees; a skipped point is stored at about +-1000).
inline constexpr double kSkipMarkMagnitude = 500.0;

// One whole-number value of a muscle; `known` is false for a skip mark.
struct MuscleReading {
  int value = 0;
  bool known = true;
};

struct MuscleValue {
  MuscleReading i;  // inner point
  MuscleReading o;  // outer point
};

// The values of all twelve muscles, indexed by Muscle.
struct MuscleValues {
  std::array<MuscleValue, kMuscleCount> m{};
  MuscleValue& operator[](Muscle x) { return m[static_cast<int>(x)]; }
  const MuscleValue& operator[](Muscle x) const { return m[static_cast<int>(x)]; }
  // Sets both values of a muscle to a known 0 (the statement rules' way of saying that
  // a palsy already explains it).
  void zero(Muscle x) { (*this)[x] = MuscleValue{}; }
};

// One value from a deviation (target minus measured, chart degrees): the row's sign
// times the deviation, to the nearest whole number with halves to the even neighbour.
MuscleReading muscleReading(double deviation, int sign);

// The values of every muscle in test column `column` of the shared deviation arrays.
MuscleValues readMuscleValues(const SharedState& state, int column);

// The grade word of a muscle ("Skip", "UA-Skip", "OA-G4" ... "UA-G1"), or an empty text
// when no grading rule matches. Works on the values as stored, skip marks included.
QString gradeWord(int inner, int outer, bool vertical);
// "RIO-OA-G4" and so on, or empty for an ungraded muscle.
QString finding(Muscle m, const MuscleValue& v);

// The findings texts and the two flags of one analysis.
struct Grading {
  QString rightVertical, leftVertical, rightHorizontal, leftHorizontal;
  bool horizontalFlag = false;
  bool verticalFlag = false;
};

// Grades every muscle: each finding is a line "* ", the finding and CR LF, in the
// fixed muscle order of its text (RIO, RSR, RIR, RSO / LIO, LSR, LIR, LSO / RMR, RLR /
// LMR, LLR). The vertical flag rises when a vertical muscle has both values <= -3 or
// both >= 3, the horizontal flag when a horizontal muscle has both <= -4 or both >= 4;
// a skip mark never raises a flag.
Grading gradeMuscles(const MuscleValues& values);

}  // namespace evu
