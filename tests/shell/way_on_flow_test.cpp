// After a cancel the examiner goes on from where they were before the run. A new test
// whose run was cancelled is gone, and so is what entering it turned off: the menus'
// "&Test Data" offers test data again. Whatever closes a run's windows from outside it,
// a menu is left on screen to go on from or to leave by.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "acuity_test/setup_window.h"
#include "common/run_owner.h"
#include "records/testfile_io.h"
#include "shell/leave_rules.h"
#include "shell/run_flow_fixture.h"

namespace evu::test {
namespace {

class AfterACancel : public RunFlowFixture {
 public:
  // A menu (the main menu or a test-kind menu) is on screen.
  bool aMenuShown() {
    for (const char* name : {"mainA", "mainB", "mainC"})
      if (QWidget* w = window(name); w && w->isVisible()) return true;
    return false;
  }
  // The file as saved, read back into a state of its own: its tests.
  int testsInTheSavedFile(const FlowSpec& f, const char* number) {
    const std::optional<TestFileKind> kind = kindForTestKind(p.state.TestKind);
    if (!kind) return -1;
    return readBack(*kind, QString::fromLatin1(number) + QString::fromLatin1(f.extension)).TestCount;
  }
  // The test file as the state's first test alone would write it.
  QByteArray firstTestAsWritten() {
    const SharedState all = p.state;
    p.state.TestCount = 1;
    p.state.LastTestIndex = 0;
    const QByteArray text = composeTestFile(*kindForTestKind(p.state.TestKind), p.ctx);
    p.state = all;
    return text;
  }
};

struct NewTestCase {
  const FlowSpec* flow;
  bool loadedPatient;  // a saved patient loaded, else a new patient's first test
};

class TestDataAfterACancel : public AfterACancel, public ::testing::WithParamInterface<NewTestCase> {};

// A new test cancelled after its right eye: the run option asks for test data, as before
// the test was entered, and the menu's Test Data enters it again; the test then runs to its
// end and saves, an earlier test unchanged.
TEST_P(TestDataAfterACancel, ANewTestCancelledAfterItsRightEyeIsEnteredAgainThroughTheMenu) {
  const FlowSpec& f = *GetParam().flow;
  const bool loaded = GetParam().loadedPatient;
  const char* number = loaded ? "4102" : "4101";
  QByteArray firstTest;
  if (loaded) {
    ASSERT_FALSE(savedFirstTest(f, number).isEmpty());
    ASSERT_NO_FATAL_FAILURE(loadTheSavedPatient(f, QString::fromLatin1(number)));
    ASSERT_TRUE(testDataButton(f)->isEnabled());
    firstTest = firstTestAsWritten();
    ASSERT_NO_FATAL_FAILURE(addTestData(f));
  } else {
    ASSERT_NO_FATAL_FAILURE(newPatientsFirstTest(f, "Tess Again", number));
  }
  EXPECT_FALSE(testDataButton(f)->isEnabled());  // turned off by the test data accepted
  ASSERT_NO_FATAL_FAILURE(rightEye(f, 4));
  p.dialogs.answer(MsgAnswer::Yes);
  ASSERT_NO_FATAL_FAILURE(escapeOnTheLeftEye(f));
  ASSERT_FALSE(testInProgress(p.ctx));
  ASSERT_EQ(p.state.TestCount, loaded ? 1 : 0);
  EXPECT_TRUE(testDataButton(f)->isEnabled());

  // The run option asks for test data, as it did before the new test was entered (a
  // loaded file's tests are not run again without test data either).
  p.dialogs.clear();
  click(buttonByText(menuOf(f), QString::fromLatin1(f.runOption)));
  settle();
  EXPECT_EQ(p.dialogs.texts(), QStringList{QStringLiteral("Enter test data first")});
  EXPECT_EQ(window(f.screen), nullptr);

  // Test Data: the form proposes the test again, and it runs to its end.
  click(testDataButton(f));
  settle();
  QWidget* td = window("ttdata");
  ASSERT_NE(td, nullptr);
  EXPECT_EQ(td->findChild<QLineEdit*>("Text5")->text(), QStringLiteral("1"));
  if (f.kind == FlowKind::Ufof && p.state.IPDMm == 0) p.dialogs.type(QStringLiteral("62"));
  if (loaded) {
    ASSERT_NO_FATAL_FAILURE(addTestData(f));
  } else {
    td->findChild<QLineEdit*>("Text7")->setText(QStringLiteral("RO"));
    click(td->findChild<QPushButton*>("Command1"));
    settle();
    ASSERT_NE(window(f.screen), nullptr) << f.screen;
  }
  EXPECT_EQ(p.dialogs.pendingAnswers(), 0);
  ASSERT_NO_FATAL_FAILURE(wholeTest(f, 5));
  ASSERT_NO_FATAL_FAILURE(saveFromTheResults(f, QString::fromLatin1(number)));
  EXPECT_EQ(testsInTheSavedFile(f, number), loaded ? 2 : 1);
  if (loaded) {
    EXPECT_EQ(firstTestAsWritten(), firstTest);
  }
}

INSTANTIATE_TEST_SUITE_P(TwoEyeKinds, TestDataAfterACancel,
                         ::testing::Values(NewTestCase{&kChartFlow, false}, NewTestCase{&kChartFlow, true},
                                           NewTestCase{&kDeviationFlow, false}, NewTestCase{&kDeviationFlow, true},
                                           NewTestCase{&kUfofFlow, false}, NewTestCase{&kUfofFlow, true}),
                         [](const ::testing::TestParamInfo<NewTestCase>& info) {
                           const char* kind = info.param.flow->kind == FlowKind::Chart       ? "Chart"
                                              : info.param.flow->kind == FlowKind::Deviation ? "Deviation"
                                                                                             : "Ufof";
                           return std::string(kind) + (info.param.loadedPatient ? "LoadedPatient" : "NewPatient");
                         });

// A repeat is a run of the tests held: cancelled between its eyes, it leaves Test Data as
// it found it, off after the new patient's test, on once the patient's data are accepted
// again.
TEST_F(AfterACancel, ARepeatCancelledBetweenItsEyesLeavesTestDataAsItWas) {
  const FlowSpec& f = kChartFlow;
  ASSERT_FALSE(savedFirstTest(f, "4201").isEmpty());
  for (const bool patientAcceptedAgain : {false, true}) {
    SCOPED_TRACE(patientAcceptedAgain ? "the patient accepted again" : "after the new patient's test");
    if (patientAcceptedAgain) {
      // Edit Data, Accept and Yes to "Is your data correct?"
      ASSERT_NO_FATAL_FAILURE(throughMenuDialog(f, "&New Patient", "ptdata", {"Command1", "Command3"}));
    }
    const bool before = testDataButton(f)->isEnabled();
    EXPECT_EQ(before, patientAcceptedAgain);
    ASSERT_NO_FATAL_FAILURE(repeatFromTheMenu(f));
    ASSERT_NO_FATAL_FAILURE(rightEye(f, 6));
    p.dialogs.answer(MsgAnswer::Yes);
    ASSERT_NO_FATAL_FAILURE(escapeOnTheLeftEye(f));
    ASSERT_FALSE(testInProgress(p.ctx));
    EXPECT_EQ(testDataButton(f)->isEnabled(), before);
  }
}

// The gaze angle a cancelled deviation repeat was changed to goes with it: the next run
// starts at the angle the cancelled one found.
TEST_F(AfterACancel, ADeviationRepeatCancelledLeavesTheGazeAngleAsItFoundIt) {
  const FlowSpec& f = kDeviationFlow;
  ASSERT_FALSE(savedFirstTest(f, "4401").isEmpty());
  const float angle = p.state.GazeAngleDeg;
  ASSERT_EQ(angle, 20.0f);
  ASSERT_NO_FATAL_FAILURE(repeatFromTheMenu(f));
  p.dialogs.type(QStringLiteral("30"));
  key(qobject_cast<RadialScreen*>(window("Radial9D"))->court(), Qt::Key_F6);
  ASSERT_EQ(p.state.GazeAngleDeg, 30.0f);
  ASSERT_NO_FATAL_FAILURE(rightEye(f, 6));
  p.dialogs.answer(MsgAnswer::Yes);
  ASSERT_NO_FATAL_FAILURE(escapeOnTheLeftEye(f));
  ASSERT_FALSE(testInProgress(p.ctx));
  EXPECT_EQ(p.state.GazeAngleDeg, angle);
  ASSERT_NO_FATAL_FAILURE(repeatFromTheMenu(f));
  EXPECT_EQ(p.state.GazeAngleDeg, angle);
}

// The menu the patient dialog was opened from is left for the acuity test: the dialog
// goes with it, so nothing is left to go on from a menu that is not there. The acuity
// test ends on the main menu, whose Exit ends the program.
TEST_F(AfterACancel, AMenuLeftForTheAcuityTestTakesItsDialogsAndTheTestEndsOnTheMainMenu) {
  mainMenu()->button(QStringLiteral("SSCommand4"))->click();  // Uniocular Field of Fixation
  settle();
  ASSERT_NE(window("mainB"), nullptr);
  click(buttonByText(window("mainB"), QStringLiteral("&New Patient")));
  settle();
  ASSERT_NE(window("ptdata"), nullptr);

  p.dialogs.clear();
  mainMenu()->button(QStringLiteral("SSCommand5"))->click();  // Preferential Looking
  settle();
  EXPECT_TRUE(p.dialogs.texts().isEmpty());
  auto* setup = qobject_cast<AcuitySetupWindow*>(window("pl1"));
  ASSERT_NE(setup, nullptr);
  for (const char* gone : {"mainB", "ptdata", "mainC"}) EXPECT_EQ(window(gone), nullptr) << gone;

  QTest::keyClick(setup, Qt::Key_Escape);
  settle();
  EXPECT_EQ(window("pl1"), nullptr);
  ASSERT_TRUE(aMenuShown());
  ASSERT_NE(mainMenu(), nullptr);
  mainMenu()->button(QStringLiteral("Command3D4"))->click();  // Exit
  settle();
  EXPECT_EQ(p.app.quitCount, 1);
}

// ---- whatever closes a run from outside it, a menu is left ------------------------------

enum class RunKind { Chart, Ufof, Acuity };

class WayOnAfterOutsideCancel;

struct OutsideRoute {
  const char* label;
  RunKind kind;
  // Opened before it is pressed, as windows left open or brought back under the run
  // would be: the acuity test runs with the main menu and every dialog gone.
  std::vector<const char*> leftOpen;
  // Pressed, the question to cancel testing answered Yes; what it goes on to is put
  // away (a dialog's Cancel).
  void (WayOnAfterOutsideCancel::*press)();
};

class WayOnAfterOutsideCancel : public AfterACancel, public ::testing::WithParamInterface<OutsideRoute> {
 public:
  // A run under way: the chart's right eye with three points, the UFOF ball moving, the
  // acuity gratings shown.
  void startRun(RunKind kind) {
    switch (kind) {
      case RunKind::Chart:
        ASSERT_NO_FATAL_FAILURE(newPatientsFirstTest(kChartFlow, "Wyn Route", "4301"));
        for (int i = 0; i < 3; ++i)
          QTest::keyClick(qobject_cast<ChartTestScreen*>(window("TestRtN"))->testArea(), Qt::Key_Return);
        break;
      case RunKind::Ufof:
        ASSERT_NO_FATAL_FAILURE(newPatientsFirstTest(kUfofFlow, "Wyn Route", "4301"));
        click(qobject_cast<UffTestScreen*>(window("uffTestD"))->startButton());
        pump(BallPause::kUfofMs + 500);
        break;
      case RunKind::Acuity:
        mainMenu()->button(QStringLiteral("SSCommand5"))->click();
        settle();
        ASSERT_NE(window("pl1"), nullptr);
        click(qobject_cast<AcuitySetupWindow*>(window("pl1"))->startButton());
        settle();
        ASSERT_NE(window("pl2"), nullptr);
        break;
    }
    ASSERT_TRUE(testInProgress(p.ctx));
  }
  void cancelDialog(const char* name) {
    QWidget* w = window(name);
    ASSERT_NE(w, nullptr) << name;
    click(w->findChild<QPushButton*>("BTN_Cancel"));
    settle();
  }

  // ---- the routes -------------------------------------------------------------------------
  void mainMenusFieldOfBsv() {
    mainMenu()->button(QStringLiteral("Command3D1"))->click();  // Field of BSV
    settle();
  }
  void menusButtonThenCancel(const char* caption, const char* opened) {
    QWidget* menu = window(p.state.TestKind == QLatin1String("UFF") ? "mainB" : "mainA");
    click(buttonByText(menu, QString::fromLatin1(caption)));
    settle();
    cancelDialog(opened);
  }
  void menusNewPatient() { menusButtonThenCancel("&New Patient", "ptdata"); }
  void menusOldPatients() { menusButtonThenCancel("&Old Patients", "FileManager"); }
  // Enter New Patient Data, the run cancelled, a new patient typed and accepted: the
  // test data dialog, cancelled.
  void newPatientThenCancelTheTestData() {
    QWidget* pt = window("ptdata");
    ASSERT_NE(pt, nullptr);
    click(pt->findChild<QPushButton*>("Command2"));  // the cancel question, Yes, OK
    settle();
    typePatient(pt, "Nia Next", "030471", "f", "4302");
    click(pt->findChild<QPushButton*>("Command3"));  // Accept, Yes to "Is your data correct?"
    settle();
    cancelDialog("ttdata");
  }
  // The file manager's Load of a saved patient, the run cancelled: the patient dialog,
  // cancelled.
  void loadThenCancelThePatient() {
    ASSERT_NO_FATAL_FAILURE(loadInFileManager(QStringLiteral("BOB1.evu")));
    cancelDialog("ptdata");
  }
};

TEST_P(WayOnAfterOutsideCancel, AMenuIsLeftOnScreen) {
  const OutsideRoute& r = GetParam();
  ASSERT_NO_FATAL_FAILURE(writeBobsFile(1));  // a saved patient for the file manager to load
  ASSERT_NO_FATAL_FAILURE(startRun(r.kind));
  for (const char* name : r.leftOpen) {
    // The file manager lists the test files of the kind held.
    if (QLatin1String(name) == QLatin1String("FileManager") && p.state.TestKind.isEmpty())
      p.state.TestKind = QStringLiteral("Quor");
    p.windows.open(QString::fromLatin1(name));
    settle();
    ASSERT_NE(window(name), nullptr) << name;
  }
  p.dialogs.clear();
  ASSERT_NO_FATAL_FAILURE((this->*r.press)());
  settle();
  EXPECT_EQ(p.dialogs.texts().value(0), QStringLiteral("Are you sure you want to cancel testing"));
  EXPECT_FALSE(testInProgress(p.ctx));
  for (const char* w : {"ptdata", "ttdata", "FileManager", "TestRtN", "uffTestD", "CentreBSVL"})
    EXPECT_EQ(window(w), nullptr) << w << " left after the route";
  EXPECT_TRUE(aMenuShown());
  EXPECT_EQ(p.app.quitCount, 0);
}

const OutsideRoute kOutsideRoutes[] = {
    {"ChartMainMenusTestButton", RunKind::Chart, {}, &WayOnAfterOutsideCancel::mainMenusFieldOfBsv},
    {"ChartMenusNewPatient", RunKind::Chart, {}, &WayOnAfterOutsideCancel::menusNewPatient},
    {"ChartMenusOldPatients", RunKind::Chart, {}, &WayOnAfterOutsideCancel::menusOldPatients},
    {"ChartPatientDialog", RunKind::Chart, {"ptdata"}, &WayOnAfterOutsideCancel::newPatientThenCancelTheTestData},
    {"ChartFileManager", RunKind::Chart, {"FileManager"}, &WayOnAfterOutsideCancel::loadThenCancelThePatient},
    {"UfofMainMenusTestButton", RunKind::Ufof, {}, &WayOnAfterOutsideCancel::mainMenusFieldOfBsv},
    {"UfofMenusNewPatient", RunKind::Ufof, {}, &WayOnAfterOutsideCancel::menusNewPatient},
    {"UfofMenusOldPatients", RunKind::Ufof, {}, &WayOnAfterOutsideCancel::menusOldPatients},
    {"UfofPatientDialog", RunKind::Ufof, {"ptdata"}, &WayOnAfterOutsideCancel::newPatientThenCancelTheTestData},
    {"AcuityMainMenusTestButton", RunKind::Acuity, {"mainC"}, &WayOnAfterOutsideCancel::mainMenusFieldOfBsv},
    {"AcuityPatientDialog", RunKind::Acuity, {"ptdata"}, &WayOnAfterOutsideCancel::newPatientThenCancelTheTestData},
    {"AcuityFileManager", RunKind::Acuity, {"FileManager"}, &WayOnAfterOutsideCancel::loadThenCancelThePatient},
};

INSTANTIATE_TEST_SUITE_P(Routes, WayOnAfterOutsideCancel, ::testing::ValuesIn(kOutsideRoutes),
                         [](const ::testing::TestParamInfo<OutsideRoute>& info) { return std::string(info.param.label); });

// The safety net itself: whatever window is the last on screen, its going brings the
// main menu back, and the menu held beneath it.
TEST_F(AfterACancel, TheLastWindowOnScreenGoneBringsTheMenusBack) {
  mainMenu()->button(QStringLiteral("Command3D3"))->click();
  settle();
  ASSERT_NE(window("mainA"), nullptr);
  p.windows.open(QStringLiteral("About"));
  settle();
  // The menus hidden under the last window, as a test screen's help or colour window
  // hides them.
  p.windows.hide(QStringLiteral("mainA"));
  p.windows.hide(QStringLiteral("mainC"));
  settle();
  EXPECT_FALSE(aMenuShown());
  p.windows.close(QStringLiteral("About"));
  settle();
  ASSERT_NE(window("mainC"), nullptr);
  EXPECT_TRUE(window("mainC")->isVisible());
  ASSERT_NE(window("mainA"), nullptr);
  EXPECT_TRUE(window("mainA")->isVisible());
  EXPECT_EQ(QApplication::activeWindow(), window("mainA"));
}

}  // namespace
}  // namespace evu::test
