#pragma once
// Rules shared by the menus for leaving with unsaved tests and for the scratch folder.
#include <QString>

#include "common/shared_state.h"
#include "platform/app_context.h"

namespace evu {

// The "This will clear ... test data" question for the current kind when the patient's
// tests have unsaved changes, else an empty text. Asked whenever there are tests and
// unsaved changes, also when the newest test is not complete, so a finished test that
// was not saved is never dropped without a word.
QString unsavedTestsQuestion(const SharedState& state);

// Asks the unsaved-tests question, when there is one, with OK and Cancel, titled
// "Velmo EVU" and without an icon. True when nothing is unsaved or the examiner answered
// OK: the tests may then be cleared.
bool mayClearUnsavedTests(AppContext& ctx);

// ---- a test in progress ------------------------------------------------------------------
// A test is in progress while one of its windows is loaded: a test screen, a one-eye
// view, a colour window opened from a test screen, or the acuity test's windows.
//
// These windows open modeless, however they are reached. The menus stay open to the
// examiner beside a run, and each of their ways out asks first (below). A modal run
// window would shut the menus out instead, and with them the window manager's close
// of a menu: the toolkit refuses that close to a window a modal one blocks, before any
// of the program's code hears of it, so the close box, Alt+F4 and `wmctrl -c` of a menu
// would do nothing while a test runs.
bool testInProgress(const AppContext& ctx);

// Asked before anything outside a run clears the patient, loads another file, starts
// another test or ends the program: "Are you sure you want to cancel testing", titled as
// the run's own screens title it. True when no test is in progress or the examiner
// answered Yes: the run's windows are then closed and its waiting results dropped
// before the caller goes on. False (No): everything stays as it was.
bool mayCancelTestInProgress(AppContext& ctx);

// One run at a time: while a test is in progress nothing starts another. Brings the
// window of the run that stands in front (a colour window or one-eye view over its test
// screen, else the screen) forward with the focus and returns true: the caller then
// starts nothing. False when no test is in progress.
bool bringRunForward(AppContext& ctx);

// Closes the windows of the run in progress without asking and drops the results that
// wait for acceptance; nothing of the run is stored, and the patient's tests are put
// back as they were when the run began (undoUnfinishedRun). The acuity test, which runs
// with the main menu unloaded, shows the main menu again, as its own end does.
void closeRunWindows(AppContext& ctx);

// The run of a new test begins, its test data just accepted: the patient's tests as they
// are now, and the menus' "&Test Data" buttons, are kept until it ends. Called before the
// new test's column is added and before the buttons are turned off.
void beginNewTestRun(AppContext& ctx);

// Every route that closes a run before it has ended comes here: the patient's tests are
// put back as they were when the run began (an eye already run is dropped, a test added
// for the run is gone again, and with it what its test data turned off: the menus'
// "&Test Data" buttons are as they were), and the windows that show them take them
// afresh.
void undoUnfinishedRun(AppContext& ctx);

// A run whose patient or test is no longer held when it ends: the examiner is told that
// it was not stored, its windows close, and a menu is shown.
void dropOrphanedRun(AppContext& ctx);

// The way on, shown when no window is left on screen while the program runs (the window
// router calls it): the main menu, with the test-kind menu it holds over it as they were,
// or the main menu afresh when it is not loaded.
void showWayOn(AppContext& ctx);

// The test-kind menu of a kind: "mainA" for the chart and deviation tests, "mainB" for
// the field tests, empty for none.
QString menuOfKind(const QString& kind);

// Leaving a results window of the chart and deviation tests (`fieldMenu` false) or the
// field tests (true): their own test-kind menu is shown while the state holds one of
// their kinds (or none); should the state hold the other menu's kind by then, the main
// menu is shown instead of a menu of another kind.
QString menuAfterResults(const SharedState& state, bool fieldMenu);

// Deletes every file in the program's "work" folder, hidden ones too; subfolders stay, a
// missing folder and files that cannot be deleted are ignored. Only a real folder is
// emptied, and of what is in it only regular files and links (the link itself, never
// what it points to). A "work" that is a link is left alone without a word: the program
// writes nothing there itself (loads decipher in memory), so nothing of its own is lost,
// and the folder it points to is someone else's.
void emptyWorkFolder(const QString& appFolder);

}  // namespace evu
