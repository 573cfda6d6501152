/*
 * Produces the possible-diagnosis statement from graded muscle readings. diagnosisStatement uses
 * the combined rules when both flags are set, the vertical rules on a copy when only the vertical
 * flag is set, and the horizontal rules when only that flag is. Every comparison goes through
 * helpers that fail on an unknown reading, so a skipped value never meets a rule. The horizontal
 * and combined rules return the first statement that holds. The vertical rules append lines and
 * clear the readings they have used, so later rules in the same pass do not report those muscles
 * again.
 */
#include "chart_analysis/diagnosis_statements.h"

namespace evu {

namespace {

using M = Muscle;

// Comparisons that fail on a skip mark.
bool le(const MuscleReading& r, int k) { return r.known && r.value <= k; }
bool ge(const MuscleReading& r, int k) { return r.known && r.value >= k; }
bool gt(const MuscleReading& r, int k) { return r.known && r.value > k; }
bool isOneOf(const MuscleReading& r, int a, int b) { return r.known && (r.value == a || r.value == b); }
// a - b compared with k; fails when either is a skip mark.
bool diffLe(const MuscleReading& a, const MuscleReading& b, int k) {
  // For example, a = -6 and b = -1 give -5, which passes diffLe(a, b, -5).
  return a.known && b.known && a.value - b.value <= k;
}
bool diffGe(const MuscleReading& a, const MuscleReading& b, int k) {
  return a.known && b.known && a.value - b.value >= k;
}
bool diffGt(const MuscleReading& a, const MuscleReading& b, int k) {
  return a.known && b.known && a.value - b.value > k;
}

// Statements stand one a line, with no line break after the last.
void append(QString& text, const char* statement) {
  if (!text.isEmpty()) text += QStringLiteral("\r\n");
  text += QString::fromLatin1(statement);
}

}  // namespace

QString horizontalStatement(const MuscleValues& v) {
  // Only the four horizontal recti are read; the first two rules use the o readings, the rest the
  // i readings.
  const MuscleReading &rmrI = v[M::RMR].i, &rlrI = v[M::RLR].i, &lmrI = v[M::LMR].i, &llrI = v[M::LLR].i;
  const MuscleReading &rmrO = v[M::RMR].o, &rlrO = v[M::RLR].o, &lmrO = v[M::LMR].o, &llrO = v[M::LLR].o;
  auto s = [](const char* t) { return QString::fromLatin1(t); };

  // Rules run from strongest to mildest. With RMR o = 7, LMR o = 6, RLR o = -6 and LLR o = -7, the
  // palsy text is returned and the weakness rule below is never reached.
  if (ge(rmrO, 6) && ge(lmrO, 6) && le(rlrO, -6) && le(llrO, -6))
    return s("* Bilateral Esotropia - R/o Bilateral 6th nerve palsy");
  if (ge(rmrO, 4) && ge(lmrO, 4) && le(rlrO, -4) && le(llrO, -4))
    return s("* Bilateral Esotropia - R/o Bilateral 6th nerve weakness");
  if (ge(rmrI, 4) && le(rlrI, -6)) return s("* Right 6th palsy");
  // The other eye's matching deviation turns a one-eyed tropia into a phoria. RMR i = 4 and RLR i
  // = -3, with LMR i = 3 and LLR i = -3, miss the palsy rule above and give "* Esophoria".
  if (ge(rmrI, 4) && le(rlrI, -3))
    return s(ge(lmrI, 3) && le(llrI, -3) ? "* Esophoria" : "* Right Esotropia");
  // The mild rules need a medial rectus value of exactly 2 or 3 (or -2 or -3), and accept either
  // condition on the other eye, with || where the stronger rules use &&.
  if (isOneOf(rmrI, 2, 3) && le(rlrI, -2))
    return s(ge(lmrI, 2) || le(llrI, -3) ? "* Mild esophoria" : "* Right mild Esotropia");
  if (ge(lmrI, 4) && le(llrI, -6)) return s("* Left 6th palsy");
  if (ge(lmrI, 4) && le(llrI, -3))
    return s(ge(rmrI, 3) && le(rlrI, -3) ? "* Esophoria" : "* Left Esotropia");
  if (isOneOf(lmrI, 2, 3) && le(llrI, -2))
    return s(ge(rmrI, 2) || le(rlrI, -3) ? "* Mild esophoria" : "* Left mild Esotropia");
  if (le(rmrI, -4) && ge(rlrI, 3))
    return s(le(lmrI, -3) && ge(llrI, 3) ? "* Exophoria" : "* Right Exotropia");
  if (isOneOf(rmrI, -2, -3) && ge(rlrI, 2))
    return s(le(lmrI, -2) || ge(llrI, 3) ? "* Mild exophoria" : "* Right mild Exotropia");
  if (le(lmrI, -4) && ge(llrI, 3))
    return s(le(rmrI, -3) && ge(rlrI, 3) ? "* Exophoria" : "* Left Exotropia");
  if (isOneOf(lmrI, -2, -3) && ge(llrI, 2))
    return s(le(rmrI, -2) || ge(rlrI, 3) ? "* Mild exophoria" : "* Left mild Exotropia");
  // Empty when no rule holds.
  return QString();
}

QString combinedStatement(const MuscleValues& v) {
  QString text;
  bool rightFound = false, leftFound = false;
  // An eye has a vertical limit when its superior or inferior rectus o reading is -4 or less.
  const bool rightVerticalLimit = le(v[M::RSR].o, -4) || le(v[M::RIR].o, -4);
  const bool leftVerticalLimit = le(v[M::LSR].o, -4) || le(v[M::LIR].o, -4);
  // Both horizontal recti of the eye have o readings of -4 or less.
  const bool rightBothRecti = le(v[M::RMR].o, -4) && le(v[M::RLR].o, -4);
  const bool leftBothRecti = le(v[M::LMR].o, -4) && le(v[M::LLR].o, -4);

  // Duane: a right finding ends the search before the left eye is looked at.
  if (rightBothRecti && gt(v[M::RIO].i, 0) && ge(v[M::RSO].i, 0) && rightVerticalLimit) {
    text = QStringLiteral("* Rt. Daune/CID Syndrome");
    rightFound = true;
  } else if (leftBothRecti && gt(v[M::LIO].i, 0) && ge(v[M::LSO].i, 0) && leftVerticalLimit) {
    text = QStringLiteral("* Lt. Duane/CID Syndrome");
    leftFound = true;
  } else {
    // Restriction. The right rule looks at the left eye's superior and inferior recti;
    // the left rule has no such condition.
    if (rightBothRecti && gt(v[M::LSR].i, 0) && ge(v[M::LIR].i, 0) && rightVerticalLimit) {
      text = QStringLiteral("* Rt. CID Syndrome/TED");
      rightFound = true;
    }
    if (leftBothRecti && leftVerticalLimit) {
      text = QStringLiteral("* Lt. CID Syndrome/TED");
      leftFound = true;
    }
  }
  // Both flags can be set only through the restriction branch, since the Duane branches exclude
  // each other; the bilateral text then replaces the single one.
  if (rightFound && leftFound) return QStringLiteral("* Bil. Duane/CID Syndrome");
  if (rightFound || leftFound) return text;

  // Third nerve: when both hold, the left statement stands alone.
  if (le(v[M::RMR].o, -4) && ge(v[M::RLR].i, 4) && rightVerticalLimit) {
    text = QStringLiteral("* Rt. III nerve palsy");
    rightFound = true;
  }
  if (le(v[M::LMR].o, -4) && ge(v[M::LLR].i, 4) && leftVerticalLimit) return QStringLiteral("* Lt. III nerve palsy");
  if (rightFound) return text;

  // Reached only when none of the rules above holds: all four i readings at 4 or beyond, on the
  // expected sides.
  if (ge(v[M::RMR].i, 4) && ge(v[M::LMR].i, 4) && le(v[M::RLR].i, -4) && le(v[M::LLR].i, -4))
    return QStringLiteral("* Bilateral 6th nerve palsy");
  // Empty when no rule holds.
  return QString();
}

// Takes v by reference and changes it; diagnosisStatement passes a copy, so the caller's values
// stay as read.
QString verticalStatement(MuscleValues& v) {
  QString text;
  auto I = [&v](M m) -> MuscleReading& { return v[m].i; };
  auto O = [&v](M m) -> MuscleReading& { return v[m].o; };

  // Partial third nerve palsy.
  {
    const bool r = le(I(M::RSR), -4) && le(I(M::RIR), -4);
    const bool l = le(I(M::LSR), -4) && le(I(M::LIR), -4);
    // A partial third nerve finding is returned alone, and none of the later rules run.
    if (r && l) { append(text, "* Bil. partial 3rd nerve palsy - R/o CID syndrome"); return text; }
    if (r) { append(text, "* Rt partial 3rd nerve palsy - R/o CID syndrome"); return text; }
    if (l) { append(text, "* Lt partial 3rd nerve palsy - R/o CID syndrome"); return text; }
  }

  // Double elevator palsy. The two eyes' rules differ in one limit (>= 5 on the
  // right, > 5 on the left for the inner values); kept so.
  {
    bool r = le(I(M::RSR), -4) && le(I(M::RIO), -4);
    bool l = le(I(M::LSR), -4) && le(I(M::LIO), -4);
    if (r && l) { append(text, "* Bil double elevator palsy - R/o CID syndrome"); return text; }
    if (r) {
      // A difference of 5 or more drops the double palsy. RSR i = -10 with RIO i = -4 gives -6,
      // which is at most -5, so RIO is zeroed, r turns false, and RSR keeps its value for the
      // single palsy rules below.
      if (diffLe(I(M::RSR), I(M::RIO), -5) || diffLe(O(M::RSR), O(M::RIO), -5)) { v.zero(M::RIO); r = false; }
      if (diffGe(I(M::RSR), I(M::RIO), 5) || diffGe(O(M::RSR), O(M::RIO), 5)) { v.zero(M::RSR); r = false; }
      // The other eye's pair is zeroed whenever the right eye first qualified, even when the rule
      // is then dropped.
      v.zero(M::LSR);
      v.zero(M::LIO);
      if (r) {
        append(text, "* Rt double elevator palsy - R/o TED/CID syndrome");
        // Both muscles are zeroed once stated, so neither is reported again as a single palsy.
        v.zero(M::RSR);
        v.zero(M::RIO);
      }
    } else if (l) {
      if (diffLe(I(M::LSR), I(M::LIO), -5) || diffLe(O(M::LSR), O(M::LIO), -5)) { v.zero(M::LIO); l = false; }
      if (diffGt(I(M::LSR), I(M::LIO), 5) || diffGe(O(M::LSR), O(M::LIO), 5)) { v.zero(M::LSR); l = false; }
      v.zero(M::RSR);
      v.zero(M::RIO);
      if (l) {
        append(text, "* Lt double elevator palsy- R/o TED/CID syndrome");
        v.zero(M::LSR);
        v.zero(M::LIO);
      }
    }
  }

  // Double depressor palsy. Again the eyes differ in one limit (> 5 on the right,
  // >= 5 on the left); kept so.
  {
    bool r = le(I(M::RIR), -4) && le(I(M::RSO), -3);
    bool l = le(I(M::LIR), -4) && le(I(M::LSO), -3);
    if (r && l) { append(text, "* Bil double depressor palsy - R/o CID syndrome"); return text; }
    // Unlike the elevator block, these checks run whether or not r held, so a large difference can
    // zero a muscle even when no depressor palsy is stated.
    if (diffLe(I(M::RIR), I(M::RSO), -5) || diffLe(O(M::RIR), O(M::RSO), -5)) { v.zero(M::RSO); r = false; }
    if (diffGt(I(M::RIR), I(M::RSO), 5) || diffGt(O(M::RIR), O(M::RSO), 5)) { v.zero(M::RIR); r = false; }
    if (r) {
      append(text, "* Rt double depressor palsy - R/o TED/CID syndrome");
      // A right double depressor palsy also zeroes RSR and RIO.
      for (M m : {M::RIR, M::RSO, M::RSR, M::RIO}) v.zero(m);
    }
    if (diffLe(I(M::LIR), I(M::LSO), -5) || diffLe(O(M::LIR), O(M::LSO), -5)) { v.zero(M::LSO); l = false; }
    if (diffGe(I(M::LIR), I(M::LSO), 5) || diffGe(O(M::LIR), O(M::LSO), 5)) { v.zero(M::LIR); l = false; }
    if (l) {
      append(text, "* Lt double depressor palsy- R/o TED/CID syndrome");
      for (M m : {M::LIR, M::LSO, M::LSR, M::LIO}) v.zero(m);
    }
  }

  // Superior oblique palsy: each superior oblique against the other eye's inferior
  // rectus; the right one has only the outer row.
  {
    bool r = false, l = false;
    auto zeroReading = [](MuscleReading& x) { x = MuscleReading{}; };
    // Each check pairs muscles of different eyes; a matched pair is reset to a default reading, so
    // it is not used again below.
    if (le(O(M::RSO), -3) && ge(O(M::LIR), 3)) { zeroReading(O(M::RSO)); zeroReading(O(M::LIR)); r = true; }
    if (le(I(M::LSO), -3) && ge(I(M::RIR), 3)) { zeroReading(I(M::LSO)); zeroReading(I(M::RIR)); l = true; }
    if (le(O(M::LSO), -3) && ge(O(M::RIR), 3)) { zeroReading(O(M::LSO)); zeroReading(O(M::RIR)); l = true; }
    // With both found, one bilateral line is added and the flags are cleared, so the single lines
    // below are not added.
    if (r && l) {
      append(text, "* Bil. SO palsy");
      r = false;
      l = false;
    }
    // Any text so far, from the elevator, depressor or SO checks, ends the vertical analysis here.
    if (!text.isEmpty()) return text;
    // A difference of -5 or less still cancels that eye's single SO line.
    if (diffLe(I(M::RIR), I(M::RSO), -5) || diffLe(O(M::RIR), O(M::RSO), -5)) { v.zero(M::RSO); r = false; }
    if (diffLe(I(M::LIR), I(M::LSO), -5) || diffLe(O(M::LIR), O(M::LSO), -5)) { v.zero(M::LSO); l = false; }
    if (r) append(text, "* Rt SO Palsy");
    if (l) append(text, "* Lt SO Palsy");
  }

  // Single muscle palsies; each sets its muscle's antagonist to 0. Only the right
  // superior rectus needs just one of its values; kept so.
  struct Palsy { M muscle; bool either; const char* statement; M antagonist; };
  // The table order is the output order. A palsy found earlier zeroes its antagonist before that
  // muscle's own entry is checked: a Rt SR palsy zeroes RIR before the Rt IR entry.
  static constexpr Palsy kPalsies[] = {
      {M::RSR, true, "* Rt SR palsy", M::RIR},  {M::RIO, false, "* Rt IO palsy", M::RSO},
      {M::LSR, false, "* Lt SR palsy", M::LIR}, {M::LIO, false, "* Lt IO palsy", M::LSO},
      {M::RIR, false, "* Rt IR palsy", M::RSR}, {M::RSO, false, "* Rt SO palsy", M::RIO},
      {M::LIR, false, "* Lt IR palsy", M::LSR}, {M::LSO, false, "* Lt SO palsy", M::LIO},
  };
  for (const Palsy& p : kPalsies) {
    const bool holds = p.either ? (le(I(p.muscle), -4) || le(O(p.muscle), -4))
                                : (le(I(p.muscle), -4) && le(O(p.muscle), -4));
    if (holds) {
      append(text, p.statement);
      v.zero(p.antagonist);
    }
  }

  // Overactions.
  struct Overaction { M muscle; const char* statement; };
  static constexpr Overaction kOveractions[] = {
      {M::RSR, "* Rt SR O/A"}, {M::RIO, "* Rt IO O/A"}, {M::RIR, "* Rt IR O/A"}, {M::RSO, "* Rt SO O/A"},
      {M::LSR, "* Lt SR O/A"}, {M::LIO, "* Lt IO O/A"}, {M::LIR, "* Lt IR O/A"}, {M::LSO, "* Lt SO O/A"},
  };
  // Each overaction needs both readings at 4 or more and adds its own line.
  for (const Overaction& a : kOveractions)
    if (ge(I(a.muscle), 4) && ge(O(a.muscle), 4)) append(text, a.statement);
  return text;
}

QString diagnosisStatement(const MuscleValues& values, bool horizontalFlag, bool verticalFlag) {
  // With both flags set, only the combined rules are used; the vertical and horizontal rules are
  // not consulted.
  if (horizontalFlag && verticalFlag) return combinedStatement(values);
  if (verticalFlag) {
    MuscleValues working = values;
    return verticalStatement(working);
  }
  if (horizontalFlag) return horizontalStatement(values);
  // Empty when neither flag is set.
  return QString();
}

}  // namespace evu
