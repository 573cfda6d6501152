#pragma once
// The both-eye results window `dou2`: the charts of both eyes of one test side by side,
// the patient's and the test's data with the testing time, the two notes of the test,
// and the commands: moving among the tests, the view switch, printing, saving, the
// suggested diagnosis, the muscle graphs, and leaving with the save question.
//
// Moving to another test or switching the view redraws this window in place from the
// shared state, so no modal window is ever opened inside another's handling.
#include "chart_results/chart_drawing.h"
#include "chart_results/chart_picture.h"
#include "chart_results/chart_plot.h"
#include "chart_results/result_commands.h"
#include "chart_results/results_frame.h"

namespace evu {

class ResultsWindow : public ResultsFrame {
  Q_OBJECT
 public:
  explicit ResultsWindow(AppContext& ctx);

  // Draws the panels' points and muscle labels over their kept grid, and the data
  // labels (a move to another test or view).
  void redraw();
  // How many times the panels' grid was drawn rather than copied (for tests).
  int gridDrawCount() const { return grid_.drawCount(); }

  // Commands, as the keys (handleKey) and buttons run them.
  void exitWindow();
  void suggestDiagnosis();
  void viewGraphs();
  void printWindow();  // F9

  ChartPicture* leftPanel() const { return picCourt_; }
  ChartPicture* rightPanel() const { return picture1_; }
  const ChartPlot& leftPlot() const { return leftPlot_; }
  const ChartPlot& rightPlot() const { return rightPlot_; }
  bool leftPanelPlotted() const { return leftPlotted_; }
  bool rightPanelPlotted() const { return rightPlotted_; }

 protected:
  void layoutOwn() override;
  void exitAsked() override { exitWindow(); }
  ResultCommands commands() override;
  QStringList helpLines() const override;
  void moveTo(int index) override;
  void switchView() override;  // the classic view and back
  void printPage() override { printWindow(); }
  void showSaved() override { showTestData(); }

 private:
  void buildControls();
  void drawPanels();
  void showTestData();
  void drawMuscleLabels();
  void leave() override;
  bool analysisAllowed();

  ChartPicture* picCourt_ = nullptr;
  ChartPicture* picture1_ = nullptr;
  QFrame* ssPanel1_ = nullptr;
  QFrame* ssPanel2_ = nullptr;
  QLineEdit* text2_ = nullptr;  // "NASAL"
  QLabel* text3_ = nullptr;  // under the right panel
  QLabel* text4_ = nullptr;  // under the left panel
  QGroupBox* frame1_ = nullptr;
  QLabel *label3_ = nullptr, *label4_ = nullptr, *label5_ = nullptr, *label6_ = nullptr,
         *label7_ = nullptr, *label8_ = nullptr, *label9_ = nullptr, *label10_ = nullptr,
         *label11_0_ = nullptr, *label12_ = nullptr;
  QPushButton* command3D1_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;

  // The grid and target circles, the same on both panels and for every test.
  PlotValues targetX_{}, targetY_{};
  KeptGrid grid_{[this](ChartPicture& pic) { drawBothEyeGrid(pic, targetX_, targetY_); }};
  ChartPlot leftPlot_, rightPlot_;
  bool leftPlotted_ = false, rightPlotted_ = false;
  bool busy_ = false;  // a modal window of ours is open over this one
};

}  // namespace evu
