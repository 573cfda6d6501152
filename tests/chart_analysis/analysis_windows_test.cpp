// The suggested-diagnosis window and the muscle graphs window on their own: boxes and
// closing; paging, comparing, the points switch, help and printing, all in place.
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "chart_analysis/analysis_fixture.h"
#include "chart_analysis/diagnose_window.h"
#include "chart_analysis/graph_window.h"
#include "support/fake_platform.h"

namespace evu::test {
namespace {

using M = Muscle;

// Lists the label of every bar set in every bar series, in order, so a test can see which tests a
// chart plots; other series are skipped.
QStringList seriesLabels(QChart* chart) {
  QStringList out;
  for (QAbstractSeries* s : chart->series())
    if (auto* bars = qobject_cast<QBarSeries*>(s))
      for (QBarSet* set : bars->barSets()) out << set->label();
  return out;
}

TEST(DiagnoseWindow, ShowsFindingsAndStatementAndForgetsWhatWasTyped) {
  FakePlatform p;
  // Two tests on target, then overactions written into column 1, the second test. ShownTestIndex 1
  // makes the window read that column.
  onTargetTests(p.state, 2);
  setMuscle(p.state, M::RIO, 5, 5, 1);
  setMuscle(p.state, M::LSO, 4, 4, 1);
  p.state.ShownTestIndex = 1;
  // The window sets LineBreak back to "\r\n" when it opens, whatever it was before.
  p.state.LineBreak = QStringLiteral("\r");
  auto w = std::make_unique<DiagnoseWindow>(p.ctx);
  w->show();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Velmo EVU - Diagnosis"));
  EXPECT_EQ(p.state.LineBreak, QStringLiteral("\r\n"));
  auto box = [&w](const char* name) { return w->findChild<QPlainTextEdit*>(QString::fromLatin1(name)); };
  // RIO at 5 grades G2 in the right box and LSO at 4 grades G2 in the left. Together they give the
  // two vertical overaction statements.
  EXPECT_EQ(box("Text1")->toPlainText(), QStringLiteral("* RIO-OA-G2\n\n"));
  EXPECT_EQ(box("Text2")->toPlainText(), QStringLiteral("* LSO-OA-G2\n\n"));
  EXPECT_EQ(box("Text3")->toPlainText(), QStringLiteral("* Rt IO O/A\n* Lt SO O/A"));
  EXPECT_EQ(w->findChild<QLabel*>("Label2")->text(), QStringLiteral("Possible Diagnosis based on test No:"));
  // The window has a fixed size: asking for double leaves it unchanged.
  const QSize size = w->size();
  w->resize(size * 2);
  EXPECT_EQ(w->size(), size);  // fixed

  // Typed into a box, then opened again for test 1: everything is computed afresh.
  box("Text3")->setPlainText(QStringLiteral("typed"));
  // Index 0 is the first test, all on target. Refreshing rebuilds every box from state, so the
  // typed text is lost and "Normal Test" replaces it.
  p.state.ShownTestIndex = 0;
  w->refreshFromState();
  EXPECT_EQ(box("Text3")->toPlainText(), QStringLiteral("Normal Test"));
  EXPECT_EQ(box("Text1")->toPlainText(), QStringLiteral("\n"));

  // Escape in any box presses the exit button.
  box("Text2")->setFocus();
  // The window is made active so the key press reaches the focused box.
  w->activateWindow();
  QTest::keyClick(box("Text2"), Qt::Key_Escape);
  EXPECT_FALSE(w->isVisible());
}

// Six on-target tests and the patient details shown in the labels; each test opens its own window
// on this state.
class GraphWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    onTargetTests(p.state, 6);
    // 0 is what the results window leaves; on loading, the graphs move it to show the last three
    // tests.
    p.state.GraphFirstTest = 0;
    p.state.TestKind = QStringLiteral("Quor");
    p.state.PatientName = QStringLiteral("Ann Example");
    p.state.DateOfBirth = QStringLiteral("03-04-1971");
    p.state.FileNumber = QStringLiteral("A1234");
  }
  // Each window is built on the fixture's context and shown, so its charts are filled from the
  // state at that moment.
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
  // Label1 shows how many tests there are.
  EXPECT_EQ(w->findChild<QLabel*>("Label1")->text(), QStringLiteral("6"));
  EXPECT_EQ(w->findChild<QLabel*>("Label3")->text(), QStringLiteral("PATIENT NAME:    Ann Example"));
  EXPECT_EQ(w->findChild<QLabel*>("Label4")->text(), QStringLiteral("DOB:    03-04-1971"));
  EXPECT_EQ(w->findChild<QLabel*>("Label5")->text(), QStringLiteral("FILE NO:   A1234"));
  EXPECT_EQ(seriesLabels(w->rightChart()), (QStringList{"Test no:  4", "Test no:  5", "Test no:  6"}));
  EXPECT_EQ(seriesLabels(w->leftChart()), seriesLabels(w->rightChart()));

  auto* up = w->findChild<QToolButton*>("Picture1");
  // Up from tests 4 to 6 gives 3 to 5, and Home then gives 1 to 3. Another up at the first test
  // leaves the charts alone and only shows the message checked next.
  up->click();
  EXPECT_EQ(seriesLabels(w->rightChart()), (QStringList{"Test no:  3", "Test no:  4", "Test no:  5"}));
  QTest::keyClick(button(*w, "Command6"), Qt::Key_Home);
  EXPECT_EQ(seriesLabels(w->leftChart()), (QStringList{"Test no:  1", "Test no:  2", "Test no:  3"}));
  up->click();
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("The first 3 tests are displayed"));
  EXPECT_EQ(p.dialogs.last().title(), QStringLiteral("EVU"));
  QTest::keyClick(button(*w, "BTN_Cancel"), Qt::Key_PageDown);  // as End, which the help names so
  EXPECT_EQ(seriesLabels(w->rightChart()), (QStringList{"Test no:  4", "Test no:  5", "Test no:  6"}));
  // The down arrow at the last three tests also stays put, with its own message. The window stays
  // open, and focus is on Cancel.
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
  // The answers are used in order. "abc" and "0.4" fall below 1, and "7" is past the 6 tests. "5"
  // is taken as the first test. "4.6" is rejected as the same as 5, and "2" is taken as the
  // second. Each refusal is followed by its prompt again.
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
  // Series follow the typed order, 5 then 2, not the sorted order.
  EXPECT_EQ(seriesLabels(w->rightChart()), (QStringList{"Test no:  5", "Test no:  2"}));

  // Home keeps the comparison; the down arrow goes back to consecutive tests.
  QTest::keyClick(button(*w, "BTN_Cancel"), Qt::Key_Home);
  EXPECT_EQ(seriesLabels(w->rightChart()), (QStringList{"Test no:  5", "Test no:  2"}));
  // Home moved the first test to 1 even under the comparison, so the down arrow lands on tests 2
  // to 4.
  w->findChild<QToolButton*>("Picture2")->click();
  EXPECT_EQ(seriesLabels(w->rightChart()), (QStringList{"Test no:  2", "Test no:  3", "Test no:  4"}));

  // An empty second answer keeps the new first number and the graphs as they are.
  p.dialogs.type(QStringLiteral("3"));
  p.dialogs.type(QString());
  button(*w, "Command5")->click();
  // The down arrow already set compare mode back to 0, and the empty answer does not set it again.
  EXPECT_EQ(p.state.GraphCompareFirstTest, 3);
  EXPECT_EQ(p.state.GraphCompareMode, 0);
}

TEST_F(GraphWindowTest, PointsSwitchTakesTheOtherPointsAndIsKept) {
  // RMR inner 2 and outer 9 on the newest test, column 5. That test is the third series, and MR is
  // its first value.
  setMuscle(p.state, M::RMR, 2, 9, 5);
  auto w = open();
  QPushButton* sw = button(*w, "SSCommand1");
  EXPECT_EQ(sw->text(), QStringLiteral("Switch to Inner Points"));
  EXPECT_EQ(w->rightChart()->title(), QStringLiteral("RIGHT EYE - Outer Points"));
  // A new window starts on outer points, so the MR bar of test 6 is 9.
  EXPECT_EQ(*w->tables().right.series[2].values[0], 9);
  sw->click();
  EXPECT_EQ(sw->text(), QStringLiteral("Switch to Ourt Points"));
  EXPECT_EQ(w->leftChart()->title(), QStringLiteral("LEFT EYE - Inner Points"));
  // After the switch the same bar is the inner value 2, and the tests shown do not change.
  EXPECT_EQ(*w->tables().right.series[2].values[0], 2);
  EXPECT_EQ(seriesLabels(w->rightChart()), (QStringList{"Test no:  4", "Test no:  5", "Test no:  6"}));
  w->close();
  // The choice is stored in state on closing (-1 for inner points), so the next window opens on
  // inner points.
  EXPECT_EQ(p.state.GraphInnerPoints, -1);
  auto again = open();
  EXPECT_EQ(button(*again, "SSCommand1")->text(), QStringLiteral("Switch to Ourt Points"));
}

TEST_F(GraphWindowTest, ThreeTestsOrFewerShowAllWithoutArrows) {
  // With two tests every test fits. The arrows and the compare button are hidden, and End changes
  // nothing.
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

// The texts a chart draws now: axis labels, title and legend.
QStringList drawnTexts(QChart* chart) {
  QApplication::processEvents();  // the chart lays itself out again
  QStringList out;
  // Every visible text item in the chart's scene: axis labels, title and legend alike. Hidden
  // items are left out.
  for (QGraphicsItem* item : chart->scene()->items())
    if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
      out << text->toPlainText();
  return out;
}

// The value labels among them, bottom to top; an elided label counts as none.
QList<int> valueLabels(const QStringList& texts) {
  QList<int> out;
  for (const QString& t : texts) {
    bool ok = false;
    // Only texts that are wholly a whole number count. Titles, "Test no" legends and elided labels
    // such as "2..." fail to parse and are dropped. Sorting puts the bottom label first.
    const int v = t.toInt(&ok);
    if (ok) out << v;
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Every largest bar from 0 to 60 degrees and a skipped point: each chart keeps a whole
// scale of readable labels, symmetric about 0. The printed page is a picture of this
// window, so what holds here holds there.
TEST_F(GraphWindowTest, ValueScaleStaysReadableForEveryLargestBar) {
  onTargetTests(p.state, 1);
  auto w = open();
  QList<double> largest;
  // Every whole number from 0 to 60, plus a few halves near scale steps and just past 50.
  for (int m = 0; m <= 60; ++m) largest << m;
  largest << 20.5 << 25.5 << 40.5 << 50.5;
  for (const double m : largest) {
    const double drawn = m > 50 ? 30 : m;  // bars above 50 are drawn as 30
    onTargetTests(p.state, 1);
    // RMR gives the right chart a largest bar of +m, and LSO gives the left chart -m. Every other
    // bar is 0.
    setMuscle(p.state, M::RMR, m, m);
    setMuscle(p.state, M::LSO, -m, -m);
    w->refreshFromState();
    for (QChart* chart : {w->rightChart(), w->leftChart()}) {
      const QStringList texts = drawnTexts(chart);
      for (const QString& t : texts)
        EXPECT_FALSE(t.contains("...") || t.contains(QChar(0x2026))) << m << " " << t.toStdString();
      const QList<int> labels = valueLabels(texts);
      // At least five labels, so the scale keeps a readable spread.
      ASSERT_GE(labels.size(), 5) << m;
      // Symmetric about 0 in even steps, reaching past the bar without wasting the chart.
      const int top = labels.last();
      EXPECT_EQ(labels.first(), -top) << m;
      EXPECT_TRUE(labels.contains(0)) << m;
      for (int i = 1; i < labels.size(); ++i) EXPECT_EQ(labels[i] - labels[i - 1], labels[1] - labels[0]) << m;
      EXPECT_GE(top, drawn) << m;
      // The top reaches the bar without wasting the chart. A bar of 20 allows a top from 20 to 30,
      // and a bar of 0 allows a top up to 10.
      EXPECT_LE(top, std::max(10.0, 1.5 * drawn)) << m;
    }
  }

  // A skipped point only, every other deviation 0: its bar of 30 under a readable scale.
  onTargetTests(p.state, 1);
  // 1000 at point 0 of RightDevY is a skip mark. Shown on outer points it is clamped to a bar of
  // 30, so the scale must reach ±30 in steps of 10.
  p.state.RightDevY.set(1000, 0, 0);
  w->refreshFromState();
  const QStringList texts = drawnTexts(w->rightChart());
  for (const QString& t : texts) EXPECT_FALSE(t.contains("...")) << t.toStdString();
  EXPECT_EQ(valueLabels(texts), (QList<int>{-30, -20, -10, 0, 10, 20, 30}));
}

TEST_F(GraphWindowTest, HelpAndPrinting) {
  auto w = open();
  // F1 on any button shows the help text, with CRLF line breaks and blank lines between its
  // paragraphs.
  QTest::keyClick(button(*w, "Command5"), Qt::Key_F1);
  const QString help = p.dialogs.last().text();
  EXPECT_EQ(p.dialogs.last().title(), QStringLiteral("EVU - Plotting Eye Movements"));
  EXPECT_TRUE(help.startsWith("This is to view Graphs of undercation or overaction of the\r\nextrocular"));
  EXPECT_TRUE(help.contains("2 options.\r\n\r\nAdditionally"));
  EXPECT_TRUE(help.contains("on file.\r\n\r\nIf a muscle"));
  EXPECT_TRUE(help.endsWith("by presing 'Print Graphs' button\r\n"));
  EXPECT_EQ(help.count("\r\n"), 11);

  // Command6 prints. While the print window is open, TestKind is "PEMG", the buttons and arrows
  // are hidden and the logo is shown, so the page holds only the graphs.
  button(*w, "Command6")->click();
  EXPECT_TRUE(p.windows.openedModal("SPrinter"));
  EXPECT_EQ(p.state.TestKind, QStringLiteral("PEMG"));
  for (const char* name : {"BTN_Cancel", "SSCommand1", "Command6", "Command5"})
    EXPECT_FALSE(button(*w, name)->isVisible()) << name;
  EXPECT_FALSE(w->findChild<QToolButton*>("Picture1")->isVisible());
  EXPECT_TRUE(w->findChild<QLabel*>("logo")->isVisible());
  // Finishing the print window restores TestKind and every control. Picture2 comes back because
  // six tests still need arrows.
  p.windows.finish("SPrinter");
  EXPECT_EQ(p.state.TestKind, QStringLiteral("Quor"));
  for (const char* name : {"BTN_Cancel", "SSCommand1", "Command6", "Command5"})
    EXPECT_TRUE(button(*w, name)->isVisible()) << name;
  EXPECT_TRUE(w->findChild<QToolButton*>("Picture2")->isVisible());
}

}  // namespace
}  // namespace evu::test
