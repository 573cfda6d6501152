// A whole chart examination with the real windows: the chart menu, a new patient and
// test, both eyes' test screens and one-eye views, the results window, saving, loading
// the file back through the file manager and showing it again.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "chart_results/examination_fixture.h"
#include "chart_results/results_window.h"

namespace evu::test {
namespace {

using ChartExamination = ExaminationFixture;

TEST_F(ChartExamination, BothEyesSavedLoadedAndShownAgain) {
  SharedState& s = p.state;
  p.windows.open(QStringLiteral("mainA"));
  settle();
  ASSERT_NE(window("mainA"), nullptr);

  // A new patient, then the test data, which starts the right eye.
  click(buttonByText(window("mainA"), QStringLiteral("&New Patient")));
  settle();
  QWidget* pt = window("ptdata");
  ASSERT_NE(pt, nullptr);
  pt->findChild<QLineEdit*>("Text1")->setText(QStringLiteral("Ann Example"));
  pt->findChild<QLineEdit*>("Text2")->setText(QStringLiteral("030471"));
  pt->findChild<QLineEdit*>("Text3")->setText(QStringLiteral("f"));
  pt->findChild<QLineEdit*>("Text4")->setText(QStringLiteral("A1234"));
  click(pt->findChild<QPushButton*>("Command3"));
  settle();
  QWidget* td = window("ttdata");
  ASSERT_NE(td, nullptr);
  td->findChild<QLineEdit*>("Text7")->setText(QStringLiteral("RO"));
  p.clock.setSeconds(1000);
  click(td->findChild<QPushButton*>("Command1"));
  settle();
  ASSERT_EQ(s.TestCount, 1);
  if (!window("TestRtN")) GTEST_SKIP() << "the chart test screens are not in this build";

  runEye("TestRtN", 1);
  ASSERT_NE(window("dod2"), nullptr);
  click(window("dod2")->findChild<QPushButton*>("SSCommand1"));
  settle();
  EXPECT_EQ(s.RightEyeDone, -1);
  runEye("TestLtN", 4);
  ASSERT_NE(window("dos2"), nullptr);
  p.clock.setSeconds(1750);
  click(window("dos2")->findChild<QPushButton*>("SSCommand1"));
  settle();
  auto* results = qobject_cast<ResultsWindow*>(window("dou2"));
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(s.TestInfo.Minutes.value(0), QStringLiteral("12.50"));
  EXPECT_TRUE(results->leftPanelPlotted());
  EXPECT_TRUE(results->rightPanelPlotted());
  const VArray2<float> rx = s.RightDevX, ry = s.RightDevY, lx = s.LeftDevX, ly = s.LeftDevY;
  EXPECT_FALSE(rx == lx);

  // F10 saves the file; leaving then asks nothing.
  saveFromResults();
  EXPECT_EQ(s.ChartUnsaved, 0);
  EXPECT_TRUE(QFile::exists(p.path("Testfiles/A1234.evu")));
  QTest::keyClick(results->findChild<QPushButton*>("Command3D1"), Qt::Key_Escape);
  settle();
  EXPECT_EQ(window("dou2"), nullptr);

  // The results are forgotten, then loaded back through the file manager.
  s.RightDevX.clear();
  s.RightDevY.clear();
  s.LeftDevX.clear();
  s.LeftDevY.clear();
  click(buttonByText(window("mainA"), QStringLiteral("&Old Patients")));
  settle();
  QWidget* fm = window("FileManager");
  ASSERT_NE(fm, nullptr);
  auto* list = fm->findChild<QListWidget*>();
  ASSERT_NE(list, nullptr);
  const auto found = list->findItems(QStringLiteral("A1234.evu"), Qt::MatchFixedString);
  ASSERT_FALSE(found.isEmpty());
  list->setCurrentItem(found.first());
  click(fm->findChild<QPushButton*>("Command1"));
  settle();
  pt = window("ptdata");
  ASSERT_NE(pt, nullptr);
  click(pt->findChild<QPushButton*>("Command4"));  // View Test
  settle();
  results = qobject_cast<ResultsWindow*>(window("dou2"));
  ASSERT_NE(results, nullptr);
  for (int n = 0; n < 25; ++n) {
    EXPECT_NEAR(s.RightDevX.get(n, 0), rx.get(n, 0), 1e-4) << n;
    EXPECT_NEAR(s.RightDevY.get(n, 0), ry.get(n, 0), 1e-4) << n;
    EXPECT_NEAR(s.LeftDevX.get(n, 0), lx.get(n, 0), 1e-4) << n;
    EXPECT_NEAR(s.LeftDevY.get(n, 0), ly.get(n, 0), 1e-4) << n;
  }
  EXPECT_TRUE(results->leftPanelPlotted());
  EXPECT_TRUE(results->rightPanelPlotted());
  EXPECT_EQ(s.TestInfo.Minutes.value(0), QStringLiteral("12.50"));
}

}  // namespace
}  // namespace evu::test
