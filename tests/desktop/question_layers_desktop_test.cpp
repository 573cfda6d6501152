// A waiting question stands in front of the program's own windows, and of them only, whatever
// layers the window manager keeps, on a real desktop, through the X server (XTEST):
//  - a question brought back over the full-screen test screen (a click on the screen) stands
//    under another program's window the examiner turns to, and holds no always-above state
//    then; turning back to the program (a click on one of its windows, a panel's task button)
//    brings it back in front with the keyboard;
//  - a question over a results window or its save dialog comes back in front with the keyboard
//    when the main menu is brought forward as a panel or fluxbox's toolbar does it, and again
//    after a click on the program;
//  - a question asked while a test screen's colour dialog is open and the keyboard is in another
//    program comes up in front of every window of the program, and stays there when the
//    examiner clicks the program.
// Where it matters most is fluxbox, which keeps a full-screen window in a layer of its own; the
// cases run under every window manager of the suite.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <map>
#include <ostream>
#include <string>

#include "answerable_boxes_fixture.h"
#include "common/shared_state.h"

using namespace evu;
using namespace evu::test;

namespace {

class AnswerableBoxesLayers : public AnswerableBoxes {
 protected:
  // The reports also say which window of the program the X server sends the keys to: the
  // toolkit may still believe the question has them when the window manager gave them away.
  QString boxesNow() const override {
    QString keys = QStringLiteral("none of the program's windows");
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->testAttribute(Qt::WA_WState_Created) && x.hasTheKeyboard(w->winId())) keys = nameOf(w);
    return QStringLiteral("the X server's keys go to %1; %2").arg(keys, AnswerableBoxes::boxesNow());
  }

  // The question is a window of its own, on the screen where the window manager put it.
  ::testing::AssertionResult onTheScreenAsAWindow(QMessageBox* box) {
    if (!box->isWindow()) return ::testing::AssertionFailure() << "drawn on " << qPrintable(nameOf(box->window()));
    if (!settled(x, box)) return ::testing::AssertionFailure() << "not on the screen; " << qPrintable(screenNow());
    return ::testing::AssertionSuccess();
  }

  // Whether the X server sends the keys to a window of the program.
  bool programHasTheKeyboard() const {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->testAttribute(Qt::WA_WState_Created) && x.hasTheKeyboard(w->winId())) return true;
    return false;
  }

  // The question stands in front of every window of the program, and has the keyboard as the
  // toolkit and the X server both have it, for a while on end.
  ::testing::AssertionResult inFrontWithTheKeyboard(QMessageBox* box) {
    QPointer<QMessageBox> alive(box);
    if (::testing::AssertionResult r = eventually([&] { return aboveEveryWindow(alive); }); !r)
      return r << "; " << qPrintable(screenNow());
    return holdsFor([&] { return alive && hasKeyboard(alive->window()) && x.hasTheKeyboard(alive->window()->winId()); },
                    "the question has the keyboard");
  }

  // Whether the window manager keeps the question above normal windows.
  bool keptAbove(QMessageBox* box) const {
    return box && x.atomsOf(box->window()->winId(), "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_ABOVE"));
  }

  // A click of the examiner's on a window of the program other than the question, where one
  // shows (the click lands on the topmost window there).
  ::testing::AssertionResult clickOnTheProgram(QMessageBox* box) {
    std::map<unsigned long, QWidget*> ours;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w != box->window() && w->isVisible() && w->testAttribute(Qt::WA_WState_Created))
        ours[x.topLevelOf(w->winId())] = w;
    const std::vector<XTopLevel> order = x.stackingOrder();
    const QRect free = x.freeArea();
    for (int row = 1; row < 8; ++row)
      for (int column = 1; column < 8; ++column) {
        const QPoint p(free.x() + free.width() * column / 8, free.y() + free.height() * row / 8);
        for (auto t = order.rbegin(); t != order.rend(); ++t) {
          if (!t->viewable || t->inputOnly || !t->rect.contains(p)) continue;
          if (!ours.contains(t->id)) break;
          user.click(p);
          return ::testing::AssertionSuccess();
        }
      }
    return ::testing::AssertionFailure() << "no window of the program shows; " << qPrintable(screenNow());
  }
};

// ---- another program over a question kept above the test screen --------------------------------

struct TurnedBack {
  const char* label;
  bool byClick;  // a click on a window of the program; else the main menu's task button on a panel
};

void PrintTo(const TurnedBack& c, std::ostream* os) { *os << c.label; }

class AnswerableBoxesLayersOtherProgram : public AnswerableBoxesLayers,
                                          public ::testing::WithParamInterface<TurnedBack> {};

// The chart test runs with a point and its menu asks "cancel testing", a window of its own. The
// examiner clicks the full-screen test screen: the question comes back in front of it. Then the
// examiner turns to another program (a letter): its window stands above the question, which is
// kept above no other window while that program has the keyboard. Turning back to the program
// brings the question in front with the keyboard, and it answers Return (No, the test goes on).
TEST_P(AnswerableBoxesLayersOtherProgram, StandsAboveTheQuestionUntilTheExaminerTurnsBack) {
  ASSERT_NO_FATAL_FAILURE(runAChartTestWithAPoint());
  ASSERT_NO_FATAL_FAILURE(turnTo(menu));
  questions.whenAsked(kCancelTesting, [&](QMessageBox* box) {
    QPointer<QMessageBox> alive(box);
    ASSERT_TRUE(onTheScreenAsAWindow(box));
    ASSERT_TRUE(giveTheKeyboard(box));
    ASSERT_TRUE(clickOnTheProgram(box));
    ASSERT_TRUE(inFrontWithTheKeyboard(alive)) << "after the click on the test screen";

    XOtherProgram other(QStringLiteral("Another program"), QSize(240, 160));
    ASSERT_TRUE(turnToAnotherProgram(other));
    EXPECT_TRUE(eventually([&] {
      return alive ? standsAbove(x, other.window(), alive->winId(), QStringLiteral("the other program"), nameOf(alive))
                   : ::testing::AssertionFailure() << "the question is gone";
    }));
    EXPECT_TRUE(holdsFor([&] { return alive && !keptAbove(alive); }, "the question is kept above no other window"));

    if (GetParam().byClick) {
      ASSERT_TRUE(clickOnTheProgram(alive));
    } else {
      x.activate(mainMenu->winId());
      // xfwm4 may raise the menu without giving it the keyboard another program has: the
      // examiner then clicks the program.
      if (!waitUntil([&] { return programHasTheKeyboard(); }, 1500)) {
        std::printf("[   NOTE   ] the window manager kept the keyboard in the other program: clicked the program\n");
        ASSERT_TRUE(clickOnTheProgram(alive));
      }
    }
    ASSERT_TRUE(inFrontWithTheKeyboard(alive)) << "after the examiner turned back to the program";
    ASSERT_TRUE(user.tap("Return"));
    ASSERT_TRUE(within([&] { return !alive || !alive->isVisible(); }, "Return answers the question"));
  });
  ASSERT_TRUE(user.tap("n", {"Alt_L"}));
  ASSERT_TRUE(within([&] { return !questions.asked().isEmpty() && !shownBox(); }, "the question came and went", 30000));
  ASSERT_EQ(questions.asked().size(), 1) << qPrintable(questions.describe());
  EXPECT_EQ(questions.asked()[0].answer, QMessageBox::No) << qPrintable(questions.describe());
  expectTheRunGoesOn(1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnswerableBoxesLayersOtherProgram,
                         ::testing::Values(TurnedBack{"ClickOnTheProgram", true},
                                           TurnedBack{"MainMenuFromThePanel", false}),
                         [](const ::testing::TestParamInfo<TurnedBack>& info) { return std::string(info.param.label); });

// ---- the main menu brought forward over a results window's question ------------------------------

class AnswerableBoxesLayersResults;

struct ResultsAsk {
  const char* label;
  // The results window has the keyboard: asks the question, which is left waiting.
  void (*ask)(AnswerableBoxesLayersResults&);
  const char* textStart;
  QMessageBox::StandardButton escapeAnswers;
};

void PrintTo(const ResultsAsk& c, std::ostream* os) { *os << c.label; }

class AnswerableBoxesLayersResults : public AnswerableBoxesLayers, public ::testing::WithParamInterface<ResultsAsk> {
 public:
  // Page Down on the last test: "The last test is displayed".
  static void nextOnTheLastTest(AnswerableBoxesLayersResults& t) { ASSERT_TRUE(t.user.tap("Next")); }
  // Escape with the tests unsaved: "Would you like to save test no: 3".
  static void leaveUnsaved(AnswerableBoxesLayersResults& t) { ASSERT_TRUE(t.user.tap("Escape")); }
  // F10, and the name of another patient's file entered in the save dialog: "... already exists.
  // Do you want to replace it?".
  static void saveOverAnotherFile(AnswerableBoxesLayersResults& t) {
    QFile other(QDir(t.folder.dir.path()).filePath(QStringLiteral("Testfiles/Other.evu")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    ASSERT_TRUE(t.user.tap("F10"));
    ASSERT_TRUE(t.within([&] { return hasKeyboard(t.find("Save2")); }, "F10: the save dialog has the keyboard"));
    ASSERT_TRUE(settled(t.x, t.find("Save2")));
    auto* name = t.find("Save2")->findChild<QLineEdit*>(QStringLiteral("Text1"));
    ASSERT_TRUE(name);
    name->setText(QStringLiteral("Other"));
    ASSERT_TRUE(t.clickOn(name));
    ASSERT_TRUE(t.within([&] { return hasKeyboard(name); }, "the name field has the keyboard"));
    ASSERT_TRUE(t.user.tap("Return"));
  }
};

// The chart menu's results window for a patient whose tests are unsaved, as View Tests opens it
// (shutting the other windows out). The question it asks waits; the main menu brought forward as
// a panel or fluxbox's toolbar does it (the window manager's activation) leaves the question in
// front with the keyboard, and so does a click on the program then. Escape answers it.
TEST_P(AnswerableBoxesLayersResults, TheMainMenuBroughtForwardLeavesTheQuestionInFront) {
  const ResultsAsk& c = GetParam();
  const QString asked = QString::fromLatin1(c.textStart);
  ASSERT_NO_FATAL_FAILURE(openTestMenu("Command3D3", "mainA"));
  questions.answerYes(false);
  ASSERT_TRUE(within([&] { return hasKeyboard(menu); }, "the chart menu has the keyboard"));
  holdChartPatient(*program->context().state);
  program->context().state->ChartUnsaved = 1;
  program->context().windows->open(QStringLiteral("dou2"), ShowMode::Modal);
  QPointer<QWidget> results = find("dou2");
  ASSERT_TRUE(within([&] { return hasKeyboard(results); }, "the results window has the keyboard"));
  ASSERT_TRUE(settled(x, results));

  questions.whenAsked(asked, [&](QMessageBox* box) {
    QPointer<QMessageBox> alive(box);
    ASSERT_TRUE(settled(x, box->window())) << qPrintable(screenNow());
    ASSERT_TRUE(giveTheKeyboard(box->window()));
    x.activate(mainMenu->winId());
    ASSERT_TRUE(inFrontWithTheKeyboard(alive)) << "after the main menu was brought forward";
    ASSERT_TRUE(clickOnTheProgram(alive));
    ASSERT_TRUE(inFrontWithTheKeyboard(alive)) << "after a click on the program";
    ASSERT_TRUE(user.tap("Escape"));
    ASSERT_TRUE(within([&] { return !alive || !alive->isVisible(); }, "Escape answers the question"));
  });
  ASSERT_NO_FATAL_FAILURE(c.ask(*this));
  ASSERT_TRUE(within(
      [&] { return !questions.asked().isEmpty() && questions.asked().last().text.startsWith(asked) && !shownBox(); },
      "the question came and went", 20000))
      << qPrintable(questions.describe());
  const Questions::Asked& a = questions.asked().last();
  EXPECT_FALSE(a.takenAway) << qPrintable(questions.describe());
  EXPECT_EQ(a.answer, c.escapeAnswers) << qPrintable(questions.describe());
  EXPECT_TRUE(results && results->isVisible()) << "the results window went; " << qPrintable(screenNow());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnswerableBoxesLayersResults,
    ::testing::Values(ResultsAsk{"LastTestNotice", &AnswerableBoxesLayersResults::nextOnTheLastTest,
                                 "The last test is displayed", QMessageBox::Ok},
                      ResultsAsk{"SaveQuestion", &AnswerableBoxesLayersResults::leaveUnsaved,
                                 "Would you like to save test no:", QMessageBox::Cancel},
                      ResultsAsk{"ReplaceQuestion", &AnswerableBoxesLayersResults::saveOverAnotherFile,
                                 "The file Other.evu already exists", QMessageBox::No}),
    [](const ::testing::TestParamInfo<ResultsAsk>& info) { return std::string(info.param.label); });

// ---- a question asked while a test screen's colour dialog is open ---------------------------------

// The UFOF screen's colour dialog (F4) up, the keyboard in another program: the window manager's
// close of the main menu (a panel's close) asks "cancel testing" as a window of its own, which
// comes up in front of every window of the program, the UFOF menu included, and stays in front
// when the examiner clicks the program. Return answers it (No, the test goes on).
TEST_F(AnswerableBoxesLayers, AQuestionOverTheColourDialogComesUpInFrontOfTheMenus) {
  ASSERT_NO_FATAL_FAILURE(startTest("SSCommand4", "mainB", "uffTestD"));
  ASSERT_TRUE(user.tap("F4"));
  QPointer<QColorDialog> colours;
  ASSERT_TRUE(within([&] { return (colours = shownBox<QColorDialog>()) != nullptr; }, "the colour dialog opens"));
  ASSERT_TRUE(settled(x, colours)) << qPrintable(screenNow());
  XOtherProgram other(QStringLiteral("Another program"), QSize(240, 160));
  ASSERT_TRUE(turnToAnotherProgram(other));

  questions.whenAsked(kCancelTesting, [&](QMessageBox* box) {
    QPointer<QMessageBox> alive(box);
    ASSERT_TRUE(onTheScreenAsAWindow(box));
    EXPECT_TRUE(eventually([&] { return aboveEveryWindow(alive); })) << "as it came up";
    ASSERT_TRUE(clickOnTheProgram(alive));
    ASSERT_TRUE(inFrontWithTheKeyboard(alive)) << "after a click on the program";
    ASSERT_TRUE(user.tap("Return"));
    ASSERT_TRUE(within([&] { return !alive || !alive->isVisible(); }, "Return answers the question"));
  });
  x.askToClose(mainMenu->winId());
  ASSERT_TRUE(within([&] { return !questions.asked().isEmpty() && !shownBox(); }, "the question came and went", 20000));
  ASSERT_EQ(questions.asked().size(), 1) << qPrintable(questions.describe());
  EXPECT_EQ(questions.asked()[0].answer, QMessageBox::No) << qPrintable(questions.describe());
  expectTheRunGoesOn(0);
  ASSERT_TRUE(colours && colours->isVisible()) << "the colour dialog went; " << qPrintable(screenNow());
  colours->reject();
}

}  // namespace
