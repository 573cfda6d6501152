// The window manager's close of a menu (its close box, Alt+F4, `wmctrl -c`) while a test is
// in progress, handed to the toolkit as its platform hands a real one: the menu asks "Are
// you sure you want to cancel testing" in the program's own box. No keeps the run with its
// points; Yes closes the run's windows, stores nothing of it, and the menu goes on leaving
// as its Exit does: the test menu gives way to the main menu, the main menu ends the
// program.
#include <QDir>
#include <QMessageBox>
#include <cctype>
#include <functional>
#include <tuple>
#include <vector>

#include "platform/qt_platform.h"
#include "shell/leave_rules.h"
#include "shell/run_flow_fixture.h"
#include "support/box_watch.h"

namespace evu::test {
namespace {

const QString kCancelQuestion = QStringLiteral("Are you sure you want to cancel testing");

class MenuClosedUnderARun;

// A test in progress, reached as the examiner reaches it, and what of it No must keep.
struct RunUnderWay {
  const char* label;
  const FlowSpec* flow;
  std::function<void(MenuClosedUnderARun&)> reach;
  std::function<void(MenuClosedUnderARun&)> kept;
};

class MenuClosedUnderARun : public RealBoxesFlowFixture,
                            public ::testing::WithParamInterface<std::tuple<const RunUnderWay*, const char*>> {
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

};

const RunUnderWay kRuns[] = {
    {"the deviation screen with three readings", &kDeviationFlow,
     [](MenuClosedUnderARun& t) {
       ASSERT_NO_FATAL_FAILURE(t.newTest(kDeviationFlow));
       t.threePoints(kDeviationFlow);
     },
     [](MenuClosedUnderARun& t) {
       auto* screen = qobject_cast<RadialScreen*>(t.window("Radial9D"));
       ASSERT_NE(screen, nullptr);
       EXPECT_TRUE(screen->isVisible());
       EXPECT_EQ(screen->run().pointsDone(), 3);
     }},
    {"the chart screen with three points", &kChartFlow,
     [](MenuClosedUnderARun& t) {
       ASSERT_NO_FATAL_FAILURE(t.newTest(kChartFlow));
       t.threePoints(kChartFlow);
     },
     [](MenuClosedUnderARun& t) {
       auto* screen = qobject_cast<ChartTestScreen*>(t.window("TestRtN"));
       ASSERT_NE(screen, nullptr);
       EXPECT_TRUE(screen->isVisible());
       EXPECT_EQ(screen->run().pointCount(), 3);
     }},
    {"the chart's right-eye view", &kChartFlow,
     [](MenuClosedUnderARun& t) {
       ASSERT_NO_FATAL_FAILURE(t.newTest(kChartFlow));
       t.runEye("TestRtN", 1);
       ASSERT_NE(t.window("dod2"), nullptr);
     },
     [](MenuClosedUnderARun& t) {
       ASSERT_NE(t.window("dod2"), nullptr);
       EXPECT_TRUE(t.window("dod2")->isVisible());
       EXPECT_TRUE(t.p.state.PendingChart.valid);
       EXPECT_EQ(t.p.state.RightEyePending, 1);
     }},
    {"the chart screen's colour window", &kChartFlow,
     [](MenuClosedUnderARun& t) {
       ASSERT_NO_FATAL_FAILURE(t.newTest(kChartFlow));
       QTest::keyClick(qobject_cast<ChartTestScreen*>(t.window("TestRtN"))->testArea(), Qt::Key_F3);
       t.settle();
       ASSERT_NE(t.window("ColorRE"), nullptr);
     },
     [](MenuClosedUnderARun& t) {
       ASSERT_NE(t.window("ColorRE"), nullptr);
       EXPECT_TRUE(t.window("ColorRE")->isVisible());
     }},
};

TEST_P(MenuClosedUnderARun, AsksFirstNoKeepsTheRunAndYesCancelsItAsTheMenuLeaves) {
  const RunUnderWay& run = *std::get<0>(GetParam());
  const QString menuName = QString::fromLatin1(std::get<1>(GetParam()));
  ASSERT_NO_FATAL_FAILURE(run.reach(*this));
  settle();
  ASSERT_TRUE(testInProgress(p.ctx));
  QPointer<QWidget> menu = p.windows.find(menuName);
  ASSERT_FALSE(menu.isNull());
  ASSERT_TRUE(menu->isVisible());
  realBoxes();

  QStringList asked;
  const auto answer = [&asked](QMessageBox::StandardButton button) {
    return [&asked, button](QMessageBox* box) {
      asked << box->windowTitle() + QStringLiteral(": ") + box->text();
      box->button(button)->click();
    };
  };
  const QStringList question{QString::fromLatin1(run.flow->title) + QStringLiteral(": ") + kCancelQuestion};

  // No: the menu stays, and so does the run with its points.
  {
    BoxWatcher watch({answer(QMessageBox::No)});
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
    BoxWatcher watch({answer(QMessageBox::Yes)});
    EXPECT_TRUE(closeFromTheWindowSystem(menu));
    settle();
  }
  EXPECT_EQ(asked, question);
  EXPECT_FALSE(testInProgress(p.ctx));
  for (const char* w : {"Radial9D", "TestRtN", "dod2", "ColorRE"}) EXPECT_EQ(window(w), nullptr) << w;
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

std::string caseName(const ::testing::TestParamInfo<std::tuple<const RunUnderWay*, const char*>>& info) {
  std::string name = std::string(std::get<1>(info.param)) + "_";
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
                                            ::testing::Values("mainA", "mainC")),
                         caseName);

}  // namespace
}  // namespace evu::test
