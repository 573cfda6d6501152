// A waiting question stays where the examiner sees it, on a real desktop, through the X
// server (XTEST), whatever the examiner turns to meanwhile:
//  - a click on the full-screen test screen or on a menu, or a panel's task button bringing
//    the main menu forward, leaves the question (or the screen it is drawn on) above every
//    window of the program, and a key typed at the window turned to before the question is
//    back never answers it unseen; the question then takes its keys;
//  - text another program drops on a field behind a question is refused;
//  - the deviation screen minimised and restored with its first notice drawn on it answers
//    Return at once.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QThread>
#include <ostream>
#include <string>

#include "answerable_boxes_fixture.h"
#include "common/shared_state.h"
#include "records/patient_rules.h"
#include "x_dnd.h"

using namespace evu;
using namespace evu::test;

namespace {

const QString kNotice = QStringLiteral("Now testing the Right Eye");
const QString kTestDataQuestion = QStringLiteral("Is the test data correct?");

class AnswerableBoxesInSightBase : public AnswerableBoxes {
 protected:
  // The program up, its main menu's Measure Deviation pressed: the deviation menu.
  void openTheDeviationMenu() { openTestMenu("SSCommand2", "mainA"); }

  // The window the question stands in: its own, or the one it is drawn on.
  static QWidget* questionWindow(QMessageBox* box) { return box->window(); }
};

// ---- turning to another window while a question waits ---------------------------------------

class AnswerableBoxesInSight;

struct TurnedTo {
  const char* label;
  // Brings the program to a question left waiting, which then runs whileItWaits().
  void (*reach)(AnswerableBoxesInSight&);
  // The examiner turns to another window of the program: the one now meant to have the
  // keyboard.
  QWidget* (*turn)(AnswerableBoxesInSight&, QMessageBox*);
  QMessageBox::StandardButton returnAnswers;
};

void PrintTo(const TurnedTo& c, std::ostream* os) { *os << c.label; }

class AnswerableBoxesInSight : public AnswerableBoxesInSightBase, public ::testing::WithParamInterface<TurnedTo> {
 public:
  // The chart test runs with a point and its menu asks "cancel testing" (Alt+N), a window of
  // its own over the menu.
  static void chartMenuAsks(AnswerableBoxesInSight& t) {
    ASSERT_NO_FATAL_FAILURE(t.runAChartTestWithAPoint());
    ASSERT_NO_FATAL_FAILURE(t.turnTo(t.menu));
    t.hookOn(kCancelTesting);
    ASSERT_TRUE(t.user.tap("n", {"Alt_L"}));
  }
  // The patient dialog of a patient whose test was left unrun, its "Enter New Patient Data"
  // clicked.
  static void patientDialogAsks(AnswerableBoxesInSight& t) {
    ASSERT_NO_FATAL_FAILURE(t.startTest("SSCommand2", "mainA", "Radial9D"));
    const unsigned long screenId = t.screen->winId();
    ASSERT_TRUE(t.user.tap("Escape"));
    // The examiner clicks the menu once the screen has gone from the X server and the menu
    // has the keyboard again; the screen still standing there would take the click.
    ASSERT_TRUE(t.within([&] { return (!t.screen || !t.screen->isVisible()) && offTheScreen(t.x, screenId); },
                         "Escape leaves the screen"));
    ASSERT_TRUE(t.within([&] { return hasKeyboard(t.menu); }, "the menu has the keyboard again"));
    ASSERT_TRUE(t.clickOn(buttonByText(t.menu, QStringLiteral("&New Patient"))));
    QWidget* patient = waitForWindow(*t.program, QStringLiteral("ptdata"));
    ASSERT_TRUE(patient);
    ASSERT_TRUE(settled(t.x, patient));
    t.hookOn(QString(kNewPatientQuestion1).section(QLatin1Char('\r'), 0, 0));
    ASSERT_TRUE(t.clickOn(buttonOf(patient, "Command2")));
  }
  // The deviation menu's test data accepted: "Is the test data correct?" over the dialog.
  static void testDataAsks(AnswerableBoxesInSight& t) {
    ASSERT_NO_FATAL_FAILURE(t.openTheDeviationMenu());
    t.hookOn(kTestDataQuestion);
    ASSERT_NO_FATAL_FAILURE(enterNewPatientAndTestData(*t.program, t.menu));
  }
  // The deviation screen's first notice, drawn on the screen.
  static void deviationScreenAsks(AnswerableBoxesInSight& t) {
    ASSERT_NO_FATAL_FAILURE(t.openTheDeviationMenu());
    t.hookOn(kNotice);
    ASSERT_NO_FATAL_FAILURE(enterNewPatientAndTestData(*t.program, t.menu));
  }

  static QWidget* clickTheScreen(AnswerableBoxesInSight& t, QMessageBox* box) {
    return t.clickOnly(t.screen, box, t.menu);
  }
  static QWidget* clickTheMenu(AnswerableBoxesInSight& t, QMessageBox* box) {
    return t.clickOnly(t.menu, box, t.find("ptdata"));
  }
  static QWidget* mainMenuFromThePanel(AnswerableBoxesInSight& t, QMessageBox*) {
    t.x.activate(t.mainMenu->winId());
    return t.mainMenu;
  }

 protected:
  // The question whose text starts with `text` is left waiting: whileItWaits() looks at it.
  void hookOn(const QString& text) {
    hooked = text;
    questions.whenAsked(text, [this](QMessageBox* box) { whileItWaits(box); });
  }

  // A click where `w` shows and neither `clear` nor the question covers it: the window it
  // lands on.
  QWidget* clickOnly(QWidget* w, QMessageBox* box, QWidget* clear) {
    std::optional<QPoint> at;
    waitUntil([&] { return (at = pointOnlyOf(w, {questionWindow(box), clear})).has_value(); });
    if (!at) {
      ADD_FAILURE() << qPrintable(nameOf(w)) << " is covered whole; " << qPrintable(screenNow());
      return nullptr;
    }
    user.click(*at);
    return w;
  }

  // While the question waits the examiner turns to another window; a key typed there at once,
  // before the question is back, answers nothing; the question comes back above every window
  // of the program with the keyboard, and answers Return.
  void whileItWaits(QMessageBox* box) {
    QPointer<QMessageBox> alive(box);
    const auto takeAway = qScopeGuard([&] {
      if (alive && alive->isVisible()) alive->reject();
    });
    ASSERT_TRUE(settled(x, questionWindow(box))) << qPrintable(screenNow());
    ASSERT_TRUE(giveTheKeyboard(questionWindow(box)));
    QWidget* turnedTo = GetParam().turn(*this, box);
    ASSERT_TRUE(turnedTo);
    // The window manager gives the window turned to the keyboard; the program is not let run
    // meanwhile, so the key typed then is on its way before the program can bring the
    // question back.
    const unsigned long id = turnedTo->winId();
    QElapsedTimer t;
    t.start();
    while (!x.hasTheKeyboard(id) && t.elapsed() < 1500) QThread::msleep(5);
    if (x.hasTheKeyboard(id)) {
      ASSERT_TRUE(user.tap("Return"));
      ASSERT_TRUE(keysReachedTheProgram());
      QTest::qWait(kKeysDoneMs);
      ASSERT_TRUE(alive && alive->isVisible()) << "Return typed at " << qPrintable(nameOf(turnedTo))
                                               << " answered the question; " << qPrintable(questions.describe());
    } else {
      std::printf("[   NOTE   ] the window manager kept the keyboard off %s\n", qPrintable(nameOf(turnedTo)));
    }
    EXPECT_TRUE(eventually([&] { return aboveEveryWindow(alive); })) << qPrintable(screenNow());
    ASSERT_TRUE(within([&] { return alive && hasKeyboard(questionWindow(alive)); },
                       "the question is back with the keyboard"));
    ASSERT_TRUE(user.tap("Return"));
    ASSERT_TRUE(within([&] { return !alive || !alive->isVisible(); }, "Return answers the question"));
  }

  const Questions::Asked* hookedQuestion() const {
    for (const Questions::Asked& a : questions.asked())
      if (a.text.startsWith(hooked)) return &a;
    return nullptr;
  }

  QString hooked;
};

TEST_P(AnswerableBoxesInSight, TheQuestionComesBackInFrontAndNoKeyAnswersItUnseen) {
  const TurnedTo& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(c.reach(*this));
  ASSERT_TRUE(within([&] { return hookedQuestion() && !shownBox(); }, "the question came and went", 30000))
      << qPrintable(questions.describe());
  const Questions::Asked* q = hookedQuestion();
  EXPECT_FALSE(q->takenAway) << qPrintable(questions.describe());
  EXPECT_EQ(q->answer, c.returnAnswers) << qPrintable(questions.describe());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerableBoxesInSight,
    ::testing::Values(TurnedTo{"CancelTestingClickOnTheScreen", &AnswerableBoxesInSight::chartMenuAsks,
                               &AnswerableBoxesInSight::clickTheScreen, QMessageBox::No},
                      TurnedTo{"CancelTestingMainMenuFromThePanel", &AnswerableBoxesInSight::chartMenuAsks,
                               &AnswerableBoxesInSight::mainMenuFromThePanel, QMessageBox::No},
                      TurnedTo{"NewPatientClickOnTheMenu", &AnswerableBoxesInSight::patientDialogAsks,
                               &AnswerableBoxesInSight::clickTheMenu, QMessageBox::No},
                      TurnedTo{"TestDataMainMenuFromThePanel", &AnswerableBoxesInSight::testDataAsks,
                               &AnswerableBoxesInSight::mainMenuFromThePanel, QMessageBox::Yes},
                      TurnedTo{"NoticeOnTheScreenMainMenuFromThePanel", &AnswerableBoxesInSight::deviationScreenAsks,
                               &AnswerableBoxesInSight::mainMenuFromThePanel, QMessageBox::Ok}),
    [](const ::testing::TestParamInfo<TurnedTo>& info) { return std::string(info.param.label); });

// ---- a drop from another program ---------------------------------------------------------------

// The examiner types the examiner's name into the test data dialog, and another program's text
// dragged onto that field while "Is the test data correct?" waits is refused: the test is
// stored with the name typed. The same drop with no question waiting goes in.
TEST_F(AnswerableBoxesInSightBase, ADropFromAnotherProgramBehindAQuestionIsRefused) {
  XDropSource other;
  ASSERT_TRUE(other.connected());
  ASSERT_NO_FATAL_FAILURE(openTheDeviationMenu());
  QPointer<QWidget> testData = enterNewPatient(*program, menu);
  ASSERT_TRUE(testData);
  ASSERT_TRUE(settled(x, testData));
  QPointer<QLineEdit> examiner = testData->findChild<QLineEdit*>(QStringLiteral("Text7"));
  ASSERT_TRUE(examiner && examiner->isEnabled());
  const auto pump = [] { QTest::qWait(10); };
  const auto at = [&] { return middleOnScreen(x, examiner); };
  // The field is where the drop lands: on top there, no window going off the screen over it.
  const auto onTop = [&] {
    const std::optional<QPoint> p = at();
    return p && onTopAt(x, examiner, *p);
  };

  examiner->clear();
  ASSERT_TRUE(within(onTop, "the examiner's field is on top where it shows"));
  const XDropSource::Outcome before = other.dropText(*at(), QStringLiteral("Dr "), pump, kStateWaitMs);
  ASSERT_TRUE(before.accepted && before.finished) << "the drop with no question waiting: " << qPrintable(before.what);
  ASSERT_TRUE(within([&] { return examiner && examiner->text() == QStringLiteral("Dr "); }, "the drop goes in"));
  examiner->setText(QStringLiteral("Dr Behind"));

  questions.whenAsked(kTestDataQuestion, [&](QMessageBox* box) {
    QPointer<QMessageBox> alive(box);
    const auto takeAway = qScopeGuard([&] {
      if (alive && alive->isVisible()) alive->reject();
    });
    ASSERT_TRUE(settled(x, box->window())) << qPrintable(screenNow());
    // The question, centred over the dialog, covers the field: the examiner moves it aside.
    box->move(x.freeArea().topLeft() + QPoint(20, 20));
    ASSERT_TRUE(settled(x, box)) << qPrintable(screenNow());
    const std::optional<XFrame> q = x.frameOf(box->winId());
    const std::optional<QPoint> target = at();
    ASSERT_TRUE(q && target && !q->frame.contains(*target))
        << "the field is under the question; " << qPrintable(screenNow());
    ASSERT_TRUE(within(onTop, "the examiner's field is on top beside the question"));
    const QString was = examiner->text();
    const XDropSource::Outcome during = other.dropText(*target, QStringLiteral("DROPPED"), pump, kStateWaitMs);
    EXPECT_TRUE(during.targetFound) << qPrintable(during.what);
    EXPECT_FALSE(during.accepted) << qPrintable(during.what);
    // A drop the field took would be in it before the program told the drag it had finished,
    // which dropText waits for; a refused one was never let go.
    EXPECT_EQ(examiner->text(), was) << "the drop reached a field behind the question";
    ASSERT_TRUE(clickOn(alive->button(QMessageBox::Yes)));
    ASSERT_TRUE(within([&] { return !alive || !alive->isVisible(); }, "Yes answers the question"));
  });
  QTimer::singleShot(0, testData->findChild<QPushButton*>(QStringLiteral("Command1")), &QAbstractButton::click);
  ASSERT_TRUE(within([&] { return shownWindow("Radial9D"); }, "the test starts", 20000)) << qPrintable(questions.describe());
  const QStringList names = program->context().state->TestInfo.Examiner;
  EXPECT_TRUE(names.contains(QStringLiteral("Dr Behind"))) << qPrintable(names.join(QLatin1Char('|')));
  for (const QString& n : names) EXPECT_FALSE(n.contains(QStringLiteral("DROPPED"))) << qPrintable(n);
}

// ---- the deviation screen minimised and restored with its notice --------------------------------

// The deviation screen's first notice is drawn on the screen. Minimised through the window
// manager and restored from the panel, the screen gives the keyboard back to the notice, which
// answers Return at once.
TEST_F(AnswerableBoxesInSightBase, ARestoredScreensNoticeAnswersReturn) {
  constexpr qint64 kAtOnceMs = 300;
  ASSERT_NO_FATAL_FAILURE(openTheDeviationMenu());
  qint64 answeredInMs = -1;
  bool notMinimised = false;
  questions.whenAsked(kNotice, [&](QMessageBox* box) {
    QPointer<QMessageBox> alive(box);
    const auto takeAway = qScopeGuard([&] {
      if (alive && alive->isVisible()) alive->reject();
    });
    ASSERT_FALSE(box->isWindow()) << "the notice is not drawn on the screen";
    screen = box->window();
    ASSERT_TRUE(settled(x, screen)) << qPrintable(screenNow());
    ASSERT_TRUE(giveTheKeyboard(screen));
    const std::optional<::testing::AssertionResult> restored = minimiseAndRestore(screen, [] { QTest::qWait(300); });
    if (!restored) {
      notMinimised = true;
      return;
    }
    ASSERT_TRUE(*restored);
    ASSERT_TRUE(within([&] { return screen && hasKeyboard(screen); }, "the screen has the keyboard again"));
    QElapsedTimer sinceTyped;
    sinceTyped.start();
    ASSERT_TRUE(user.tap("Return"));
    ASSERT_TRUE(within([&] { return !alive || !alive->isVisible(); }, "Return answers the notice"));
    answeredInMs = sinceTyped.elapsed();
  });
  ASSERT_NO_FATAL_FAILURE(enterNewPatientAndTestData(*program, menu));
  ASSERT_TRUE(within([&] { return questions.asked().size() >= 3 && !shownBox(); }, "the notice came and went", 30000));
  if (notMinimised) GTEST_SKIP() << "the window manager does not minimise the screen; " << qPrintable(screenNow());
  const Questions::Asked& notice = questions.asked().last();
  EXPECT_TRUE(notice.text.startsWith(kNotice)) << qPrintable(questions.describe());
  EXPECT_EQ(notice.answer, QMessageBox::Ok) << qPrintable(questions.describe());
  EXPECT_GE(answeredInMs, 0);
  EXPECT_LT(answeredInMs, kAtOnceMs) << "Return answered the restored screen's notice " << answeredInMs
                                     << " ms after it was typed";
  EXPECT_TRUE(testInProgress(program->context()));
}

}  // namespace
