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

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "chart_test/chart_screen.h"
#include "desktop_fixture.h"
#include "shell/leave_rules.h"
#include "x_input.h"

using namespace evu;
using namespace evu::test;

namespace {

const QString kCancelTesting = QStringLiteral("Are you sure you want to cancel testing");
// A question left unanswered this long is taken away with No (a failure of the test).
constexpr int kUnansweredMs = 4000;
// Keys wait a second at most behind a command or a box: whatever keys typed earlier would
// still do comes within this.
constexpr int kKeysDoneMs = 1200;
// The examiner's next key, a moment after the ones typed at once.
constexpr int kPauseMs = 150;

// Every question the program asks, in order: its text, where it is drawn and how it was
// answered. A hook runs from the next question's own loop, while it waits.
class Questions : public QObject {
 public:
  struct Asked {
    QString text;
    QString drawnOn;  // the window it is drawn on; empty for a window of its own
    QPointer<QWidget> on;
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    bool takenAway = false;
    int hiddenByTheWindowSystem = 0;  // as it hides a minimised window
  };

  Questions() { qApp->installEventFilter(this); }
  ~Questions() override { qApp->removeEventFilter(this); }
  // Setting up, every question is answered Yes (or OK), and an input box (the IPD a UFOF
  // screen asks) with `typed`; after that only the test answers them.
  void answerYes(bool on, const QString& typed = QString()) {
    answerYes_ = on;
    typed_ = typed;
  }
  // `fn` runs once, from the next question's loop, with the question up.
  void whenAsked(std::function<void(QMessageBox*)> fn) { hook_ = std::move(fn); }
  const QList<Asked>& asked() const { return asked_; }
  void clear() { asked_.clear(); }
  QString describe() const {
    QStringList l;
    for (const Asked& a : asked_)
      l << QStringLiteral("\"%1\" %2, %3")
               .arg(QString(a.text).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                    a.drawnOn.isEmpty() ? QStringLiteral("a window of its own") : QStringLiteral("drawn on ") + a.drawnOn,
                    a.takenAway ? QStringLiteral("unanswered, taken away")
                    : a.answer == QMessageBox::No  ? QStringLiteral("answered No")
                    : a.answer == QMessageBox::Yes ? QStringLiteral("answered Yes")
                    : a.answer == QMessageBox::NoButton ? QStringLiteral("no answer")
                                                        : QStringLiteral("answered %1").arg(int(a.answer)));
    return l.isEmpty() ? QStringLiteral("no question") : l.join(QStringLiteral("; "));
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (auto* in = qobject_cast<QInputDialog*>(o); in && answerYes_ && e->type() == QEvent::Show) {
      QTimer::singleShot(0, in, [in, typed = typed_] {
        in->setTextValue(typed);
        in->accept();
      });
    }
    auto* box = qobject_cast<QMessageBox*>(o);
    if (!box) return false;
    if (e->type() == QEvent::Show && !e->spontaneous() && !box->property(kIndex).isValid()) shown(box);
    // Hidden by the program: answered; by the window system: minimised.
    if (e->type() == QEvent::Hide && e->spontaneous())
      if (Asked* a = entryOf(box)) ++a->hiddenByTheWindowSystem;
    if (e->type() == QEvent::Hide && !e->spontaneous())
      if (Asked* a = entryOf(box); a && a->answer == QMessageBox::NoButton && !a->takenAway)
        a->answer = box->clickedButton() ? box->standardButton(box->clickedButton()) : QMessageBox::NoButton;
    return false;
  }

 private:
  static constexpr const char* kIndex = "questionIndex";
  Asked* entryOf(QMessageBox* box) {
    const QVariant i = box->property(kIndex);
    return i.isValid() && i.toInt() < asked_.size() ? &asked_[i.toInt()] : nullptr;
  }
  void shown(QMessageBox* box) {
    box->setProperty(kIndex, int(asked_.size()));
    QWidget* on = box->isWindow() ? nullptr : box->window();
    asked_.append({box->text(), on ? nameOf(on) : QString(), on, QMessageBox::NoButton, false});
    QPointer<QMessageBox> alive(box);
    if (answerYes_) {
      QTimer::singleShot(0, box, [alive] {
        if (!alive || !alive->isVisible()) return;
        if (QAbstractButton* yes = alive->button(QMessageBox::Yes)) yes->click();
        else if (QAbstractButton* ok = alive->button(QMessageBox::Ok)) ok->click();
        else alive->accept();
      });
      return;
    }
    if (hook_) {
      // Shown now; its loop starts next.
      QTimer::singleShot(0, box, [fn = std::exchange(hook_, nullptr), alive] {
        if (alive) fn(alive);
      });
      return;
    }
    QTimer::singleShot(kUnansweredMs, box, [this, alive] {
      if (!alive || !alive->isVisible()) return;
      if (Asked* a = entryOf(alive)) a->takenAway = true;
      alive->reject();
    });
  }
  QList<Asked> asked_;
  bool answerYes_ = false;
  QString typed_;
  std::function<void(QMessageBox*)> hook_;
};

// Counts the window manager's closes of a window as they reach the program.
class Closes : public QObject {
 public:
  explicit Closes(QWidget* w) : window_(w->windowHandle()) { qApp->installEventFilter(this); }
  ~Closes() override { qApp->removeEventFilter(this); }
  int count() const { return count_; }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Close && e->spontaneous() && o == window_) ++count_;
    return false;
  }

 private:
  QPointer<QWindow> window_;
  int count_ = 0;
};

// The base of the cases: the program on the desktop, a test started as the examiner starts
// one, and the examiner's keyboard and mouse.
class AnswerableBoxes : public AtTheDesktop {
 protected:
  QString boxesNow() const override { return QStringLiteral("questions: ") + questions.describe(); }

  // The main menu's button `mainButton`, a new patient and the test data: the test's screen
  // `screenName` up with the keyboard, nothing asked. The questions on the way are answered
  // as the examiner answers them (the IPD a UFOF screen asks: 62).
  void startTest(const char* mainButton, const char* menuName, const char* screenName) {
    program = std::make_unique<Program>(folder.dir.path());
    ASSERT_TRUE(program->start());
    mainMenu = waitForWindow(*program, QStringLiteral("mainC"));
    ASSERT_TRUE(mainMenu);
    ASSERT_TRUE(settled(x, mainMenu));
    questions.answerYes(true, QStringLiteral("62"));
    const auto answered = qScopeGuard([&] { questions.answerYes(false); });
    buttonOf(mainMenu, mainButton)->click();
    menu = waitForWindow(*program, QString::fromLatin1(menuName));
    ASSERT_TRUE(menu);
    ASSERT_NO_FATAL_FAILURE(enterNewPatientAndTestData(*program, menu)) << qPrintable(screenNow());
    screen = waitForWindow(*program, QString::fromLatin1(screenName));
    ASSERT_TRUE(screen) << qPrintable(screenNow());
    ASSERT_TRUE(holdsFor([&] { return screen && hasKeyboard(screen) && !shownBox<QDialog>(); },
                         "the test screen has the keyboard, nothing asked"));
    ASSERT_TRUE(testInProgress(program->context()));
    questions.clear();
  }

  // The chart test's right eye running with a point taken (Return).
  void runAChartTestWithAPoint() {
    ASSERT_NO_FATAL_FAILURE(startTest("Command3D3", "mainA", "TestRtN"));
    chart = qobject_cast<ChartTestScreen*>(screen.data());
    ASSERT_TRUE(chart);
    ASSERT_TRUE(user.tap("Return"));
    ASSERT_TRUE(within([&] { return chart && chart->run().pointCount() == 1; }, "Return takes a point"));
  }
  // The run goes on where it was: its screen up, its point kept, the menus shown.
  void expectTheRunGoesOn(int points) {
    EXPECT_TRUE(testInProgress(program->context())) << "the test is not in progress; " << qPrintable(screenNow());
    EXPECT_TRUE(screen && screen->isVisible()) << "the test screen is gone; " << qPrintable(screenNow());
    if (chart) {
      EXPECT_EQ(chart->run().pointCount(), points);
    }
    EXPECT_TRUE(mainMenu && mainMenu->isVisible() && find("mainC") == mainMenu.data()) << "the main menu went";
    EXPECT_TRUE(menu && menu->isVisible()) << "the test menu went";
    EXPECT_FALSE(shownWindow("ptdata")) << "the patient dialog opened";
    EXPECT_FALSE(shownWindow("FileManager")) << "the file manager opened";
  }

  // The examiner turns to the window `w` (a panel's task button): it has the keyboard.
  void turnTo(QWidget* w) {
    x.activate(w->winId());
    ASSERT_TRUE(giveTheKeyboard(w));
  }
  // `w` has the keyboard: given by the window manager, or else by the examiner's click on its
  // title bar (or, on a box without one, on its text).
  ::testing::AssertionResult giveTheKeyboard(QWidget* w) {
    if (waitUntil([&] { return hasKeyboard(w); }, 1500)) return ::testing::AssertionSuccess();
    std::optional<QPoint> at = onTheTitleBar(x, w);
    if (!at) at = middleOnScreen(x, w->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
    if (!at) return ::testing::AssertionFailure() << qPrintable(nameOf(w)) << " is not on the screen; "
                                                  << qPrintable(screenNow());
    std::printf("[   NOTE   ] %s was not given the keyboard: clicked on it\n", qPrintable(nameOf(w)));
    user.click(*at);
    return within([&] { return hasKeyboard(w); }, "given the keyboard by a click on it", 3000);
  }
  // A click of the examiner's on the control, where the screen shows it.
  ::testing::AssertionResult clickOn(QWidget* control) {
    const std::optional<QPoint> at = middleOnScreen(x, control);
    if (!at) return ::testing::AssertionFailure() << qPrintable(nameOf(control)) << " is not on the screen";
    user.click(*at);
    return ::testing::AssertionSuccess();
  }

  Questions questions;
  QPointer<QWidget> mainMenu, menu, screen;
  QPointer<ChartTestScreen> chart;
};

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
  ASSERT_TRUE(other.connected());
  ASSERT_TRUE(within([&] { return x.frameOf(other.window()) && x.frameOf(other.window())->viewable; },
                     "the other program's window is shown"));
  other.takeTheKeyboard();
  ASSERT_TRUE(holdsFor([&] { return !QApplication::activeWindow() && other.hasTheKeyboard(); },
                       "the other program has the keyboard"));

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
    const unsigned long id = box->winId();
    const auto viewable = [&] {
      const std::optional<XFrame> f = x.frameOf(id);
      return f && f->viewable;
    };
    x.minimise(id);
    // Some window managers (icewm) minimise no window without a minimise box, as a box is.
    if (!waitUntil([&] { return !viewable(); }, 2000)) {
      notMinimised = true;
      return;
    }
    // Off the screen, and the program told so, as the window system tells a minimised window.
    ASSERT_TRUE(within([&] { return questions.asked().last().hiddenByTheWindowSystem > 0; },
                       "the program is told its question is minimised"));
    x.activate(id);
    // Mapped again where the window manager does not restore it on that request.
    if (!waitUntil(viewable, 1500)) x.map(id);
    ASSERT_TRUE(within(viewable, "the question is restored"));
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
    ASSERT_TRUE(within([&] { return !alive || !alive->isVisible(); }, "the question is answered", 3000));
    if (sinceTyped.isValid()) answeredInMs = sinceTyped.elapsed();
  });
  ASSERT_TRUE(user.tap("n", {"Alt_L"}));
  ASSERT_TRUE(within([&] { return !questions.asked().isEmpty() && !shownBox(); }, "the question came and went", 20000));
  if (notMinimised) GTEST_SKIP() << "the window manager does not minimise the question; " << qPrintable(screenNow());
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
