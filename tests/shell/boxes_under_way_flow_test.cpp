// No window goes away under its own box. The windows reached as the examiner reaches them
// (the fake boxes answer on the way), then a box of the program's own (the real one) held
// open while the window system, the keyboard and the program's time act on the windows.
#include <QAction>
#include <QInputDialog>
#include <QMessageBox>

#include "platform/qt_platform.h"
#include "shell/leave_rules.h"
#include "shell/run_flow_fixture.h"
#include "support/box_watch.h"

namespace evu::test {
namespace {

class BoxesUnderWay : public RealBoxesFlowFixture {
 public:
  using ExaminationFixture::buttonByText;
  using ExaminationFixture::click;
  using ExaminationFixture::runEye;
  using ExaminationFixture::settle;
  using ExaminationFixture::typePatient;
  using ExaminationFixture::window;
  using ResultsFixture::p;

  // The program's windows on the screen (the boxes' own windows left out).
  static QList<QPointer<Form>> shownWindows() {
    QList<QPointer<Form>> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<Form*>(w); f && f->isVisible()) shown << f;
    return shown;
  }

};

// A new deviation test's screen, left unrun with Escape: the test waits for the menu's run
// option.
void leaveANewDeviationTestUnrun(BoxesUnderWay& t) {
  ASSERT_NO_FATAL_FAILURE(t.newPatientsFirstTest(kDeviationFlow, "Ann Able", "5001"));
  t.p.dialogs.answer(MsgAnswer::Yes);
  t.key(qobject_cast<RadialScreen*>(t.window("Radial9D"))->court(), Qt::Key_Escape);
  t.settle();
  ASSERT_EQ(t.window("Radial9D"), nullptr);
  ASSERT_FALSE(testInProgress(t.p.ctx));
}

// The menu's run option brings the screen back; New Patient typed ahead (Alt+N) or clicked
// while the screen's "Now testing" notice waits never reaches the menu: the key goes to the
// notice, the click is shut out, no "cancel testing" question comes beside the notice, and the
// screen is still there once the notice is answered, its run under way.
TEST_F(BoxesUnderWay, NewPatientTypedAheadOfTheScreensNoticeIsShutOut) {
  ASSERT_NO_FATAL_FAILURE(leaveANewDeviationTestUnrun(*this));
  QWidget* menu = menuOf(kDeviationFlow);
  QAbstractButton* newPatient = buttonByText(menu, QStringLiteral("&New Patient"));
  ASSERT_NE(newPatient, nullptr);
  realBoxes();
  QStringList seen;
  QPointer<QWidget> screen;
  {
    BoxWatcher watch({[&](QMessageBox* box) {
      seen << box->text();
      screen = window("Radial9D");
      ASSERT_FALSE(screen.isNull());
      // The window system may still give the menu the keys while the notice comes up, and a
      // click on it: the key goes to the notice (which has no N), the click nowhere.
      QTest::keyClick(menu->windowHandle(), Qt::Key_N, Qt::AltModifier);
      QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, newPatient->mapTo(menu, newPatient->rect().center()));
      p.clock.advance(500);
      settle();
      EXPECT_FALSE(screen.isNull());
      EXPECT_TRUE(box->isVisible());
      QTest::keyClick(box, Qt::Key_Return);
    }});
    click(buttonByText(menu, QString::fromLatin1(kDeviationFlow.runOption)));
    settle();
  }
  settle();
  ASSERT_EQ(seen.size(), 1);
  EXPECT_TRUE(seen[0].startsWith(QStringLiteral("Now testing the Right Eye"))) << qPrintable(seen[0]);
  ASSERT_FALSE(screen.isNull());
  EXPECT_EQ(window("Radial9D"), screen.data());
  EXPECT_TRUE(screen->isVisible());
  EXPECT_EQ(window("ptdata"), nullptr);
  EXPECT_TRUE(testInProgress(p.ctx));
  // The screen takes its keys again: its run goes on.
  p.ctx.dialogs = &p.dialogs;
  ASSERT_NO_FATAL_FAILURE(rightEye(kDeviationFlow, 2));
}

// Keys typed right behind the menu's run option, before the program has carried it out (the
// window system hands them to the menu), act after it, on the screen's first notice, in the
// order typed: Escape answers the notice instead of leaving the menu first, and New Patient
// typed ahead asks nothing ("cancel testing") before or after it; the examiner's Return then
// answers the notice, and the run goes on.
struct TypedAhead {
  const char* label;
  QList<QPair<Qt::Key, Qt::KeyboardModifiers>> keys;
};

class KeysTypedAhead : public BoxesUnderWay, public ::testing::WithParamInterface<TypedAhead> {};

TEST_P(KeysTypedAhead, ActAfterTheRunOptionOnTheScreensFirstNotice) {
  ASSERT_NO_FATAL_FAILURE(leaveANewDeviationTestUnrun(*this));
  QWidget* menu = menuOf(kDeviationFlow);
  ASSERT_NE(menu, nullptr);
  // The menu has the keyboard, as the examiner left it.
  menu->activateWindow();
  settle();
  ASSERT_EQ(QApplication::activeWindow(), menu);
  realBoxes();
  // The program's own posting.
  QtAppControl app;
  p.ctx.app = &app;
  QStringList seen;
  {
    BoxSeen watch([&](QMessageBox* box) { seen << box->text(); });
    for (const auto& [key, mods] : GetParam().keys) typeAtOnce(menu->windowHandle(), key, mods);
    const auto boxShown = [] {
      for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<QMessageBox*>(w) && w->isVisible()) return true;
      return false;
    };
    for (int i = 0; i < 200 && (seen.isEmpty() || boxShown()); ++i)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    settle();
  }
  p.ctx.app = &p.app;
  ASSERT_EQ(seen.size(), 1) << qPrintable(seen.join(QStringLiteral(" | ")));
  EXPECT_TRUE(seen[0].startsWith(QStringLiteral("Now testing the Right Eye"))) << qPrintable(seen[0]);
  QWidget* screen = window("Radial9D");
  ASSERT_NE(screen, nullptr) << "the test did not start";
  EXPECT_TRUE(screen->isVisible());
  EXPECT_TRUE(testInProgress(p.ctx));
  EXPECT_EQ(window("ptdata"), nullptr);
  EXPECT_EQ(menuOf(kDeviationFlow), menu) << "the menu was left";
  // The screen takes its keys: its run goes on.
  p.ctx.dialogs = &p.dialogs;
  ASSERT_NO_FATAL_FAILURE(rightEye(kDeviationFlow, 2));
}

INSTANTIATE_TEST_SUITE_P(
    RunOption, KeysTypedAhead,
    ::testing::Values(TypedAhead{"Escape", {{Qt::Key_M, Qt::AltModifier}, {Qt::Key_Escape, Qt::NoModifier}}},
                      TypedAhead{"NewPatientThenReturn",
                                 {{Qt::Key_M, Qt::AltModifier}, {Qt::Key_N, Qt::AltModifier}, {Qt::Key_Return, Qt::NoModifier}}}),
    [](const ::testing::TestParamInfo<TypedAhead>& info) { return std::string(info.param.label); });

// No timer outlives its window: every window of the program, opened as the router opens it
// and let run a while, leaves none of the program's timers behind once it has gone.
TEST_F(BoxesUnderWay, NoWindowLeavesATimerBehind) {
  for (const QString& name : table.names()) {
    SCOPED_TRACE(name.toStdString());
    if (name == QLatin1String("pl2") || name == QLatin1String("FaceCatch")) p.windows.open(QStringLiteral("pl1"));
    if (name == QLatin1String("uffTestD")) p.dialogs.type(QStringLiteral("62"));  // the IPD it asks for
    p.windows.open(name);
    settle();
    p.clock.advance(1000);
    settle();
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<Form*>(w); f && !f->isClosing()) f->dismiss();
    settle();
    EXPECT_EQ(p.clock.pendingJobs(), 0);
    EXPECT_EQ(p.app.posted.size(), 0u);
  }
}

// A close request from the window system on every window of the program while a box of one
// of them waits (but the one it is drawn on): each window refuses it, the box goes on
// waiting and is answered as the examiner answers it, and every window is still there.
struct WindowWithABox {
  const char* label;
  std::function<void(BoxesUnderWay&)> reach;  // with the fake boxes, up to the window
  std::function<void(BoxesUnderWay&)> ask;    // what brings its box
  // The answers to its boxes in turn, which keep the windows there (by default one box,
  // Escape: the cancelling answer).
  QList<std::function<void(QDialog*)>> answers = {[](QDialog* box) { QTest::keyClick(box, Qt::Key_Escape); }};
};

void returnKey(QDialog* box) { QTest::keyClick(box, Qt::Key_Return); }

void no(QDialog* box) {
  auto* question = qobject_cast<QMessageBox*>(box);
  ASSERT_NE(question, nullptr);
  question->button(QMessageBox::No)->click();
}

void typeTheIpd(QDialog* box) {
  auto* input = qobject_cast<QInputDialog*>(box);
  ASSERT_NE(input, nullptr);
  input->setTextValue(QStringLiteral("62"));
  QTest::keyClick(box, Qt::Key_Return);
}

// The patient dialog of the chart menu's New Patient.
void newPatientDialog(BoxesUnderWay& t) {
  t.click(t.mainMenu()->button(QString::fromLatin1(kChartFlow.mainButton)));
  t.settle();
  t.click(BoxesUnderWay::buttonByText(t.menuOf(kChartFlow), QStringLiteral("&New Patient")));
  t.settle();
  ASSERT_NE(t.window("ptdata"), nullptr);
}

const WindowWithABox kWindowsWithBoxes[] = {
    {"the main menu's Change Password", [](BoxesUnderWay&) {},
     [](BoxesUnderWay& t) { t.mainMenu()->findChild<QAction*>(QStringLiteral("CPW"))->trigger(); }},
    {"the patient dialog's Accept, empty", newPatientDialog,
     [](BoxesUnderWay& t) { t.click(t.window("ptdata")->findChild<QPushButton*>("Command3")); }, {returnKey}},
    {"the test data's Accept",
     [](BoxesUnderWay& t) {
       ASSERT_NO_FATAL_FAILURE(newPatientDialog(t));
       QWidget* pt = t.window("ptdata");
       BoxesUnderWay::typePatient(pt, "Ann Able", "030471", "f", "5001");
       t.click(pt->findChild<QPushButton*>("Command3"));
       t.settle();
       ASSERT_NE(t.window("ttdata"), nullptr);
       t.window("ttdata")->findChild<QLineEdit*>("Text7")->setText(QStringLiteral("RO"));
     },
     [](BoxesUnderWay& t) { t.click(t.window("ttdata")->findChild<QPushButton*>("Command1")); }, {no}},
    {"the chart screen's Escape after a point",
     [](BoxesUnderWay& t) {
       ASSERT_NO_FATAL_FAILURE(t.newPatientsFirstTest(kChartFlow, "Ann Able", "5002"));
       auto* screen = qobject_cast<ChartTestScreen*>(t.window("TestRtN"));
       QTest::mouseClick(screen->testArea(), Qt::LeftButton, Qt::NoModifier, screen->testArea()->rect().center());
       t.settle();
     },
     [](BoxesUnderWay& t) {
       QTest::keyClick(qobject_cast<ChartTestScreen*>(t.window("TestRtN"))->testArea(), Qt::Key_Escape);
     }},
    {"the deviation screen's Escape after a reading",
     [](BoxesUnderWay& t) {
       ASSERT_NO_FATAL_FAILURE(t.newPatientsFirstTest(kDeviationFlow, "Ann Able", "5003"));
       t.key(qobject_cast<RadialScreen*>(t.window("Radial9D"))->court(), Qt::Key_Return);
       t.settle();
     },
     [](BoxesUnderWay& t) {
       QTest::keyClick(qobject_cast<RadialScreen*>(t.window("Radial9D"))->court(), Qt::Key_Escape);
     }},
    {"the UFOF test data and IPD",
     [](BoxesUnderWay& t) {
       t.click(t.mainMenu()->button(QString::fromLatin1(kUfofFlow.mainButton)));
       t.settle();
       t.click(BoxesUnderWay::buttonByText(t.menuOf(kUfofFlow), QStringLiteral("&New Patient")));
       t.settle();
       QWidget* pt = t.window("ptdata");
       ASSERT_NE(pt, nullptr);
       BoxesUnderWay::typePatient(pt, "Ann Able", "030471", "f", "5004");
       t.click(pt->findChild<QPushButton*>("Command3"));
       t.settle();
       ASSERT_NE(t.window("ttdata"), nullptr);
       t.window("ttdata")->findChild<QLineEdit*>("Text7")->setText(QStringLiteral("RO"));
     },
     [](BoxesUnderWay& t) { t.click(t.window("ttdata")->findChild<QPushButton*>("Command1")); },
     {returnKey, typeTheIpd}},
    {"the right eye's view's Cancel",
     [](BoxesUnderWay& t) {
       ASSERT_NO_FATAL_FAILURE(t.newPatientsFirstTest(kChartFlow, "Ann Able", "5005"));
       t.runEye("TestRtN", 1);
       ASSERT_NE(t.window("dod2"), nullptr);
     },
     [](BoxesUnderWay& t) { t.click(t.window("dod2")->findChild<QPushButton*>("SSCommand3")); }},
    {"the deviation results' Exit",
     [](BoxesUnderWay& t) {
       ASSERT_NO_FATAL_FAILURE(t.newPatientsFirstTest(kDeviationFlow, "Ann Able", "5006"));
       t.wholeTest(kDeviationFlow, 1);
     },
     [](BoxesUnderWay& t) { t.click(BoxesUnderWay::buttonByText(t.window("DTorsion7"), QStringLiteral("E&xit"))); }},
};

class EveryWindowWithABox : public BoxesUnderWay, public ::testing::WithParamInterface<const WindowWithABox*> {};

TEST_P(EveryWindowWithABox, RefusesTheWindowSystemsCloseWhileItsBoxWaits) {
  const WindowWithABox& c = *GetParam();
  ASSERT_NO_FATAL_FAILURE(c.reach(*this));
  settle();
  realBoxes();
  QStringList asked;
  // The windows shown while the last box waited, and their names.
  QList<QPointer<Form>> shown;
  QStringList names;
  {
    QList<BoxWatcherOf<QDialog>::Handler> handlers;
    for (const auto& answer : c.answers)
      handlers << [&](QDialog* box) {
        asked << box->windowTitle();
        shown = shownWindows();
        names.clear();
        for (const QPointer<Form>& w : shown) names << w->objectName();
        ASSERT_FALSE(shown.isEmpty());
        for (const QPointer<Form>& w : shown) {
          // The close of the window the box is drawn on answers the box (BoxWaitTest).
          if (w->isAncestorOf(box)) continue;
          EXPECT_FALSE(closeFromTheWindowSystem(w)) << qPrintable(w->objectName());
          p.clock.advance(100);
          settle();
          ASSERT_TRUE(box->isVisible()) << "answered by the close of " << qPrintable(w->objectName());
        }
        for (int i = 0; i < shown.size(); ++i) {
          ASSERT_FALSE(shown[i].isNull()) << qPrintable(names[i]);
          EXPECT_TRUE(shown[i]->isVisible()) << qPrintable(names[i]);
          EXPECT_FALSE(shown[i]->isClosing()) << qPrintable(names[i]);
        }
        answer(box);
      };
    BoxWatcherOf<QDialog> watch(handlers);
    c.ask(*this);
    settle();
  }
  settle();
  EXPECT_EQ(asked.size(), c.answers.size()) << "not every box came";
  // The last box answered as the examiner answers it: the windows it was asked over go on.
  for (int i = 0; i < shown.size(); ++i) {
    ASSERT_FALSE(shown[i].isNull()) << qPrintable(names[i]);
    EXPECT_TRUE(shown[i]->isVisible()) << qPrintable(names[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(ProgramWindows, EveryWindowWithABox, ::testing::ValuesIn([] {
                           std::vector<const WindowWithABox*> v;
                           for (const WindowWithABox& c : kWindowsWithBoxes) v.push_back(&c);
                           return v;
                         }()),
                         [](const ::testing::TestParamInfo<const WindowWithABox*>& info) {
                           std::string name;
                           for (const char* c = info.param->label; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace
}  // namespace evu::test
