// The window manager's close of a menu (its close box, Alt+F4, `wmctrl -c`) while a test is
// in progress, handed to the toolkit as its platform hands a real one: the menu asks "Are
// you sure you want to cancel testing" in the program's own box, where the examiner can
// answer it: never drawn on a screen that the screen's colour dialog shuts out. No keeps the
// run with its points and its colour dialog; Yes closes the run's windows, stores nothing of
// it, and the menu goes on leaving as its Exit does: the test menu gives way to the main
// menu, the main menu ends the program. A second close while the question waits is refused.
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QMessageBox>
#include <QWindow>
#include <cctype>
#include <functional>
#include <tuple>
#include <vector>

#include "platform/form.h"
#include "platform/qt_platform.h"
#include "shell/leave_rules.h"
#include "shell/run_flow_fixture.h"
#include "support/box_watch.h"

namespace evu::test {
namespace {

const QString kCancelQuestion = QStringLiteral("Are you sure you want to cancel testing");

class MenuCloseFixture;

// A test in progress, reached as the examiner reaches it, and what of it No must keep.
struct RunUnderWay {
  const char* label;
  const FlowSpec* flow;
  std::function<void(MenuCloseFixture&)> reach;
  std::function<void(MenuCloseFixture&)> kept;
};

class MenuCloseFixture : public RealBoxesFlowFixture {
 public:
  using ExaminationFixture::runEye;
  using ExaminationFixture::settle;
  using ExaminationFixture::window;
  using ResultsFixture::p;

  // A new patient's first test of the kind, its screen opened by the test data's Accept.
  void newTest(const FlowSpec& f) { newPatientsFirstTest(f, "Ann Able", "6001"); }
  // Three points taken on the screen of the test under way.
  void threePoints(const FlowSpec& f) {
    for (int i = 0; i < 3; ++i) {
      if (f.kind == FlowKind::Deviation) key(qobject_cast<RadialScreen*>(window("Radial9D"))->court(), Qt::Key_Return);
      else QTest::keyClick(qobject_cast<ChartTestScreen*>(window("TestRtN"))->testArea(), Qt::Key_Return);
    }
  }
  QStringList testFiles() const { return QDir(p.path(QStringLiteral("Testfiles"))).entryList(QDir::Files); }

  // The colour dialog shown over the field screen of the flow, if any.
  QColorDialog* colourDialog(const FlowSpec& f) {
    QWidget* screen = window(f.screen);
    if (!screen) return nullptr;
    for (auto* d : screen->findChildren<QColorDialog*>())
      if (d->isVisible()) return d;
    return nullptr;
  }
  // The field screen's colour key (F4: the ball, F6: the court) typed on it: the colour
  // dialog opens over the screen, shutting it out.
  void openColourDialog(const FlowSpec& f, Qt::Key colourKey) {
    QWidget* screen = window(f.screen);
    ASSERT_NE(screen, nullptr) << f.screen;
    QWidget* keys = f.kind == FlowKind::Ufof ? qobject_cast<UffTestScreen*>(screen)->startButton()
                                             : qobject_cast<CentreBsvScreen*>(screen)->startButton();
    QTest::keyClick(keys, colourKey);
    settle();
    QColorDialog* d = colourDialog(f);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->windowModality(), Qt::WindowModal);
  }
  // The colour dialog kept by No, and still answering: Escape typed at it as the window
  // system hands it cancels it, and the screen takes its colour key again.
  void colourDialogKept(const FlowSpec& f, Qt::Key colourKey) {
    ASSERT_NE(window(f.screen), nullptr) << f.screen;
    EXPECT_TRUE(window(f.screen)->isVisible());
    const QPointer<QColorDialog> d = colourDialog(f);
    ASSERT_FALSE(d.isNull()) << "the colour dialog went";
    typeAtOnce(d->windowHandle(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(d.isNull() || !d->isVisible()) << "the colour dialog no longer answers";
    ASSERT_NO_FATAL_FAILURE(openColourDialog(f, colourKey));
  }
};

class MenuClosedUnderARun : public MenuCloseFixture,
                            public ::testing::WithParamInterface<std::tuple<const RunUnderWay*, bool>> {};

const RunUnderWay kRuns[] = {
    {"the deviation screen with three readings", &kDeviationFlow,
     [](MenuCloseFixture& t) {
       ASSERT_NO_FATAL_FAILURE(t.newTest(kDeviationFlow));
       t.threePoints(kDeviationFlow);
     },
     [](MenuCloseFixture& t) {
       auto* screen = qobject_cast<RadialScreen*>(t.window("Radial9D"));
       ASSERT_NE(screen, nullptr);
       EXPECT_TRUE(screen->isVisible());
       EXPECT_EQ(screen->run().pointsDone(), 3);
     }},
    {"the chart screen with three points", &kChartFlow,
     [](MenuCloseFixture& t) {
       ASSERT_NO_FATAL_FAILURE(t.newTest(kChartFlow));
       t.threePoints(kChartFlow);
     },
     [](MenuCloseFixture& t) {
       auto* screen = qobject_cast<ChartTestScreen*>(t.window("TestRtN"));
       ASSERT_NE(screen, nullptr);
       EXPECT_TRUE(screen->isVisible());
       EXPECT_EQ(screen->run().pointCount(), 3);
     }},
    {"the chart's right-eye view", &kChartFlow,
     [](MenuCloseFixture& t) {
       ASSERT_NO_FATAL_FAILURE(t.newTest(kChartFlow));
       t.runEye("TestRtN", 1);
       ASSERT_NE(t.window("dod2"), nullptr);
     },
     [](MenuCloseFixture& t) {
       ASSERT_NE(t.window("dod2"), nullptr);
       EXPECT_TRUE(t.window("dod2")->isVisible());
       EXPECT_TRUE(t.p.state.PendingChart.valid);
       EXPECT_EQ(t.p.state.RightEyePending, 1);
     }},
    {"the chart screen's colour window", &kChartFlow,
     [](MenuCloseFixture& t) {
       ASSERT_NO_FATAL_FAILURE(t.newTest(kChartFlow));
       QTest::keyClick(qobject_cast<ChartTestScreen*>(t.window("TestRtN"))->testArea(), Qt::Key_F3);
       t.settle();
       ASSERT_NE(t.window("ColorRE"), nullptr);
     },
     [](MenuCloseFixture& t) {
       ASSERT_NE(t.window("ColorRE"), nullptr);
       EXPECT_TRUE(t.window("ColorRE")->isVisible());
     }},
    {"the centre BSV screen's colour dialog", &kBsvFlow,
     [](MenuCloseFixture& t) {
       ASSERT_NO_FATAL_FAILURE(t.newTest(kBsvFlow));
       t.openColourDialog(kBsvFlow, Qt::Key_F6);
     },
     [](MenuCloseFixture& t) { t.colourDialogKept(kBsvFlow, Qt::Key_F6); }},
    {"the UFOF screen's colour dialog", &kUfofFlow,
     [](MenuCloseFixture& t) {
       ASSERT_NO_FATAL_FAILURE(t.newTest(kUfofFlow));
       t.openColourDialog(kUfofFlow, Qt::Key_F4);
     },
     [](MenuCloseFixture& t) { t.colourDialogKept(kUfofFlow, Qt::Key_F4); }},
};

// The menu a run is closed from: the main menu, or the menu of the run's kind.
QString closedMenu(const RunUnderWay& run, bool mainMenu) {
  return QString::fromLatin1(mainMenu ? "mainC" : run.flow->menu);
}

TEST_P(MenuClosedUnderARun, AsksFirstNoKeepsTheRunAndYesCancelsItAsTheMenuLeaves) {
  const RunUnderWay& run = *std::get<0>(GetParam());
  const QString menuName = closedMenu(run, std::get<1>(GetParam()));
  ASSERT_NO_FATAL_FAILURE(run.reach(*this));
  settle();
  ASSERT_TRUE(testInProgress(p.ctx));
  QPointer<QWidget> menu = p.windows.find(menuName);
  ASSERT_FALSE(menu.isNull());
  ASSERT_TRUE(menu->isVisible());
  realBoxes();

  QStringList asked;
  // The box answered by its button's letter typed at the window it is in, as the window
  // system hands keys: the toolkit drops them for a window that a modal window shuts out.
  const auto answer = [&asked](Qt::Key letter) {
    return [&asked, letter](QMessageBox* box) {
      asked << box->windowTitle() + QStringLiteral(": ") + box->text();
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QColorDialog*>(w) && w->isVisible() && w->parentWidget()) {
          EXPECT_FALSE(w->parentWidget()->window()->isAncestorOf(box))
              << "drawn on the screen that its colour dialog shuts out";
        }
      }
      typeAtTheBox(box, letter, QString(QChar(letter)).toLower());
    };
  };
  const QStringList question{QString::fromLatin1(run.flow->title) + QStringLiteral(": ") + kCancelQuestion};

  // No: the menu stays, and so does the run with its points.
  {
    BoxWatcher watch({answer(Qt::Key_N)});
    EXPECT_FALSE(closeFromTheWindowSystem(menu));
    settle();
  }
  EXPECT_EQ(asked, question);
  ASSERT_FALSE(menu.isNull());
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(p.windows.find(menuName), menu.data());
  EXPECT_EQ(p.app.quitCount, 0);
  EXPECT_TRUE(testInProgress(p.ctx));
  ASSERT_NO_FATAL_FAILURE(run.kept(*this));

  // Yes: the run's windows go with nothing of it stored, and the menu leaves.
  asked.clear();
  {
    BoxWatcher watch({answer(Qt::Key_Y)});
    EXPECT_TRUE(closeFromTheWindowSystem(menu));
    settle();
  }
  EXPECT_EQ(asked, question);
  EXPECT_FALSE(testInProgress(p.ctx));
  for (const char* w : {"Radial9D", "TestRtN", "dod2", "ColorRE", "CentreBSVL", "uffTestD"})
    EXPECT_EQ(window(w), nullptr) << w;
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(qobject_cast<QColorDialog*>(w) && w->isVisible()) << "a colour dialog stayed";
  // No eye of the test stored, none waiting to be, and no file written.
  EXPECT_EQ(p.state.RightEyeDone, 0);
  EXPECT_EQ(p.state.LeftEyeDone, 0);
  EXPECT_EQ(p.state.RightEyePending, 0);
  EXPECT_FALSE(p.state.PendingChart.valid);
  EXPECT_TRUE(testFiles().isEmpty());
  if (menuName == QLatin1String("mainC")) {
    EXPECT_EQ(p.app.quitCount, 1);  // the program's exit steps ran to their end
  } else {
    EXPECT_EQ(p.app.quitCount, 0);
    EXPECT_EQ(p.windows.find(menuName), nullptr);
    ASSERT_NE(window("mainC"), nullptr);
    EXPECT_TRUE(window("mainC")->isVisible());
  }
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<const RunUnderWay*, bool>>& info) {
  std::string name = closedMenu(*std::get<0>(info.param), std::get<1>(info.param)).toStdString() + "_";
  for (const char* c = std::get<0>(info.param)->label; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

INSTANTIATE_TEST_SUITE_P(RunsAndMenus, MenuClosedUnderARun,
                         ::testing::Combine(::testing::ValuesIn([] {
                                              std::vector<const RunUnderWay*> all;
                                              for (const RunUnderWay& r : kRuns) all.push_back(&r);
                                              return all;
                                            }()),
                                            ::testing::Bool()),
                         caseName);

// A second close of the menu from the window manager while its question waits (the close box
// clicked again, Alt+F4 typed twice) is refused: the menu stays shown and is not on its way
// out, no second question comes, and No then keeps the run as it keeps it after one close.
class MenuClosedTwiceUnderARun : public MenuCloseFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(MenuClosedTwiceUnderARun, TheSecondCloseIsRefusedWhileTheQuestionWaits) {
  const RunUnderWay& run = kRuns[1];  // the chart screen with three points
  const QString menuName = closedMenu(run, GetParam());
  ASSERT_NO_FATAL_FAILURE(run.reach(*this));
  settle();
  QPointer<QWidget> menu = p.windows.find(menuName);
  ASSERT_FALSE(menu.isNull());
  auto* form = qobject_cast<Form*>(menu.data());
  ASSERT_NE(form, nullptr);
  realBoxes();

  // Shown on the screen: the widget and its window both, and not closing.
  const auto stays = [&](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_FALSE(menu.isNull());
    EXPECT_TRUE(menu->isVisible());
    ASSERT_NE(menu->windowHandle(), nullptr);
    EXPECT_TRUE(menu->windowHandle()->isVisible()) << "its window was taken off the screen";
    EXPECT_NE(menu->windowHandle()->handle(), nullptr) << "its window was taken off the screen";
    EXPECT_FALSE(form->isClosing());
    EXPECT_EQ(p.windows.find(menuName), menu.data());
  };
  {
    BoxWatcher watch({[&](QMessageBox* box) {
      EXPECT_FALSE(closeFromTheWindowSystem(menu));
      for (int i = 0; i < 5; ++i) QApplication::processEvents();
      stays("the second close");
      ASSERT_TRUE(box->isVisible()) << "the second close answered the question";
      box->button(QMessageBox::No)->click();
    }});
    EXPECT_FALSE(closeFromTheWindowSystem(menu));
    settle();
    EXPECT_EQ(watch.seen(), 1);
  }
  stays("No");
  EXPECT_EQ(p.app.quitCount, 0);
  EXPECT_TRUE(testInProgress(p.ctx));
  ASSERT_NO_FATAL_FAILURE(run.kept(*this));
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuClosedTwiceUnderARun, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return closedMenu(kRuns[1], info.param).toStdString();
                         });

}  // namespace
}  // namespace evu::test
