// Pictures of the suggested diagnosis and the muscle graphs for the documentation. Runs
// only when EVU_SCREENSHOT_ANALYSIS names the folder to write them to (under a real or
// virtual X display); otherwise skipped.
#include <QApplication>
#include <QDir>
#include <memory>

#include "chart_analysis/analysis_fixture.h"
#include "chart_analysis/diagnose_window.h"
#include "chart_analysis/graph_window.h"
#include "chart_results/results_fixture.h"

namespace evu::test {
namespace {

class Screenshot : public ResultsFixture {
 protected:
  // A right sixth nerve palsy that grows over four tests, with a mild overaction of
  // the right inferior oblique.
  void palsyTests() {
    completeTests(4);
    SharedState& s = p.state;
    for (int t = 0; t < 4; ++t) {
      const double g = 0.6 + 0.25 * t;
      setMuscle(s, Muscle::RMR, 4.2 * g, 5.4 * g, t);
      setMuscle(s, Muscle::RLR, -7.3 * g, -12.6 * g, t);
      setMuscle(s, Muscle::LMR, 1.1 * g, 2.2 * g, t);
      setMuscle(s, Muscle::LLR, -0.6 * g, -1.2 * g, t);
      setMuscle(s, Muscle::RIO, 2.4, 3.1 - 0.2 * t, t);
      setMuscle(s, Muscle::RSR, -0.8, -1.4, t);
      setMuscle(s, Muscle::LSO, 1.2, 1.6, t);
      setMuscle(s, Muscle::LIO, -0.4, 0.7, t);
    }
    s.ShownTestIndex = 3;
    s.GraphFirstTest = 0;
  }
  static void settleAndSave(QWidget& w, const QString& file) {
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    ASSERT_TRUE(w.grab().save(file)) << file.toStdString();
  }
};

TEST_F(Screenshot, DiagnosisAndGraphs) {
  const QString folder = qEnvironmentVariable("EVU_SCREENSHOT_ANALYSIS");
  if (folder.isEmpty()) GTEST_SKIP() << "set EVU_SCREENSHOT_ANALYSIS to the folder to write the pictures to";
  palsyTests();
  auto diagnose = std::make_unique<DiagnoseWindow>(p.ctx);
  diagnose->show();
  settleAndSave(*diagnose, QDir(folder).filePath(QStringLiteral("Diagnose.png")));
  auto graphs = std::make_unique<GraphWindow>(p.ctx);
  graphs->show();
  settleAndSave(*graphs, QDir(folder).filePath(QStringLiteral("graph3.png")));
}

}  // namespace
}  // namespace evu::test
