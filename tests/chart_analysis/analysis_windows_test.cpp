// The suggested-diagnosis window and the muscle graphs window on their own: boxes and
// closing; paging, comparing, the points switch, help and printing, all in place.
#include <QApplication>
#include <QChart>
#include <QBarSeries>
#include <QBarSet>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "chart_analysis/analysis_fixture.h"
#include "chart_analysis/diagnose_window.h"
#include "chart_analysis/graph_window.h"
#include "support/fake_platform.h"

namespace evu::test {
namespace {

using M = Muscle;

QStringList seriesLabels(QChart* chart) {
  QStringList out;
  for (QAbstractSeries* s : chart->series())
    if (auto* bars = qobject_cast<QBarSeries*>(s))
      for (QBarSet* set : bars->barSets()) out << set->label();
  return out;
}

TEST(DiagnoseWindow, ShowsFindingsAndStatementAndForgetsWhatWasTyped) {
  FakePlatform p;
  onTargetTests(p.state, 2);
  setMuscle(p.state, M::RIO, 5, 5, 1);
  setMuscle(p.state, M::LSO, 4, 4, 1);
  p.state.ShownTestIndex = 1;
  p.state.LineBreak = QStringLiteral("\r");
  auto w = std::make_unique<DiagnoseWindow>(p.ctx);
  w->show();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Velmo EVU - Diagnosis"));
  EXPECT_EQ(p.state.LineBreak, QStringLiteral("\r\n"));
  auto box = [&w](const char* name) { return w->findChild<QPlainTextEdit*>(QString::fromLatin1(name)); };
  EXPECT_EQ(box("Text1")->toPlainText(), QStringLiteral("* RIO-OA-G2\n\n"));
  EXPECT_EQ(box("Text2")->toPlainText(), QStringLiteral("* LSO-OA-G2\n\n"));
  EXPECT_EQ(box("Text3")->toPlainText(), QStringLiteral("* Rt IO O/A\n* Lt SO O/A"));
  EXPECT_EQ(w->findChild<QLabel*>("Label2")->text(), QStringLiteral("Possible Diagnosis based on test No:"));
  const QSize size = w->size();
  w->resize(size * 2);
  EXPECT_EQ(w->size(), size);  // fixed

  // Typed into a box, then opened again for test 1: everything is computed afresh.
  box("Text3")->setPlainText(QStringLiteral("typed"));
  p.state.ShownTestIndex = 0;
  w->refreshFromState();
  EXPECT_EQ(box("Text3")->toPlainText(), QStringLiteral("Normal Test"));
  EXPECT_EQ(box("Text1")->toPlainText(), QStringLiteral("\n"));

  // Escape in any box presses the exit button.
  box("Text2")->setFocus();
  w->activateWindow();
  QTest::keyClick(box("Text2"), Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
}

class GraphWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    onTargetTests(p.state, 6);
    p.state.GraphFirstTest = 0;
    p.state.TestKind = QStringLiteral("Quor");
    p.state.PatientName = QStringLiteral("Ann Example");
    p.state.DateOfBirth = QStringLiteral("03-04-1971");
    p.state.FileNumber = QStringLiteral("A1234");
  }
  std::unique_ptr<GraphWindow> open() {
    auto w = std::make_unique<GraphWindow>(p.ctx);
    w->show();
    return w;
  }
  QPushButton* button(GraphWindow& w, const char* name) { return w.findChild<QPushButton*>(QString::fromLatin1(name)); }
  FakePlatform p;
};

TEST_F(GraphWindowTest, ArrowsAndKeysPageAmongTestsInPlace) {
  auto w = open();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Velmo EVU - Graphs of Ocular Movements"));
  EXPECT_EQ(w->findChild<QLabel*>("Label1")->text(), QStringLiteral("6"));
  EXPECT_EQ(w->findChild<QLabel*>("Label3")->text(), QStringLiteral("PATIENT NAME:    Ann Example"));
  EXPECT_EQ(w->findChild<QLabel*>("Label4")->text(), QStringLiteral("DOB:    03-04-1971"));
  EXPECT_EQ(w->findChild<QLabel*>("Label5")->text(), QStringLiteral("FILE NO:   A1234"));
  EXPECT_EQ(seriesLabels(w->rightChart()), (QStringList{"Test no:  4", "Test no:  5", "Test no:  6"}));
  EXPECT_EQ(seriesLabels(w->leftChart()), seriesLabels(w->rightChart()));

  auto* up = w->findChild<QToolButton*>("Picture1");
  up->click();
  EXPECT_EQ(seriesLabels(w->rightChart()), (QStringList{"Test no:  3", "Test no:  4", "Test no:  5"}));
  QTest::keyClick(button(*w, "Command6"), Qt::Key_Home);
  EXPECT_EQ(seriesLabels(w->leftChart()), (QStringList{"Test no:  1", "Test no:  2", "Test no:  3"}));
  up->click();
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("The first 3 tests are displayed"));
  EXPECT_EQ(p.dialogs.last().title(), QStringLiteral("EVU"));
  QTest::keyClick(button(*w, "BTN_Cancel"), Qt::Key_PageDown);  // as End, which the help names so
  EXPECT_EQ(seriesLabels(w->rightChart()), (QStringList{"Test no:  4", "Test no:  5", "Test no:  6"}));
  w->findChild<QToolButton*>("Picture2")->click();
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("The last 3 tests are displayed"));
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->focusWidget(), button(*w, "BTN_Cancel"));

  QTest::keyClick(button(*w, "SSCommand1"), Qt::Key_Escape);  // only on Cancel
  EXPECT_TRUE(w->isVisible());
  QTest::keyClick(button(*w, "BTN_Cancel"), Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
}

TEST_F(GraphWindowTest, CompareTwoTestsRefusesTestZeroAndTheSameTestTwice) {
  auto w = open();
  for (const char* answer : {"abc", "0.4", "7", "5", "4.6", "2"}) p.dialogs.type(QString::fromLatin1(answer));
  button(*w, "Command5")->click();
  const QStringList texts = p.dialogs.texts();
  EXPECT_EQ(texts, (QStringList{
                       "Enter First Test", "The lowest number can be entered is 1 ",
                       "Enter First Test", "The lowest number can be entered is 1 ",
                       "Enter First Test", "The highest test number is:  6",
                       "Enter First Test",
                       "Enter Second Test",
                       "The second test no you have entered is the same as the first, please enter a different number",
                       "Enter Second Test"}));
  EXPECT_EQ(p.dialogs.shown().first().title(), QStringLiteral("EVU - PEM"));
  EXPECT_EQ(p.state.GraphCompareMode, 1);
  EXPECT_EQ(seriesLabels(w->rightChart()), (QStringList{"Test no:  5", "Test no:  2"}));

  // Home keeps the comparison; the down arrow goes back to consecutive tests.
  QTest::keyClick(button(*w, "BTN_Cancel"), Qt::Key_Home);
  EXPECT_EQ(seriesLabels(w->rightChart()), (QStringList{"Test no:  5", "Test no:  2"}));
  w->findChild<QToolButton*>("Picture2")->click();
  EXPECT_EQ(seriesLabels(w->rightChart()), (QStringList{"Test no:  2", "Test no:  3", "Test no:  4"}));

  // An empty second answer keeps the new first number and the graphs as they are.
  p.dialogs.type(QStringLiteral("3"));
  p.dialogs.type(QString());
  button(*w, "Command5")->click();
  EXPECT_EQ(p.state.GraphCompareFirstTest, 3);
  EXPECT_EQ(p.state.GraphCompareMode, 0);
}

TEST_F(GraphWindowTest, PointsSwitchTakesTheOtherPointsAndIsKept) {
  setMuscle(p.state, M::RMR, 2, 9, 5);
  auto w = open();
  QPushButton* sw = button(*w, "SSCommand1");
  EXPECT_EQ(sw->text(), QStringLiteral("Switch to Inner Points"));
  EXPECT_EQ(w->rightChart()->title(), QStringLiteral("RIGHT EYE - Outer Points"));
  EXPECT_EQ(*w->tables().right.series[2].values[0], 9);
  sw->click();
  EXPECT_EQ(sw->text(), QStringLiteral("Switch to Ourt Points"));
  EXPECT_EQ(w->leftChart()->title(), QStringLiteral("LEFT EYE - Inner Points"));
  EXPECT_EQ(*w->tables().right.series[2].values[0], 2);
  EXPECT_EQ(seriesLabels(w->rightChart()), (QStringList{"Test no:  4", "Test no:  5", "Test no:  6"}));
  w->close();
  EXPECT_EQ(p.state.GraphInnerPoints, -1);
  auto again = open();
  EXPECT_EQ(button(*again, "SSCommand1")->text(), QStringLiteral("Switch to Ourt Points"));
}

TEST_F(GraphWindowTest, ThreeTestsOrFewerShowAllWithoutArrows) {
  onTargetTests(p.state, 2);
  auto w = open();
  EXPECT_FALSE(w->findChild<QToolButton*>("Picture1")->isVisible());
  EXPECT_FALSE(w->findChild<QToolButton*>("Picture2")->isVisible());
  EXPECT_FALSE(button(*w, "Command5")->isVisible());
  EXPECT_EQ(w->findChild<QLabel*>("Label1")->text(), QStringLiteral("2"));
  EXPECT_EQ(seriesLabels(w->rightChart()), (QStringList{"Test no:  1", "Test no:  2"}));
  QTest::keyClick(button(*w, "BTN_Cancel"), Qt::Key_End);
  EXPECT_EQ(seriesLabels(w->rightChart()), (QStringList{"Test no:  1", "Test no:  2"}));
}

TEST_F(GraphWindowTest, HelpAndPrinting) {
  auto w = open();
  QTest::keyClick(button(*w, "Command5"), Qt::Key_F1);
  const QString help = p.dialogs.last().text();
  EXPECT_EQ(p.dialogs.last().title(), QStringLiteral("EVU - Plotting Eye Movements"));
  EXPECT_TRUE(help.startsWith("This is to view Graphs of undercation or overaction of the\r\nextrocular"));
  EXPECT_TRUE(help.contains("2 options.\r\n\r\nAdditionally"));
  EXPECT_TRUE(help.contains("on file.\r\n\r\nIf a muscle"));
  EXPECT_TRUE(help.endsWith("by presing 'Print Graphs' button\r\n"));
  EXPECT_EQ(help.count("\r\n"), 11);

  button(*w, "Command6")->click();
  EXPECT_TRUE(p.windows.openedModal("SPrinter"));
  EXPECT_EQ(p.state.TestKind, QStringLiteral("PEMG"));
  for (const char* name : {"BTN_Cancel", "SSCommand1", "Command6", "Command5"})
    EXPECT_FALSE(button(*w, name)->isVisible()) << name;
  EXPECT_FALSE(w->findChild<QToolButton*>("Picture1")->isVisible());
  EXPECT_TRUE(w->findChild<QLabel*>("logo")->isVisible());
  p.windows.finish("SPrinter");
  EXPECT_EQ(p.state.TestKind, QStringLiteral("Quor"));
  for (const char* name : {"BTN_Cancel", "SSCommand1", "Command6", "Command5"})
    EXPECT_TRUE(button(*w, name)->isVisible()) << name;
  EXPECT_TRUE(w->findChild<QToolButton*>("Picture2")->isVisible());
}

}  // namespace
}  // namespace evu::test
