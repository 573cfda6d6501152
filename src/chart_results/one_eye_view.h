#pragma once
// The one-eye acceptance views `dod2` (right eye) and `dos2` (left eye): after an eye's
// chart test they show that eye's new chart beside a header with the test and patient
// data, and let the examiner accept the eye, repeat its test or cancel testing. Each covers
// the program's screen (the primary monitor) as the test screen it follows does; it shows
// the examiner a result, no stimulus, so on a scaled desktop it follows the desktop's
// scaling as the results windows do.
#include <QVector>

#include "chart_results/chart_plot.h"
#include "chart_results/result_rules.h"
#include "platform/form.h"

class QPushButton;

namespace evu {

class ChartPicture;

class OneEyeView : public Form {
  Q_OBJECT
 public:
  OneEyeView(AppContext& ctx, bool rightEye);

  bool rightEye() const { return right_; }
  ChartPicture* testPic() const { return testPic_; }
  const QVector<HeaderLine>& headerLines() const { return header_; }
  // Where the header lines stand on the window, in pixels.
  QVector<QRect> headerRectsPx() const;
  const ChartPlot& plot() const { return plot_; }
  bool plotted() const { return plotted_; }

  // The three buttons.
  void accept();
  void repeat();
  void cancelTesting();

  // Runs the layout pass (the window does so when it is shown and resized).
  void layoutPass();

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool queryWindowSystemClose() override;

 private:
  static QFont headerFont(const HeaderLine& line);
  void handleKey(int key);
  void drawHeader();
  void drawGrid();
  void drawPlot();
  void placeButtons();

  bool right_;
  ChartPicture* testPic_ = nullptr;
  QPushButton* acceptButton_ = nullptr;
  QPushButton* repeatButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QVector<HeaderLine> header_;
  PlotValues panelTargetX_{}, panelTargetY_{};
  ChartPlot plot_;
  bool plotted_ = false;
  bool inLayout_ = false;
};

}  // namespace evu
