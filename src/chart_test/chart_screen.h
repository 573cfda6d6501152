#pragma once
// The chart test screens: TestRtN (right eye) and TestLtN (left eye).
//
// A borderless full-screen black window with a square test area in the middle. The test
// area shows the chart (kept in a Canvas and drawn only when the picture really
// changes), the target circle and the ball on top, in the colours and raster modes of
// the eye's colour option. The patient moves the ball with the mouse; Enter or a click
// records the point, F8 skips it, Backspace asks the last one again. The points live in
// a ChartRun; this window only feeds it events and paints what it holds.
//
// At the 25th point the eye's deviations are put aside in state.PendingChart and the
// eye's one-eye view ("dod2" / "dos2") takes over; the view's Accept stores them.
//
// Pixels: the test area, the chart, the ball and the circle are worked out in the
// monitor's own (device) pixels, as the same monitor shows them unscaled, and the area
// shows them one to one; on a scaled desktop only the eye label and the help box follow
// the desktop's scaling. The pointer puts the ball on the device pixel under it, so that
// the points recorded are those the same monitor records unscaled.
#include <QPointer>
#include <QWidget>

#include "chart_test/chart_run.h"
#include "chart_test/chart_scheme.h"
#include "platform/canvas.h"
#include "platform/form.h"
#include "shell/screen_geometry.h"

class QPlainTextEdit;

namespace evu {

class ChartTestScreen;

// The test area (Testpic): shows the chart canvas with the circle and the ball on top
// (a CanvasView: a move repaints only the rectangles the shape left and entered) and
// takes the keyboard focus and the mouse.
class ChartTestArea : public CanvasView {
  Q_OBJECT
 public:
  explicit ChartTestArea(ChartTestScreen* screen);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ChartTestScreen* screen_;
  bool pressed_ = false;       // a button went down on the area
  bool doublePress_ = false;   // ... and it was the second press of a double click
};

class ChartTestScreen : public Form {
  Q_OBJECT
 public:
  // Design sizes, in twips.
  static constexpr double kBallTwips = 465;
  static constexpr double kCircleTwips = 570;
  static constexpr int kCircleBorderPx = 6;
  static constexpr double kHelpWidthTwips = 9285;
  static constexpr double kHelpHeightTwips = 10365;
  // Where the ball waits until the mouse first moves (chart units, upper left corner).
  static constexpr double kBallStartX = 8;
  static constexpr double kBallStartY = 8;
  // The aspect the left-eye view is laid out with, set by every left-eye run.
  static constexpr float kLeftRunAspect = 1.328185f;

  ChartTestScreen(AppContext& ctx, ChartEye eye);

  ChartEye eye() const { return eye_; }
  static QString windowName(ChartEye eye);
  // The square test area of a window of `size`: as large as fits, centred.
  static QRect testAreaRect(const QSize& size);

  // ---- the screen's operations --------------------------------------------------------
  void StartRun();
  void RestartRun();
  void nextpoint();
  void skip();
  void backone();
  void NextColorOption();
  void ToggleChartLines();
  void ReloadScreen();

  // ---- for the test area and for tests ----------------------------------------------
  const ChartRun& run() const { return run_; }
  const ChartScheme& scheme() const { return scheme_; }
  ChartTestArea* testArea() const { return area_; }
  QPlainTextEdit* helpBox() const { return help_; }
  const Canvas& canvas() const { return canvas_; }
  // What the test area shows: the kept chart, the circle, then the ball on top.
  QImage composeTestArea() const;
  // Pixel rectangles of the circle and the ball within the test area (device pixels).
  QRect circleRectPx() const;
  QRect ballRectPx() const;
  // The test area in the window, in device pixels.
  QRect testAreaDeviceRect() const { return areaPx_; }

  void onKey(int key);
  // The pointer on the device pixel `devicePx` of the window: the ball's upper left
  // corner goes there.
  void onMouseMove(const QPoint& devicePx);
  void onClick();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool queryWindowSystemClose() override;

 private:
  void applyScheme();
  void layoutArea();
  void drawChart();
  void startRunState();
  void showHelp();
  void hideHelp();
  void leaveScreen();
  void afterCommand(ChartRun::Outcome outcome, bool beep);
  void finishEye();
  // Puts the circle and the ball shapes where the run has them (repaints what moved).
  void syncShapes();
  int span() const;

  ChartEye eye_;
  ChartRun run_;
  ChartScheme scheme_;
  Canvas canvas_;
  ChartTestArea* area_ = nullptr;
  // The monitor as the test works it out, and the test area in its pixels.
  TestScreenPixels pixels_;
  QRect areaPx_;
  QPlainTextEdit* help_ = nullptr;
  int circleShape_ = -1;
  int ballShape_ = -1;
  int ballPx_ = 31;
  int circlePx_ = 38;
  bool finished_ = false;
  // The patient and test this eye is run for (both eyes of a test share one).
  RunOwner owner_;
};

}  // namespace evu
