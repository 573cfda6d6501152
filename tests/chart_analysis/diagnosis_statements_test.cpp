// Statement rules with their exact texts: the horizontal rules, the combined rules, the
// vertical rules, the left/right differences of the rules (kept on purpose), and skip
// marks that no rule may build on.
#include "chart_analysis/analysis_fixture.h"
#include "chart_analysis/diagnosis_statements.h"

namespace evu::test {
namespace {

using M = Muscle;

// Muscles not named are 0, and an empty statement means no rule applies.
struct Case {
  const char* name;
  std::initializer_list<Set> values;
  const char* statement;
};

TEST(DiagnosisStatements, HorizontalRules) {
  // "no row": RMR 4 with RLR -2 matches no horizontal rule, so the result is empty. The mild cases
  // show that a single value on the other eye changes which mild statement comes out.
  const Case cases[] = {
      {"right esotropia", {{M::RMR, 5, 5}, {M::RLR, -4, -4}}, "* Right Esotropia"},
      {"esophoria", {{M::RMR, 5, 5}, {M::RLR, -4, -4}, {M::LMR, 3, 0}, {M::LLR, -3, 0}}, "* Esophoria"},
      {"bilateral palsy", {{M::RMR, 0, 6}, {M::LMR, 0, 6}, {M::RLR, 0, -6}, {M::LLR, 0, -6}},
       "* Bilateral Esotropia - R/o Bilateral 6th nerve palsy"},
      {"bilateral weakness", {{M::RMR, 4, 4}, {M::LMR, 4, 5}, {M::RLR, -4, -4}, {M::LLR, -4, -5}},
       "* Bilateral Esotropia - R/o Bilateral 6th nerve weakness"},
      {"right palsy", {{M::RMR, 4, 0}, {M::RLR, -6, 0}}, "* Right 6th palsy"},
      {"mild esophoria", {{M::RMR, 3, 0}, {M::RLR, -2, 0}, {M::LMR, 2, 0}}, "* Mild esophoria"},
      {"right mild", {{M::RMR, 3, 0}, {M::RLR, -2, 0}, {M::LMR, 1, 0}, {M::LLR, -2, 0}}, "* Right mild Esotropia"},
      {"mild by LLR", {{M::RMR, 3, 0}, {M::RLR, -2, 0}, {M::LMR, 1, 0}, {M::LLR, -3, 0}}, "* Mild esophoria"},
      {"no row", {{M::RMR, 4, 0}, {M::RLR, -2, 0}}, ""},
      {"left palsy", {{M::LMR, 5, 0}, {M::LLR, -7, 0}}, "* Left 6th palsy"},
      {"left esotropia", {{M::LMR, 4, 0}, {M::LLR, -3, 0}, {M::RMR, 3, 0}}, "* Left Esotropia"},
      {"left mild", {{M::LMR, 2, 0}, {M::LLR, -2, 0}}, "* Left mild Esotropia"},
      {"right exotropia", {{M::RMR, -4, 0}, {M::RLR, 3, 0}}, "* Right Exotropia"},
      {"exophoria", {{M::RMR, -4, 0}, {M::RLR, 3, 0}, {M::LMR, -3, 0}, {M::LLR, 3, 0}}, "* Exophoria"},
      {"mild exophoria", {{M::RMR, -2, 0}, {M::RLR, 2, 0}, {M::LLR, 3, 0}}, "* Mild exophoria"},
      {"right mild exo", {{M::RMR, -3, 0}, {M::RLR, 2, 0}}, "* Right mild Exotropia"},
      {"left exotropia", {{M::LMR, -5, 0}, {M::LLR, 4, 0}}, "* Left Exotropia"},
      {"left mild exo", {{M::LMR, -2, 0}, {M::LLR, 2, 0}}, "* Left mild Exotropia"},
  };
  // Only horizontalStatement is asked here, with each case's name printed on failure.
  for (const Case& c : cases)
    EXPECT_EQ(horizontalStatement(valuesOf(c.values)), QString::fromLatin1(c.statement)) << c.name;
}

TEST(DiagnosisStatements, CombinedRules) {
  // When both eyes fit a rule, only one statement comes out. The right Duane case wins over the
  // left restriction, and with both third-nerve patterns only the left one is given.
  const Case cases[] = {
      {"right Duane beats left restriction",
       {{M::RMR, 0, -4}, {M::RLR, 0, -4}, {M::RIO, 1, 0}, {M::RSR, 0, -4}, {M::LMR, 0, -4}, {M::LLR, 0, -4},
        {M::LSR, 0, -4}},
       "* Rt. Daune/CID Syndrome"},
      {"both restrictions",
       {{M::RMR, 0, -4}, {M::RLR, 0, -4}, {M::RSR, 0, -4}, {M::LSR, 1, -4}, {M::LMR, 0, -5}, {M::LLR, 0, -4}},
       "* Bil. Duane/CID Syndrome"},
      {"both third nerve",
       {{M::RMR, 0, -4}, {M::RLR, 4, 0}, {M::RIR, 0, -4}, {M::LMR, 0, -4}, {M::LLR, 4, 0}, {M::LIR, 0, -5}},
       "* Lt. III nerve palsy"},
      {"right third nerve", {{M::RMR, 0, -4}, {M::RLR, 4, 0}, {M::RSR, 0, -4}}, "* Rt. III nerve palsy"},
      {"bilateral sixth", {{M::RMR, 4, 0}, {M::LMR, 4, 0}, {M::RLR, -4, 0}, {M::LLR, -4, 0}},
       "* Bilateral 6th nerve palsy"},
      {"nothing", {{M::RMR, 3, 3}}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(combinedStatement(valuesOf(c.values)), QString::fromLatin1(c.statement)) << c.name;
}

TEST(DiagnosisStatements, VerticalRules) {
  // Several vertical statements are joined by "\r\n" with no break at the end: right before left,
  // and palsies before overactions in these cases. An IO palsy removes the same eye's SO
  // overaction.
  const Case cases[] = {
      {"partial third", {{M::RSR, -5, -5}, {M::RIR, -5, -5}}, "* Rt partial 3rd nerve palsy - R/o CID syndrome"},
      {"bilateral partial third", {{M::RSR, -4, 0}, {M::RIR, -4, 0}, {M::LSR, -4, 0}, {M::LIR, -4, 0}},
       "* Bil. partial 3rd nerve palsy - R/o CID syndrome"},
      {"double elevator", {{M::RSR, -5, -5}, {M::RIO, -5, -5}}, "* Rt double elevator palsy - R/o TED/CID syndrome"},
      {"elevator dropped for SR palsy", {{M::RSR, -9, -9}, {M::RIO, -4, -4}}, "* Rt SR palsy"},
      {"bilateral elevator", {{M::RSR, -4, 0}, {M::RIO, -4, 0}, {M::LSR, -4, 0}, {M::LIO, -4, 0}},
       "* Bil double elevator palsy - R/o CID syndrome"},
      {"bilateral depressor", {{M::RIR, -4, 0}, {M::RSO, -3, 0}, {M::LIR, -4, 0}, {M::LSO, -3, 0}},
       "* Bil double depressor palsy - R/o CID syndrome"},
      {"right SO by LIR", {{M::RSO, -3, -3}, {M::LIR, 0, 3}}, "* Rt SO Palsy"},
      {"RIR explained away", {{M::RSO, -3, -3}, {M::RIR, 3, 3}}, ""},
      {"bilateral SO", {{M::RSO, 0, -3}, {M::LIR, 0, 3}, {M::LSO, -3, 0}, {M::RIR, 3, 0}}, "* Bil. SO palsy"},
      {"two overactions", {{M::RIO, 5, 5}, {M::LSO, 4, 4}}, "* Rt IO O/A\r\n* Lt SO O/A"},
      {"IO palsy clears SO overaction", {{M::LIO, -5, -5}, {M::LSO, 4, 4}}, "* Lt IO palsy"},
      {"palsies and overactions", {{M::RIR, -4, -4}, {M::LIR, -5, -4}, {M::LIO, 4, 5}},
       "* Rt IR palsy\r\n* Lt IR palsy\r\n* Lt IO O/A"},
      {"nothing", {{M::RIO, 3, 3}}, ""},
  };
  for (const Case& c : cases) {
    MuscleValues v = valuesOf(c.values);
    EXPECT_EQ(verticalStatement(v), QString::fromLatin1(c.statement)) << c.name;
  }
}

// The rules are not mirror images of each other for the two eyes. Each pair below is a
// case and its mirror with different results; a change to either side must be meant.
TEST(DiagnosisStatements, LeftRightDifferencesOfTheRulesAreKept) {
  // The combined flag picks which function the pair is checked with: combinedStatement, or else
  // verticalStatement.
  struct Pair { const char* name; Case right, left; bool combined; };
  const Pair pairs[] = {
      {"Duane spelling",
       {"", {{M::RMR, 0, -4}, {M::RLR, 0, -4}, {M::RIO, 1, 0}, {M::RSR, 0, -4}}, "* Rt. Daune/CID Syndrome"},
       {"", {{M::LMR, 0, -4}, {M::LLR, 0, -4}, {M::LIO, 1, 0}, {M::LSR, 0, -4}}, "* Lt. Duane/CID Syndrome"},
       true},
      {"restriction: only the right rule asks the other eye's recti",
       {"", {{M::RMR, 0, -4}, {M::RLR, 0, -4}, {M::RSR, 0, -4}}, ""},
       {"", {{M::LMR, 0, -4}, {M::LLR, 0, -4}, {M::LSR, 0, -4}}, "* Lt. CID Syndrome/TED"},
       true},
      {"double elevator: an inner difference of 5 drops the right, not the left",
       {"", {{M::RSR, -4, 0}, {M::RIO, -9, 0}}, ""},
       {"", {{M::LSR, -4, 0}, {M::LIO, -9, 0}}, "* Lt double elevator palsy- R/o TED/CID syndrome"},
       false},
      {"double depressor: a difference of 5 drops the left, not the right",
       {"", {{M::RIR, -4, 0}, {M::RSO, -9, 0}}, "* Rt double depressor palsy - R/o TED/CID syndrome"},
       {"", {{M::LIR, -4, 0}, {M::LSO, -9, 0}}, ""},
       false},
      {"superior oblique: the right one has only the outer row",
       {"", {{M::RSO, -3, 0}, {M::LIR, 3, 0}}, ""},
       {"", {{M::LSO, -3, 0}, {M::RIR, 3, 0}}, "* Lt SO Palsy"},
       false},
      {"superior rectus palsy: one value suffices on the right only",
       {"", {{M::RSR, -4, 0}}, "* Rt SR palsy"},
       {"", {{M::LSR, -4, 0}}, ""},
       false},
  };
  for (const Pair& p : pairs) {
    for (const Case* c : {&p.right, &p.left}) {
      MuscleValues v = valuesOf(c->values);
      const QString got = p.combined ? combinedStatement(v) : verticalStatement(v);
      // The failure message says which side of the pair failed.
      EXPECT_EQ(got, QString::fromLatin1(c->statement)) << p.name << (c == &p.right ? " (right)" : " (left)");
    }
  }
}

TEST(DiagnosisStatements, NoRuleHoldsOnASkipMark) {
  // Replaces one reading of the copy with a skip mark of the same sign: 1000, or -1000 below 0 (0
  // counts as positive). The reading is also marked unknown.
  auto skipped = [](MuscleValues v, Muscle m, bool inner) {
    MuscleReading& r = inner ? v[m].i : v[m].o;
    r = MuscleReading{r.value >= 0 ? 1000 : -1000, false};
    return v;
  };
  // Each case holds with plain values; the same case with one value a skip mark of the
  // same sign does not give the statement any more.
  struct SkipCase { const char* name; std::initializer_list<Set> values; Muscle muscle; bool inner; int rules; const char* withSkip; };
  // rules picks the function: 0 horizontal, 1 combined, 2 vertical. For example, RIO 4/5 with the
  // outer point skipped loses its overaction, and only "* Lt SO O/A" remains.
  const SkipCase cases[] = {
      {"bilateral palsy on a skipped LR", {{M::RMR, 0, 6}, {M::LMR, 0, 6}, {M::RLR, 0, -6}, {M::LLR, 0, -6}},
       M::RLR, false, 0, ""},
      {"esotropia on a skipped MR", {{M::RMR, 5, 5}, {M::RLR, -4, -4}}, M::RMR, true, 0, ""},
      {"Duane on a skipped oblique", {{M::RMR, 0, -4}, {M::RLR, 0, -4}, {M::RIO, 1, 0}, {M::RSR, 0, -4}},
       M::RIO, true, 1, ""},
      {"overaction on a skipped corner", {{M::RIO, 4, 5}, {M::LSO, 4, 4}}, M::RIO, false, 2, "* Lt SO O/A"},
      {"SR palsy on a skipped point", {{M::RSR, 0, -4}}, M::RSR, false, 2, ""},
      {"depressor difference on a skipped SO", {{M::RIR, -4, 0}, {M::RSO, -9, 0}}, M::RSO, true, 2, ""},
  };
  for (const SkipCase& c : cases) {
    MuscleValues v = skipped(valuesOf(c.values), c.muscle, c.inner);
    QString got;
    if (c.rules == 0) got = horizontalStatement(v);
    else if (c.rules == 1) got = combinedStatement(v);
    else got = verticalStatement(v);
    EXPECT_EQ(got, QString::fromLatin1(c.withSkip)) << c.name;
  }
}

TEST(DiagnosisStatements, TheFlagsChooseOneSetOfRules) {
  // These values would give both a horizontal and a vertical statement.
  const MuscleValues v = valuesOf({{M::RMR, 5, 5}, {M::RLR, -4, -4}, {M::RIO, 5, 5}});
  // Exactly one flag gives that set's statement. Both flags, or neither, give an empty statement.
  EXPECT_EQ(diagnosisStatement(v, true, false), QStringLiteral("* Right Esotropia"));
  EXPECT_EQ(diagnosisStatement(v, false, true), QStringLiteral("* Rt IO O/A"));
  EXPECT_EQ(diagnosisStatement(v, true, true), QString());
  EXPECT_EQ(diagnosisStatement(v, false, false), QString());
}

}  // namespace
}  // namespace evu::test
