// The boxes of the suggested diagnosis for one test: findings of each eye and the
// possible diagnosis with its fallback texts.
#include "chart_analysis/analysis_fixture.h"
#include "chart_analysis/diagnosis.h"

namespace evu::test {
namespace {

using M = Muscle;

TEST(Diagnosis, BoxesAndFallbacks) {
  // right and left are the findings boxes, and statement is the possible diagnosis after its
  // fallback.
  struct Case {
    const char* name;
    std::initializer_list<Set> values;
    const char* right;
    const char* left;
    const char* statement;
  };
  // Each box holds vertical findings, then "\r\n", then horizontal findings. RIO 2 grades G1 and 5
  // grades G2. A G1 finding alone gives no statement, so the fallback text appears. When
  // horizontal and vertical findings are both present, no statement comes out either.
  const Case cases[] = {
      {"all on target", {}, "\r\n", "\r\n", "Normal Test"},
      {"a finding without a flag", {{M::RIO, 2, 0}}, "* RIO-OA-G1\r\n\r\n", "\r\n", "Unable to make a daignosis"},
      {"a horizontal statement",
       {{M::RMR, 5, 5}, {M::RLR, -4, -4}},
       "\r\n* RMR-OA-G2\r\n* RLR-UA-G2\r\n",
       "\r\n",
       "* Right Esotropia"},
      {"two vertical statements",
       {{M::RIO, 5, 5}, {M::LSO, 4, 4}},
       "* RIO-OA-G2\r\n\r\n",
       "* LSO-OA-G2\r\n\r\n",
       "* Rt IO O/A\r\n* Lt SO O/A"},
      {"flags whose rules say nothing",
       {{M::RMR, 5, 5}, {M::RLR, -4, -4}, {M::RSR, 3, 3}},
       "* RSR-OA-G1\r\n\r\n* RMR-OA-G2\r\n* RLR-UA-G2\r\n",
       "\r\n",
       "Unable to make a daignosis"},
  };
  for (const Case& c : cases) {
    SharedState s;
    // Each case starts from fresh state with two tests, and the values go into column 1, the test
    // diagnosed.
    onTargetTests(s, 2);
    for (const Set& x : c.values) setMuscle(s, x.muscle, x.inner, x.outer, 1);
    const DiagnosisTexts t = diagnoseTest(s, 1);
    EXPECT_EQ(t.rightFindings, QString::fromLatin1(c.right)) << c.name;
    EXPECT_EQ(t.leftFindings, QString::fromLatin1(c.left)) << c.name;
    EXPECT_EQ(t.statement, QString::fromLatin1(c.statement)) << c.name;
  }
}

TEST(Diagnosis, ASkippedPointGivesNoDiagnosis) {
  SharedState s;
  onTargetTests(s, 1);
  s.RightDevY.set(4.4f, 6, 0);     // RIO.i = 4
  s.RightDevY.set(1012.0f, 0, 0);  // point 0 skipped: RIO.o would read 1012
  DiagnosisTexts t = diagnoseTest(s, 0);
  // A skipped reading is listed as Skip instead of a grade, and RIO.i at 4 adds no rule of its
  // own.
  EXPECT_EQ(t.rightFindings, QStringLiteral("* RIO-Skip\r\n\r\n"));
  EXPECT_EQ(t.statement, QStringLiteral("Unable to make a daignosis"));  // not "* Rt IO O/A"

  // With the vertical rules chosen by another muscle, the skipped one still says nothing.
  setMuscle(s, M::LSO, 4, 4);
  t = diagnoseTest(s, 0);
  EXPECT_EQ(t.statement, QStringLiteral("* Lt SO O/A"));
}

TEST(Diagnosis, OnlyCharactersAboveATurnAStatementOrFindingIntoText) {
  // A statement of only "*", "A", digits, spaces and breaks counts as empty. With findings of
  // "\r\n" and "*" this gives "Normal Test". A finding of "B" gives the other fallback, and any
  // other statement is returned as it stands.
  EXPECT_EQ(statementWithFallback(QStringLiteral("* A 12\r\n"), QStringLiteral("\r\n"), QStringLiteral("*")),
            QStringLiteral("Normal Test"));
  EXPECT_EQ(statementWithFallback(QStringLiteral("* 1"), QStringLiteral("\r\n"), QStringLiteral("B")),
            QStringLiteral("Unable to make a daignosis"));
  EXPECT_EQ(statementWithFallback(QStringLiteral("typed"), QString(), QString()), QStringLiteral("typed"));
}

}  // namespace
}  // namespace evu::test
