#pragma once
// The deviation and torsion test screen Radial9D.
//
// A borderless full-screen light-blue window with a square court as high as the screen
// in the middle. The court (a Canvas shown through a CanvasView) keeps the grid and the
// marks of the nine gaze positions; the fixed line and the movable line are shapes on
// top of it, so a move repaints only the rectangles the line left and entered. The
// readouts of H, V and T stand at the top left of the window.
//
// The right eye is tested first (fixed line green, movable line red), then the left eye
// (fixed line red, movable line green). The readings live in a RadialRun; this window
// feeds it keys, mouse buttons and wheel notches and shows what it holds.
//
// Pixels: the court, its grid and the lines are worked out in the monitor's own (device)
// pixels, as the same monitor shows them unscaled, and the court shows them one to one;
// on a scaled desktop only the readouts and the help box follow the desktop's scaling.
#include <QPointF>
#include <QRect>
#include <array>

#include "deviation_test/radial_run.h"
#include "platform/canvas.h"
#include "platform/form.h"
#include "shell/screen_geometry.h"

class QLabel;
class QPlainTextEdit;

namespace evu {

class RadialScreen;

// The court (PicCourt): takes the keyboard focus, the mouse buttons and the wheel.
class RadialCourtView : public CanvasView {
  Q_OBJECT
 public:
  explicit RadialCourtView(RadialScreen* screen);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  RadialScreen* screen_;
};

class RadialScreen : public Form {
  Q_OBJECT
 public:
  // After each step of the line, the key repeats of a held key (and the wheel) are
  // dropped for this long, so the line moves one step per pause and stops when the key
  // is let go. A fresh press is never dropped: it moves the line at once.
  static constexpr qint64 kMovePauseMs = 30;
  // The wheel notches gathered meanwhile are applied at this interval.
  static constexpr int kWheelTimerMs = 50;
  static constexpr double kLineHalfLen = 4;    // degrees
  static constexpr double kLineCircle = 0.7;   // radius of the circle at a line's centre
  static constexpr int kLinePx = 5;            // line width in pixels
  static constexpr double kHelpWidthTwips = 10335;
  static constexpr double kHelpHeightTwips = 8895;

  static QColor backColour() { return QColor(121, 187, 255); }
  static QColor greenColour() { return QColor(103, 255, 150); }
  static QColor redColour() { return QColor(255, 187, 198); }

  explicit RadialScreen(AppContext& ctx);
  ~RadialScreen() override;

  static QString windowName() { return QStringLiteral("Radial9D"); }
  // The court of a window of `size`: a square as high as the window, centred across.
  static QRect courtRect(const QSize& size);

  // ---- for tests ------------------------------------------------------------------------
  const RadialRun& run() const { return run_; }
  RadialCourtView* court() const { return court_; }
  const Canvas& canvas() const { return canvas_; }
  QPlainTextEdit* helpBox() const { return help_; }
  QLabel* heading() const { return heading_; }
  // Label1..Label3: the H, V and T readouts.
  QLabel* readout(int i) const { return i >= 0 && i < 3 ? readouts_[i] : nullptr; }
  bool readoutsShown() const;
  bool mouseInput() const { return mouseInput_; }
  bool wheelRotates() const { return wheelRotates_; }
  bool moveBusy() const;
  // The pixel rectangles of the fixed and the movable line within the court (device
  // pixels).
  QRect mobileRectPx() const;
  QRect fixedRectPx() const;
  // The court in the window, in device pixels.
  QRect courtDeviceRect() const { return courtPx_; }
  // What the court shows now.
  QImage composeCourt() const { return court_->composed(); }
  // Court degrees to court (device) pixels.
  QPointF toPixels(const QPointF& units) const { return canvas_.toPixels(units.x(), units.y()); }

  // ---- input ------------------------------------------------------------------------------
  void onKey(int key, bool autoRepeat = false);
  void onMouseButton(Qt::MouseButton button);
  void onDoubleClick();
  void onWheel(int delta);
  void onTimer();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool queryWindowSystemClose() override;

 private:
  enum class Offset { H, V, T };
  RadialCourt courtSpec() const;
  TestScreenPixels screenPixels() const { return testScreenPixels(state(), ctx().screen); }
  void layoutCourt();
  void drawGrid();
  void drawCurvedGrid(const RadialCourt& c);
  void drawCircularGrid(const RadialCourt& c);
  // The position redraw: the fixed line at the current position (its direction taken
  // from the line mode now), the movable line with the offsets as they are.
  void positionRedraw();
  // Puts the movable line (and with `fixedToo` the fixed line) where the run has it and
  // repaints what changed; rewrites the readouts.
  void syncLines(bool fixedToo = false);
  void writeReadouts();
  void showReadouts(bool shown);
  void move(Offset which, qint64 by, bool autoRepeat = false);
  void afterPosition(RadialRun::Outcome outcome);
  void restartEye();
  void changeCourt();
  void askGazeAngle();
  void showHelp();
  void hideHelp();
  bool confirmDropReadings();
  void leave();
  void startMessage();
  // The line's two ends and its centre in court pixels.
  struct LinePx {
    QPointF centre, a, b;
  };
  LinePx mobileLinePx() const;
  LinePx fixedLinePx(bool vertical) const;
  QRect lineRect(const QPointF& centreUnits) const;
  void paintLine(QImage& part, const QPoint& offset, const LinePx& line, const QColor& colour, int mode) const;

  RadialRun run_;
  Canvas canvas_;
  RadialCourtView* court_ = nullptr;
  QRect courtPx_;  // the court in the window, device pixels
  QPlainTextEdit* help_ = nullptr;
  QLabel* heading_ = nullptr;
  std::array<QLabel*, 3> letters_{};
  std::array<QLabel*, 3> readouts_{};
  int fixedRightShape_ = -1, mobileShape_ = -1, fixedLeftShape_ = -1;
  // The right eye's fixed line is vertical while the line mode is horizontal; it keeps
  // the direction it had at the position redraw.
  bool fixedVertical_ = true;
  bool mouseInput_ = true;
  bool wheelRotates_ = false;
  bool shownOnce_ = false;
  bool leaving_ = false;
  qint64 busyUntil_ = 0;
  int timerId_ = -1;
  // What the court's picture was drawn for: redrawn only when one of these changes.
  QSize gridSize_;
  RadialCourt gridCourt_;
  int gridLinesHidden_ = 0;
  bool gridDrawn_ = false;
};

}  // namespace evu
