#pragma once
// The muscle graphs window `graph3`: two bar charts (right eye above, left eye below) of
// the six muscle values of each eye, for three consecutive chart tests or for two
// tests the examiner compares. The arrows and Home / End move among the tests, the
// points switch toggles inner and outer chart points, "Print Graphs" (or F9) prints
// the window, "Cancel" returns to the results window beneath.
//
// Every change of tests, mode or points redraws the window in place from the shared
// graph state, exactly as a fresh opening would show it.
#include "chart_analysis/graph_series.h"
#include "platform/form.h"

class QChart;
class QChartView;
class QLabel;
class QPushButton;
class QToolButton;

namespace evu {

class GraphWindow : public Form {
  Q_OBJECT
 public:
  explicit GraphWindow(AppContext& ctx, QWidget* parent = nullptr);

  void refreshFromState() override { reloadInPlace(); }

  // Commands, as the buttons and keys run them.
  void earlierTests();   // up arrow
  void laterTests();     // down arrow
  void firstTests();     // Home
  void lastTests();      // End
  void switchPoints();
  void compareTwoTests();
  void printGraphs();
  void showHelp();

  // What the charts show now.
  const GraphTables& tables() const { return tables_; }
  int shownCount() const { return shownCount_; }
  QChart* rightChart() const;
  QChart* leftChart() const;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  // The load step (tests shown, labels) and the layout step (charts, captions).
  void load();
  void layoutCharts();
  void reloadInPlace();
  void fillChart(QChartView* view, const GraphChart& data);
  void setNavigationVisible(bool visible);

  GraphTables tables_;
  int shownCount_ = 3;
  QChartView* reGraph_ = nullptr;
  QChartView* leGraph_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* pointsSwitch_ = nullptr;
  QPushButton* print_ = nullptr;
  QPushButton* compare_ = nullptr;
  QToolButton* up_ = nullptr;
  QToolButton* down_ = nullptr;
  QLabel* testCount_ = nullptr;
  QLabel* patientName_ = nullptr;
  QLabel* dateOfBirth_ = nullptr;
  QLabel* fileNumber_ = nullptr;
};

}  // namespace evu
