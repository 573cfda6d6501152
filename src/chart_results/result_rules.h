#pragma once
// The rules of the chart result windows that need no window: which eye results wait
// for acceptance and how accepting them is booked, which test may be shown, saved or
// analysed, the texts of the one-eye header and of the results window's data labels,
// the testing-time stamp, and the moves among tests.
#include <QString>
#include <QStringList>
#include <optional>

#include "chart_results/chart_plot.h"

namespace evu {

struct SharedState;

// ---- one eye's new results -----------------------------------------------------------
// True while the eye's results of the run just finished wait in the one-eye view.
bool eyePending(const SharedState& state, bool rightEye);
// The deviations the one-eye view plots: the pending ones while they wait, else the
// stored column of the newest test (nothing when the eye has none there).
std::optional<std::pair<PlotValues, PlotValues>> oneEyeDeviations(const SharedState& state, bool rightEye);

// Writes the waiting results into the eye's deviation arrays at their test column and
// books the eye as accepted (pending flag cleared, done flag set, tested code, file no
// longer as loaded). When the right eye of a complete test is accepted again, the
// test's left eye is booked as not done: the test counts as complete only once its new
// left eye is accepted too. Returns false (and changes nothing) when nothing waits.
// Results whose test column is not held, or whose run's patient or test is no longer the
// one held, are dropped and nothing is stored: false as well (pendingEyeOrphaned tells).
bool acceptPendingEye(SharedState& state, bool rightEye);
// True when the eye's waiting results belong to a patient or test no longer held.
bool pendingEyeOrphaned(const SharedState& state, bool rightEye);
// Drops the waiting results of the eye; what was accepted before stays as it was.
void dropPendingEye(SharedState& state, bool rightEye);

// True when column `column` holds accepted results of the eye: the arrays have the
// column, and it is not the newest test while that eye of it is not accepted.
bool eyeHasResults(const SharedState& state, bool rightEye, int column);

// ---- the newest test -------------------------------------------------------------------
// Page Down / End: two or more tests and the newest misses an eye.
bool newestMissesEye(const SharedState& state);
// Saving: the newest test has both eyes accepted, whatever the number of tests.
bool newestMaySave(const SharedState& state);
// Diagnosis and graphs: at least one test and both eyes of the newest accepted.
bool newestComplete(const SharedState& state);
// "Please perform ... test no  " with the count for the missing eye(s) of the newest
// test, or empty when both are done.
QString missingEyeMessage(const SharedState& state);

// What makes the newest test unfinished: an eye not yet accepted (chart, deviation and
// UFOF tests), or a field-of-BSV test whose data were entered but which has not been
// run (BSVTestPending), whichever eyes are booked.
enum class NewestRule { BothEyes, BSVPending };
// Page Down / End refuse the newest test: two or more tests and the newest unfinished.
bool newestWaits(const SharedState& state, NewestRule rule);
// The notice of that refusal, with the count.
QString newestWaitsMessage(const SharedState& state, NewestRule rule);
bool newestMaySave(const SharedState& state, NewestRule rule);
bool newestComplete(const SharedState& state, NewestRule rule);

// A whole number written as the program prints it: a leading blank for the sign.
QString countText(int n);

// ---- the one-eye header ------------------------------------------------------------------
// The aspect ratio the one-eye header is laid out for: the header keeps one fixed
// layout on every screen.
inline constexpr double kOneEyeHeaderAspect = 1.328185;

struct HeaderLine {
  double x = 0, y = 0;  // top-left corner, in the 110-unit-high header scale
  QString text;
  double points = 10;
  bool bold = false;
};
// The header lines in drawing order.
QVector<HeaderLine> oneEyeHeader(const SharedState& state, bool rightEye);
// The first line's parts as printed: "Test No: ", " n ", "/", " m ".
QStringList oneEyeTestNumberParts(const SharedState& state, bool rightEye);

// ---- the results window ------------------------------------------------------------------
// Which unsaved flag a results window keeps: ChartUnsaved (chart and deviation tests) or
// FieldUnsaved (field of BSV and UFOF tests).
enum class UnsavedFlag { Chart, Field };
int& unsavedFlag(SharedState& state, UnsavedFlag which);
int unsavedFlag(const SharedState& state, UnsavedFlag which);

// Writes the testing time of the newest test, once, at the first showing after it was
// completed (its results unsaved, `which`): minutes from TestStartSec to `nowSec`
// (seconds since midnight, a test run across midnight counted through it) as "0.00";
// then TestStartSec and TestEndSec become 0. Returns true when it wrote.
bool stampTestingTime(SharedState& state, double nowSec, UnsavedFlag which = UnsavedFlag::Chart,
                      NewestRule rule = NewestRule::BothEyes);

struct ResultLabels {
  QString patientCaption, patientName, dateOfBirth, sex, fileNumber, examiner, testTime,
      testDate, testNumber, fileName, underLeftPanel, underRightPanel;
};
ResultLabels resultLabels(const SharedState& state);

// Page Up, Page Down, Home and End. A shown index that names no test held (left over
// from another patient) is never moved from as if it did: Home goes to the first test,
// End as always, Page Up and Page Down to the nearest test held. Without tests nothing
// moves.
enum class MoveKind { PageUp, PageDown, Home, End };
struct MoveResult {
  QString message;          // shown first when not empty
  std::optional<int> show;  // the test index to show afterwards, when it changes
};
MoveResult moveAmongTests(const SharedState& state, MoveKind kind, NewestRule rule = NewestRule::BothEyes);

// Insert: the test index for an answer, or nothing when it names no test (whole
// numbers 1 to TestCount only).
std::optional<int> insertAnswerIndex(const QString& answer, int testCount);

// What Insert does with one answer. The chart results show a newest test that misses an
// eye with what it has; a window that has nothing to show for such a test refuses it
// with the Page Down notice.
enum class InsertPolicy { ShowAnyTest, RefuseIncompleteNewest };
struct InsertOutcome {
  std::optional<int> show;  // the test index to show
  QString message;          // a refusal: shown, and the key ends
  // neither: the answer names no test, ask again
};
InsertOutcome insertAnswer(const SharedState& state, const QString& answer, InsertPolicy policy,
                           NewestRule rule = NewestRule::BothEyes);

// ---- the note boxes ----------------------------------------------------------------------
// The text a note box shows for a stored note (CR LF line breaks as the box's own).
QString noteBoxText(const QString& stored);
// Stores a note box's text as the Comment (NoteA) or the Diagnosis (NoteB) of the shown
// test. A text equal to the stored one changes nothing; any other marks the data
// unsaved (`which` flag). Returns true when it stored.
bool storeNote(SharedState& state, bool comment, const QString& boxText,
               UnsavedFlag which = UnsavedFlag::Chart);

}  // namespace evu
