/*
 * Holds the rules the chart results windows apply to the shared state: whether an eye has pending
 * results, how an accepted eye is written into its deviation column, when the newest test counts
 * as complete, how moves and the Insert answer pick a test index, the header texts, the
 * testing-time stamp and the notes. Pending results sit either in PendingChart (one eye, with an
 * optional test index and owner) or in that eye's pending flag. The done flags are 0 while an eye
 * is missing and are set to -1 on acceptance. acceptPendingEye, dropPendingEye, stampTestingTime
 * and storeNote change the state; the rest only read it.
 */
#include "chart_results/result_rules.h"

#include <cmath>

#include "common/number_text.h"
#include "common/run_owner.h"
#include "common/shared_state.h"

namespace evu {

namespace {

// Added to a negative duration when a test runs across midnight.
constexpr double kSecondsPerDay = 86400;

// The reference overload lets callers clear the flag in place.
int& pendingFlag(SharedState& s, bool right) { return right ? s.RightEyePending : s.LeftEyePending; }
int pendingFlag(const SharedState& s, bool right) { return right ? s.RightEyePending : s.LeftEyePending; }
int doneFlag(const SharedState& s, bool right) { return right ? s.RightEyeDone : s.LeftEyeDone; }

// PendingChart holds one eye only; it counts for this eye only when it is valid and its side
// matches.
bool pendingChartFor(const SharedState& s, bool right) {
  return s.PendingChart.valid && s.PendingChart.rightEye == right;
}

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

// A number as the print statement writes it: sign place in front, a blank behind.
QString printedNumber(int n) { return countText(n) + QLatin1Char(' '); }

}  // namespace

bool eyePending(const SharedState& state, bool rightEye) {
  return pendingChartFor(state, rightEye) || pendingFlag(state, rightEye) != 0;
}

// A pending chart takes precedence over the stored arrays. Otherwise the newest column is used,
// and none comes back when the arrays lack it (TestCount 0 gives column -1).
std::optional<std::pair<PlotValues, PlotValues>> oneEyeDeviations(const SharedState& state, bool rightEye) {
  if (pendingChartFor(state, rightEye))
    return std::make_pair(PlotValues(state.PendingChart.devX), PlotValues(state.PendingChart.devY));
  const int column = state.TestCount - 1;
  return rightEye ? deviationColumn(state.RightDevX, state.RightDevY, column)
                  : deviationColumn(state.LeftDevX, state.LeftDevY, column);
}

bool acceptPendingEye(SharedState& state, bool rightEye) {
  // Nothing pending returns false; orphaned results are dropped and also return false, so the
  // caller stores nothing.
  if (!eyePending(state, rightEye)) return false;
  if (pendingEyeOrphaned(state, rightEye)) {
    dropPendingEye(state, rightEye);
    return false;
  }
  const int newest = state.TestCount - 1;
  int column = newest;
  if (pendingChartFor(state, rightEye)) {
    const PendingChartEye& pc = state.PendingChart;
    // A negative testIndex means the newest test.
    column = pc.testIndex >= 0 ? pc.testIndex : newest;
    VArray2<float>& dx = rightEye ? state.RightDevX : state.LeftDevX;
    VArray2<float>& dy = rightEye ? state.RightDevY : state.LeftDevY;
    // The widest of the target column, the tests held and both arrays' present widths. For
    // example, column 4 with TestCount 3 and ubound 2 gives 5 columns, so no array narrows.
    const int columns = std::max({column + 1, state.TestCount, dx.ubound(1) + 1, dy.ubound(1) + 1});
    dx.redimPreserve({{{0, kPlotPoints - 1}, {0, columns - 1}}});
    dy.redimPreserve({{{0, kPlotPoints - 1}, {0, columns - 1}}});
    for (int n = 0; n < kPlotPoints; ++n) {
      dx.set(pc.devX[n], n, column);
      dy.set(pc.devY[n], n, column);
    }
    // Clearing validity means a second accept finds no pending chart for this eye.
    state.PendingChart.valid = false;
  }
  pendingFlag(state, rightEye) = 0;
  state.FileLoaded = 0;
  if (rightEye) {
    // A new right eye never stands beside the left eye of the earlier run as one test.
    const bool wasComplete = state.RightEyeDone != 0 && state.LeftEyeDone != 0;
    state.RightEyeDone = -1;
    state.RightTested = QStringLiteral("OD");
    if (wasComplete && column == newest) state.LeftEyeDone = 0;
    runStoredAnEye(state);
  } else {
    state.LeftEyeDone = -1;
    // Only accepting the left eye marks the chart unsaved.
    state.ChartUnsaved = 1;
    state.LeftTested = QStringLiteral("OS");
  }
  return true;
}

bool pendingEyeOrphaned(const SharedState& state, bool rightEye) {
  // Results go only into a test held, and only into their own patient's test.
  if (!pendingChartFor(state, rightEye)) return false;
  const PendingChartEye& pc = state.PendingChart;
  // Uses the same column choice as acceptPendingEye. For example, testIndex -1 with TestCount 0
  // gives -1, which is orphaned. An owner that is not held is not checked.
  const int column = pc.testIndex >= 0 ? pc.testIndex : state.TestCount - 1;
  return column < 0 || column >= state.TestCount || (pc.owner.held && !ownerHolds(state, pc.owner));
}

void dropPendingEye(SharedState& state, bool rightEye) {
  if (pendingChartFor(state, rightEye)) state.PendingChart.valid = false;
  pendingFlag(state, rightEye) = 0;
}

// A newest column whose eye is not done counts as having no results, even when the arrays hold
// values there.
bool eyeHasResults(const SharedState& state, bool rightEye, int column) {
  const auto col = rightEye ? deviationColumn(state.RightDevX, state.RightDevY, column)
                            : deviationColumn(state.LeftDevX, state.LeftDevY, column);
  if (!col) return false;
  return !(column == state.TestCount - 1 && doneFlag(state, rightEye) == 0);
}

bool newestMissesEye(const SharedState& state) {
  // This needs two or more tests, whereas newestMaySave needs one. With a single test missing an
  // eye, moves do not treat the newest as waiting.
  return state.TestCount >= 2 && (state.RightEyeDone == 0 || state.LeftEyeDone == 0);
}

bool newestMaySave(const SharedState& state) {
  return state.TestCount >= 1 && state.RightEyeDone != 0 && state.LeftEyeDone != 0;
}

bool newestComplete(const SharedState& state) {
  return state.TestCount != 0 && state.RightEyeDone != 0 && state.LeftEyeDone != 0;
}

// Returns empty when both eyes are done; otherwise it names the missing eye or eyes and the newest
// test number.
QString missingEyeMessage(const SharedState& state) {
  const bool right = state.RightEyeDone == 0, left = state.LeftEyeDone == 0;
  QString text;
  if (right && left)
    text = QStringLiteral("Please perform both eyes test no  ");
  else if (right)
    text = QStringLiteral("Please perform right test no  ");
  else if (left)
    text = QStringLiteral("Please perform left test no  ");
  else
    return QString();
  return text + countText(state.TestCount);
}

bool newestWaits(const SharedState& state, NewestRule rule) {
  // Under the BSV rule a BSVTestPending of -1 means waiting; the other rules look at the eye
  // flags.
  if (rule == NewestRule::BSVPending) return state.TestCount >= 2 && state.BSVTestPending == -1;
  return newestMissesEye(state);
}

QString newestWaitsMessage(const SharedState& state, NewestRule rule) {
  if (rule == NewestRule::BSVPending)
    return QStringLiteral("Please perform both eyes test no  ") + countText(state.TestCount);
  return missingEyeMessage(state);
}

bool newestMaySave(const SharedState& state, NewestRule rule) {
  if (rule == NewestRule::BSVPending) return state.TestCount >= 1 && state.BSVTestPending != -1;
  return newestMaySave(state);
}

bool newestComplete(const SharedState& state, NewestRule rule) {
  if (rule == NewestRule::BSVPending) return state.TestCount != 0 && state.BSVTestPending != -1;
  return newestComplete(state);
}

QString countText(int n) { return numberText(n); }

// A pending eye shows the newest number, any other the shown index plus one. For example,
// ShownTestIndex 1 of 3 gives "Test No: ", 2, "/", 3, each printed with its trailing blank.
QStringList oneEyeTestNumberParts(const SharedState& state, bool rightEye) {
  int n, m = state.TestCount;
  if (eyePending(state, rightEye))
    n = state.TestCount;
  else
    n = state.ShownTestIndex + 1;
  return {QStringLiteral("Test No: "), printedNumber(n), QStringLiteral("/"), printedNumber(m)};
}

QVector<HeaderLine> oneEyeHeader(const SharedState& state, bool rightEye) {
  const double H = 55;
  const double W = 55 * kOneEyeHeaderAspect;
  // Matches the number parts: the newest column while pending, else the shown test.
  const int t = eyePending(state, rightEye) ? state.TestCount - 1 : state.ShownTestIndex;
  // Positions are in header units: x is offset from H, and y is counted back from W, which is 55
  // times the header aspect.
  const double x = H + 62;
  const TestInfoTable& info = state.TestInfo;
  return {
      {x, W - 65, oneEyeTestNumberParts(state, rightEye).join(QString()), 12, true},
      {x, W - 55, QStringLiteral("PATIENT NAME:") + blanks(2), 10, false},
      {H + 64, W - 52, state.PatientName, 10, false},
      {x, W - 49, QStringLiteral("FILE NO:") + blanks(6) + state.FileNumber, 10, false},
      {x, W - 46, QStringLiteral("DOB:") + blanks(11) + state.DateOfBirth, 10, false},
      {x, W - 44, QStringLiteral("SEX:") + blanks(13) + state.Sex, 10, false},
      {x, W - 40, QStringLiteral("EXAMINER:") + blanks(3) + info.get(info.Examiner, t), 10, false},
      {x, W - 37, QStringLiteral("DATE:") + blanks(11) + info.get(info.Date, t), 10, false},
      {x, W - 62, rightEye ? QStringLiteral("RIGHT EYE") : QStringLiteral("LEFT EYE"), 12, false},
  };
}

int& unsavedFlag(SharedState& state, UnsavedFlag which) {
  return which == UnsavedFlag::Chart ? state.ChartUnsaved : state.FieldUnsaved;
}

int unsavedFlag(const SharedState& state, UnsavedFlag which) {
  return which == UnsavedFlag::Chart ? state.ChartUnsaved : state.FieldUnsaved;
}

bool stampTestingTime(SharedState& state, double nowSec, UnsavedFlag which, NewestRule rule) {
  // Only the test just completed is stamped: a start time left by a test that is not
  // complete waits for that test.
  if (unsavedFlag(state, which) != 1 || !(state.TestStartSec > 0) || !newestComplete(state, rule)) return false;
  state.TestEndSec = nowSec;
  double seconds = state.TestEndSec - state.TestStartSec;
  // For example, start 86000 and now 400 give -85600 + 86400 = 800 seconds, stored as "13.33"
  // minutes.
  if (seconds < 0) seconds += kSecondsPerDay;  // the test ran across midnight
  const int column = state.TestCount - 1;
  // Grows the table so the newest column can be written.
  if (state.TestInfo.columns() < state.TestCount) state.TestInfo.resize(state.TestCount);
  state.TestInfo.Minutes[column] = QString::number(seconds / 60.0, 'f', 2);
  // Zeroing the start makes later calls return false until a new test sets one.
  state.TestStartSec = 0;
  state.TestEndSec = 0;
  return true;
}

ResultLabels resultLabels(const SharedState& state) {
  const TestInfoTable& info = state.TestInfo;
  const int shown = state.ShownTestIndex;
  const bool classic = state.ChartViewMode == 0;
  ResultLabels l;
  l.patientCaption = QStringLiteral("PATIENT NAME: ");
  l.patientName = state.PatientName;
  l.dateOfBirth = QStringLiteral("DOB:") + blanks(13) + state.DateOfBirth;
  l.sex = QStringLiteral("SEX:") + blanks(14) + state.Sex;
  l.fileNumber = QStringLiteral("FILE NO:") + blanks(8) + state.FileNumber;
  l.examiner = QStringLiteral("EXAMINER:") + blanks(4) + info.get(info.Examiner, shown);
  l.testTime = QStringLiteral("Test Time:") + blanks(4) + info.get(info.Minutes, shown) +
               QStringLiteral(" Minutes");
  l.testDate = QStringLiteral("DATE:") + blanks(11) + info.get(info.Date, shown);
  l.testNumber = QStringLiteral("Test No:") + blanks(7) + countText(shown + 1) + QStringLiteral("/") +
                 countText(state.TestCount);
  if (!state.TestFileName.isEmpty()) l.fileName = QStringLiteral("File Name:") + blanks(5) + state.TestFileName;
  l.underLeftPanel = classic ? QStringLiteral("LEFT EYE") : QStringLiteral("RIGHT EYE");
  l.underRightPanel = classic ? QStringLiteral("RIGHT EYE") : QStringLiteral("LEFT EYE");
  return l;
}

MoveResult moveAmongTests(const SharedState& state, MoveKind kind, NewestRule rule) {
  const int shown = state.ShownTestIndex;
  const int count = state.TestCount;
  const QString first = QStringLiteral("Test number 1 is displayed");
  const QString last = QStringLiteral("The last test is displayed");
  MoveResult r;
  if (count <= 0) return r;  // no test to move to
  // End handles an out-of-range index itself below.
  if ((shown < 0 || shown >= count) && kind != MoveKind::End) {
    // The index names no test held: the nearest test held is shown.
    if (kind == MoveKind::Home || shown < 0) r.show = 0;
    else r.show = newestWaits(state, rule) ? count - 2 : count - 1;
    return r;
  }
  switch (kind) {
    case MoveKind::PageUp:
      if (shown <= 0) r.message = first;
      else r.show = shown - 1;
      break;
    case MoveKind::Home:
      if (shown <= 0) r.message = first;
      else r.show = 0;
      break;
    case MoveKind::PageDown:
      // Page Down from the second-newest test stops with the waiting message instead of opening
      // the incomplete newest test.
      if (shown == count - 2 && newestWaits(state, rule)) r.message = newestWaitsMessage(state, rule);
      else if (shown >= count - 1) r.message = last;
      else r.show = shown + 1;
      break;
    case MoveKind::End:
      if (newestWaits(state, rule)) {
        r.message = newestWaitsMessage(state, rule);
        // The message always comes, and the move happens only when that test is not already shown.
        if (shown != count - 2) r.show = count - 2;
      } else if (shown == count - 1) {
        r.message = last;
      } else {
        r.show = count - 1;
      }
      break;
  }
  return r;
}

std::optional<int> insertAnswerIndex(const QString& answer, int testCount) {
  const double v = leadingNumber(answer);
  // Only whole numbers from 1 to testCount pass. For example, "2.5" is refused, and "3" with three
  // tests gives index 2.
  if (v != std::floor(v) || v < 1 || v > testCount) return std::nullopt;
  return static_cast<int>(v) - 1;
}

InsertOutcome insertAnswer(const SharedState& state, const QString& answer, InsertPolicy policy,
                           NewestRule rule) {
  InsertOutcome o;
  const auto index = insertAnswerIndex(answer, state.TestCount);
  if (!index) return o;
  // Only the newest index can be refused, and only under this policy.
  if (policy == InsertPolicy::RefuseIncompleteNewest && *index == state.TestCount - 1 &&
      !newestComplete(state, rule)) {
    o.message = newestWaitsMessage(state, rule);
    return o;
  }
  o.show = index;
  return o;
}

QString noteBoxText(const QString& stored) {
  // Stored notes use CR LF; the box shows them with LF.
  return QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

bool storeNote(SharedState& state, bool comment, const QString& boxText, UnsavedFlag which) {
  const int col = state.ShownTestIndex;
  // A negative shown index stores nothing.
  if (col < 0) return false;
  if (state.TestInfo.columns() <= col) state.TestInfo.resize(col + 1);
  QString text = boxText;
  // Converting back to CR LF lets an unchanged note compare equal, so it returns false without
  // setting the unsaved flag.
  text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  QStringList& field = comment ? state.TestInfo.NoteA : state.TestInfo.NoteB;
  if (field[col] == text) return false;
  field[col] = text;
  unsavedFlag(state, which) = 1;
  return true;
}

}  // namespace evu
