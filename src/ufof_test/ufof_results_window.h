#pragma once
// The UFOF results window `DUFOF`: the right eye's and the left eye's field of fixation
// of one test side by side, each on its polar grid, with the patient's and the test's
// data and the test's two notes. From it the examiner moves among the patient's UFOF
// tests, edits the notes, prints the window, saves the test file and returns to the
// field-test menu `mainB`.
//
// The window never reopens itself: the first show lays it out and draws it, and a move
// to another test redraws the header and the data in place (RedrawTest). The grids are
// drawn once per picture size and kept as the pictures' background; a redraw clears the
// pictures back to them and draws only the shown test's points.
#include "chart_results/result_commands.h"
#include "chart_results/results_frame.h"
#include "platform/canvas.h"

namespace evu {

class UfofResultsWindow : public ResultsFrame {
  Q_OBJECT
 public:
  explicit UfofResultsWindow(AppContext& ctx);

  // After a move: the pictures back to their grids, the header, the shown test's data.
  void RedrawTest();
  // The header lines, notes and fixed labels of the shown test (stamps the testing time
  // of a test just finished, once).
  void ShowTestData();
  // The keys of the window, whichever of its controls has the focus.
  void ResultKeyDown(int key) { handleKey(key); }
  // Exit button, Escape and the close box: the save question, then back to mainB.
  void CloseResults();
  // F9: the window printed without its exit button and help hint.
  void PrForm();
  // The shared data were replaced while the window is open: drawn again from the state.
  void refreshFromState() override;

  // For tests: the pictures, how often a grid was drawn, and what the pictures say when
  // the shown test has nothing to draw (empty when the data were drawn).
  const Canvas& rightPicture() const { return picCourtCanvas_; }
  const Canvas& leftPicture() const { return picture1Canvas_; }
  int gridDrawCount() const { return gridDrawCount_; }
  bool gridsDrawn() const { return gridsDrawn_ != 0; }
  QString rightPictureNotice() const { return rightNotice_; }
  QString leftPictureNotice() const { return leftNotice_; }

 protected:
  // Layout and first drawing (the end of every layout pass).
  void layoutOwn() override;
  void exitAsked() override { CloseResults(); }
  ResultCommands commands() override;
  QStringList helpLines() const override;
  void moveTo(int index) override;
  void printPage() override { PrForm(); }
  void showSaved() override;

 private:
  void buildControls();
  void drawGridsIfNeeded(int side);
  void drawShownTest();
  void leave() override;

  Canvas picCourtCanvas_;  // right eye
  Canvas picture1Canvas_;  // left eye
  CanvasView* picCourt_ = nullptr;
  CanvasView* picture1_ = nullptr;
  QFrame* ssPanel1_ = nullptr;
  QFrame* ssPanel2_ = nullptr;
  QLineEdit* text2_ = nullptr;  // "NASAL"
  QLabel* text3_ = nullptr;     // "LEFT EYE", under the right-hand picture
  QLabel* text4_ = nullptr;     // "RIGHT EYE", under the left-hand picture
  QGroupBox* frame_ = nullptr;  // "Test Data"
  QLabel *label3_ = nullptr, *label4_ = nullptr, *label5_ = nullptr, *label6_ = nullptr,
         *label7_ = nullptr, *label8_ = nullptr, *label9_ = nullptr, *label10_ = nullptr,
         *label11_0_ = nullptr, *label12_ = nullptr, *label14_ = nullptr, *label15_ = nullptr;
  QPushButton* command3D1_ = nullptr;

  int gridsDrawn_ = 0;  // -1 once both grids stand at the pictures' present size
  int gridSide_ = 0;
  int gridDrawCount_ = 0;
  QString rightNotice_, leftNotice_;
};

}  // namespace evu
