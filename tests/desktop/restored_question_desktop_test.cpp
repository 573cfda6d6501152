// A waiting question that goes down (minimised, or taken down with the dialog it stands over)
// comes back in front with the keyboard when the examiner turns to a window of the program from
// the panel, on a real desktop, through the X server (XTEST): the dialog restored from its task
// button, or another window's task button. Until then it stays down while the window manager
// hands the keyboard on, and the program asks for neither back. Back, it answers the next key
// typed.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <cstdio>
#include <ostream>
#include <string>

#include "answerable_boxes_fixture.h"

using namespace evu;
using namespace evu::test;

namespace {

const QString kTestDataQuestion = QStringLiteral("Is the test data correct?");

struct GoneDown {
  const char* label;
  bool questionItself;  // the question minimised; else the test data dialog it stands over
  bool dialogFromThePanel;  // the dialog's task button; else that of a window the keyboard is not in
};

void PrintTo(const GoneDown& c, std::ostream* os) { *os << c.label; }

class AnswerableBoxesRestored : public AnswerableBoxes, public ::testing::WithParamInterface<GoneDown> {
 protected:
  bool onTheScreen(const QWidget* w) const {
    const std::optional<XFrame> f = w ? x.frameOf(w->winId()) : std::nullopt;
    return f && f->viewable;
  }
};

// "Is the test data correct?" waits over the test data dialog with the keyboard. The question, or
// the dialog, is minimised through the window manager, and stays down while the window manager
// hands the keyboard on; the examiner then turns to the dialog or to another window of the
// program from the panel. The question comes back in front of that window with the keyboard,
// and `n` typed then answers it No: the dialog keeps what was entered.
TEST_P(AnswerableBoxesRestored, TheQuestionComesBackWithTheKeyboardAndAnswersTheNextKey) {
  const GoneDown& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(openTestMenu("SSCommand2", "mainA"));
  QPointer<QWidget> testData;
  questions.whenAsked(kTestDataQuestion, [&](QMessageBox* box) {
    QPointer<QMessageBox> alive(box);
    const auto takeAway = qScopeGuard([&] {
      if (alive && alive->isVisible()) alive->reject();
    });
    ASSERT_TRUE(box->isWindow()) << "drawn on " << qPrintable(nameOf(box->window()));
    testData = find("ttdata");
    ASSERT_TRUE(testData && testData->isVisible());
    ASSERT_TRUE(settled(x, box)) << qPrintable(screenNow());
    ASSERT_TRUE(giveTheKeyboard(box));

    QWidget* const down = c.questionItself ? static_cast<QWidget*>(box) : testData.data();
    XActivationRequests asked;
    x.minimise(down->winId());
    if (waitUntil([&] { return !onTheScreen(down); }, 2000)) {
      EXPECT_TRUE(holdsFor([&] { return alive && !onTheScreen(alive) && !hasKeyboard(alive); },
                           "the question stays down while the window manager hands the keyboard on", 500));
      // xfwm4 hands the keyboard on before it takes the question, or the question after its
      // dialog, down: the program does not ask for either back meanwhile.
      EXPECT_EQ(asked.fromAnApplicationFor(box->winId()) + asked.fromAnApplicationFor(testData->winId()), 0)
          << "the program asked for the question back as it went down";
    } else {
      std::printf("[   NOTE   ] the window manager keeps %s on the screen\n", qPrintable(nameOf(down)));
    }
    QWidget* turnedTo = testData;
    if (!c.dialogFromThePanel)
      turnedTo = QApplication::activeWindow() == mainMenu.data() ? menu.data() : mainMenu.data();
    x.activate(turnedTo->winId());
    // Kept: the window manager may give the window turned to the keyboard once more meanwhile.
    ASSERT_TRUE(holdsFor([&] { return alive && onTheScreen(alive) && hasKeyboard(alive); },
                         "the question is back with the keyboard"));
    EXPECT_TRUE(eventually([&] { return standsAbove(x, alive, turnedTo); })) << qPrintable(screenNow());
    ASSERT_TRUE(user.tap("n"));
    ASSERT_TRUE(within([&] { return !alive || !alive->isVisible(); }, "n answers the question"));
  });
  ASSERT_NO_FATAL_FAILURE(enterNewPatientAndTestData(*program, menu));
  const auto asked = [&]() -> const Questions::Asked* {
    for (const Questions::Asked& a : questions.asked())
      if (a.text.startsWith(kTestDataQuestion)) return &a;
    return nullptr;
  };
  ASSERT_TRUE(within([&] { return asked() && !shownBox(); }, "the question came and went", 30000))
      << qPrintable(questions.describe());
  EXPECT_EQ(asked()->answer, QMessageBox::No) << qPrintable(questions.describe());
  ASSERT_TRUE(testData && testData->isVisible()) << "the test data dialog went; " << qPrintable(screenNow());
  EXPECT_EQ(testData->findChild<QLineEdit*>(QStringLiteral("Text7"))->text(), QStringLiteral("RO"));
  EXPECT_FALSE(shownWindow("Radial9D")) << "the test started";
}

INSTANTIATE_TEST_SUITE_P(Cases, AnswerableBoxesRestored,
                         ::testing::Values(GoneDown{"DialogDownDialogFromThePanel", false, true},
                                           GoneDown{"DialogDownMainMenuFromThePanel", false, false},
                                           GoneDown{"QuestionDownMainMenuFromThePanel", true, false}),
                         [](const ::testing::TestParamInfo<GoneDown>& info) { return std::string(info.param.label); });

}  // namespace
