#pragma once
// uffTestD: the test screen of the uniocular field of fixation (UFOF).
//
// A borderless full-screen black window with the square court (as high as the screen),
// moved sideways from the centre toward the tested eye, and a start button. The
// background (full field or Newcastle) is drawn once per load into a Canvas and the ball
// moves over it as a CanvasView shape, so a step repaints only the ball's old and new
// square. The run lives in UffRun (on the shared ball engine); this window asks for the
// interpupillary distance when none is held, lays out the controls for the eye, routes
// keys and clicks, applies the options before the test and shows the notices. The court,
// its background and the ball are in the monitor's own (device) pixels, as the same
// monitor has them unscaled; the controls follow the desktop's scaling.
//
// Every option that changes the layout reloads the screen through the window router
// (the window closes and a new one loads); what survives a reload is in the shared state.
#include <QPointer>

#include "moving_ball/court_keys.h"
#include "moving_ball/field_court_view.h"
#include "moving_ball/field_keys.h"
#include "platform/canvas.h"
#include "platform/form.h"
#include "ufof_test/uff_backgrounds.h"
#include "ufof_test/uff_run.h"

class QLabel;
class QPushButton;

namespace evu {

// The F1 help text; each line followed by `lineBreak`, except the last.
QString uffHelpText(const QString& lineBreak);

class UffTestScreen : public Form {
  Q_OBJECT
 public:
  static QString windowName() { return QStringLiteral("uffTestD"); }
  explicit UffTestScreen(AppContext& ctx);
  ~UffTestScreen() override;

  UffRun& run() { return run_; }
  FieldCourtView* court() const { return court_; }
  QPushButton* startButton() const { return command1_; }
  QLabel* eyeLabel() const { return label3_; }
  QLabel* pausedNotice() const { return label1_; }
  QLabel* speedNotice() const { return label2_; }
  QLabel* startNotice() const { return label4_; }
  const Canvas& canvas() const { return canvas_; }
  const UffCourtPlacement& placement() const { return placement_; }
  QRect ballRectPx() const;

  // The colour dialog; tests put a scripted one in its place.
  ColourPicker pickColour;

  // ---- the screen's operations ----------------------------------------------------------
  void StartButton();
  void optionKey(int key);  // keys before the test (on the start button)
  void courtKey(int key);   // keys during the test (on the court)
  // PickColor: the colour dialog; `done` gets the colour as kept (0xRRGGBB), or -1 when
  // it was cancelled.
  void PickColor(unsigned int current, std::function<void(qint64 picked)> done);
  // ChangeCursor: the ball icon from the program folder as the mouse pointer.
  void ChangeCursor();
  void Reload();
  void Leave();
  // True once the screen is being left: no key or answer acts any more.
  bool leaving() const { return leaving_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool queryClose() override;
  bool queryWindowSystemClose() override;

 private:
  void layout();
  void placeControlsForEye();
  void warnWhenOffScreen();
  void syncBall();
  void syncNotices();
  void showHelp();
  void toggleBallCursor();
  void finishTest();

  UffRun run_;
  Canvas canvas_;
  UffCourtPlacement placement_;
  FieldCourtView* court_ = nullptr;
  QPushButton* command1_ = nullptr;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* label3_ = nullptr;
  QLabel* label4_ = nullptr;
  int ballShape_ = -1;
  int timer_ = 0;
  bool leaving_ = false;
};

}  // namespace evu
