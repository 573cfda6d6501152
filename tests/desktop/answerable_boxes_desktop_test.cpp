// The program's questions as the examiner meets them on a real desktop, asked while a test
// runs: each comes where it can be seen and answered, and answers the key or click the
// examiner gives it, through the X server (XTEST), whoever has the keyboard:
//  - the main menu closed by the window manager while a test screen's colour dialog is up and
//    the keyboard is in another program: "cancel testing" stands above the dialog;
//  - a menu closed a second time while its own question waits stays on the screen;
//  - keys typed right behind a run option that brings a running screen back act on that
//    screen, never on the menu they were typed in;
//  - a question minimised and restored answers its keys at once, and a key typed before a
//    click on its button goes with that answer.
// Every question is logged with the window it was drawn on and its answer. A question the
// test does not answer is taken away after a while (No), so that a failure never holds the run.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDialogButtonBox>
#include <ostream>
#include <string>

#include "answerable_boxes_fixture.h"

using namespace evu;
using namespace evu::test;

namespace {

// ---- the colour dialog over a test screen ----------------------------------------------------

struct OverTheColourDialog {
  const char* label;
  const char* mainButton;
  const char* screen;
  const char* colourKey;
  bool byClick;  // No clicked; else Escape typed once the question has the keyboard
};

void PrintTo(const OverTheColourDialog& c, std::ostream* os) { *os << c.label; }

class AnswerableBoxesOverTheColourDialog : public AnswerableBoxes,
                                           public ::testing::WithParamInterface<OverTheColourDialog> {};

// A test screen's colour dialog up, the keyboard in another program: the window manager's
// close of the main menu asks "cancel testing" as a window of its own standing above the
// dialog, where the examiner sees it. It answers Escape or a click on No, the run goes on and
// the colour dialog still answers its Cancel.
TEST_P(AnswerableBoxesOverTheColourDialog, TheMainMenusQuestionStandsAboveItAndAnswers) {
  const OverTheColourDialog& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(startTest(c.mainButton, "mainB", c.screen));
  ASSERT_TRUE(user.tap(c.colourKey));
  QPointer<QColorDialog> colours;
  ASSERT_TRUE(within([&] { return (colours = shownBox<QColorDialog>()) != nullptr; }, "the colour dialog opens"));
  ASSERT_TRUE(settled(x, colours)) << qPrintable(screenNow());

  XOtherProgram other(QStringLiteral("Another program"), QSize(240, 160));
  ASSERT_TRUE(turnToAnotherProgram(other));

  questions.whenAsked([&](QMessageBox* box) {
    QPointer<QMessageBox> alive(box);
    const auto takeAway = qScopeGuard([&] {
      if (alive && alive->isVisible()) alive->reject();
    });
    ASSERT_TRUE(box->isWindow()) << "drawn on " << qPrintable(nameOf(box->window())) << ", under the colour dialog; "
                                 << qPrintable(screenNow());
    ASSERT_TRUE(settled(x, box)) << "the question is not on the screen; " << qPrintable(screenNow());
    ASSERT_TRUE(colours);
    EXPECT_TRUE(standsAbove(x, box, colours)) << qPrintable(screenNow());
    if (c.byClick) {
      ASSERT_TRUE(clickOn(box->button(QMessageBox::No)));
    } else {
      ASSERT_TRUE(giveTheKeyboard(box));
      ASSERT_TRUE(user.tap("Escape"));
    }
    ASSERT_TRUE(within([&] { return !alive || !alive->isVisible(); }, "the question is answered"));
  });
  x.askToClose(mainMenu->winId());
  ASSERT_TRUE(within([&] { return !questions.asked().isEmpty() && !shownBox(); }, "the question came and went", 20000));
  ASSERT_EQ(questions.asked().size(), 1) << qPrintable(questions.describe());
  EXPECT_EQ(questions.asked()[0].text, kCancelTesting);
  EXPECT_EQ(questions.asked()[0].answer, QMessageBox::No) << qPrintable(questions.describe());
  ASSERT_NO_FATAL_FAILURE(expectTheRunGoesOn(0));

  ASSERT_TRUE(colours && colours->isVisible()) << "the colour dialog went; " << qPrintable(screenNow());
  auto* buttons = colours->findChild<QDialogButtonBox*>();
  ASSERT_TRUE(buttons);
  ASSERT_TRUE(clickOn(buttons->button(QDialogButtonBox::Cancel)));
  EXPECT_TRUE(within([&] { return !colours || !colours->isVisible(); }, "Cancel closes the colour dialog"));
  expectTheRunGoesOn(0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerableBoxesOverTheColourDialog,
    ::testing::Values(OverTheColourDialog{"UfofEscape", "SSCommand4", "uffTestD", "F4", false},
                      OverTheColourDialog{"UfofClick", "SSCommand4", "uffTestD", "F4", true},
                      OverTheColourDialog{"CentreBsvEscape", "Command3D1", "CentreBSVL", "F6", false},
                      OverTheColourDialog{"CentreBsvClick", "Command3D1", "CentreBSVL", "F6", true}),
    [](const ::testing::TestParamInfo<OverTheColourDialog>& info) { return std::string(info.param.label); });

// ---- a second close while the question waits -------------------------------------------------

struct SecondClose {
  const char* label;
  const char* menu;
};

void PrintTo(const SecondClose& c, std::ostream* os) { *os << c.label; }

class AnswerableBoxesSecondClose : public AnswerableBoxes, public ::testing::WithParamInterface<SecondClose> {};

// The window manager's close of a menu during a test asks "cancel testing"; closed again
// while that question waits, the menu stays on the screen, the same X window, and after No
// it is still there with the run going on.
TEST_P(AnswerableBoxesSecondClose, LeavesTheMenuOnTheScreenWhileItsQuestionWaits) {
  ASSERT_NO_FATAL_FAILURE(runAChartTestWithAPoint());
  QPointer<QWidget> closed = find(GetParam().menu);
  ASSERT_TRUE(closed && closed->isVisible());
  const unsigned long id = closed->winId();
  const auto onTheScreen = [&] {
    const std::optional<XFrame> f = x.frameOf(id);
    return closed && closed->isVisible() && closed->winId() == id && f && f->viewable;
  };
  Closes closes(closed);
  questions.whenAsked([&](QMessageBox* box) {
    QPointer<QMessageBox> alive(box);
    const auto takeAway = qScopeGuard([&] {
      if (alive && alive->isVisible()) alive->reject();
    });
    ASSERT_TRUE(settled(x, box->window())) << qPrintable(screenNow());
    x.askToClose(id);
    ASSERT_TRUE(within([&] { return closes.count() == 2; }, "the second close reaches the program"));
    EXPECT_TRUE(holdsFor([&] { return onTheScreen() && alive && alive->isVisible(); },
                         "the menu stays on the screen while its question waits", 500));
    ASSERT_TRUE(alive);
    ASSERT_TRUE(clickOn(alive->button(QMessageBox::No)));
    ASSERT_TRUE(within([&] { return !alive || !alive->isVisible(); }, "No answers the question"));
  });
  x.askToClose(id);
  ASSERT_TRUE(within([&] { return !questions.asked().isEmpty() && !shownBox(); }, "the question came and went", 20000));
  ASSERT_EQ(questions.asked().size(), 1) << qPrintable(questions.describe());
  EXPECT_EQ(questions.asked()[0].text, kCancelTesting);
  EXPECT_EQ(questions.asked()[0].answer, QMessageBox::No) << qPrintable(questions.describe());
  EXPECT_TRUE(holdsFor(onTheScreen, "the menu is on the screen after No"));
  EXPECT_EQ(find(GetParam().menu), closed.data());
  expectTheRunGoesOn(1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnswerableBoxesSecondClose,
                         ::testing::Values(SecondClose{"MainMenu", "mainC"}, SecondClose{"ChartMenu", "mainA"}),
                         [](const ::testing::TestParamInfo<SecondClose>& info) { return std::string(info.param.label); });

// ---- keys typed behind a run option that brings the running screen back ----------------------

struct BehindTheRunOption {
  const char* label;
  const char* key;  // typed at once behind Alt+P
  bool alt;
  bool returnAfterAPause;
  bool screenAsks;  // the screen's own "cancel testing", answered No by Return
};

void PrintTo(const BehindTheRunOption& c, std::ostream* os) { *os << c.label; }

class AnswerableBoxesBehindTheRunOption : public AnswerableBoxes,
                                          public ::testing::WithParamInterface<BehindTheRunOption> {};

// The chart test runs with a point; the examiner turns to its menu and types the run option
// ("&Plot Eye Movements (PEM)", Alt+P), which brings the running screen back, with keys right
// behind it. They act on the screen: Escape asks the screen's own "cancel testing" (drawn
// on it), which the Return typed a moment later answers No, its default; New Patient (Alt+N)
// does nothing there. The menu asks nothing, and the run goes on with its point.
TEST_P(AnswerableBoxesBehindTheRunOption, ReachTheScreenItBringsBack) {
  const BehindTheRunOption& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(runAChartTestWithAPoint());
  ASSERT_TRUE(buttonByText(menu, QStringLiteral("&Plot Eye Movements (PEM)")));
  ASSERT_NO_FATAL_FAILURE(turnTo(menu));
  ASSERT_TRUE(holdsFor([&] { return hasKeyboard(menu); }, "the menu keeps the keyboard"));

  bool typed = false;
  ASSERT_TRUE(user.tap("p", {"Alt_L"}));
  ASSERT_TRUE(c.alt ? user.tap(c.key, {"Alt_L"}) : user.tap(c.key));
  if (c.returnAfterAPause) {
    QTimer::singleShot(kPauseMs, menu, [&] {
      EXPECT_TRUE(user.tap("Return"));
      typed = true;
    });
  } else {
    typed = true;
  }
  ASSERT_TRUE(within([&] { return typed; }, "every key typed"));
  // Whatever the keys would still do, and any question they ask, comes meanwhile.
  ASSERT_TRUE(keysReachedTheProgram());
  QTest::qWait(kKeysDoneMs);
  ASSERT_TRUE(within([&] { return !shownBox(); }, "no question left", kUnansweredMs + 1000));

  if (c.screenAsks) {
    ASSERT_EQ(questions.asked().size(), 1) << qPrintable(questions.describe());
    const Questions::Asked& a = questions.asked()[0];
    EXPECT_EQ(a.text, kCancelTesting);
    EXPECT_TRUE(a.on && a.on == screen) << "not the screen's own question: " << qPrintable(questions.describe());
    EXPECT_EQ(a.answer, QMessageBox::No) << qPrintable(questions.describe());
  } else {
    EXPECT_TRUE(questions.asked().isEmpty()) << qPrintable(questions.describe());
  }
  expectTheRunGoesOn(1);
  EXPECT_TRUE(holdsFor([&] { return hasKeyboard(screen); }, "the screen has the keyboard"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerableBoxesBehindTheRunOption,
    ::testing::Values(BehindTheRunOption{"EscapeThenReturn", "Escape", false, true, true},
                      BehindTheRunOption{"NewPatient", "n", true, false, false}),
    [](const ::testing::TestParamInfo<BehindTheRunOption>& info) { return std::string(info.param.label); });

// ---- a slow window manager ------------------------------------------------------------------

// The window manager is slow (a busy computer: stopped here): the deviation menu, not on the
// screen, is brought forward, and right behind it the run option brings the running screen back
// in front of it. The window manager puts the menu on the screen late, and only then is the
// menu's own asking for the keyboard carried out: it must not take the keyboard from the screen
// the examiner sees, nor bring the menu over it.
TEST_F(AnswerableBoxes, AWindowPutOnTheScreenLateTakesNoKeyboardFromTheScreenInFront) {
  ASSERT_NO_FATAL_FAILURE(runAChartTestWithAPoint());
  menu->hide();
  const unsigned long menuId = menu->winId();
  ASSERT_TRUE(within(
      [&] {
        const std::optional<XFrame> f = x.frameOf(menuId);
        return !menu->windowHandle()->isExposed() && (!f || !f->viewable);
      },
      "the menu leaves the screen"));
  {
    const StoppedWindowManager stopped;
    if (!stopped.stopped()) GTEST_SKIP() << "the window manager cannot be stopped here";
    program->context().windows->show(QStringLiteral("mainA"));
    ASSERT_TRUE(bringRunForward(program->context()));
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(within([&] { return menu->windowHandle()->isExposed(); }, "the menu is back on the screen"));
  // What the program asked when the menu came, the window manager has done.
  ASSERT_TRUE(x.windowManagerCaughtUp(kStateWaitMs));
  EXPECT_TRUE(x.hasTheKeyboard(screen->winId())) << qPrintable(screenNow());
  EXPECT_TRUE(holdsFor([&] { return keysGoTo(screen); }, "the screen keeps the keyboard")) << qPrintable(screenNow());
  EXPECT_EQ(x.topLevelAt(x.screenRect().center()), x.topLevelOf(screen->winId())) << qPrintable(screenNow());
  ASSERT_TRUE(user.tap("Return"));
  ASSERT_TRUE(within([&] { return chart && chart->run().pointCount() == 2; }, "Return takes a point on the screen"));
  expectTheRunGoesOn(2);
}

// ---- a question minimised and restored -------------------------------------------------------

struct Restored {
  const char* label;
  bool keyThenClick;  // Alt+O (the menu's Old Patients) typed, then No clicked; else Escape
};

void PrintTo(const Restored& c, std::ostream* os) { *os << c.label; }

class AnswerableBoxesMinimisedAndRestored : public AnswerableBoxes, public ::testing::WithParamInterface<Restored> {};

// The chart menu's "cancel testing" (its New Patient during the test), a window of its own,
// minimised through the window manager and restored: Escape typed then answers it at once;
// a key typed right before a click on its No goes with that answer, and never reaches the
// menu behind it. The run goes on.
TEST_P(AnswerableBoxesMinimisedAndRestored, AnswersTheKeysAtOnce) {
  constexpr qint64 kAtOnceMs = 300;
  ASSERT_NO_FATAL_FAILURE(runAChartTestWithAPoint());
  ASSERT_NO_FATAL_FAILURE(turnTo(menu));
  qint64 answeredInMs = -1;
  bool notMinimised = false;
  questions.whenAsked([&](QMessageBox* box) {
    QPointer<QMessageBox> alive(box);
    const auto takeAway = qScopeGuard([&] {
      if (alive && alive->isVisible()) alive->reject();
    });
    ASSERT_TRUE(box->isWindow()) << "drawn on " << qPrintable(nameOf(box->window()));
    ASSERT_TRUE(settled(x, box)) << qPrintable(screenNow());
    ASSERT_TRUE(giveTheKeyboard(box));
    XActivationRequests asked;
    const unsigned long boxId = box->winId();
    const std::optional<::testing::AssertionResult> restored = minimiseAndRestore(box, [&] {
      // Off the screen, and the program told so, as the window system tells a minimised window.
      EXPECT_TRUE(within([&] { return questions.asked().last().hiddenByTheWindowSystem > 0; },
                         "the program is told its question is minimised"));
      // It stays down as the window manager hands the keyboard on (xfwm4 before it takes the
      // question down): the program does not ask for it back.
      EXPECT_TRUE(holdsFor(
          [&] {
            const std::optional<XFrame> f = x.frameOf(boxId);
            return alive && (!f || !f->viewable) && !hasKeyboard(alive);
          },
          "the question stays down while the window manager hands the keyboard on", 500));
      EXPECT_EQ(asked.fromAnApplicationFor(boxId), 0) << "the program asked for the question back as it went down";
    });
    if (!restored) {
      notMinimised = true;
      return;
    }
    ASSERT_TRUE(*restored);
    ASSERT_TRUE(alive && settled(x, alive)) << qPrintable(screenNow());
    ASSERT_TRUE(giveTheKeyboard(alive));
    QElapsedTimer sinceTyped;
    if (GetParam().keyThenClick) {
      ASSERT_TRUE(user.tap("o", {"Alt_L"}));
      ASSERT_TRUE(clickOn(alive->button(QMessageBox::No)));
    } else {
      sinceTyped.start();
      ASSERT_TRUE(user.tap("Escape"));
    }
    ASSERT_TRUE(within([&] { return !alive || !alive->isVisible(); }, "the question is answered"));
    if (sinceTyped.isValid()) answeredInMs = sinceTyped.elapsed();
  });
  ASSERT_TRUE(user.tap("n", {"Alt_L"}));
  ASSERT_TRUE(within([&] { return !questions.asked().isEmpty() && !shownBox(); }, "the question came and went", 20000));
  if (notMinimised) GTEST_SKIP() << "the window manager does not minimise the question; " << qPrintable(screenNow());
  ASSERT_TRUE(keysReachedTheProgram());
  QTest::qWait(kKeysDoneMs);
  ASSERT_TRUE(within([&] { return !shownBox(); }, "no question left", kUnansweredMs + 1000));
  ASSERT_EQ(questions.asked().size(), 1) << "a key reached the menu after the answer: "
                                         << qPrintable(questions.describe());
  EXPECT_EQ(questions.asked()[0].text, kCancelTesting);
  EXPECT_EQ(questions.asked()[0].answer, QMessageBox::No) << qPrintable(questions.describe());
  if (!GetParam().keyThenClick) {
    EXPECT_GE(answeredInMs, 0);
    EXPECT_LT(answeredInMs, kAtOnceMs) << "Escape answered the restored question " << answeredInMs << " ms after it was typed";
    RecordProperty("answered_ms", int(answeredInMs));
  }
  expectTheRunGoesOn(1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnswerableBoxesMinimisedAndRestored,
                         ::testing::Values(Restored{"Escape", false}, Restored{"KeyThenClick", true}),
                         [](const ::testing::TestParamInfo<Restored>& info) { return std::string(info.param.label); });

}  // namespace

