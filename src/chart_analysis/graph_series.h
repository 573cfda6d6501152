#pragma once
// The muscle graphs without a window: the two bar charts' data (one group of bars per
// muscle, one bar per test), the titles, and the rules of moving among the tests and of
// choosing two tests to compare.
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

namespace evu {

struct SharedState;

// The six muscle rows of each chart, in order.
inline constexpr int kGraphMuscles = 6;
QStringList graphMuscleLabels();  // "MR", "LR", "SR", "IO", "SO", "IR"

// One bar series: one test's values, empty where the test has none.
struct GraphSeries {
  QString label;  // "Test no:  3"; empty for a column without a test
  std::array<std::optional<double>, kGraphMuscles> values{};
};

// One chart's data: a series per column (3 for consecutive tests, 2 for a comparison).
struct GraphChart {
  QString title;
  QVector<GraphSeries> series;
};

struct GraphTables {
  GraphChart right;  // upper chart
  GraphChart left;   // lower chart
};

// "Test no: " and the number after one more blank.
QString graphTestLabel(int testNumber);

// A bar's height: above 50 shows 30 and below -50 shows -30 (so a skipped point's
// +-1000, or an infinite value, shows as a bar of 30), -50..50 as it is. The series
// show no bar for a NaN.
double clampGraphValue(double value);

// Muscle values of an eye in test number `test` (1-based), as stored, not rounded,
// after the muscle's sign; nothing when the test is not stored.
std::array<std::optional<double>, kGraphMuscles> graphValues(const SharedState& state, int test, bool rightEye,
                                                             bool innerPoints);

// `count` consecutive tests from `firstTest`; three columns, the ones after `count`
// without label or values.
GraphTables consecutiveTestTables(const SharedState& state, int firstTest, int count, bool innerPoints);
// Two tests in the order given.
GraphTables comparedTestTables(const SharedState& state, int firstTest, int secondTest, bool innerPoints);
// What the window shows now, from the shared graph state (mode, tests, points).
GraphTables currentGraphTables(const SharedState& state, int shownCount);

// ---- moving among tests ---------------------------------------------------------------
// Load: the number of tests shown (3, or all of up to three), with GraphFirstTest set
// to the last three tests when it is 0, to 1 when there are three tests or fewer, and
// otherwise kept within 1 to TestCount - 2.
int loadGraphView(SharedState& state);

enum class GraphMove { Up, Down, Home, End };
// Applies a move; returns the message to show instead when the move is refused
// ("The first 3 tests are displayed" / "The last 3 tests are displayed"). Up and Down
// go back to consecutive tests; Home and End keep the mode.
QString moveGraphView(SharedState& state, GraphMove move);

// ---- choosing two tests ---------------------------------------------------------------
// The check of one answer to "Enter First Test" / "Enter Second Test": the test number
// (the answer's leading number rounded half to even), or the message that refuses it.
// `firstTest` is given for the second answer, which may not name the same test.
struct CompareAnswer {
  std::optional<int> test;
  QString message;
};
CompareAnswer checkCompareAnswer(const QString& answer, int testCount, std::optional<int> firstTest = std::nullopt);

}  // namespace evu
