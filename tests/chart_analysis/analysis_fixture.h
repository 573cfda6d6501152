#pragma once
// Chart tests made to order for the analysis: every point on target, then chosen muscle
// values written back into the deviation arrays through the muscle table.
#include <gtest/gtest.h>

#include <initializer_list>

#include "chart_analysis/muscle_grading.h"
#include "common/shared_state.h"

namespace evu::test {

// `count` tests, every deviation 0, both eyes of the newest done.
inline void onTargetTests(SharedState& s, int count) {
  s.TestCount = count;
  s.TestInfo.reset(count);
  for (VArray2<float>* a : {&s.RightDevX, &s.RightDevY, &s.LeftDevX, &s.LeftDevY}) a->redim({{{0, 24}, {0, count - 1}}});
  s.ShownTestIndex = count - 1;
  s.RightEyeDone = -1;
  s.LeftEyeDone = -1;
}

inline VArray2<float>& arrayOf(SharedState& s, DeviationArray a) {
  switch (a) {
    case DeviationArray::RightX: return s.RightDevX;
    case DeviationArray::RightY: return s.RightDevY;
    case DeviationArray::LeftX: return s.LeftDevX;
    case DeviationArray::LeftY: return s.LeftDevY;
  }
  return s.RightDevX;
}

// Stores deviations that give the muscle the values `inner` and `outer` (after its sign).
inline void setMuscle(SharedState& s, Muscle m, double inner, double outer, int column = 0) {
  const MuscleRow& row = muscleRow(m);
  arrayOf(s, row.array).set(static_cast<float>(row.sign * inner), row.innerPoint, column);
  arrayOf(s, row.array).set(static_cast<float>(row.sign * outer), row.outerPoint, column);
}

struct Set {
  Muscle muscle;
  int inner;
  int outer;
};

// Muscle values straight away, every muscle not named 0 and every value known.
inline MuscleValues valuesOf(std::initializer_list<Set> sets) {
  MuscleValues v;
  for (const Set& x : sets) v[x.muscle] = MuscleValue{{x.inner, true}, {x.outer, true}};
  return v;
}

}  // namespace evu::test
