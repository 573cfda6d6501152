#pragma once
// The test-screen colour windows `ColorRE`, `ColorLE` and `Radial` (one class, the
// differences in ColourWindowDesign).
//
// Nine sliders (background, line and ball; red, green and blue each) set the colours,
// shown at once in the preview `Picture1`. A slider acts when its value is set: a click
// on an arrow or the track, a key, or the release of a dragged thumb. Save copies the
// three colour texts into the shared state and sets ColorsChanged (no file is written:
// the main menu's exit offers to keep them). Reset opens the window afresh with its
// design defaults. Exit, and the close box alike, close the window and show its test
// screen again, which starts afresh in the saved colours where its colour option uses
// them; the menus stay shown beside it, as beside every window of a test. The window
// always opens with its own defaults and never reads the colour texts.
#include <QImage>
#include <QWidget>
#include <array>
#include <optional>

#include "colour_settings/colour_design.h"
#include "colour_settings/preview_ball.h"
#include "platform/canvas.h"
#include "platform/form.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace evu {

class ColourWindow;

// The preview box `Picture1`: the background and the line bar drawn in a Canvas, the
// target ring and the ball as moving shapes on top, each mixed into what lies beneath in
// the raster draw mode the test screen uses for it, so the examiner sees the colours as
// that screen mixes them. Hands the ball's keys and mouse to the window.
class ColourPreview : public CanvasView {
  Q_OBJECT
 public:
  explicit ColourPreview(ColourWindow* window);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ColourWindow* window_;
};

class ColourWindow : public Form {
  Q_OBJECT
 public:
  ColourWindow(AppContext& ctx, ColourWindowKind kind);

  const ColourWindowDesign& design() const { return design_; }

  // ---- the window's operations ----------------------------------------------------
  // Group routines: each reads all three sliders of its group.
  void BGColor();
  void LColor();
  void BallColor();
  void Save();
  void Reset();
  void Exit();

  // ---- for the preview and for tests ----------------------------------------------
  QScrollBar* backSlider(int component) const { return backSliders_.at(component); }
  QScrollBar* lineSlider(int component) const { return lineSliders_.at(component); }
  QScrollBar* ballSlider(int component) const { return ballSliders_.at(component); }
  QLabel* backLabel(int component) const { return backLabels_.at(component); }
  QLabel* lineLabel(int component) const { return lineLabels_.at(component); }
  QLabel* ballLabel(int component) const { return ballLabels_.at(component); }
  QLabel* backCaption() const { return backCaption_; }
  QLabel* lineCaption() const { return lineCaption_; }
  QLabel* ballCaption() const { return ballCaption_; }
  QLabel* positionLabel() const { return positionLabel_; }
  QPushButton* resetButton() const { return resetButton_; }
  QPushButton* saveButton() const { return saveButton_; }
  QPushButton* exitButton() const { return exitButton_; }
  ColourPreview* preview() const { return preview_; }
  const PreviewBall& ball() const { return ball_; }
  // The preview as shown.
  QImage previewImage() const;
  QColor backColour() const;
  QColor lineColour() const;
  QColor ballColour() const;
  // The ball's rectangle and the part of it the ball covers (a circle ball is the
  // largest circle that fits, centred), in pixels of the preview.
  QRect ballRectPx() const;
  QRect drawnBallRectPx() const;

  // Events of the preview, positions in twips of the preview.
  void previewKey(int key, Qt::KeyboardModifiers modifiers);
  void previewPress(float x, float y);
  void previewMove(float x, float y);
  void previewRelease();
  void previewDoubleClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool queryClose() override;

 private:
  void buildWindow();
  void loadSteps();
  void drawPicture();
  void placeBall();
  void showPointer();
  void showPosition();
  int drawMode(PreviewDrawMode mode) const;
  QColor groupColour(const std::array<QScrollBar*, 3>& group) const;

  const ColourWindowDesign& design_;
  PreviewBall ball_;
  std::array<QScrollBar*, 3> backSliders_{}, lineSliders_{}, ballSliders_{};
  std::array<QLabel*, 3> backLabels_{}, lineLabels_{}, ballLabels_{};
  QLabel* backCaption_ = nullptr;
  QLabel* lineCaption_ = nullptr;
  QLabel* ballCaption_ = nullptr;
  QLabel* positionLabel_ = nullptr;
  QPushButton* resetButton_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QPushButton* exitButton_ = nullptr;
  ColourPreview* preview_ = nullptr;
  Canvas canvas_;
  int ringShape_ = -1;
  int ballShape_ = -1;
  PointerShape shownPointer_ = PointerShape::Default;
  bool loaded_ = false;
  bool resetting_ = false;
  // The count of runs cancelled from outside when this window opened: a run cancelled
  // since (its windows closing) gets no test screen back.
  int runsCancelledAtOpen_ = 0;
};

}  // namespace evu
