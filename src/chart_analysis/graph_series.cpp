/*
 * Builds the bar-chart data for the muscle graphs from the shared deviation arrays, and holds the
 * rules for paging and comparison that decide which tests the charts show. graphValues reads one
 * eye's six values for one test through kGraphRows and muscleRow, seriesOf labels and clamps them,
 * and the table builders put three consecutive or two compared series into the right and left
 * charts. currentGraphTables picks a builder from the graph fields of SharedState, which
 * loadGraphView, moveGraphView and the checked compare answers keep in range.
 */
#include "chart_analysis/graph_series.h"

#include <algorithm>
#include <cmath>

#include "chart_analysis/muscle_grading.h"
#include "chart_results/result_rules.h"
#include "common/number_text.h"
#include "common/shared_state.h"

namespace evu {

namespace {

// The graph rows and the muscle each eye shows in them.
struct GraphRow {
  const char* label;
  Muscle right;
  Muscle left;
};
// The row order here is also the order of the chart categories and of every values array, so
// labels and values line up only while both read this one table.
constexpr GraphRow kGraphRows[kGraphMuscles] = {
    {"MR", Muscle::RMR, Muscle::LMR}, {"LR", Muscle::RLR, Muscle::LLR}, {"SR", Muscle::RSR, Muscle::LSR},
    {"IO", Muscle::RIO, Muscle::LIO}, {"SO", Muscle::RSO, Muscle::LSO}, {"IR", Muscle::RIR, Muscle::LIR},
};

const VArray2<float>& deviationArray(const SharedState& s, DeviationArray a) {
  switch (a) {
    case DeviationArray::RightX: return s.RightDevX;
    case DeviationArray::RightY: return s.RightDevY;
    case DeviationArray::LeftX: return s.LeftDevX;
    case DeviationArray::LeftY: return s.LeftDevY;
  }
  return s.RightDevX;
}

// The label is set even for a test that is not stored, so such a column keeps its label but all
// six values are empty.
GraphSeries seriesOf(const SharedState& state, int test, bool rightEye, bool innerPoints) {
  GraphSeries s;
  s.label = graphTestLabel(test);
  s.values = graphValues(state, test, rightEye, innerPoints);
  // A value that is no number at all shows no bar.
  for (auto& v : s.values)
    if (v) v = std::isnan(*v) ? std::nullopt : std::optional<double>(clampGraphValue(*v));
  return s;
}

void setTitles(GraphTables& t, bool innerPoints) {
  const QString points = innerPoints ? QStringLiteral(" - Inner Points") : QStringLiteral(" - Outer Points");
  t.right.title = QStringLiteral("RIGHT EYE") + points;
  t.left.title = QStringLiteral("LEFT EYE") + points;
}

}  // namespace

QStringList graphMuscleLabels() {
  QStringList l;
  for (const GraphRow& r : kGraphRows) l << QString::fromLatin1(r.label);
  return l;
}

QString graphTestLabel(int testNumber) { return QStringLiteral("Test no:  ") + QString::number(testNumber); }

// Example: a skipped point stored as 1000 shows 30, -1000 shows -30, and 50 or -50 pass unchanged;
// a NaN fails both comparisons and comes back as NaN, which is why seriesOf filters it first.
double clampGraphValue(double value) {
  if (value > 50) return 30;
  if (value < -50) return -30;
  return value;
}

std::array<std::optional<double>, kGraphMuscles> graphValues(const SharedState& state, int test, bool rightEye,
                                                             bool innerPoints) {
  std::array<std::optional<double>, kGraphMuscles> out{};
  // Tests are numbered from 1 but stored by column from 0, so test 3 reads column 2; a test below
  // 1 or above TestCount leaves all six values empty.
  const int column = test - 1;
  if (test < 1 || test > state.TestCount) return out;
  for (int r = 0; r < kGraphMuscles; ++r) {
    const MuscleRow& row = muscleRow(rightEye ? kGraphRows[r].right : kGraphRows[r].left);
    const VArray2<float>& a = deviationArray(state, row.array);
    const int point = innerPoints ? row.innerPoint : row.outerPoint;
    if (!a.inRange(point, column)) continue;
    // As stored, single precision, not rounded.
    const double v = static_cast<float>(row.sign * a.get(point, column));
    out[r] = v == 0 ? 0.0 : v;  // no negative zero from the sign
  }
  return out;
}

GraphTables consecutiveTestTables(const SharedState& state, int firstTest, int count, bool innerPoints) {
  GraphTables t;
  for (int i = 0; i < 3; ++i) {
    if (i < count) {
      t.right.series.append(seriesOf(state, firstTest + i, true, innerPoints));
      t.left.series.append(seriesOf(state, firstTest + i, false, innerPoints));
    } else {
      t.right.series.append(GraphSeries{});
      t.left.series.append(GraphSeries{});
    }
  }
  setTitles(t, innerPoints);
  return t;
}

GraphTables comparedTestTables(const SharedState& state, int firstTest, int secondTest, bool innerPoints) {
  GraphTables t;
  for (int test : {firstTest, secondTest}) {
    t.right.series.append(seriesOf(state, test, true, innerPoints));
    t.left.series.append(seriesOf(state, test, false, innerPoints));
  }
  setTitles(t, innerPoints);
  return t;
}

GraphTables currentGraphTables(const SharedState& s, int shownCount) {
  const bool inner = s.GraphInnerPoints == -1;
  if (s.GraphCompareMode == 1) return comparedTestTables(s, s.GraphCompareFirstTest, s.GraphCompareSecondTest, inner);
  return consecutiveTestTables(s, roundToInt32(s.GraphFirstTest), shownCount, inner);
}

int loadGraphView(SharedState& s) {
  // A first test of 0 means none is chosen yet and starts at the last three: 7 tests give 5,
  // showing tests 5, 6 and 7.
  if (s.GraphFirstTest == 0) s.GraphFirstTest = static_cast<float>(s.TestCount - 2);
  // With three tests or fewer, every test fits, so the shown count is the test count itself (0
  // when there are none); otherwise the clamp below brings a first test of, say, 8 down to 3 when
  // there are 5 tests.
  if (s.TestCount <= 3) {
    s.GraphFirstTest = 1;
    return s.TestCount;
  }
  // A first test left from another patient's tests is brought back among these.
  s.GraphFirstTest = std::clamp(s.GraphFirstTest, 1.0f, static_cast<float>(s.TestCount - 2));
  return 3;
}

QString moveGraphView(SharedState& s, GraphMove move) {
  switch (move) {
    case GraphMove::Up:
      // A refused Up or Down leaves every field untouched, compare mode included; a successful one
      // leaves compare mode, while Home and End change only the first test.
      if (s.GraphFirstTest == 1) return QStringLiteral("The first 3 tests are displayed");
      s.GraphCompareMode = 0;
      s.GraphFirstTest -= 1;
      break;
    case GraphMove::Down:
      if (s.GraphFirstTest >= s.TestCount - 2) return QStringLiteral("The last 3 tests are displayed");
      s.GraphCompareMode = 0;
      s.GraphFirstTest += 1;
      break;
    case GraphMove::Home:
      s.GraphFirstTest = 1;
      break;
    case GraphMove::End:
      s.GraphFirstTest = static_cast<float>(s.TestCount - 2);
      break;
  }
  return QString();
}

CompareAnswer checkCompareAnswer(const QString& answer, int testCount, std::optional<int> firstTest) {
  // The rounded number is checked, so that no answer can name test 0 or the first
  // test again.
  const double number = roundHalfEven(leadingNumber(answer));
  // The checks run in this order: a NaN from leadingNumber, then a number above the test count,
  // then zero or below. So "0.4" rounds to 0 and gets the lowest-number message, and "2.5" rounds
  // to 2 and is accepted when there are at least two tests.
  const QString lowest = QStringLiteral("The lowest number can be entered is 1 ");
  if (std::isnan(number)) return {std::nullopt, lowest};
  if (number > testCount) return {std::nullopt, QStringLiteral("The highest test number is: ") + countText(testCount)};
  if (number <= 0) return {std::nullopt, lowest};
  const int test = static_cast<int>(number);
  if (firstTest && test == *firstTest)
    return {std::nullopt, QStringLiteral("The second test no you have entered is the same as the first, "
                                         "please enter a different number")};
  return {test, QString()};
}

}  // namespace evu
