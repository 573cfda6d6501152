// A run that does not end leaves the patient's tests as they were when it began. A two-eye
// test writes its right eye into the test before the left eye runs; cancelled between the
// eyes, a repeat leaves the earlier test as it was, and a new test is gone again. Whatever
// route cancels the run, the file saved afterwards is the file saved before it.
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>

#include "common/run_owner.h"
#include "shell/leave_rules.h"
#include "shell/run_flow_fixture.h"
#include "support/box_watch.h"

namespace evu::test {
namespace {

const QString kCancelQuestion = QStringLiteral("Are you sure you want to cancel testing");

class CancelledRun : public RunFlowFixture {
 public:
  QWidget* leftEyeScreen(const FlowSpec& f) { return window(f.kind == FlowKind::Chart ? "TestLtN" : f.screen); }
  // View Tests and F10: the file saved again, with no other box than the save dialog's.
  QByteArray viewedAndSavedAgain(const FlowSpec& f, const char* number) {
    p.dialogs.clear();
    viewFromTheMenu(f);
    saveFromTheResults(f, QString::fromLatin1(number));
    EXPECT_EQ(p.dialogs.texts(), QStringList{QStringLiteral("File is saved ")});
    return fileBytes(f, QString::fromLatin1(number));
  }
};

class CancelledTwoEyeRun : public CancelledRun, public ::testing::WithParamInterface<const FlowSpec*> {};

// A finished and saved test run again; its right eye ends, then Escape on the left eye
// and Yes: the test is the one saved, both eyes, notes and fields, and saves as before.
TEST_P(CancelledTwoEyeRun, ARepeatCancelledBetweenTheEyesLeavesTheTestAsItWas) {
  const FlowSpec& f = *GetParam();
  const QByteArray saved = savedFirstTest(f, "3101");
  ASSERT_FALSE(saved.isEmpty());
  const RunTests before = testsOf(p.state);

  ASSERT_NO_FATAL_FAILURE(repeatFromTheMenu(f));
  ASSERT_NO_FATAL_FAILURE(rightEye(f, 6));
  ASSERT_FALSE(testsOf(p.state) == before);  // the repeat's right eye is in the test now
  p.dialogs.clear();
  p.dialogs.answer(MsgAnswer::Yes);
  ASSERT_NO_FATAL_FAILURE(escapeOnTheLeftEye(f));
  EXPECT_EQ(p.dialogs.texts().value(0), kCancelQuestion);
  EXPECT_EQ(p.dialogs.shown().value(0).title(), QString::fromLatin1(f.title));
  EXPECT_FALSE(testInProgress(p.ctx));
  EXPECT_TRUE(testsOf(p.state) == before);

  EXPECT_EQ(viewedAndSavedAgain(f, "3101"), saved);
}

// A test added to a saved one; its right eye ends, then Escape on the left eye and Yes:
// the new test is gone, and the patient's file saves as it was, nothing asked of it.
TEST_P(CancelledTwoEyeRun, ANewTestCancelledBetweenItsEyesIsGone) {
  const FlowSpec& f = *GetParam();
  const QByteArray saved = savedFirstTest(f, "3102");
  ASSERT_FALSE(saved.isEmpty());
  ASSERT_NO_FATAL_FAILURE(loadTheSavedPatient(f, QStringLiteral("3102")));
  const RunTests before = testsOf(p.state);

  ASSERT_NO_FATAL_FAILURE(addTestData(f));
  ASSERT_EQ(p.state.TestCount, 2);
  ASSERT_NO_FATAL_FAILURE(rightEye(f, 6));
  p.dialogs.answer(MsgAnswer::Yes);
  ASSERT_NO_FATAL_FAILURE(escapeOnTheLeftEye(f));
  EXPECT_FALSE(testInProgress(p.ctx));
  EXPECT_EQ(p.state.TestCount, 1);
  EXPECT_TRUE(testsOf(p.state) == before);

  EXPECT_EQ(viewedAndSavedAgain(f, "3102"), saved);
}

// The left eye's screen closed by the window system asks as Escape does: No keeps the run
// and its right eye, Yes leaves the test as it was before the repeat.
TEST_P(CancelledTwoEyeRun, AScreenClosedByTheWindowSystemAsksAndPutsTheTestBack) {
  const FlowSpec& f = *GetParam();
  const QByteArray saved = savedFirstTest(f, "3108");
  ASSERT_FALSE(saved.isEmpty());
  const RunTests before = testsOf(p.state);
  ASSERT_NO_FATAL_FAILURE(repeatFromTheMenu(f));
  ASSERT_NO_FATAL_FAILURE(rightEye(f, 6));
  const RunTests withRightEye = testsOf(p.state);
  QPointer<QWidget> screen = leftEyeScreen(f);

  p.dialogs.clear();
  p.dialogs.answer(MsgAnswer::No);
  ASSERT_NO_FATAL_FAILURE(closeFromTheWindowSystem(screen));
  settle();
  EXPECT_EQ(p.dialogs.texts(), QStringList{kCancelQuestion});
  EXPECT_EQ(p.dialogs.last().title(), QString::fromLatin1(f.title));
  ASSERT_FALSE(screen.isNull());
  EXPECT_EQ(leftEyeScreen(f), screen.data());
  EXPECT_TRUE(screen->isVisible());
  EXPECT_TRUE(testsOf(p.state) == withRightEye);

  p.dialogs.answer(MsgAnswer::Yes);
  ASSERT_NO_FATAL_FAILURE(closeFromTheWindowSystem(screen));
  settle();
  EXPECT_FALSE(testInProgress(p.ctx));
  EXPECT_TRUE(testsOf(p.state) == before);
  EXPECT_EQ(viewedAndSavedAgain(f, "3108"), saved);
}

INSTANTIATE_TEST_SUITE_P(TwoEyeKinds, CancelledTwoEyeRun, ::testing::Values(&kChartFlow, &kDeviationFlow, &kUfofFlow),
                         [](const ::testing::TestParamInfo<const FlowSpec*>& info) {
                           switch (info.param->kind) {
                             case FlowKind::Chart: return std::string("Chart");
                             case FlowKind::Deviation: return std::string("Deviation");
                             default: return std::string("Ufof");
                           }
                         });

// A new patient's first test cancelled between its eyes: no test is left, and the menu
// asks for test data again.
TEST_F(CancelledRun, ANewPatientsFirstTestCancelledBetweenItsEyesLeavesNoTest) {
  ASSERT_NO_FATAL_FAILURE(newPatientsFirstTest(kChartFlow, "Ned First", "3103"));
  ASSERT_NO_FATAL_FAILURE(rightEye(kChartFlow, 2));
  p.dialogs.answer(MsgAnswer::Yes);
  ASSERT_NO_FATAL_FAILURE(escapeOnTheLeftEye(kChartFlow));
  const SharedState& s = p.state;
  EXPECT_EQ(s.TestCount, 0);
  EXPECT_EQ(s.TestDataEntered, 0);
  EXPECT_EQ(s.RightEyeDone, 0);
  EXPECT_TRUE(s.RightTested.isEmpty());
  p.dialogs.clear();
  click(buttonByText(menuOf(kChartFlow), QString::fromLatin1(kChartFlow.runOption)));
  settle();
  EXPECT_EQ(p.dialogs.texts(), QStringList{QStringLiteral("Enter test data first")});
}

// A screen merely left before any eye ended keeps the new test's data entered: the menu's
// run option runs it. Cancelled between its eyes then, that test is gone as well.
TEST_F(CancelledRun, ANewTestLeftBeforeItsFirstEyeWaitsForTheRunOptionAndGoesWhenCancelledLater) {
  const QByteArray saved = savedFirstTest(kChartFlow, "3104");
  ASSERT_FALSE(saved.isEmpty());
  ASSERT_NO_FATAL_FAILURE(loadTheSavedPatient(kChartFlow, QStringLiteral("3104")));
  const RunTests before = testsOf(p.state);
  ASSERT_NO_FATAL_FAILURE(addTestData(kChartFlow));
  QTest::keyClick(qobject_cast<ChartTestScreen*>(window("TestRtN"))->testArea(), Qt::Key_Escape);
  settle();
  ASSERT_EQ(window("TestRtN"), nullptr);
  EXPECT_EQ(p.state.TestCount, 2);

  p.dialogs.clear();
  click(buttonByText(menuOf(kChartFlow), QString::fromLatin1(kChartFlow.runOption)));
  settle();
  EXPECT_TRUE(p.dialogs.texts().isEmpty());  // test 2 runs: no repeat of test 1 is offered
  ASSERT_NO_FATAL_FAILURE(rightEye(kChartFlow, 3));
  p.dialogs.answer(MsgAnswer::Yes);
  ASSERT_NO_FATAL_FAILURE(escapeOnTheLeftEye(kChartFlow));
  EXPECT_TRUE(testsOf(p.state) == before);
  EXPECT_EQ(viewedAndSavedAgain(kChartFlow, "3104"), saved);
}

// Every other route that cancels a chart repeat between its eyes puts the test back.
TEST_F(CancelledRun, EveryRouteThatCancelsARepeatPutsTheTestBack) {
  struct Route {
    const char* label;
    std::function<void()> beforeTheRun;  // windows opened before the repeat starts
    std::function<void()> press;         // answered Yes to the cancel question
    std::function<void()> after;         // windows left by the route put away
  };
  auto menuButton = [this](const char* caption) {
    return [this, caption]() { click(buttonByText(menuOf(kChartFlow), QString::fromLatin1(caption))); };
  };
  const std::vector<Route> routes = {
      {"menu: New Patient", [] {}, menuButton("&New Patient"),
       [this]() { click(window("ptdata")->findChild<QPushButton*>("BTN_Cancel")); }},
      {"menu: Old Patients", [] {}, menuButton("&Old Patients"),
       [this]() { click(window("FileManager")->findChild<QPushButton*>("BTN_Cancel")); }},
      {"left eye's view: Cancel",
       [] {},
       [this]() {
         runEye("TestLtN", 7);
         click(window("dos2")->findChild<QPushButton*>("SSCommand3"));
       },
       [] {}},
      // The patient renamed keeps the tests; the file, which names the patient, is not
      // compared from here on.
      {"patient dialog left open: Edit Data, another name, Accept", menuButton("&New Patient"),
       [this]() {
         QWidget* pt = window("ptdata");
         click(pt->findChild<QPushButton*>("Command1"));  // Edit Data
         pt->findChild<QLineEdit*>("Text1")->setText(QStringLiteral("Rae Peat-Other"));
         click(pt->findChild<QPushButton*>("Command3"));  // Accept, Yes to "Is your data correct?"
       },
       [] {}},
      {"left eye's view closed by the window system",
       [] {},
       [this]() {
         runEye("TestLtN", 7);
         closeFromTheWindowSystem(window("dos2"));
       },
       [] {}},
      {"left eye's colour window, then the main menu's Exit",
       [] {},
       [this]() {
         QTest::keyClick(qobject_cast<ChartTestScreen*>(window("TestLtN"))->testArea(), Qt::Key_F3);
         settle();
         ASSERT_NE(window("ColorLE"), nullptr);
         mainMenu()->button(QStringLiteral("Command3D4"))->click();
       },
       [] {}},
  };
  const QByteArray saved = savedFirstTest(kChartFlow, "3105");
  ASSERT_FALSE(saved.isEmpty());
  for (const Route& r : routes) {
    SCOPED_TRACE(r.label);
    const RunTests before = testsOf(p.state);
    r.beforeTheRun();
    settle();
    ASSERT_NO_FATAL_FAILURE(repeatFromTheMenu(kChartFlow));
    ASSERT_NO_FATAL_FAILURE(rightEye(kChartFlow, 6));
    ASSERT_FALSE(testsOf(p.state) == before);
    p.dialogs.clear();
    r.press();
    settle();
    EXPECT_TRUE(p.dialogs.sawText(kCancelQuestion) ||
                p.dialogs.sawText(QStringLiteral("Are you sure to you to cancel testing?\r")));
    EXPECT_FALSE(testInProgress(p.ctx));
    EXPECT_TRUE(testsOf(p.state) == before);
    r.after();
    settle();
    if (p.app.quitCount > 0) break;  // Exit ends the program: the last route
    if (p.state.PatientName == QStringLiteral("Rae Peat")) {
      EXPECT_EQ(viewedAndSavedAgain(kChartFlow, "3105"), saved);
      leaveTheResults(kChartFlow);
    }
  }
  EXPECT_EQ(p.app.quitCount, 1);
}

// Escape on the UFOF screen waiting for its left eye asks now: No keeps the screen and
// the right eye, with the box left open a while; Yes drops the right eye.
TEST_F(CancelledRun, EscapeOnAWaitingUfofLeftEyeAsksFirst) {
  const QByteArray saved = savedFirstTest(kUfofFlow, "3106");
  ASSERT_FALSE(saved.isEmpty());
  const RunTests before = testsOf(p.state);
  ASSERT_NO_FATAL_FAILURE(repeatFromTheMenu(kUfofFlow));
  ASSERT_NO_FATAL_FAILURE(rightEye(kUfofFlow, 6));
  const RunTests withRightEye = testsOf(p.state);
  QPointer<QWidget> left = window("uffTestD");

  // No, the box open for five seconds of the program's time.
  p.dialogs.clear();
  p.dialogs.answer(MsgAnswer::No);
  p.dialogs.whileOpen = [this](const FakeDialogs::Shown&) { pump(5000); };
  ASSERT_NO_FATAL_FAILURE(escapeOnTheLeftEye(kUfofFlow));
  p.dialogs.whileOpen = nullptr;
  EXPECT_EQ(p.dialogs.texts(), QStringList{kCancelQuestion});
  EXPECT_EQ(p.dialogs.last().title(), QStringLiteral("EVU - UFOF"));
  ASSERT_FALSE(left.isNull());
  EXPECT_EQ(window("uffTestD"), left.data());
  EXPECT_TRUE(testsOf(p.state) == withRightEye);

  // The left eye started, its ball on the way: No holds it while the box is open and it
  // goes on after. The fake clock and posted work go on meanwhile: the run holds itself.
  p.runDuringBoxes();
  auto* screen = qobject_cast<UffTestScreen*>(window("uffTestD"));
  click(screen->startButton());
  pump(BallPause::kUfofMs + 300);
  const BallEngine& e = screen->run().engine();
  const float x = e.BallX, y = e.BallY;
  float heldX = -1, heldY = -1;
  p.dialogs.answer(MsgAnswer::No);
  p.dialogs.whileOpen = [&](const FakeDialogs::Shown&) {
    pump(2000);
    heldX = e.BallX;
    heldY = e.BallY;
  };
  QTest::keyClick(screen->court(), Qt::Key_Escape);
  p.dialogs.whileOpen = nullptr;
  EXPECT_EQ(heldX, x);
  EXPECT_EQ(heldY, y);
  pump(300);
  EXPECT_TRUE(e.BallX != x || e.BallY != y);
  EXPECT_EQ(window("uffTestD"), screen);

  // Yes: the screen goes and the test is the one saved.
  p.dialogs.answer(MsgAnswer::Yes);
  QTest::keyClick(screen->court(), Qt::Key_Escape);
  settle();
  EXPECT_EQ(window("uffTestD"), nullptr);
  EXPECT_TRUE(testsOf(p.state) == before);
  EXPECT_EQ(viewedAndSavedAgain(kUfofFlow, "3106"), saved);
}

// The run option during a field run whose colour dialog is open brings the screen
// forward with its dialog over it, the dialog holding the focus.
TEST_F(CancelledRun, TheRunBroughtForwardComesWithItsOpenColourDialog) {
  ASSERT_NO_FATAL_FAILURE(newPatientsFirstTest(kBsvFlow, "Col Dialog", "3107"));
  // The screen the test data opened is left before the test; the run option opens it
  // again beside the menu.
  QTest::keyClick(qobject_cast<CentreBsvScreen*>(window("CentreBSVL"))->startButton(), Qt::Key_Escape);
  settle();
  ASSERT_EQ(window("CentreBSVL"), nullptr);
  click(buttonByText(menuOf(kBsvFlow), QString::fromLatin1(kBsvFlow.runOption)));
  settle();
  auto* screen = qobject_cast<CentreBsvScreen*>(window("CentreBSVL"));
  ASSERT_NE(screen, nullptr);
  QTest::keyClick(screen->startButton(), Qt::Key_F4);
  settle();
  auto* dialog = screen->findChild<QColorDialog*>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->isVisible());

  QWidget* menu = menuOf(kBsvFlow);
  menu->activateWindow();
  settle();
  ASSERT_EQ(QApplication::activeWindow(), menu);
  p.dialogs.clear();
  click(buttonByText(menu, QString::fromLatin1(kBsvFlow.runOption)));
  settle();
  EXPECT_TRUE(p.dialogs.shown().isEmpty());
  EXPECT_EQ(window("CentreBSVL"), screen);
  EXPECT_EQ(QApplication::activeWindow(), dialog);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->window(), dialog);
  dialog->reject();
  settle();
}

// A run started from the menu's run option, by a click or by its access key, then
// cancelled from the menu (New Patient by its access key, "Are you sure you want to cancel
// testing", Yes): the option, checked and holding the focus, is drawn as a click leaves it,
// never with the focus frame the keyboard's moves (Tab, Shift+Tab) show.
struct RunOptionRoute {
  const char* label;
  const FlowSpec* flow;
  bool byAccessKey;
};

class RunOptionAfterACancelledRun : public CancelledRun, public ::testing::WithParamInterface<RunOptionRoute> {
 public:
  // The screen the test data opened left before the test: the test waits for the run option.
  void leaveTheScreenUnrun(const FlowSpec& f) {
    QWidget* screen = window(f.screen);
    ASSERT_NE(screen, nullptr);
    QWidget* keys = screen;
    if (auto* chart = qobject_cast<ChartTestScreen*>(screen)) keys = chart->testArea();
    if (auto* radial = qobject_cast<RadialScreen*>(screen)) keys = radial->court();
    if (auto* ufof = qobject_cast<UffTestScreen*>(screen)) keys = ufof->startButton();
    p.clock.advance(RadialScreen::kMovePauseMs);
    QTest::keyClick(keys, Qt::Key_Escape);
    settle();
    ASSERT_EQ(window(f.screen), nullptr);
    ASSERT_FALSE(testInProgress(p.ctx));
  }
  void bringForward(QWidget* menu) {
    menu->activateWindow();
    settle();
    ASSERT_EQ(QApplication::activeWindow(), menu);
  }
};

TEST_P(RunOptionAfterACancelledRun, IsDrawnAsAClickLeavesIt) {
  const RunOptionRoute& r = GetParam();
  const FlowSpec& f = *r.flow;
  ASSERT_NO_FATAL_FAILURE(newPatientsFirstTest(f, "Opt Look", "3109"));
  ASSERT_NO_FATAL_FAILURE(leaveTheScreenUnrun(f));
  QWidget* menu = menuOf(f);
  ASSERT_NE(menu, nullptr);
  ASSERT_NO_FATAL_FAILURE(bringForward(menu));
  const QString caption = QString::fromLatin1(f.runOption);
  QAbstractButton* option = buttonByText(menu, caption);
  ASSERT_NE(option, nullptr);
  ASSERT_FALSE(option->hasFocus());  // the route gives it the focus

  p.dialogs.clear();
  if (f.kind == FlowKind::Ufof) p.dialogs.type(QStringLiteral("62"));  // the IPD its screen asks for
  if (r.byAccessKey) {
    const QChar letter = caption.at(caption.indexOf(QLatin1Char('&')) + 1).toUpper();
    QTest::keyClick(menu->windowHandle(), static_cast<Qt::Key>(letter.unicode()), Qt::AltModifier);
  } else {
    QTest::mouseClick(option, Qt::LeftButton);
  }
  settle();
  ASSERT_NE(window(f.screen), nullptr) << "the run did not start";
  ASSERT_TRUE(testInProgress(p.ctx));
  // The screen is given the keyboard; then the examiner goes back to the menu.
  ASSERT_NO_FATAL_FAILURE(bringForward(window(f.screen)));
  ASSERT_NO_FATAL_FAILURE(bringForward(menu));
  p.dialogs.clear();
  p.dialogs.answer(MsgAnswer::Yes);
  QTest::keyClick(menu->windowHandle(), Qt::Key_N, Qt::AltModifier);
  settle();
  EXPECT_EQ(p.dialogs.texts(), QStringList{kCancelQuestion});
  EXPECT_EQ(window(f.screen), nullptr);
  EXPECT_FALSE(testInProgress(p.ctx));
  auto* patient = qobject_cast<Form*>(window("ptdata"));
  ASSERT_NE(patient, nullptr);
  patient->dismiss();
  settle();
  ASSERT_NO_FATAL_FAILURE(bringForward(menu));

  EXPECT_TRUE(option->hasFocus());
  EXPECT_TRUE(option->isChecked());
  EXPECT_FALSE(option->isDown());
  EXPECT_FALSE(menu->testAttribute(Qt::WA_KeyboardFocusChange)) << "the menu shows the keyboard's focus frame";
  const QImage shown = option->grab().toImage();
  menu->setAttribute(Qt::WA_KeyboardFocusChange, false);
  EXPECT_TRUE(option->grab().toImage() == shown) << "the option is drawn with the keyboard's focus frame";
}

INSTANTIATE_TEST_SUITE_P(
    Routes, RunOptionAfterACancelledRun,
    ::testing::Values(RunOptionRoute{"ChartClicked", &kChartFlow, false},
                      RunOptionRoute{"ChartAccessKey", &kChartFlow, true},
                      RunOptionRoute{"DeviationClicked", &kDeviationFlow, false},
                      RunOptionRoute{"DeviationAccessKey", &kDeviationFlow, true},
                      RunOptionRoute{"UfofClicked", &kUfofFlow, false},
                      RunOptionRoute{"UfofAccessKey", &kUfofFlow, true}),
    [](const ::testing::TestParamInfo<RunOptionRoute>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace evu::test
