// A test in progress belongs to its patient: with a run open, every way out of it from
// the menus (the main menu's test buttons, the acuity button, Exit and the close box; a
// test menu's New Patient, Old Patients, Exit and close box; the window manager's close of
// either menu) asks first. No keeps the run and its points; Yes closes the run's windows
// and stores nothing. A run whose patient is replaced under it stores nothing when it ends
// and says so.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "acuity_test/grating_window.h"
#include "acuity_test/setup_window.h"
#include "bsv_test/centre_bsv_screen.h"
#include "chart_results/examination_fixture.h"
#include "chart_test/chart_screen.h"
#include "colour_settings/colour_window.h"
#include "common/run_owner.h"
#include "deviation_test/radial_screen.h"
#include "records/testfile_io.h"
#include "shell/clear_data.h"
#include "shell/leave_rules.h"
#include "shell/main_menu.h"
#include "shell/picture_button.h"
#include "support/box_watch.h"
#include "ufof_test/uff_screen.h"

namespace evu::test {
namespace {

const QString kCancelQuestion = QStringLiteral("Are you sure you want to cancel testing");

// One way out of a run, pressed as the examiner presses it.
struct WayOut {
  const char* label;
  std::function<void(class RunInProgress&)> press;
};

class RunInProgress : public ExaminationFixture {
 public:
  void SetUp() override {
    ExaminationFixture::SetUp();
    writeClinicSettings();
    p.state.ScreenWidthPx = 1920;
    p.state.ScreenHeightPx = 1080;
    p.state.PdPerDeg = static_cast<float>(100.0 / 45.0);
    p.windows.open(QStringLiteral("mainC"));
    settle();
  }

  MainMenu* mainMenu() { return qobject_cast<MainMenu*>(window("mainC")); }
  void pressMain(const char* button) {
    ASSERT_NE(mainMenu(), nullptr);
    mainMenu()->button(QString::fromLatin1(button))->click();
    settle();
  }
  // The menu of a kind, from the main menu.
  void chooseKind(const char* button, const char* menu) {
    pressMain(button);
    ASSERT_NE(window(menu), nullptr);
  }
  ChartTestScreen* chartScreen(const char* name) { return qobject_cast<ChartTestScreen*>(window(name)); }
  // `n` points on a chart screen, each recorded with Enter.
  void takePoints(const char* name, int n) {
    ChartTestScreen* screen = chartScreen(name);
    ASSERT_NE(screen, nullptr) << name;
    for (int i = 0; i < n; ++i) QTest::keyClick(screen->testArea(), Qt::Key_Return);
  }
  // A chart test of Pat Chartone with its left eye opened from the right eye's view
  // and three points taken on it.
  void chartLeftEyeRunning() {
    chooseKind("Command3D3", "mainA");
    newPatientAndTest("mainA", "Pat Chartone", "1101");
    ASSERT_NE(chartScreen("TestRtN"), nullptr);
    runEye("TestRtN", 2);
    click(window("dod2")->findChild<QPushButton*>("SSCommand1"));
    settle();
    takePoints("TestLtN", 3);
    ASSERT_EQ(chartScreen("TestLtN")->run().pointCount(), 3);
  }
  // The field-test menu with a patient whose test data are entered, and its run option
  // ("Test Field of BSV") pressed: the centre screen, opened from the menu.
  CentreBsvScreen* fieldScreenFromMenusRunOption() {
    chooseKind("Command3D1", "mainB");
    SharedState& s = p.state;
    s.PatientName = QStringLiteral("Ann Example");
    s.FileNumber = QStringLiteral("A1234");
    s.PatientEntered = 1;
    s.TestDataEntered = -1;
    s.TestCount = 1;
    s.TestInfo.reset(1);
    s.BSVTestPending = -1;
    s.BallStepPx = 2.0f;
    click(buttonByText(window("mainB"), QStringLiteral("Test Field of &BSV")));
    settle();
    return qobject_cast<CentreBsvScreen*>(window("CentreBSVL"));
  }
  QStringList testFiles() const { return QDir(p.path(QStringLiteral("Testfiles"))).entryList(QDir::Files); }

  // The chart menu's Old Patients, and Bob Baker's file loaded.
  void loadBobBakersFile() {
    chooseKind("Command3D3", "mainA");
    click(buttonByText(window("mainA"), QStringLiteral("&Old Patients")));
    settle();
    loadInFileManager(QStringLiteral("BOB1.evu"));
  }

  // Every way out of the run, answered No: one question each, with the run's title,
  // and everything stays as it was (checked by `kept`).
  void everyWayOutAsksAndNoKeeps(const char* menu, const QString& title, const std::function<void()>& kept) {
    const SharedState before = p.state;
    for (const WayOut& w : waysOut(menu)) {
      SCOPED_TRACE(w.label);
      p.dialogs.clear();
      p.dialogs.answer(MsgAnswer::No);
      w.press(*this);
      settle();
      ASSERT_EQ(p.dialogs.shown().size(), 1);
      EXPECT_EQ(p.dialogs.last().text(), kCancelQuestion);
      EXPECT_EQ(p.dialogs.last().title(), title);
      EXPECT_EQ(p.app.quitCount, 0);
      EXPECT_NE(window(menu), nullptr);
      EXPECT_NE(window("mainC"), nullptr);
      EXPECT_EQ(window("ptdata"), nullptr);
      EXPECT_EQ(window("FileManager"), nullptr);
      EXPECT_EQ(p.state.PatientName, before.PatientName);
      EXPECT_EQ(p.state.TestKind, before.TestKind);
      EXPECT_EQ(p.state.TestCount, before.TestCount);
      kept();
    }
  }

  std::vector<WayOut> waysOut(const char* menu) {
    const QString m = QString::fromLatin1(menu);
    auto mainButton = [](const char* name) {
      return [name](RunInProgress& f) { f.mainMenu()->button(QString::fromLatin1(name))->click(); };
    };
    auto menuButton = [m](const char* caption) {
      return [m, caption](RunInProgress& f) {
        f.click(f.buttonByText(f.p.windows.find(m), QString::fromLatin1(caption)));
      };
    };
    return {
        {"main: Plot Eye Movements", mainButton("Command3D3")},
        {"main: Field of BSV", mainButton("Command3D1")},
        {"main: Measure Deviation", mainButton("SSCommand2")},
        {"main: Uniocular Field of Fixation", mainButton("SSCommand4")},
        {"main: Preferential Looking", mainButton("SSCommand5")},
        {"main: exit button", mainButton("Command3D4")},
        {"main: Exit entry", [](RunInProgress& f) { f.mainMenu()->menuEntry(QStringLiteral("Exit"))->trigger(); }},
        {"main: close box", [](RunInProgress& f) { f.mainMenu()->close(); }},
        {"main: the window manager's close", [](RunInProgress& f) { closeFromTheWindowSystem(f.mainMenu()); }},
        {"menu: New Patient", menuButton("&New Patient")},
        {"menu: Old Patients", menuButton("&Old Patients")},
        {"menu: Exit", menuButton("E&xit")},
        {"menu: close box", [m](RunInProgress& f) { f.p.windows.find(m)->close(); }},
        {"menu: the window manager's close", [m](RunInProgress& f) { closeFromTheWindowSystem(f.p.windows.find(m)); }},
    };
  }
};

TEST_F(RunInProgress, AChartLeftEyeFromTheRightEyesViewIsAskedForAndYesStoresNothing) {
  chartLeftEyeRunning();
  everyWayOutAsksAndNoKeeps("mainA", QStringLiteral("EVU - PEM"), [this]() {
    ASSERT_NE(chartScreen("TestLtN"), nullptr);
    EXPECT_EQ(chartScreen("TestLtN")->run().pointCount(), 3);
  });

  // Yes: the run's windows go before the deviation menu comes; the left eye is nowhere.
  p.dialogs.clear();
  p.dialogs.answer(MsgAnswer::Yes);
  pressMain("SSCommand2");
  EXPECT_EQ(p.dialogs.texts().first(), kCancelQuestion);
  EXPECT_EQ(window("TestLtN"), nullptr);
  EXPECT_EQ(window("dod2"), nullptr);
  EXPECT_EQ(window("dos2"), nullptr);
  EXPECT_FALSE(p.state.PendingChart.valid);
  EXPECT_EQ(p.state.TestKind, QStringLiteral("Torsion"));
  EXPECT_EQ(p.state.LeftEyeDone, 0);
  EXPECT_TRUE(testFiles().isEmpty());
}

TEST_F(RunInProgress, AFieldTestFromItsMenusRunOptionIsAskedForAndYesStoresNothing) {
  SharedState& s = p.state;
  CentreBsvScreen* screen = fieldScreenFromMenusRunOption();
  ASSERT_NE(screen, nullptr);
  EXPECT_FALSE(p.windows.openedModal(QStringLiteral("CentreBSVL")));
  click(screen->startButton());
  p.clock.advance(BallPause::kCentreMs + 2000);
  p.app.runPosted();
  const BallEngineState running = screen->run().engine().state();

  everyWayOutAsksAndNoKeeps("mainB", QStringLiteral("EVU - Field of BSV"), [&]() {
    ASSERT_EQ(window("CentreBSVL"), screen);
    EXPECT_EQ(screen->run().engine().state(), running);
  });

  p.dialogs.clear();
  p.dialogs.answer(MsgAnswer::Yes);
  pressMain("SSCommand4");  // Uniocular Field of Fixation
  EXPECT_EQ(p.dialogs.texts().value(0), kCancelQuestion);
  EXPECT_EQ(window("CentreBSVL"), nullptr);
  EXPECT_EQ(window("BSVShow2"), nullptr);
  EXPECT_EQ(s.TestKind, QStringLiteral("UFF"));
  EXPECT_EQ(s.FieldUnsaved, 0);
  EXPECT_TRUE(s.BSVPoints.empty() || s.BSVPoints.get(1, 1, 0) == 0);
}

// The question stays open while the ball would run on (a real box runs its own event
// loop): the run holds, so No finds the ball, its meridian and its points where they were,
// and it goes on from there. The fake clock and posted work go on while the question
// waits: the run holds itself, as a run asked about from outside it registers to.
TEST_F(RunInProgress, AFieldRunHoldsWhileTheCancelQuestionIsOpen) {
  p.runDuringBoxes();
  CentreBsvScreen* screen = fieldScreenFromMenusRunOption();
  ASSERT_NE(screen, nullptr);
  click(screen->startButton());
  p.clock.advance(BallPause::kCentreMs + 110);
  p.app.runPosted();
  BallEngine& e = screen->run().engine();
  ASSERT_EQ(e.state(), BallEngineState::Running);
  int steps = 0;
  e.onStep = [&steps](int, qint64) { ++steps; };
  const float x = e.BallX, y = e.BallY;

  int opened = 0;
  p.dialogs.whileOpen = [&](const FakeDialogs::Shown&) {
    ++opened;
    for (int ms = 0; ms < 20000; ++ms) {
      p.clock.advance(1);
      p.app.runPosted();
    }
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(e.MeridianIndex, 0);
    EXPECT_FALSE(e.PointEntered);
  };
  p.dialogs.answer(MsgAnswer::No);
  pressMain("SSCommand2");  // Measure Deviation
  p.dialogs.whileOpen = nullptr;
  ASSERT_EQ(opened, 1);
  EXPECT_EQ(p.dialogs.last().text(), kCancelQuestion);
  ASSERT_EQ(window("CentreBSVL"), screen);
  EXPECT_FLOAT_EQ(e.BallX, x);
  EXPECT_FLOAT_EQ(e.BallY, y);
  for (int ms = 0; ms < kBallStepPeriodMs; ++ms) {
    p.clock.advance(1);
    p.app.runPosted();
  }
  EXPECT_EQ(steps, 1);
  EXPECT_FLOAT_EQ(e.BallX, x + e.StepX);
  EXPECT_FLOAT_EQ(e.BallY, y + e.StepY);
  EXPECT_EQ(e.MeridianIndex, 0);
}

TEST_F(RunInProgress, TheDeviationTestIsAskedForAndYesStoresNothing) {
  chooseKind("SSCommand2", "mainA");
  newPatientAndTest("mainA", "Pat Devtwo", "1102");
  auto* screen = qobject_cast<RadialScreen*>(window("Radial9D"));
  ASSERT_NE(screen, nullptr);
  for (int i = 0; i < 3; ++i) {
    p.clock.advance(RadialScreen::kMovePauseMs);
    QTest::keyClick(screen->court(), Qt::Key_Return);
  }
  ASSERT_EQ(screen->run().pointsDone(), 3);

  everyWayOutAsksAndNoKeeps("mainA", QStringLiteral("EVU - Torsion"), [&]() {
    ASSERT_EQ(window("Radial9D"), screen);
    EXPECT_EQ(screen->run().pointsDone(), 3);
  });

  p.dialogs.clear();
  p.dialogs.answer(MsgAnswer::Yes);
  click(buttonByText(window("mainA"), QStringLiteral("&New Patient")));
  settle();
  EXPECT_EQ(p.dialogs.texts().value(0), kCancelQuestion);
  EXPECT_EQ(window("Radial9D"), nullptr);
  EXPECT_NE(window("ptdata"), nullptr);
  EXPECT_EQ(p.state.ChartUnsaved, 0);
  EXPECT_EQ(p.state.RightEyeDone, 0);
}

TEST_F(RunInProgress, TheAcuityTestIsAskedForWhenTheMainMenuIsBroughtBackUnderIt) {
  pressMain("SSCommand5");
  ASSERT_EQ(window("mainC"), nullptr);  // the acuity test runs with the main menu unloaded
  auto* setup = qobject_cast<AcuitySetupWindow*>(window("pl1"));
  ASSERT_NE(setup, nullptr);
  setup->startButton()->click();
  settle();
  ASSERT_NE(window("pl2"), nullptr);

  // The main menu shown again under the running test, as a stale window could.
  p.windows.open(QStringLiteral("mainC"));
  settle();
  for (const char* button : {"Command3D3", "SSCommand5", "Command3D4"}) {
    SCOPED_TRACE(button);
    p.dialogs.clear();
    p.dialogs.answer(MsgAnswer::No);
    pressMain(button);
    ASSERT_EQ(p.dialogs.shown().size(), 1);
    EXPECT_EQ(p.dialogs.last().text(), kCancelQuestion);
    EXPECT_EQ(p.dialogs.last().title(), QStringLiteral("EVU - PL Test"));
    EXPECT_NE(window("pl2"), nullptr);
    EXPECT_NE(window("pl1"), nullptr);
    EXPECT_EQ(p.app.quitCount, 0);
  }
  p.dialogs.clear();
  p.dialogs.answer(MsgAnswer::Yes);
  pressMain("Command3D3");
  EXPECT_EQ(window("pl2"), nullptr);
  EXPECT_EQ(window("pl1"), nullptr);
  EXPECT_EQ(window("VAList"), nullptr);
  EXPECT_NE(window("mainA"), nullptr);
}

// The colour window a test screen opened is part of the run: Yes closes it and the test
// screen it would bring back stays gone.
TEST_F(RunInProgress, AColourWindowOfARunningTestBringsNoScreenBackOnceCancelled) {
  chooseKind("Command3D3", "mainA");
  newPatientAndTest("mainA", "Pat Chartone", "1101");
  QTest::keyClick(chartScreen("TestRtN")->testArea(), Qt::Key_F3);
  settle();
  ASSERT_NE(window("ColorRE"), nullptr);
  ASSERT_EQ(window("TestRtN"), nullptr);
  p.dialogs.clear();
  p.dialogs.answer(MsgAnswer::No);
  click(buttonByText(window("mainA"), QStringLiteral("&Old Patients")));
  settle();
  EXPECT_EQ(p.dialogs.texts(), QStringList{kCancelQuestion});
  EXPECT_NE(window("ColorRE"), nullptr);
  p.dialogs.answer(MsgAnswer::Yes);
  pressMain("Command3D1");
  EXPECT_EQ(window("ColorRE"), nullptr);
  EXPECT_EQ(window("TestRtN"), nullptr);
  EXPECT_NE(window("mainB"), nullptr);
}

// A test screen's colour window (F3) and the fresh screen its Exit brings back are the
// test's windows: the main menu and the test's menu stay shown beside them throughout, and
// after the screen is left, for the deviation test as for the chart test.
struct ColourRoute {
  const char* label;
  const char* mainButton;  // the main menu's button of the kind
  const char* screen;
  const char* colours;
};

class ColourWindowOfARun : public RunInProgress, public ::testing::WithParamInterface<ColourRoute> {};

TEST_P(ColourWindowOfARun, LeavesTheMenusShownAsItsScreenComesBackFresh) {
  const ColourRoute& r = GetParam();
  chooseKind(r.mainButton, "mainA");
  newPatientAndTest("mainA", "Pat Colours", "1103");
  ASSERT_NE(window(r.screen), nullptr) << r.screen;
  const auto menusShown = [&](const char* when) {
    SCOPED_TRACE(when);
    for (const char* menu : {"mainC", "mainA"}) {
      QWidget* w = window(menu);
      ASSERT_NE(w, nullptr) << menu;
      EXPECT_TRUE(w->isVisible()) << menu << " withdrawn";
      EXPECT_EQ(p.windows.countOf(QStringLiteral("hide"), QString::fromLatin1(menu)), 0) << menu;
    }
  };
  menusShown("the screen");

  // The part of a screen that takes its keys.
  const auto keysOf = [](QWidget* screen) -> QWidget* {
    if (auto* radial = qobject_cast<RadialScreen*>(screen)) return radial->court();
    if (auto* chart = qobject_cast<ChartTestScreen*>(screen)) return chart->testArea();
    return screen;
  };
  QTest::keyClick(keysOf(window(r.screen)), Qt::Key_F3);
  settle();
  auto* colours = qobject_cast<ColourWindow*>(window(r.colours));
  ASSERT_NE(colours, nullptr) << r.colours;
  EXPECT_EQ(window(r.screen), nullptr);
  menusShown("the colour window");

  click(colours->exitButton());
  settle();
  EXPECT_EQ(window(r.colours), nullptr);
  QWidget* fresh = window(r.screen);
  ASSERT_NE(fresh, nullptr) << "no fresh " << r.screen;
  EXPECT_TRUE(fresh->isVisible());
  menusShown("the fresh screen");
  EXPECT_TRUE(testInProgress(p.ctx));

  // Left with Escape, the screen hands back to the menus as they were.
  p.dialogs.answer(MsgAnswer::Yes);
  QTest::keyClick(keysOf(fresh), Qt::Key_Escape);
  settle();
  EXPECT_EQ(window(r.screen), nullptr);
  menusShown("the screen left");
}

INSTANTIATE_TEST_SUITE_P(
    RunInProgress, ColourWindowOfARun,
    ::testing::Values(ColourRoute{"Chart", "Command3D3", "TestRtN", "ColorRE"},
                      ColourRoute{"Deviation", "SSCommand2", "Radial9D", "Radial"}),
    [](const ::testing::TestParamInfo<ColourRoute>& info) { return std::string(info.param.label); });

// Sequence 1 as measured: a chart test's left eye running while another patient's
// deviation test is started from the main menu.
TEST_F(RunInProgress, AChartLeftEyeIsNeverStoredUnderTheNextPatient) {
  chartLeftEyeRunning();
  p.dialogs.answer(MsgAnswer::Yes);
  pressMain("SSCommand2");  // Measure Deviation: asked, Yes
  ASSERT_EQ(window("TestLtN"), nullptr);
  newPatientAndTest("mainA", "Pat Devtwo", "1102");
  auto* screen = qobject_cast<RadialScreen*>(window("Radial9D"));
  ASSERT_NE(screen, nullptr);
  for (int i = 0; i < 18; ++i) {
    p.clock.advance(RadialScreen::kMovePauseMs);
    QTest::keyClick(screen->court(), Qt::Key_Return);
    settle();
  }
  ASSERT_NE(window("DTorsion7"), nullptr);
  // Pat Devtwo holds a deviation test only: no chart eye of Pat Chartone, no zero eye.
  const SharedState& s = p.state;
  EXPECT_EQ(s.PatientName, QStringLiteral("Pat Devtwo"));
  EXPECT_EQ(s.TestKind, QStringLiteral("Torsion"));
  EXPECT_EQ(window("TestLtN"), nullptr);
  EXPECT_EQ(window("dos2"), nullptr);
  EXPECT_EQ(window("dou2"), nullptr);
  EXPECT_FALSE(s.PendingChart.valid);
  for (const QString& f : testFiles()) EXPECT_FALSE(f.endsWith(QStringLiteral(".evu"))) << f.toStdString();
}

// Sequence 2 as measured: a loaded patient's added test running on the right eye while
// the main menu's Field of BSV is pressed.
TEST_F(RunInProgress, ARunningTestIsNotDroppedWithoutAQuestionNorLeftRunningForNobody) {
  SharedState& s = p.state;
  writeBobsFile(2);
  loadBobBakersFile();
  if (QWidget* pt = window("ptdata")) {
    click(pt->findChild<QPushButton*>("Command3"));
    settle();
  } else {
    click(buttonByText(window("mainA"), QStringLiteral("&Test Data")));
    settle();
  }
  QWidget* td = window("ttdata");
  ASSERT_NE(td, nullptr);
  click(td->findChild<QPushButton*>("Command5"));  // Add Test Data
  td->findChild<QLineEdit*>("Text7")->setText(QStringLiteral("RO"));
  click(td->findChild<QPushButton*>("Command1"));
  settle();
  ASSERT_EQ(s.TestCount, 3);
  takePoints("TestRtN", 3);

  p.dialogs.clear();
  p.dialogs.answer(MsgAnswer::Yes);
  pressMain("Command3D1");  // Field of BSV
  EXPECT_EQ(p.dialogs.texts().value(0), kCancelQuestion);
  EXPECT_EQ(p.dialogs.shown().value(0).title(), QStringLiteral("EVU - PEM"));
  EXPECT_EQ(window("TestRtN"), nullptr);
  EXPECT_EQ(window("dod2"), nullptr);
  EXPECT_EQ(window("dou2"), nullptr);
  EXPECT_EQ(window("mainA"), nullptr);  // one test-kind menu only
  ASSERT_NE(window("mainB"), nullptr);
  EXPECT_EQ(s.TestKind, QStringLiteral("BSV"));
}

// A stale window: the state's patient replaced under an open run, then the run ends.
TEST_F(RunInProgress, ARunWhosePatientWasReplacedStoresNothingAndSaysSo) {
  chartLeftEyeRunning();
  SharedState& s = p.state;
  const int testsBefore = s.TestCount;
  s.PatientName = QStringLiteral("Pat Devtwo");
  s.FileNumber = QStringLiteral("1102");
  ++s.PatientLoadCount;
  p.dialogs.clear();
  takePoints("TestLtN", 22);
  settle();
  EXPECT_TRUE(p.dialogs.sawText(droppedRunText()));
  EXPECT_EQ(window("TestLtN"), nullptr);
  EXPECT_EQ(window("dos2"), nullptr);
  EXPECT_EQ(window("dod2"), nullptr);
  EXPECT_FALSE(s.PendingChart.valid);
  EXPECT_EQ(s.LeftEyeDone, 0);
  EXPECT_EQ(s.ChartUnsaved, 0);
  EXPECT_EQ(s.TestCount, testsBefore);
  EXPECT_NE(window("mainA"), nullptr);

  // The deviation test alike: its patient cleared under it, then its last position.
  chooseKind("SSCommand2", "mainA");
  newPatientAndTest("mainA", "Pat Devtwo", "1102");
  auto* screen = qobject_cast<RadialScreen*>(window("Radial9D"));
  ASSERT_NE(screen, nullptr);
  ClearData(s);
  p.dialogs.clear();
  for (int i = 0; i < 9 && window("Radial9D"); ++i) {
    p.clock.advance(RadialScreen::kMovePauseMs);
    QTest::keyClick(screen->court(), Qt::Key_Return);
  }
  settle();
  EXPECT_TRUE(p.dialogs.sawText(droppedRunText()));
  EXPECT_EQ(window("Radial9D"), nullptr);
  EXPECT_EQ(s.RightEyeDone, 0);
  EXPECT_TRUE(s.RightTested.isEmpty());
}

}  // namespace
}  // namespace evu::test

namespace evu::test {
namespace {

// Leaving a results window shows its own kind's menu; should the state hold the other
// menu's kind by then, the main menu, never a menu of another kind.
TEST_F(RunInProgress, LeavingTheChartResultsShowsNoMenuOfAnotherKind) {
  for (const char* kind : {"Quor", "BSV"}) {
    SCOPED_TRACE(kind);
    SharedState& s = p.state;
    completeTests(1);
    s.TestKind = QStringLiteral("Quor");
    p.windows.open(QStringLiteral("dou2"), ShowMode::Modal);
    settle();
    ASSERT_NE(window("dou2"), nullptr);
    s.TestKind = QString::fromLatin1(kind);
    p.windows.clear();
    QTest::keyClick(window("dou2")->findChild<QPushButton*>("Command3D1"), Qt::Key_Escape);
    settle();
    EXPECT_EQ(window("dou2"), nullptr);
    EXPECT_EQ(p.windows.opened(QStringLiteral("mainA")), kind == QLatin1String("Quor"));
    EXPECT_EQ(p.windows.opened(QStringLiteral("mainC")), kind != QLatin1String("Quor"));
    EXPECT_FALSE(p.windows.opened(QStringLiteral("mainB")));
    p.windows.close(QStringLiteral("mainA"));
  }
  for (const auto& [kind, field, menu] : {std::tuple{"Torsion", false, "mainA"}, {"UFF", false, "mainC"},
                                          {"BSV", true, "mainB"}, {"Velmo", true, "mainC"}, {"", true, "mainB"}}) {
    SharedState s;
    s.TestKind = QString::fromLatin1(kind);
    EXPECT_EQ(menuAfterResults(s, field), QString::fromLatin1(menu)) << kind;
  }
}

}  // namespace
}  // namespace evu::test

namespace evu::test {
namespace {

// One run at a time: with a test in progress, the test menu's run option starts nothing
// beside it; it brings the window of the run to the front with the focus.
class OneRunAtATime : public RunInProgress {
 public:
  // Every test screen loaded now, by name.
  QStringList testScreens() {
    QStringList loaded;
    for (const char* name : {"TestRtN", "TestLtN", "Radial9D", "CentreBSVL", "CentreDipD", "uffTestD"})
      if (window(name)) loaded << QString::fromLatin1(name);
    return loaded;
  }
  // The menu brought forward over the run (a click on it, or Alt+Tab), then its run option.
  void pressRunOption(const char* menu, const char* caption) {
    QWidget* m = window(menu);
    ASSERT_NE(m, nullptr);
    m->activateWindow();
    settle();
    ASSERT_EQ(QApplication::activeWindow(), m);
    p.dialogs.clear();
    click(buttonByText(m, QString::fromLatin1(caption)));
    settle();
  }
  // A moving-ball screen started and three seconds into its run; its progress is where
  // the ball is.
  template <class Screen>
  void startBall(QWidget* w, qint64 pauseMs) {
    click(static_cast<Screen*>(w)->startButton());
    pump(pauseMs + 3000);
  }
  template <class Screen>
  static int ballProgress(QWidget* w) {
    const BallEngine& e = static_cast<Screen*>(w)->run().engine();
    return e.MeridianIndex * 1000 + static_cast<int>(e.BallX);
  }
  // A chart patient whose test data are entered, the first screen left before any point:
  // what the examiner has before pressing the run option.
  void chartPatientReadyToRun() {
    chooseKind("Command3D3", "mainA");
    newPatientAndTest("mainA", "Pat Chartone", "1101");
    ASSERT_NE(chartScreen("TestRtN"), nullptr);
    QTest::keyClick(chartScreen("TestRtN")->testArea(), Qt::Key_Escape);
    settle();
    ASSERT_EQ(chartScreen("TestRtN"), nullptr);
  }
  // The chart menu's run option pressed (Yes when a finished test is to be run again)
  // and three points taken.
  void runFromTheChartMenu() {
    const SharedState& s = p.state;
    if (s.RightEyeDone == -1 && s.LeftEyeDone == -1) p.dialogs.answer(MsgAnswer::Yes);
    pressRunOption("mainA", "&Plot Eye Movements (PEM)");
    takePoints("TestRtN", 3);
    p.dialogs.clear();
  }
};

// Sequence 1 as measured: the chart menu's run option pressed while the left eye runs
// after the right eye was accepted.
TEST_F(OneRunAtATime, TheChartRunOptionBringsTheRunningLeftEyeForwardAndTheTestEndsAsDriven) {
  chartLeftEyeRunning();
  SharedState& s = p.state;
  const auto rightX = s.RightDevX;
  const auto rightY = s.RightDevY;
  ChartTestScreen* left = chartScreen("TestLtN");

  pressRunOption("mainA", "&Plot Eye Movements (PEM)");
  EXPECT_TRUE(p.dialogs.shown().isEmpty());
  EXPECT_EQ(testScreens(), QStringList{QStringLiteral("TestLtN")});
  ASSERT_EQ(chartScreen("TestLtN"), left);
  EXPECT_EQ(QApplication::activeWindow(), left);
  EXPECT_EQ(left->run().pointCount(), 3);

  // The left eye finished and accepted: test 1 holds both eyes as driven and saves.
  takePoints("TestLtN", 22);
  settle();
  click(window("dos2")->findChild<QPushButton*>("SSCommand1"));
  settle();
  ASSERT_NE(window("dou2"), nullptr);
  EXPECT_EQ(s.TestCount, 1);
  EXPECT_EQ(s.RightEyeDone, -1);
  EXPECT_EQ(s.LeftEyeDone, -1);
  EXPECT_TRUE(s.RightDevX == rightX);
  EXPECT_TRUE(s.RightDevY == rightY);
  saveFromResults();
  EXPECT_TRUE(p.dialogs.sawText(QStringLiteral("File is saved ")));
  EXPECT_EQ(testFiles(), QStringList{QStringLiteral("1101.evu")});
}

// Sequence 2 as measured: the field menu's run option pressed while the diplopia-centre
// screen runs with a point entered.
TEST_F(OneRunAtATime, TheFieldRunOptionKeepsTheDiplopiaRunWhichStoresItsPoint) {
  SharedState& s = p.state;
  CentreBsvScreen* centre = fieldScreenFromMenusRunOption();
  ASSERT_NE(centre, nullptr);
  click(centre->diplopiaButton());
  settle();
  auto* screen = qobject_cast<DiplopiaScreen*>(window("CentreDipD"));
  ASSERT_NE(screen, nullptr);
  click(screen->startButton());
  pump(BallPause::kDiplopiaMs + 50 * 15 + 2);
  QTest::keyClick(screen->court(), Qt::Key_Return);  // seen single: the first entry
  ASSERT_FALSE(screen->run().points()[48].isNull());
  const QPointF entered = screen->run().points()[48];

  pressRunOption("mainB", "Test Field of &BSV");
  EXPECT_TRUE(p.dialogs.shown().isEmpty());
  EXPECT_EQ(testScreens(), QStringList{QStringLiteral("CentreDipD")});
  ASSERT_EQ(window("CentreDipD"), screen);
  EXPECT_EQ(QApplication::activeWindow(), screen);
  EXPECT_EQ(screen->run().points()[48], entered);

  // Ended with F9 on meridian 4: a diplopia-centre test with that point.
  for (int i = 0; i < 400 && screen->run().engine().MeridianIndex < 4; ++i) pump(50);
  ASSERT_EQ(screen->run().engine().MeridianIndex, 4);
  pump(BallPause::kDiplopiaMs + 100);
  QTest::keyClick(screen->court(), Qt::Key_F9);
  for (int i = 0; i < 8 && window("CentreDipD"); ++i) {
    pump(500);
    settle();
  }
  ASSERT_EQ(window("CentreDipD"), nullptr);
  EXPECT_NE(window("BSVShow2"), nullptr);
  EXPECT_EQ(s.TestInfo.Param.value(0), QStringLiteral("2"));
  EXPECT_EQ(s.BSVPoints.get(48, 1, 0), static_cast<int>(std::lround(entered.x())));
  EXPECT_EQ(s.BSVPoints.get(48, 2, 0), static_cast<int>(std::lround(entered.y())));
  EXPECT_EQ(s.FieldUnsaved, 1);
}

// The run option of every other kind during its run: the running screen comes forward,
// nothing is asked and nothing restarts.
TEST_F(OneRunAtATime, TheRunOptionOnlyBringsEveryOtherRunningScreenForward) {
  struct Case {
    const char* label;
    const char* mainButton;
    const char* menu;
    const char* runOption;
    const char* screen;
    std::function<void(QWidget*)> run;  // brings the run under way
    std::function<int(QWidget*)> progress;
  };
  const std::vector<Case> cases = {
      {"deviation", "SSCommand2", "mainA", "&Measure Deviation", "Radial9D",
       [this](QWidget* w) {
         for (int i = 0; i < 3; ++i) {
           p.clock.advance(RadialScreen::kMovePauseMs);
           QTest::keyClick(static_cast<RadialScreen*>(w)->court(), Qt::Key_Return);
         }
       },
       [](QWidget* w) { return static_cast<RadialScreen*>(w)->run().pointsDone(); }},
      {"centre BSV", "Command3D1", "mainB", "Test Field of &BSV", "CentreBSVL",
       [this](QWidget* w) { startBall<CentreBsvScreen>(w, BallPause::kCentreMs); }, &ballProgress<CentreBsvScreen>},
      {"UFOF", "SSCommand4", "mainB", "Test &UFOF", "uffTestD",
       [this](QWidget* w) { startBall<UffTestScreen>(w, BallPause::kUfofMs); }, &ballProgress<UffTestScreen>},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    p.state.BallStepPx = 2.0f;
    chooseKind(c.mainButton, c.menu);
    if (QLatin1String(c.screen) == QLatin1String("uffTestD")) p.dialogs.type(QStringLiteral("62"));  // the IPD
    newPatientAndTest(c.menu, "Pat Runner", "1201");
    // The screen the test data opened is left before it starts; the run option opens it
    // again, beside the menu.
    ASSERT_NE(window(c.screen), nullptr);
    p.windows.close(QString::fromLatin1(c.screen));
    settle();
    pressRunOption(c.menu, c.runOption);
    QWidget* screen = window(c.screen);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->isModal());
    c.run(screen);
    settle();
    const int before = c.progress(screen);
    ASSERT_GT(before, 0);

    pressRunOption(c.menu, c.runOption);
    EXPECT_TRUE(p.dialogs.shown().isEmpty()) << p.dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(testScreens(), QStringList{QString::fromLatin1(c.screen)});
    EXPECT_EQ(window(c.screen), screen);
    EXPECT_EQ(QApplication::activeWindow(), screen);
    EXPECT_EQ(c.progress(screen), before);

    closeRunWindows(p.ctx);
    settle();
  }
}


// Sequence 3 as measured: the patient dialog opened before the run and brought forward
// during it.
TEST_F(OneRunAtATime, ThePatientDialogLeftOpenAsksBeforeANewPatientTakesOverTheRun) {
  SharedState& s = p.state;
  chartPatientReadyToRun();
  click(buttonByText(window("mainA"), QStringLiteral("&New Patient")));
  settle();
  QWidget* pt = window("ptdata");
  ASSERT_NE(pt, nullptr);
  runFromTheChartMenu();
  ChartTestScreen* screen = chartScreen("TestRtN");

  p.dialogs.answer(MsgAnswer::No);
  click(pt->findChild<QPushButton*>("Command2"));  // Enter New Patient Data
  settle();
  EXPECT_EQ(p.dialogs.texts(), QStringList{kCancelQuestion});
  EXPECT_EQ(p.dialogs.last().title(), QStringLiteral("EVU - PEM"));
  ASSERT_EQ(chartScreen("TestRtN"), screen);
  EXPECT_EQ(screen->run().pointCount(), 3);
  EXPECT_EQ(s.PatientName, QStringLiteral("Pat Chartone"));
  EXPECT_EQ(pt->findChild<QLineEdit*>("Text1")->text(), QStringLiteral("Pat Chartone"));

  // Yes: the run goes, then the dialog's own questions, and the new patient is entered.
  p.dialogs.clear();
  p.dialogs.answer(MsgAnswer::Yes);
  click(pt->findChild<QPushButton*>("Command2"));
  settle();
  EXPECT_EQ(p.dialogs.texts().value(0), kCancelQuestion);
  EXPECT_EQ(p.dialogs.texts().size(), 3);
  EXPECT_TRUE(testScreens().isEmpty());
  EXPECT_EQ(s.PatientEntered, 0);
  pt->findChild<QLineEdit*>("Text1")->setText(QStringLiteral("Pat Newone"));
  pt->findChild<QLineEdit*>("Text2")->setText(QStringLiteral("030471"));
  pt->findChild<QLineEdit*>("Text3")->setText(QStringLiteral("m"));
  pt->findChild<QLineEdit*>("Text4")->setText(QStringLiteral("1102"));
  p.dialogs.clear();
  click(pt->findChild<QPushButton*>("Command3"));  // Accept
  settle();
  EXPECT_FALSE(p.dialogs.sawText(kCancelQuestion));
  EXPECT_EQ(s.PatientName, QStringLiteral("Pat Newone"));
  EXPECT_EQ(s.FileNumber, QStringLiteral("1102"));
  EXPECT_EQ(s.TestCount, 0);
  EXPECT_EQ(s.RightEyeDone, 0);
  EXPECT_TRUE(testFiles().isEmpty());
  EXPECT_NE(window("ttdata"), nullptr);
}

// The other ways a window left open from before a run replaces the held patient or test:
// each asks first. No keeps the run, its points and the patient; Yes closes the run,
// stores nothing of it, and the dialog goes on.
TEST_F(OneRunAtATime, EveryDialogLeftOpenBeforeARunAsksBeforeItReplacesThePatientOrTest) {
  SharedState& s = p.state;
  struct Case {
    const char* label;
    std::function<void()> dialogThenRun;  // the dialog opened, then a run with 3 points
    std::function<void()> press;          // what the examiner does in the dialog
  };
  writeBobsFile(1);
  auto testData = [this](bool add) {
    click(buttonByText(window("mainA"), QStringLiteral("&Test Data")));
    settle();
    QWidget* td = window("ttdata");
    ASSERT_NE(td, nullptr);
    if (!add) return;
    click(td->findChild<QPushButton*>("Command5"));  // Add Test Data
    td->findChild<QLineEdit*>("Text7")->setText(QStringLiteral("RO"));
    click(td->findChild<QPushButton*>("Command1"));  // Accept
    settle();
  };
  const std::vector<Case> cases = {
      {"patient dialog: Edit Data, another name, Accept",
       [this]() {
         chartPatientReadyToRun();
         click(buttonByText(window("mainA"), QStringLiteral("&New Patient")));
         settle();
         runFromTheChartMenu();
       },
       [this]() {
         QWidget* pt = window("ptdata");
         click(pt->findChild<QPushButton*>("Command1"));  // Edit Data
         pt->findChild<QLineEdit*>("Text1")->setText(QStringLiteral("Pat Other"));
         click(pt->findChild<QPushButton*>("Command3"));  // Accept
       }},
      {"patient dialog: Cancel forgets a loaded patient not yet accepted",
       [&]() {
         loadBobBakersFile();
         ASSERT_NE(window("ptdata"), nullptr);
         testData(true);  // the run starts from the test data
         takePoints("TestRtN", 3);
       },
       [this]() { click(window("ptdata")->findChild<QPushButton*>("BTN_Cancel")); }},
      {"test data dialog: Add Test Data, Accept",
       [&]() {
         chooseKind("Command3D3", "mainA");
         holdBobBaker();
         s.PatientEntered = 1;
         s.TestDataEntered = 1;
         completeTests(1);
         testData(false);
         runFromTheChartMenu();  // the finished test run again
       },
       [this]() {
         QWidget* td = window("ttdata");
         click(td->findChild<QPushButton*>("Command5"));
         td->findChild<QLineEdit*>("Text7")->setText(QStringLiteral("RO"));
         click(td->findChild<QPushButton*>("Command1"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    c.dialogThenRun();
    ChartTestScreen* screen = chartScreen("TestRtN");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->run().pointCount(), 3);
    const QString patient = s.PatientName;
    const int tests = s.TestCount;

    p.dialogs.clear();
    p.dialogs.answer(MsgAnswer::No);
    c.press();
    settle();
    EXPECT_EQ(p.dialogs.texts(), QStringList{kCancelQuestion});
    EXPECT_EQ(p.dialogs.last().title(), QStringLiteral("EVU - PEM"));
    ASSERT_EQ(chartScreen("TestRtN"), screen);
    EXPECT_EQ(screen->run().pointCount(), 3);
    EXPECT_EQ(testScreens(), QStringList{QStringLiteral("TestRtN")});
    EXPECT_EQ(s.PatientName, patient);
    EXPECT_EQ(s.PatientEntered, 1);
    EXPECT_EQ(s.TestCount, tests);

    p.dialogs.clear();
    p.dialogs.answer(MsgAnswer::Yes);
    c.press();
    settle();
    EXPECT_EQ(p.dialogs.texts().value(0), kCancelQuestion);
    // Gone; a test the dialog went on to start is a new run with no points.
    if (ChartTestScreen* now = chartScreen("TestRtN")) {
      EXPECT_EQ(now->run().pointCount(), 0);
    }
    EXPECT_FALSE(s.PendingChart.valid);
    EXPECT_EQ(testFiles(), QStringList{QStringLiteral("BOB1.evu")});

    for (const char* w : {"TestRtN", "ptdata", "ttdata"})
      if (window(w)) p.windows.close(QString::fromLatin1(w));
    settle();
    pressMain("Command3D1");  // another kind's menu: nothing held for the next case
  }
}

}  // namespace
}  // namespace evu::test
