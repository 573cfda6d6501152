// The both-eye results window: layout, panels and mirroring, data labels and the
// testing-time stamp, moving among tests, saving, printing, leaving and the notes.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "chart_results/chart_picture.h"
#include "chart_results/result_rules.h"
#include "chart_results/results_window.h"
#include "chart_results/results_fixture.h"

namespace evu::test {
namespace {

// Each test opens its window on the fake platform's context and shows it, so geometry, visibility
// and key checks act on a live widget.
class ResultsWindowTest : public ResultsFixture {
 protected:
  std::unique_ptr<ResultsWindow> open() {
    auto w = std::make_unique<ResultsWindow>(p.ctx);
    w->show();
    return w;
  }
  QString label(const ResultsWindow& w, const char* name) {
    auto* l = w.findChild<QLabel*>(name);
    return l ? l->text() : QStringLiteral("<none>");
  }
  // Most key tests send their keys to the Exit button, "Command3D1"; the window's key handling is
  // reached through it as well as through the note boxes.
  QWidget* exitButton(const ResultsWindow& w) { return w.findChild<QPushButton*>("Command3D1"); }
};

// With 768 px over 300 mm the scale is 2.56 px per mm, and the expected 384 px panel side equals
// 150 mm at that scale; each frame is 10 px larger on every side than the panel it holds (404 =
// 384 + 20).
TEST_F(ResultsWindowTest, LaysOutTwoSquarePanelsFromTheScreenGeometry) {
  completeTests(1);
  // These override the fixture's 1080-px screen so the layout is checked at a second resolution;
  // 768 * 15 / 300 gives 38.4 twips per mm.
  p.state.ScreenHeightMm = 300;
  p.state.PxPerMmY = 768.0 / 300;
  p.state.TwipsPerMmY = 768.0 * 15 / 300;
  auto w = open();
  EXPECT_EQ(w->leftPanel()->geometry(), QRect(20, 15, 384, 384));
  EXPECT_EQ(w->rightPanel()->geometry(), QRect(434, 15, 384, 384));
  EXPECT_EQ(w->findChild<QFrame*>("SSPanel1")->geometry(), QRect(10, 5, 404, 404));
  EXPECT_EQ(w->findChild<QFrame*>("SSPanel2")->geometry(), QRect(424, 5, 404, 404));
  EXPECT_EQ(w->height(), 622);
  EXPECT_EQ(w->width(), 833);
  // Opening the window also hides the taskbar and resets the first graphed test to 0.
  EXPECT_TRUE(p.shell.taskbarHidden);
  EXPECT_EQ(p.state.GraphFirstTest, 0);
}

// A point's measured position is its target position minus its deviation, so setting the deviation
// to t.x - 50 puts the measurement at x = 50.
TEST_F(ResultsWindowTest, StandardViewMirrorsAndClassicViewSwapsTheEyes) {
  completeTests(1);
  SharedState& s = p.state;
  // Right-eye point 13 measured at x = 50; left-eye point 11 at x = 25.
  const ChartPoint t13 = chartPosition(15, 0, 40, 40), t11 = chartPosition(-15, 0, 40, 40);
  s.RightDevX.set(t13.x - 50, 13, 0);
  s.LeftDevX.set(t11.x - 25, 11, 0);
  auto w = open();
  // In the standard view (mode -1) the left panel holds the right eye and x is reflected about the
  // middle of the 80-wide chart: 80 - 50 = 30, and 80 - 25 = 55 on the other panel.
  EXPECT_FLOAT_EQ(w->leftPlot().measuredX[13], 30);  // right eye, mirrored
  EXPECT_FLOAT_EQ(w->rightPlot().measuredX[11], 55);  // left eye, mirrored
  EXPECT_FLOAT_EQ(w->leftPlot().measuredY[13], t13.y - s.RightDevY.get(13, 0));
  EXPECT_EQ(w->leftPlot().joins().size(), 28u);
  EXPECT_EQ(w->findChild<QLabel*>("Text4")->text(), QStringLiteral("RIGHT EYE"));
  EXPECT_EQ(w->findChild<QLabel*>("Text3")->text(), QStringLiteral("LEFT EYE"));
  // After drawing, the shared measured points are the right panel's.
  EXPECT_FLOAT_EQ(s.MeasuredX.get(11), 55);

  // F7 toggles the view mode between -1 and 0 and redraws the same window.
  QTest::keyClick(exitButton(*w), Qt::Key_F7);
  EXPECT_EQ(s.ChartViewMode, 0);
  // The classic view puts each eye on its own side and leaves x as measured: 25 and 50 come back
  // unchanged.
  EXPECT_FLOAT_EQ(w->leftPlot().measuredX[11], 25);   // left eye, unmirrored
  EXPECT_FLOAT_EQ(w->rightPlot().measuredX[13], 50);  // right eye, unmirrored
  EXPECT_EQ(w->findChild<QLabel*>("Text4")->text(), QStringLiteral("LEFT EYE"));
  EXPECT_EQ(w->findChild<QLabel*>("Text3")->text(), QStringLiteral("RIGHT EYE"));
  // Muscle labels do not change with the view: "LR" left on the left panel.
  EXPECT_EQ(w->leftPanel()->texts()[4].text, QStringLiteral("LR"));
  EXPECT_EQ(w->rightPanel()->texts()[4].text, QStringLiteral("MR"));
  // A second F7 restores the standard view, so the toggle has exactly two states.
  QTest::keyClick(exitButton(*w), Qt::Key_F7);
  EXPECT_EQ(s.ChartViewMode, -1);
}

// With index 1 shown, the labels take the examiner, date and test number of the second test; the
// test number reads "2/ 3" from the 1-based position and the test count.
TEST_F(ResultsWindowTest, DataLabelsNameTheShownTest) {
  completeTests(3);
  p.state.ShownTestIndex = 1;
  p.state.TestFileName = QStringLiteral("A1234.evu");
  // With an empty minutes entry the time label keeps its prefix and suffix with no number between
  // them.
  p.state.TestInfo.Minutes[1] = QString();  // an older file without testing time
  auto w = open();
  EXPECT_EQ(label(*w, "Label3"), QStringLiteral("PATIENT NAME: "));
  EXPECT_EQ(label(*w, "Label4"), QStringLiteral("Ann Example"));
  EXPECT_EQ(label(*w, "Label5"), QStringLiteral("DOB:             03-04-1971"));
  EXPECT_EQ(label(*w, "Label6"), QStringLiteral("SEX:              F"));
  EXPECT_EQ(label(*w, "Label7"), QStringLiteral("FILE NO:        A1234"));
  EXPECT_EQ(label(*w, "Label8"), QStringLiteral("EXAMINER:    Examiner 2"));
  EXPECT_EQ(label(*w, "Label9"), QStringLiteral("Test Time:     Minutes"));
  EXPECT_EQ(label(*w, "Label10"), QStringLiteral("DATE:           11 - 05 - 2026"));
  EXPECT_EQ(label(*w, "Label11_0"), QStringLiteral("Test No:        2/ 3"));
  EXPECT_EQ(label(*w, "Label12"), QStringLiteral("File Name:     A1234.evu"));
  EXPECT_EQ(label(*w, "Label2"), QStringLiteral("City Eye Clinic"));
}

// The newest test ran from second 1000 to 1750, 750 s, which is stamped as "12.50" minutes on
// index 1 even though index 0 is shown.
TEST_F(ResultsWindowTest, TestingTimeIsStampedOnceOnTheTestJustCompleted) {
  completeTests(1);
  p.clock.setSeconds(1000);
  startNewTest();
  p.state.ShownTestIndex = 0;  // an older test shown: the stamp still goes to the newest
  p.state.RightEyeDone = -1;
  p.state.LeftEyeDone = -1;
  p.state.ChartUnsaved = 1;
  p.clock.setSeconds(1750);
  auto w = open();
  EXPECT_EQ(p.state.TestInfo.Minutes[1], QStringLiteral("12.50"));
  // After stamping both clock fields are reset to 0, so a later opening has no start to stamp
  // from.
  EXPECT_EQ(p.state.TestStartSec, 0);
  EXPECT_EQ(p.state.TestEndSec, 0);
  // The time label follows the shown test, here the sample time of test 1, until End moves to the
  // newest test.
  EXPECT_EQ(label(*w, "Label9"), QStringLiteral("Test Time:    10.25 Minutes"));
  QTest::keyClick(exitButton(*w), Qt::Key_End);
  EXPECT_EQ(label(*w, "Label9"), QStringLiteral("Test Time:    12.50 Minutes"));
  // A later clock and a move with Home do not restamp: the newest test keeps 12.50.
  p.clock.setSeconds(3000);
  QTest::keyClick(exitButton(*w), Qt::Key_Home);
  EXPECT_EQ(p.state.TestInfo.Minutes[1], QStringLiteral("12.50"));
}

// The start is 85800 s (23:50:00) and the end 150 s (00:02:30); crossing midnight adds a day,
// 86400 - 85800 + 150 = 750 s = 12.50 minutes.
TEST_F(ResultsWindowTest, TestingTimeRules) {
  completeTests(1);
  SharedState& s = p.state;
  // Across midnight: 23:50:00 to 00:02:30 is 12.50 minutes.
  s.TestStartSec = 85800;
  s.ChartUnsaved = 1;
  EXPECT_TRUE(stampTestingTime(s, 150));
  EXPECT_EQ(s.TestInfo.Minutes[0], QStringLiteral("12.50"));
  // Nothing unsaved: no stamp, and the start is kept for later.
  s.TestStartSec = 500;
  // Stamping needs unsaved chart data; without it the call returns false and the start stays for a
  // later stamp.
  s.ChartUnsaved = 0;
  EXPECT_FALSE(stampTestingTime(s, 900));
  EXPECT_EQ(s.TestStartSec, 500);
  // A newest test that is not complete is not stamped: its start waits for it.
  s.ChartUnsaved = 1;
  // An incomplete newest test (left eye open) is not stamped either, and its start is kept.
  s.LeftEyeDone = 0;
  EXPECT_FALSE(stampTestingTime(s, 900));
  EXPECT_EQ(s.TestStartSec, 500);
}

// An empty message means no dialog, and an empty show means the shown test does not change; a case
// may have both, as when moving to test 2 while naming the incomplete test 3.
TEST_F(ResultsWindowTest, NavigationTable) {
  struct Case {
    const char* name;
    int tests;
    int shown;
    int rightDone, leftDone;
    MoveKind kind;
    QString message;
    std::optional<int> show;
  };
  // Messages put three spaces before the test number, as in "no   3", and every move ends in at
  // most one message and one new index.
  const QString first = "Test number 1 is displayed", last = "The last test is displayed";
  const Case cases[] = {
      {"one test, down", 1, 0, -1, 0, MoveKind::PageDown, last, {}},
      {"one test, end", 1, 0, 0, 0, MoveKind::End, last, {}},
      {"one test, up", 1, 0, -1, -1, MoveKind::PageUp, first, {}},
      {"one test, home", 1, 0, -1, -1, MoveKind::Home, first, {}},
      {"left missing, down from 2", 3, 1, -1, 0, MoveKind::PageDown, "Please perform left test no   3", {}},
      {"left missing, end from 2", 3, 1, -1, 0, MoveKind::End, "Please perform left test no   3", {}},
      {"right missing, down from 2", 3, 1, 0, -1, MoveKind::PageDown, "Please perform right test no   3", {}},
      {"both missing, end from 1", 3, 0, 0, 0, MoveKind::End, "Please perform both eyes test no   3", 1},
      {"incomplete newest shown, down", 3, 2, -1, 0, MoveKind::PageDown, last, {}},
      {"incomplete newest shown, end", 3, 2, -1, 0, MoveKind::End, "Please perform left test no   3", 1},
      {"complete, down", 3, 0, -1, -1, MoveKind::PageDown, {}, 1},
      {"complete, end", 3, 0, -1, -1, MoveKind::End, {}, 2},
      {"complete, end on last", 3, 2, -1, -1, MoveKind::End, last, {}},
      {"up", 3, 2, -1, -1, MoveKind::PageUp, {}, 1},
      {"home", 3, 2, -1, -1, MoveKind::Home, {}, 0},
      // A stale index that names no test held goes to the nearest test held.
      {"stale above, up", 3, 7, -1, -1, MoveKind::PageUp, {}, 2},
      {"stale above, down", 3, 7, -1, -1, MoveKind::PageDown, {}, 2},
      {"stale above, incomplete newest, up", 3, 7, 0, 0, MoveKind::PageUp, {}, 1},
      {"stale above, home", 3, 7, -1, -1, MoveKind::Home, {}, 0},
      {"stale below, up", 3, -1, -1, -1, MoveKind::PageUp, {}, 0},
      {"stale below, end", 3, -1, -1, -1, MoveKind::End, {}, 2},
      {"no tests, end", 0, 0, 0, 0, MoveKind::End, {}, {}},
      {"no tests, down", 0, 0, 0, 0, MoveKind::PageDown, {}, {}},
  };
  // Each case starts from a fresh default state with only the count, shown index and eye flags
  // set, so no fixture data affects the result; the trace names the failing case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SharedState s;
    s.TestCount = c.tests;
    s.ShownTestIndex = c.shown;
    s.RightEyeDone = c.rightDone;
    s.LeftEyeDone = c.leftDone;
    const MoveResult r = moveAmongTests(s, c.kind);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.show, c.show);
  }
}

// Page Up from index 2 shows index 1, and the number label is redrawn in place as "2/ 3".
TEST_F(ResultsWindowTest, KeysMoveAmongTestsAndRedrawInPlace) {
  completeTests(3);
  p.state.ShownTestIndex = 2;
  auto w = open();
  QTest::keyClick(exitButton(*w), Qt::Key_PageUp);
  EXPECT_EQ(p.state.ShownTestIndex, 1);
  EXPECT_EQ(label(*w, "Label11_0"), QStringLiteral("Test No:        2/ 3"));
  // Keys typed in a note box act on the tests too.
  QTest::keyClick(w->findChild<QPlainTextEdit*>("Text1"), Qt::Key_Home);
  EXPECT_EQ(p.state.ShownTestIndex, 0);
  // Page Up on the first test does not move and only reports that test 1 is displayed.
  QTest::keyClick(w->findChild<QPlainTextEdit*>("Text5"), Qt::Key_PageUp);
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Test number 1 is displayed"));
  EXPECT_EQ(p.dialogs.last().title(), QStringLiteral("EVU - PEM"));
  // No window is opened for a move: the same one redraws.
  EXPECT_TRUE(p.windows.calls().isEmpty());
  EXPECT_TRUE(w->isVisible());
}

// Test 3 exists but has no results, so moving to it must still work while its panels stay
// unplotted.
TEST_F(ResultsWindowTest, InsertTakesWholeTestNumbersOnly) {
  completeTests(2);
  startNewTest();  // test 3 has no results yet
  p.state.ShownTestIndex = 0;
  auto w = open();
  // Each rejected answer brings the prompt back: six rejections and the accepted "3" give seven
  // prompts; "4" is beyond the three tests and "0.4" and "2.5" are not whole numbers.
  for (const char* bad : {"0", "-2", "abc", "4", "2.5", "0.4"}) p.dialogs.type(bad);
  p.dialogs.type("3");
  QTest::keyClick(exitButton(*w), Qt::Key_Insert);
  EXPECT_EQ(p.state.ShownTestIndex, 2);
  EXPECT_EQ(p.dialogs.shown().size(), 7);
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Enter the number of the test to diplay"));
  EXPECT_EQ(p.dialogs.last().input.proposed, QString());
  // The newest test has no results: the panels show grid and targets only.
  EXPECT_FALSE(w->leftPanelPlotted());
  EXPECT_FALSE(w->rightPanelPlotted());
  // An empty answer or Cancel changes nothing.
  p.dialogs.type("");
  QTest::keyClick(exitButton(*w), Qt::Key_Insert);
  QTest::keyClick(exitButton(*w), Qt::Key_Insert);
  EXPECT_EQ(p.state.ShownTestIndex, 2);
  // The answer is 1-based and the result a 0-based index; leading spaces, trailing words and "2.0"
  // are accepted, "1.5" is not.
  EXPECT_EQ(insertAnswerIndex("2", 3), 1);
  EXPECT_EQ(insertAnswerIndex(" 2 tests", 3), 1);
  EXPECT_EQ(insertAnswerIndex("2.0", 3), 1);
  EXPECT_EQ(insertAnswerIndex("1.5", 3), std::nullopt);
}

// Saving asks for both eyes of the newest test; with the right eye open F10 only names the test to
// complete and opens no save window.
TEST_F(ResultsWindowTest, SavingNeedsBothEyesOfTheNewestTest) {
  completeTests(1);
  p.state.RightEyeDone = 0;  // a single test whose right eye is open
  auto w = open();
  QTest::keyClick(exitButton(*w), Qt::Key_F10);
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Before saving your file please complete test no   1"));
  EXPECT_FALSE(p.windows.opened("Save2"));
  p.state.RightEyeDone = -1;
  QTest::keyClick(exitButton(*w), Qt::Key_F10);
  EXPECT_TRUE(p.windows.openedModal("Save2"));
  // The file name shown follows the save at once.
  p.state.TestFileName = QStringLiteral("NEWNAME.evu");
  p.state.ChartUnsaved = 0;
  p.windows.finish("Save2");
  EXPECT_EQ(label(*w, "Label12"), QStringLiteral("File Name:     NEWNAME.evu"));
  EXPECT_TRUE(w->isVisible());
}

// With unsaved data, leaving asks a Yes/No/Cancel question naming the newest test, here 3.
TEST_F(ResultsWindowTest, LeavingAsksToSaveUnsavedData) {
  completeTests(3);
  p.state.ChartUnsaved = 1;
  auto w = open();
  // Cancel keeps the window.
  p.dialogs.answer(MsgAnswer::Cancel);
  QTest::keyClick(exitButton(*w), Qt::Key_Escape);
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Would you like to save test no:  3"));
  EXPECT_EQ(p.dialogs.last().message.buttons, MsgButtons::YesNoCancel);
  // Leaving is posted, so the posted calls must run before visibility shows whether the window
  // closed.
  p.app.runPosted();
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(p.windows.opened("mainA"));
  // Escape in a diagnosis button does nothing.
  p.dialogs.clear();
  // Escape pressed on a diagnosis button is ignored: no question appears.
  QTest::keyClick(w->findChild<QPushButton*>("Command1"), Qt::Key_Escape);
  EXPECT_TRUE(p.dialogs.shown().isEmpty());
  // Yes saves first, then leaves whatever the save dialog did.
  p.dialogs.answer(MsgAnswer::Yes);
  // Clicking Exit behaves as Escape; with Yes the save window opens first and the results window
  // stays until it finishes.
  QTest::mouseClick(w->findChild<QPushButton*>("Command3D1"), Qt::LeftButton);
  EXPECT_TRUE(p.windows.openedModal("Save2"));
  EXPECT_TRUE(w->isVisible());
  p.windows.finish("Save2");
  p.app.runPosted();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(p.windows.opened("mainA"));
}

// When the newest test is incomplete the data cannot be saved, so leaving gives an Ok/Cancel
// warning instead of the save question.
TEST_F(ResultsWindowTest, LeavingWithChangesThatCannotBeSavedWarns) {
  completeTests(2);
  startNewTest();
  p.state.ShownTestIndex = 0;
  p.state.ChartUnsaved = 1;
  auto w = open();
  p.dialogs.answer(MsgAnswer::Cancel);
  QTest::keyClick(exitButton(*w), Qt::Key_Escape);
  EXPECT_EQ(p.dialogs.last().message.buttons, MsgButtons::OkCancel);
  EXPECT_EQ(p.dialogs.last().text(),
            QStringLiteral("Test no  3 is not complete: the changes cannot be saved yet, but they stay with the "
                           "patient and can be saved once test no  3 is completed, or once it is gone"));
  p.app.runPosted();
  EXPECT_TRUE(w->isVisible());
  // Ok leaves to the main menu and keeps the unsaved flag set, so the changes are still offered
  // for saving later.
  p.dialogs.answer(MsgAnswer::Ok);
  QTest::keyClick(exitButton(*w), Qt::Key_Escape);
  p.app.runPosted();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(p.windows.opened("mainA"));
  EXPECT_EQ(p.state.ChartUnsaved, 1);
}

// With nothing unsaved, Escape leaves without any dialog.
TEST_F(ResultsWindowTest, LeavingWithoutChangesClosesAtOnce) {
  completeTests(1);
  auto w = open();
  QTest::keyClick(exitButton(*w), Qt::Key_Escape);
  p.app.runPosted();
  EXPECT_TRUE(p.dialogs.shown().isEmpty());
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(p.windows.opened("mainA"));
}

TEST_F(ResultsWindowTest, NoteBoxesStoreTheirTextOnTheShownTest) {
  completeTests(2);
  // Notes are stored with "\r\n" line breaks and shown with "\n"; typing converts back, as the
  // stored text below shows.
  p.state.TestInfo.NoteA[0] = QStringLiteral("first line\r\nsecond line");
  p.state.ShownTestIndex = 0;
  auto w = open();
  auto* comment = w->findChild<QPlainTextEdit*>("Text1");
  auto* diagnosis = w->findChild<QPlainTextEdit*>("Text5");
  EXPECT_EQ(comment->toPlainText(), QStringLiteral("first line\nsecond line"));
  // Loading the notes into the boxes does not count as an edit; only typing sets the unsaved flag.
  EXPECT_EQ(p.state.ChartUnsaved, 0);  // filling is no edit
  comment->setFocus();
  comment->moveCursor(QTextCursor::End);
  QTest::keyClicks(comment, "!");
  EXPECT_EQ(p.state.TestInfo.NoteA[0], QStringLiteral("first line\r\nsecond line!"));
  EXPECT_EQ(p.state.ChartUnsaved, 1);
  // Diagnosis text goes to the shown test only: test 0 gets it and test 1 stays empty.
  QTest::keyClicks(diagnosis, "LR palsy");
  EXPECT_EQ(p.state.TestInfo.NoteB[0], QStringLiteral("LR palsy"));
  EXPECT_EQ(p.state.TestInfo.NoteB[1], QString());
  // The save question names the newest test, not the shown one.
  p.dialogs.answer(MsgAnswer::Cancel);
  QTest::keyClick(comment, Qt::Key_Escape);
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Would you like to save test no:  2"));
}

// Diagnosis and graphs both need the newest test complete; with its left eye open the diagnosis
// only names the missing eye.
TEST_F(ResultsWindowTest, DiagnosisAndGraphsNeedACompleteNewestTest) {
  SharedState& s = p.state;
  completeTests(2);
  startNewTest();
  s.RightEyeDone = -1;
  s.ShownTestIndex = 0;
  auto w = open();
  w->suggestDiagnosis();
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Please perform left test no   3"));
  s.LeftEyeDone = -1;
  s.GraphCompareMode = 1;
  w->suggestDiagnosis();
  EXPECT_TRUE(p.windows.openedModal("Diagnose"));
  // Opening the graphs resets the compare mode to 0.
  w->viewGraphs();
  EXPECT_TRUE(p.windows.openedModal("graph3"));
  EXPECT_EQ(s.GraphCompareMode, 0);
  // The graphs' printing leaves their own kind; the chart kind comes back with them.
  s.TestKind = QStringLiteral("PEMG");
  p.windows.finish("graph3");
  EXPECT_EQ(s.TestKind, QStringLiteral("Quor"));
  SharedState empty;
  // With no tests held, the graphs are refused with a message asking for a test.
  p.state.TestCount = 0;
  w->viewGraphs();
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Either perform or load a test first"));
}

// F9 restores the chart kind before opening the print window, and hides the buttons and "Label1_0"
// while it is open.
TEST_F(ResultsWindowTest, PrintingHidesTheButtonsWhileTheCaptureIsTaken) {
  completeTests(1);
  auto w = open();
  p.state.TestKind = QStringLiteral("PEMG");  // left by the graphs' printing
  QTest::keyClick(exitButton(*w), Qt::Key_F9);
  EXPECT_TRUE(p.windows.openedModal("SPrinter"));
  EXPECT_EQ(p.state.TestKind, QStringLiteral("Quor"));  // the print window captures this window
  EXPECT_FALSE(w->findChild<QPushButton*>("Command3D1")->isVisible());
  EXPECT_FALSE(w->findChild<QLabel*>("Label1_0")->isVisible());
  // Finishing the print window shows the buttons again, including ones not checked while hidden.
  p.windows.finish("SPrinter");
  EXPECT_TRUE(w->findChild<QPushButton*>("Command3D1")->isVisible());
  EXPECT_TRUE(w->findChild<QPushButton*>("Command2")->isVisible());
}

// Help is one message of six numbered lines, each ending in "\r\n", so the count of line breaks
// equals the line count.
TEST_F(ResultsWindowTest, HelpListsSixLines) {
  completeTests(1);
  auto w = open();
  QTest::keyClick(exitButton(*w), Qt::Key_F1);
  const QString text = p.dialogs.last().text();
  EXPECT_TRUE(text.startsWith("1. Press ESCAPE or click the 'Exit' button to return to the main menu\r\n"));
  EXPECT_TRUE(text.endsWith("6. Press INSERT to enter the test number to view\r\n"));
  EXPECT_EQ(text.count("\r\n"), 6);
}

// The pixel buffers' addresses are kept to check that later redraws paint into the same images
// instead of new ones.
TEST_F(ResultsWindowTest, RedrawsOverTheKeptGridGiveTheFullDrawingsPixels) {
  completeTests(4);
  SharedState& s = p.state;
  s.ShownTestIndex = 0;
  auto w = open();
  const uchar* leftBits = w->leftPanel()->image().constBits();
  const uchar* rightBits = w->rightPanel()->image().constBits();
  const QStringList leftTexts = w->leftPanel()->textList();
  // Moves in place: Page Down, Page Up, F7 there and back, Insert.
  w->handleKey(Qt::Key_PageDown);
  w->handleKey(Qt::Key_PageDown);
  const QImage movedLeft = w->leftPanel()->image().copy();
  const QImage movedRight = w->rightPanel()->image().copy();
  // F7 twice returns to the standard view, and Page Up then Insert "3" come back to test 3, so the
  // images must match the reference.
  w->handleKey(Qt::Key_F7);
  w->handleKey(Qt::Key_F7);
  w->handleKey(Qt::Key_PageUp);
  p.dialogs.type(QStringLiteral("3"));
  w->handleKey(Qt::Key_Insert);
  ASSERT_EQ(s.ShownTestIndex, 2);
  EXPECT_EQ(w->leftPanel()->image(), movedLeft);
  EXPECT_EQ(w->rightPanel()->image(), movedRight);
  // The grid was drawn once; every redraw went into the panels' own images.
  EXPECT_EQ(w->gridDrawCount(), 1);
  EXPECT_EQ(w->leftPanel()->image().constBits(), leftBits);
  EXPECT_EQ(w->rightPanel()->image().constBits(), rightBits);

  // A window opened afresh on the same test draws everything anew: the same pixels.
  resetResizerRegistry();
  auto fresh = open();
  ASSERT_EQ(s.ShownTestIndex, 2);
  EXPECT_EQ(fresh->gridDrawCount(), 1);
  EXPECT_EQ(fresh->leftPanel()->image(), movedLeft);
  EXPECT_EQ(fresh->rightPanel()->image(), movedRight);
  EXPECT_EQ(fresh->leftPanel()->textList(), w->leftPanel()->textList());
  // And what reaches the screen is the panel's picture.
  QApplication::processEvents();
  const QImage shown = fresh->leftPanel()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown, movedLeft);
  // The first test's texts come back the same after the moves.
  s.ShownTestIndex = 0;
  fresh->redraw();
  EXPECT_EQ(fresh->leftPanel()->textList(), leftTexts);
}

}  // namespace
}  // namespace evu::test
