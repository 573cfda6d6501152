// From a finished chart test in the results window: "Suggest Diagnosis" and "View
// Graphs" open the real windows, the graphs page in place and F9 prints them.
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>

#include "chart_analysis/analysis_fixture.h"
#include "chart_analysis/graph_window.h"
#include "chart_results/examination_fixture.h"
#include "platform/printing.h"

namespace evu::test {
namespace {

// Adds one chart reader to ExaminationFixture; the window opening, settling, clicking and state
// used below are all reached through that fixture.
class AnalysisFlow : public ExaminationFixture {
 protected:
  // Lists the label of every bar set in every bar series of the chart, in series order, and skips
  // any other kind of series. The labels show which tests a chart is plotting.
  static QStringList seriesLabels(QChart* chart) {
    QStringList out;
    for (QAbstractSeries* s : chart->series())
      if (auto* bars = qobject_cast<QBarSeries*>(s))
        for (QBarSet* set : bars->barSets()) out << set->label();
    return out;
  }
};

TEST_F(AnalysisFlow, DiagnosisAndGraphsFromTheResultsWindow) {
  completeTests(6);
  SharedState& s = p.state;
  // The newest test: a right esotropia, everything else on target.
  for (VArray2<float>* a : {&s.RightDevX, &s.RightDevY, &s.LeftDevX, &s.LeftDevY})
    for (int k = 0; k < 25; ++k) a->set(0.0f, k, 5);
  // Column 5 is the sixth and newest of the six tests. RMR at 5 and RLR at -4 on both points, with
  // every other deviation 0, give the findings RMR-OA-G2 and RLR-UA-G2 and the statement Right
  // Esotropia checked below.
  setMuscle(s, Muscle::RMR, 5, 5, 5);
  setMuscle(s, Muscle::RLR, -4, -4, 5);
  p.windows.open(QStringLiteral("dou2"), ShowMode::Modal);
  settle();
  QWidget* results = window("dou2");
  ASSERT_NE(results, nullptr);

  click(buttonByText(results, QStringLiteral("Suggest &Diagnosis")));
  settle();
  QWidget* diagnose = window("Diagnose");
  ASSERT_NE(diagnose, nullptr);
  EXPECT_TRUE(diagnose->isModal());
  EXPECT_EQ(diagnose->findChild<QPlainTextEdit*>("Text1")->toPlainText(), QStringLiteral("\n* RMR-OA-G2\n* RLR-UA-G2\n"));
  EXPECT_EQ(diagnose->findChild<QPlainTextEdit*>("Text3")->toPlainText(), QStringLiteral("* Right Esotropia"));
  // Escape closes the diagnosis window on its own. The results window must still be the same
  // object, so the graphs can be opened from it next.
  QTest::keyClick(diagnose->findChild<QPlainTextEdit*>("Text1"), Qt::Key_Escape);
  settle();
  EXPECT_EQ(window("Diagnose"), nullptr);
  ASSERT_EQ(window("dou2"), results);

  click(buttonByText(results, QStringLiteral("View &Graphs")));
  settle();
  auto* graphs = qobject_cast<GraphWindow*>(window("graph3"));
  ASSERT_NE(graphs, nullptr);
  EXPECT_TRUE(graphs->isModal());
  // With six tests the graphs start on the last three, tests 4 to 6.
  EXPECT_EQ(seriesLabels(graphs->rightChart()), (QStringList{"Test no:  4", "Test no:  5", "Test no:  6"}));
  // Picture1 is the up arrow: it moves one test earlier, so the charts show tests 3 to 5. The left
  // chart is checked to show that both charts moved.
  graphs->findChild<QToolButton*>("Picture1")->click();
  settle();
  ASSERT_EQ(window("graph3"), graphs);  // redrawn in place
  EXPECT_EQ(seriesLabels(graphs->leftChart()), (QStringList{"Test no:  3", "Test no:  4", "Test no:  5"}));

  // F9 prints the graphs through the print window.
  auto* cancel = graphs->findChild<QPushButton*>("BTN_Cancel");
  // F9 on the Cancel button prints. While the print window is open, TestKind reads "PEMG" and
  // Cancel is hidden, so it stays out of the printed picture.
  QTest::keyClick(cancel, Qt::Key_F9);
  settle();
  QWidget* printer = window("SPrinter");
  ASSERT_NE(printer, nullptr);
  EXPECT_EQ(s.TestKind, QStringLiteral("PEMG"));
  EXPECT_FALSE(cancel->isVisible());
  auto* list = printer->findChild<QListWidget*>("List1");
  // Exactly one entry must carry the PDF printer's name, or choosing it would be ambiguous.
  const auto pdf = list->findItems(QString::fromLatin1(kPdfPrinterName), Qt::MatchExactly);
  ASSERT_EQ(pdf.size(), 1);
  list->setCurrentItem(pdf.first());
  click(printer->findChild<QPushButton*>("cmdPrint"));
  settle();
  // One landscape page whose picture is at least as wide as the graphs window, so the window is
  // printed whole.
  ASSERT_EQ(p.printers.pages.size(), 1);
  EXPECT_EQ(p.printers.pages.first().orientation, PageOrientation::Landscape);
  EXPECT_GE(p.printers.pages.first().picture.width(), graphs->width());
  EXPECT_TRUE(p.dialogs.sawText(QStringLiteral("Done Printing Test...")));
  EXPECT_EQ(s.TestKind, QStringLiteral("Quor"));
  EXPECT_TRUE(cancel->isVisible());

  // Cancel closes only the graphs window; the results window stays open.
  click(cancel);
  settle();
  EXPECT_EQ(window("graph3"), nullptr);
  EXPECT_EQ(window("dou2"), results);
}

}  // namespace
}  // namespace evu::test
