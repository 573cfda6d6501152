/*
 * Stores a finished field-of-BSV run in SharedState. extractBsvPoints writes the run's 48 rounded
 * slots into one column of BSVPoints. markBsvTestStored then records the test's kind and flags,
 * and ends with keepRun.
 */
#include "bsv_test/bsv_run_store.h"

#include <algorithm>

#include "common/number_text.h"
#include "common/run_owner.h"

namespace evu {

void extractBsvPoints(SharedState& s, const RunOwner& owner, const std::array<QPointF, 49>& points) {
  // A held owner keeps its own column; otherwise the newest test's column is used, clamped at 0.
  // For example, TestCount 3 gives column 2 and TestCount 0 gives column 0.
  const int column = owner.held ? owner.column : std::max(0, s.TestCount - 1);
  s.BSVPoints.redimPreserve({{{1, 48}, {1, 2}, {0, column}}});
  for (int slot = 1; slot <= 48; ++slot) {
    s.BSVPoints.set(roundToInt32(points[slot].x()), slot, 1, column);
    s.BSVPoints.set(roundToInt32(points[slot].y()), slot, 2, column);
  }
}

void markBsvTestStored(SharedState& s, const QString& kind) {
  s.BSVTestPending = 0;
  const int last = std::max(0, s.LastTestIndex);
  if (s.TestInfo.columns() <= last) s.TestInfo.resize(last + 1);
  s.TestInfo.Param[last] = kind;
  s.FieldUnsaved = 1;
  s.ShownTestIndex = s.TestCount - 1;
  keepRun(s);
}

}  // namespace evu
