// The muscle graphs' data and rules: bar values and their clamp, the series of
// consecutive and compared tests, moving among tests and the compare answers.
#include "chart_analysis/analysis_fixture.h"
#include "chart_analysis/graph_series.h"

namespace evu::test {
namespace {

using M = Muscle;

TEST(GraphSeries, BarsAboveFiftyShowThirty) {
  // Kept as it is: a value past 50 is drawn as 30, not 50.
  struct Case { double in, out; };
  // Only values past ±50 are replaced by ±30. Exactly ±50 and smaller values, fractions included,
  // pass unchanged.
  const Case cases[] = {{50, 50}, {50.5, 30}, {-50.5, -30}, {-50, -50}, {1000, 30}, {-970, -30}, {12.25, 12.25}};
  for (const Case& c : cases) EXPECT_EQ(clampGraphValue(c.in), c.out) << c.in;
}

TEST(GraphSeries, RowsTakeEachEyesMusclesUnroundedFromTheChosenPoints) {
  SharedState s;
  onTargetTests(s, 2);
  // Values go into column 1, the second test. They include fractions, to show that the graphs do
  // not round.
  setMuscle(s, M::RMR, 1.25, 2.5, 1);
  setMuscle(s, M::RLR, -3.75, 4, 1);
  setMuscle(s, M::RSR, 5, 6, 1);
  setMuscle(s, M::RIO, 7, 8, 1);
  setMuscle(s, M::RSO, 9, 10, 1);
  setMuscle(s, M::RIR, 11, 12, 1);
  setMuscle(s, M::LMR, -1, -2, 1);
  // LIR outer 50.5 is past 50, so it is drawn as 30.
  setMuscle(s, M::LIR, 0, 50.5, 1);
  s.RightDevY.set(1000.0f, 24, 1);  // point 24 skipped: RIR outer reads -1000

  // Each eye's six bars follow this order.
  EXPECT_EQ(graphMuscleLabels(), (QStringList{"MR", "LR", "SR", "IO", "SO", "IR"}));
  // A missing value becomes -999, so a whole series can be compared as one list.
  auto values = [](const GraphSeries& g) {
    QList<double> l;
    for (const auto& v : g.values) l << (v ? *v : -999);
    return l;
  };
  // Tests 1 and 2 on inner points. Three series always come back, and the third has no test.
  GraphTables t = consecutiveTestTables(s, 1, 2, true);
  EXPECT_EQ(t.right.title, QStringLiteral("RIGHT EYE - Inner Points"));
  EXPECT_EQ(t.left.title, QStringLiteral("LEFT EYE - Inner Points"));
  ASSERT_EQ(t.right.series.size(), 3);
  EXPECT_EQ(t.right.series[0].label, QStringLiteral("Test no:  1"));
  EXPECT_EQ(t.right.series[1].label, QStringLiteral("Test no:  2"));
  EXPECT_EQ(values(t.right.series[1]), (QList<double>{1.25, -3.75, 5, 7, 9, 11}));
  // The left chart reads only left muscles: LMR -1, with LIR inner 0.
  EXPECT_EQ(values(t.left.series[1]), (QList<double>{-1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(values(t.right.series[0]), (QList<double>{0, 0, 0, 0, 0, 0}));
  // The third column has no test: no label, no values, in both charts.
  EXPECT_TRUE(t.right.series[2].label.isEmpty());
  EXPECT_EQ(values(t.left.series[2]), (QList<double>{-999, -999, -999, -999, -999, -999}));

  t = consecutiveTestTables(s, 1, 2, false);
  EXPECT_EQ(t.right.title, QStringLiteral("RIGHT EYE - Outer Points"));
  // On outer points the skipped RIR reads -1000 and is drawn as -30, while LIR 50.5 is drawn as
  // 30.
  EXPECT_EQ(values(t.right.series[1]), (QList<double>{2.5, 4, 6, 8, 10, -30}));
  EXPECT_EQ(values(t.left.series[1]), (QList<double>{-2, 0, 0, 0, 0, 30}));
}

TEST(GraphSeries, ComparedTestsKeepTheTypedOrder) {
  SharedState s;
  onTargetTests(s, 5);
  setMuscle(s, M::RLR, 2, 3, 1);  // test 2
  setMuscle(s, M::RLR, 4, 5, 4);  // test 5
  // Compare mode makes currentGraphTables plot the typed pair in typed order.
  s.GraphCompareMode = 1;
  s.GraphCompareFirstTest = 5;
  s.GraphCompareSecondTest = 2;
  GraphTables t = currentGraphTables(s, 3);
  ASSERT_EQ(t.right.series.size(), 2);
  EXPECT_EQ(t.right.series[0].label, QStringLiteral("Test no:  5"));
  EXPECT_EQ(t.right.series[1].label, QStringLiteral("Test no:  2"));
  EXPECT_EQ(*t.right.series[0].values[1], 5);  // LR: negated x of point 14
  EXPECT_EQ(*t.right.series[1].values[1], 3);
  // -1 picks inner points; until now the default outer points were used.
  s.GraphInnerPoints = -1;
  t = currentGraphTables(s, 3);
  EXPECT_EQ(*t.right.series[0].values[1], 4);  // point 13
  EXPECT_EQ(*t.right.series[1].values[1], 2);
  // A test that is not stored keeps its label and has no values.
  t = comparedTestTables(s, 0, 7, true);
  EXPECT_EQ(t.left.series[0].label, QStringLiteral("Test no:  0"));
  EXPECT_FALSE(t.left.series[0].values[0].has_value());
  EXPECT_FALSE(t.right.series[1].values[5].has_value());
}

TEST(GraphSeries, PagingAmongSixTests) {
  SharedState s;
  onTargetTests(s, 6);
  s.GraphFirstTest = 0;  // as the results window leaves it
  // loadGraphView returns how many tests are shown. It turns first test 0 into 4, which is 6 - 3 +
  // 1, the start of the last three.
  EXPECT_EQ(loadGraphView(s), 3);
  EXPECT_EQ(s.GraphFirstTest, 4);
  struct Step { GraphMove move; float first; const char* message; };
  // At either end a move gives its message and leaves the first test where it is. Otherwise Up and
  // Down move by one, and Home and End jump to 1 and 4.
  const Step steps[] = {
      {GraphMove::Up, 3, ""},
      {GraphMove::Home, 1, ""},
      {GraphMove::Up, 1, "The first 3 tests are displayed"},
      {GraphMove::End, 4, ""},
      {GraphMove::Down, 4, "The last 3 tests are displayed"},
      {GraphMove::Up, 3, ""},
      {GraphMove::Down, 4, ""},
  };
  for (const Step& st : steps) {
    EXPECT_EQ(moveGraphView(s, st.move), QString::fromLatin1(st.message));
    EXPECT_EQ(loadGraphView(s), 3);
    EXPECT_EQ(s.GraphFirstTest, st.first);
  }
  // Up and Down end a comparison; Home and End keep it.
  s.GraphCompareMode = 1;
  moveGraphView(s, GraphMove::Home);
  EXPECT_EQ(s.GraphCompareMode, 1);
  // Down from first test 1 ends the comparison and moves to 2.
  moveGraphView(s, GraphMove::Down);
  EXPECT_EQ(s.GraphCompareMode, 0);
  EXPECT_EQ(s.GraphFirstTest, 2);
  // A first test beyond these tests (left from a longer list) shows the last three.
  s.GraphFirstTest = 9;
  EXPECT_EQ(loadGraphView(s), 3);
  EXPECT_EQ(s.GraphFirstTest, 4);
}

TEST(GraphSeries, ThreeTestsOrFewerAreAllShown) {
  // Up to three tests always start at test 1 whatever the move. The last test's label sits at
  // series count - 1, and the remaining series have no label.
  for (int count = 1; count <= 3; ++count) {
    SharedState s;
    onTargetTests(s, count);
    for (GraphMove m : {GraphMove::End, GraphMove::Home}) {
      moveGraphView(s, m);
      EXPECT_EQ(loadGraphView(s), count);
      EXPECT_EQ(s.GraphFirstTest, 1);
    }
    const GraphTables t = currentGraphTables(s, count);
    EXPECT_EQ(t.right.series[count - 1].label, graphTestLabel(count));
    if (count < 3) {
      EXPECT_TRUE(t.right.series[count].label.isEmpty());
    }
  }
}

TEST(GraphSeries, CompareAnswersAreCheckedAsRounded) {
  const QString lowest = QStringLiteral("The lowest number can be entered is 1 ");
  const QString highest = QStringLiteral("The highest test number is:  6");
  const QString same =
      QStringLiteral("The second test no you have entered is the same as the first, please enter a different number");
  struct Case { const char* answer; std::optional<int> first; std::optional<int> test; QString message; };
  // Answers round half to even: 2.5 gives 2, 3.5 gives 4, 6.5 gives 6 and 0.5 gives 0, which is
  // too low. Leading spaces are allowed, trailing text after the number is ignored, and text with
  // no number counts as 0. When the first test is 2, both 2.4 and 1.5 round to 2 and are refused
  // as the same test.
  const Case cases[] = {
      {"2.5", {}, 2, {}},         {" 3.5", {}, 4, {}},      {"6", {}, 6, {}},         {"7", {}, {}, highest},
      {"6.5", {}, 6, {}},         {"0", {}, {}, lowest},    {"-2", {}, {}, lowest},   {"abc", {}, {}, lowest},
      {"0.4", {}, {}, lowest},    {"0.5", {}, {}, lowest},  {"2.4", 2, {}, same},     {"1.5", 2, {}, same},
      {"3", 2, 3, {}},            {"4x", 2, 4, {}},
  };
  for (const Case& c : cases) {
    // 6 is the number of tests, and the first answer is given only when checking the second.
    const CompareAnswer a = checkCompareAnswer(QString::fromLatin1(c.answer), 6, c.first);
    EXPECT_EQ(a.test, c.test) << c.answer;
    EXPECT_EQ(a.message, c.message) << c.answer;
  }
}

}  // namespace
}  // namespace evu::test
