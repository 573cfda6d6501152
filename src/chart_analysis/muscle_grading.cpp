/*
 * Turns one test column of the four shared deviation arrays into whole-number values for the
 * twelve muscles, then grades them into per-eye findings text and two flags. readMuscleValues uses
 * kMuscleTable to pick each muscle's array, its two points and its sign, and converts each
 * deviation with muscleReading. gradeMuscles passes each muscle's values through finding, which
 * uses gradeWord. Skip marks keep their stored value for grading but are flagged unknown, so only
 * the flags ignore them.
 */
#include "chart_analysis/muscle_grading.h"

#include <cmath>

#include "common/number_text.h"
#include "common/shared_state.h"

namespace evu {

namespace {

using A = DeviationArray;

// Ends every finding line appended in gradeMuscles.
const QString kLineEnd = QStringLiteral("\r\n");

}  // namespace

// Points are numbered row by row from the top left (row 0 is 30 degrees up, column 0
// 30 degrees left); a positive Y deviation lies above the target, a positive X
// deviation left of it.
const std::array<MuscleRow, kMuscleCount> kMuscleTable = {{
    {"RIO", A::RightY, +1, 6, 0, true},
    {"RSR", A::RightY, +1, 8, 4, true},
    {"RIR", A::RightY, -1, 18, 24, true},
    {"RSO", A::RightY, -1, 16, 20, true},
    {"RMR", A::RightX, +1, 11, 10, false},
    {"RLR", A::RightX, -1, 13, 14, false},
    {"LIO", A::LeftY, +1, 8, 4, true},
    {"LSR", A::LeftY, +1, 6, 0, true},
    {"LIR", A::LeftY, -1, 16, 20, true},
    {"LSO", A::LeftY, -1, 18, 24, true},
    {"LMR", A::LeftX, -1, 13, 14, false},
    {"LLR", A::LeftX, +1, 11, 10, false},
}};

// Indexes the table by the enumerator's position, so the table rows must stay in the order of the
// Muscle enumeration.
const MuscleRow& muscleRow(Muscle m) { return kMuscleTable[static_cast<int>(m)]; }

MuscleReading muscleReading(double deviation, int sign) {
  MuscleReading r;
  // Known is false for NaN, infinity or a magnitude of 500 or more; the value is still kept, so a
  // deviation of -1000 with sign +1 gives value -1000 and later the word "UA-Skip".
  r.known = std::isfinite(deviation) && std::fabs(deviation) < kSkipMarkMagnitude;
  // The sign turns the deviation into overaction-positive form: for RIR (sign -1) a deviation of
  // -4.5 becomes 4.5, which rounds to 4.
  r.value = roundToInt32(sign * deviation);
  return r;
}

MuscleValues readMuscleValues(const SharedState& state, int column) {
  MuscleValues values;
  for (int k = 0; k < kMuscleCount; ++k) {
    const MuscleRow& row = kMuscleTable[k];
    const VArray2<float>* array = nullptr;
    switch (row.array) {
      case A::RightX: array = &state.RightDevX; break;
      case A::RightY: array = &state.RightDevY; break;
      case A::LeftX: array = &state.LeftDevX; break;
      case A::LeftY: array = &state.LeftDevY; break;
    }
    // The column is not range-checked here, so the caller must pass a column that exists in all
    // four arrays.
    values.m[k].i = muscleReading(array->get(row.innerPoint, column), row.sign);
    values.m[k].o = muscleReading(array->get(row.outerPoint, column), row.sign);
  }
  return values;
}

QString gradeWord(int i, int o, bool vertical) {
  // Skip tests come first so that a skip mark of about 1000 is not graded G4. Positive tests come
  // before negative ones, so inner 40 with outer -40 gives "Skip".
  if (i >= 30 || o >= 30) return QStringLiteral("Skip");
  if (i <= -30 || o <= -30) return QStringLiteral("UA-Skip");
  if (i >= 7 || o >= 7) return QStringLiteral("OA-G4");
  if (i <= -7 || o <= -7) return QStringLiteral("UA-G4");
  if (vertical) {
    // One value suffices; after the rules above both lie within -6..6.
    auto either = [i, o](int a, int b) { return i == a || i == b || o == a || o == b; };
    // Within one grade, overaction wins a tie: inner 4 with outer -4 gives "OA-G2". Otherwise the
    // larger magnitude wins: inner 2 with outer -4 gives "UA-G2".
    if (either(6, 7)) return QStringLiteral("OA-G3");
    if (either(-6, -7)) return QStringLiteral("UA-G3");
    if (either(4, 5)) return QStringLiteral("OA-G2");
    if (either(-4, -5)) return QStringLiteral("UA-G2");
    if (either(2, 3)) return QStringLiteral("OA-G1");
    if (either(-2, -3)) return QStringLiteral("UA-G1");
    return QString();
  }
  // Horizontal muscles need both values.
  if (i >= 6 && o >= 6) return QStringLiteral("OA-G3");
  if (i <= -6 && o <= -6) return QStringLiteral("UA-G3");
  if (i >= 4 && o >= 4) return QStringLiteral("OA-G2");
  if (i <= -4 && o <= -4) return QStringLiteral("UA-G2");
  if (i >= 2 && o >= 2) return QStringLiteral("OA-G1");
  if (i <= -2 && o <= -2) return QStringLiteral("UA-G1");
  return QString();
}

QString finding(Muscle m, const MuscleValue& v) {
  const MuscleRow& row = muscleRow(m);
  const QString word = gradeWord(v.i.value, v.o.value, row.vertical);
  // A muscle with no grade word adds no finding line.
  if (word.isEmpty()) return QString();
  return QString::fromLatin1(row.code) + QLatin1Char('-') + word;
}

Grading gradeMuscles(const MuscleValues& values) {
  Grading g;
  // Requires both values known, so a skip mark never raises a flag even though it is graded.
  auto both = [](const MuscleValue& v, int limit) {
    if (!v.i.known || !v.o.known) return false;
    return (v.i.value <= -limit && v.o.value <= -limit) || (v.i.value >= limit && v.o.value >= limit);
  };
  // Appends one line per graded muscle and raises the vertical flag at limit 3 or the horizontal
  // flag at limit 4. The flags are shared across all four calls.
  auto grade = [&](QString& text, std::initializer_list<Muscle> muscles) {
    for (Muscle m : muscles) {
      const QString f = finding(m, values[m]);
      if (!f.isEmpty()) text += QStringLiteral("* ") + f + kLineEnd;
      if (muscleRow(m).vertical) {
        if (both(values[m], 3)) g.verticalFlag = true;
      } else if (both(values[m], 4)) {
        g.horizontalFlag = true;
      }
    }
  };
  using M = Muscle;
  // The order of these calls and of each list fixes the order of lines in each text; the flags
  // only ever go from false to true.
  grade(g.rightHorizontal, {M::RMR, M::RLR});
  grade(g.leftHorizontal, {M::LMR, M::LLR});
  grade(g.rightVertical, {M::RIO, M::RSR, M::RIR, M::RSO});
  grade(g.leftVertical, {M::LIO, M::LSR, M::LIR, M::LSO});
  return g;
}

}  // namespace evu
