#pragma once
// The deviation results window `DTorsion7`: one deviation-and-torsion test of the
// patient, the right eye's chart in the left box and the left eye's in the right box
// ("NASAL" between them), the patient's and the test's data, the Diagnosis and Comment
// notes of the test, and the keys: help, moving among tests, Insert, the unit view
// (F7), printing (F9), saving (F10) and leaving with the save question.
//
// Moving to another test and switching the unit redraw the window in place: each box
// takes its kept grid and only the test's marks and readouts are drawn over it.
#include <QColor>
#include <optional>

#include "chart_results/chart_picture.h"
#include "chart_results/result_commands.h"
#include "chart_results/results_frame.h"
#include "deviation_test/deviation_chart.h"

namespace evu {

class DeviationResultsWindow : public ResultsFrame {
  Q_OBJECT
 public:
  explicit DeviationResultsWindow(AppContext& ctx);

  // Draws the shown test over the kept grids and fills the panel (a move, F7).
  void redrawResults();
  // How many times a grid was drawn rather than copied (for tests and the benchmark).
  int gridDrawCount() const { return curvedGrid_.drawCount() + circularGrid_.drawCount(); }

  // Commands, as the keys (handleKey) and the exit button run them.
  void exitWindow();
  void printWindow();  // F9
  // A load or clear while the window is open: the shown test again, from the state.
  void refreshFromState() override;

  // The fill the curved chart's position marks take in a box now (for tests).
  QColor curvedMarkFill(bool rightEye) const { return (rightEye ? rightStyle_ : leftStyle_).markFill; }

  ChartPicture* rightEyeBox() const { return picCourt_; }
  ChartPicture* leftEyeBox() const { return picture1_; }

 protected:
  void layoutOwn() override;
  void exitAsked() override { exitWindow(); }
  ResultCommands commands() override;
  QStringList helpLines() const override;
  void moveTo(int index) override;
  void switchView() override;  // degrees and prism dioptres
  void printPage() override { printWindow(); }
  void showSaved() override { showTestData(); }

 private:
  // What a chart leaves on its box for the next one drawn there while the window is
  // open: the fill of the curved chart's marks (grey after a circular chart) and the
  // text size set before a curved pair (10 points). F7 starts from the boxes as
  // designed, as opening the window does.
  struct BoxStyle {
    QColor markFill = Qt::black;
    std::optional<double> fontPoints;
  };

  void buildControls();
  void showTestData();
  void drawCharts();
  void drawChart(ChartPicture* box, BoxStyle& style, bool rightEye, DeviationGrid grid);
  void leave() override;

  ChartPicture* picCourt_ = nullptr;  // right eye
  ChartPicture* picture1_ = nullptr;  // left eye
  QFrame* ssPanel1_ = nullptr;
  QFrame* ssPanel2_ = nullptr;
  QLineEdit* text2_ = nullptr;  // "NASAL"
  QLabel* text3_ = nullptr;     // under the left eye's box
  QLabel* text4_ = nullptr;     // under the right eye's box
  QGroupBox* frame_ = nullptr;
  QLabel *label3_ = nullptr, *label4_ = nullptr, *label5_ = nullptr, *label6_ = nullptr,
         *label7_ = nullptr, *label8_ = nullptr, *label9_ = nullptr, *label10_ = nullptr,
         *label11_0_ = nullptr, *label12_ = nullptr, *label14_ = nullptr, *label15_ = nullptr;
  QLabel* label1_0_ = nullptr;  // "Press F1 For Help"
  QPushButton* command3D1_ = nullptr;

  KeptGrid curvedGrid_{[](ChartPicture& pic) { drawDeviationGrid(pic, DeviationGrid::Curved); }};
  KeptGrid circularGrid_{[](ChartPicture& pic) { drawDeviationGrid(pic, DeviationGrid::Circular); }};
  BoxStyle rightStyle_, leftStyle_;
};

}  // namespace evu
