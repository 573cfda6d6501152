#pragma once
// The program's questions as the examiner meets them on a real desktop, while a test runs: a
// log of every question, where it was drawn and how it was answered, with a hook that looks
// at one while it waits, and a test started as the examiner starts one.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "chart_test/chart_screen.h"
#include "desktop_fixture.h"
#include "shell/leave_rules.h"
#include "x_input.h"

namespace evu::test {

inline const QString kCancelTesting = QStringLiteral("Are you sure you want to cancel testing");
// A question left unanswered this long is taken away with No (a failure of the test).
inline constexpr int kUnansweredMs = 4000;
// Keys wait a second and a half at most for a window or a box to be given the keyboard (the
// steps of these commands run at once), counted from when the program has them: whatever
// keys typed earlier would still do comes within this once they have reached the program
// (keysReachedTheProgram), however long the X server and the window manager took to hand
// them over.
inline constexpr int kKeysDoneMs = 1700;
// The examiner's next key, a moment after the ones typed at once.
inline constexpr int kPauseMs = 150;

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
  // `fn` runs once, from the next question's loop, with the question up; the question is taken
  // away after it if still up.
  void whenAsked(std::function<void(QMessageBox*)> fn) {
    hook_ = std::move(fn);
    hookFor_.clear();
  }
  // The same for the first question whose text starts with `text`, also while questions are
  // answered Yes.
  void whenAsked(const QString& text, std::function<void(QMessageBox*)> fn) {
    hook_ = std::move(fn);
    hookFor_ = text;
  }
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
    const bool hooked = hook_ && (hookFor_.isEmpty() || box->text().startsWith(hookFor_));
    if (answerYes_ && !(hooked && !hookFor_.isEmpty())) {
      QTimer::singleShot(0, box, [alive] {
        if (!alive || !alive->isVisible()) return;
        if (QAbstractButton* yes = alive->button(QMessageBox::Yes)) yes->click();
        else if (QAbstractButton* ok = alive->button(QMessageBox::Ok)) ok->click();
        else alive->accept();
      });
      return;
    }
    if (hooked) {
      hookFor_.clear();
      // Shown now; its loop starts next. A question the hook leaves waiting (it failed half-way)
      // is taken away.
      QTimer::singleShot(0, box, [fn = std::exchange(hook_, nullptr), alive] {
        if (alive) fn(alive);
        if (alive && alive->isVisible()) alive->reject();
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
  QString hookFor_;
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
    const auto answered = qScopeGuard([&] { questions.answerYes(false); });
    ASSERT_NO_FATAL_FAILURE(openTestMenu(mainButton, menuName));
    ASSERT_NO_FATAL_FAILURE(enterNewPatientAndTestData(*program, menu)) << qPrintable(screenNow());
    screen = waitForWindow(*program, QString::fromLatin1(screenName));
    ASSERT_TRUE(screen) << qPrintable(screenNow());
    ASSERT_TRUE(holdsFor([&] { return screen && keysGoTo(screen) && !shownBox<QDialog>(); },
                         "the test screen has the keyboard, nothing asked"));
    ASSERT_TRUE(testInProgress(program->context()));
    questions.clear();
  }

  // The program up and its main menu's button `mainButton` pressed: the test menu `menuName`,
  // every question on the way answered Yes from now on (the IPD a UFOF screen asks: 62).
  void openTestMenu(const char* mainButton, const char* menuName) {
    program = std::make_unique<Program>(folder.dir.path());
    ASSERT_TRUE(program->start());
    mainMenu = waitForWindow(*program, QStringLiteral("mainC"));
    ASSERT_TRUE(mainMenu);
    ASSERT_TRUE(settled(x, mainMenu));
    questions.answerYes(true, QStringLiteral("62"));
    buttonOf(mainMenu, mainButton)->click();
    menu = waitForWindow(*program, QString::fromLatin1(menuName));
    ASSERT_TRUE(menu);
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
    return within([&] { return hasKeyboard(w); }, "given the keyboard by a click on it");
  }
  // The window manager minimises the window `w` (through its WM_CHANGE_STATE, as a minimise
  // box does) and restores it (a panel's task button), `whileDown` running while it is off the
  // screen: restored and shown again, or a failure. None when the window manager minimises no
  // such window (icewm keeps a window without a minimise box, as a box is).
  std::optional<::testing::AssertionResult> minimiseAndRestore(QWidget* w, const std::function<void()>& whileDown) {
    const unsigned long id = w->winId();
    const auto viewable = [&] {
      const std::optional<XFrame> f = x.frameOf(id);
      return f && f->viewable;
    };
    x.minimise(id);
    if (!waitUntil([&] { return !viewable(); }, 2000)) return std::nullopt;
    whileDown();
    x.activate(id);
    // Mapped again where the window manager does not restore it on that request.
    if (!waitUntil(viewable, 1500)) x.map(id);
    return within(viewable, "restored");
  }
  // The examiner turns to another program's window `other` (a letter, the records program): it
  // is shown and has the keyboard, and no window of the program has it.
  ::testing::AssertionResult turnToAnotherProgram(const XOtherProgram& other) {
    if (!other.connected()) return ::testing::AssertionFailure() << "no connection for the other program";
    if (::testing::AssertionResult r = within(
            [&] {
              const std::optional<XFrame> f = x.frameOf(other.window());
              return f && f->viewable;
            },
            "the other program's window is shown");
        !r)
      return r;
    other.takeTheKeyboard();
    return holdsFor([&] { return !QApplication::activeWindow() && other.hasTheKeyboard(); },
                    "the other program has the keyboard");
  }

  // The question, or the window it is drawn on, stands above every other shown window of the
  // program in the X server's stacking order.
  ::testing::AssertionResult aboveEveryWindow(QMessageBox* box) const {
    if (!box) return ::testing::AssertionFailure() << "the question is gone";
    QWidget* const top = box->window();
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w == top || !w->isVisible() || !w->testAttribute(Qt::WA_WState_Created) ||
          w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
        continue;
      if (::testing::AssertionResult r = standsAbove(x, top, w); !r) return r;
    }
    return ::testing::AssertionSuccess();
  }
  // A point of `w` on the screen that none of the windows `clear` covers, nor any of the areas
  // `clearAreas` (another program's window), and where the X server shows `w` on top, for a click
  // the examiner gives that window; none when there is no such point.
  std::optional<QPoint> pointOnlyOf(QWidget* w, std::initializer_list<const QWidget*> clear,
                                    std::vector<QRect> clearAreas = {}) const {
    const std::optional<XFrame> f = x.frameOf(w->winId());
    if (!f || !f->viewable) return std::nullopt;
    for (const QWidget* c : clear)
      if (c && c != w)
        if (const std::optional<XFrame> cf = x.frameOf(c->winId()); cf && cf->viewable)
          clearAreas.push_back(cf->frame);
    const QRect in = f->client.adjusted(12, 12, -12, -12);
    for (const QPoint& p : {in.topLeft(), in.topRight(), in.bottomLeft(), in.bottomRight(), in.center(),
                            QPoint(in.center().x(), in.top()), QPoint(in.center().x(), in.bottom())}) {
      if (!x.screenRect().contains(p)) continue;
      if (std::none_of(clearAreas.begin(), clearAreas.end(), [&](const QRect& r) { return r.contains(p); }) &&
          onTopAt(x, w, p))
        return p;
    }
    return std::nullopt;
  }
  // A click of the examiner's on the control, where the screen shows it, once it is on top
  // there: a window going off the screen, or one the window manager has yet to restack,
  // would take the click.
  ::testing::AssertionResult clickOn(QWidget* control) {
    std::optional<QPoint> at;
    const bool onTop = waitUntil([&] {
      at = middleOnScreen(x, control);
      return at && onTopAt(x, control, *at);
    });
    if (!at) return ::testing::AssertionFailure() << qPrintable(nameOf(control)) << " is not on the screen";
    if (!onTop)
      return ::testing::AssertionFailure() << qPrintable(nameOf(control)) << " is under another window; "
                                           << qPrintable(screenNow());
    user.click(*at);
    return ::testing::AssertionSuccess();
  }

  Questions questions;
  QPointer<QWidget> mainMenu, menu, screen;
  QPointer<ChartTestScreen> chart;
};

}  // namespace evu::test
