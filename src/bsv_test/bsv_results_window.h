#pragma once
// The field-of-BSV results window `BSVShow2`: one field test of the patient on its polar
// grid, the outline and the hatched area of binocular single vision, the patient's and
// the test's data and the test's two notes. From it the examiner moves among the
// patient's field tests, reverses the hatching (F7), prints the window, saves the test
// file and returns to the field-test menu `mainB`.
//
// The first show lays the window out and draws it; every later move, F7 included,
// redraws the court in place. The grid is drawn once per court size for each hatching
// and kept as the court's background, so a redraw only clears the court back to it and
// draws the outline and the area.
#include <QStringList>

#include "bsv_test/bsv_field_area.h"
#include "chart_results/result_commands.h"
#include "chart_results/results_frame.h"
#include "platform/canvas.h"

namespace evu {

// Title of every box of the window.
inline const QString kBsvTitle = QStringLiteral("EVU - Field of BSV");

// The eight lines of the "Test Data" frame for the shown test.
struct BsvDataLabels {
  QString patient, fileNumber, sex, examiner, testNumber, date, testTime, fileName;
};
BsvDataLabels bsvDataLabels(const SharedState& state);
// "File Name:  " and the test file's name; empty while it has none.
QString bsvFileNameLine(const SharedState& state);
// The six lines of the help box.
QStringList bsvHelpLines();

class BsvResultsWindow : public ResultsFrame {
  Q_OBJECT
 public:
  explicit BsvResultsWindow(AppContext& ctx);

  // The shown test again, in place: the court back to its grid, data, outline and area.
  void RefreshForm();
  // The frame's labels, the notes and the red labels (stamps the testing time of a test
  // just finished, once).
  void ShowTestData();
  // The keys of the window, whichever of its controls has the focus.
  void ResultKeyDown(int key) { handleKey(key); }
  // Exit button, Escape and the close box: the save question, then back to mainB.
  void CloseResults();
  // F9: the window printed without its exit button and help hint.
  void PrForm();
  void refreshFromState() override;

  // For tests.
  const Canvas& court() const;
  const Canvas& legend() const { return legendCanvas_; }
  const FieldArea& area() const { return area_; }
  int gridDrawCount() const { return gridDrawCount_; }
  bool legendShown() const;

 protected:
  // The window sized from the court, and the court, its frame and the legend placed and
  // drawn (the end of every layout pass).
  QSize sizeOnScreen() const override;
  void layoutOwn() override;
  void exitAsked() override { CloseResults(); }
  ResultCommands commands() override;
  QStringList helpLines() const override { return bsvHelpLines(); }
  void moveTo(int index) override;
  void switchView() override { toggleHatching(); }
  void printPage() override { PrForm(); }
  void showSaved() override;

 private:
  void buildControls();
  Canvas& courtCanvas();
  int courtHeightPx() const;
  void ensureGrid();
  void drawShownTest();
  void toggleHatching();
  void leave() override;

  // One court picture per hatching, each with its own kept grid.
  Canvas courtNormal_, courtReversed_;
  QSize gridSize_[2];
  Canvas legendCanvas_;
  FieldArea area_;
  CanvasView* picCourt_ = nullptr;
  CanvasView* picture1_ = nullptr;  // legend box
  QFrame* ssPanel1_ = nullptr;
  QLabel *label5_ = nullptr, *label6_ = nullptr;  // "R", "L"
  QGroupBox* frame_ = nullptr;                   // "Test Data"
  QLabel *label9_ = nullptr, *label10_ = nullptr, *label11_0_ = nullptr, *label12_ = nullptr,
         *label13_ = nullptr, *label14_ = nullptr, *label15_ = nullptr, *label16_ = nullptr;
  QLabel* label3_ = nullptr;    // "Area of BSV"
  QPushButton* command3D4_ = nullptr;

  int gridDrawCount_ = 0;
};

}  // namespace evu
