#pragma once
// CentreBSVL: the test screen of the field of binocular single vision, centre form.
//
// A borderless full-screen black window with the court (1.25 times as wide as high, as
// high as the screen) in the middle: the polar grid is drawn once per load into a
// Canvas and the ball moves over it as a CanvasView shape, so a step repaints only the
// ball's old and new square. The run itself lives in CentreBsvRun (on the shared ball
// engine); this window lays out the controls, routes keys and clicks, applies the
// options before the test (each by reloading itself) and shows the notices.
#include <QPointer>

#include "bsv_test/centre_bsv_run.h"
#include "bsv_test/field_keys.h"
#include "platform/canvas.h"
#include "platform/form.h"

class QLabel;
class QPushButton;

namespace evu {

class CentreBsvScreen;

// The court (PicCourt): shows the grid canvas with the ball on top and takes the keys
// and clicks of the running test.
class FieldCourtView : public CanvasView {
  Q_OBJECT
 public:
  explicit FieldCourtView(QWidget* parent);
  std::function<void(int key)> onKey;
  std::function<void()> onClick;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }
};

class CentreBsvScreen : public Form {
  Q_OBJECT
 public:
  static QString windowName() { return QStringLiteral("CentreBSVL"); }
  explicit CentreBsvScreen(AppContext& ctx);

  CentreBsvRun& run() { return run_; }
  FieldCourtView* court() const { return court_; }
  QPushButton* startButton() const { return command1_; }
  QPushButton* diplopiaButton() const { return command2_; }
  QLabel* speedNotice() const { return label4_; }
  QLabel* startNotice() const { return label6_; }
  QLabel* pausedNotice() const { return label1_; }
  QLabel* everyOtherNotice() const { return label3_; }
  const Canvas& canvas() const { return canvas_; }
  // The ball's square on the court (view pixels).
  QRect ballRectPx() const;

  // The colour dialog; tests put a scripted one in its place.
  ColourPicker pickColour;

  // ---- the screen's operations --------------------------------------------------------
  void StartButton();     // Command1's click
  void DiplopiaButton();  // Command2's click
  void optionKey(int key);  // keys before the test (on the Start button)
  void courtKey(int key);   // keys during the test (on the court)
  void Reload();
  void Leave();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool queryClose() override;

 private:
  void layoutCourt();
  void syncBall();
  void syncNotices();
  void showHelp();
  void askBallSize();
  void pickAndReload(bool ball);
  void toggleBallCursor();
  void finishTest();

  CentreBsvRun run_;
  Canvas canvas_;
  FieldCourt court_geom_;
  FieldCourtView* court_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
  QLabel* label4_ = nullptr;
  QLabel* label6_ = nullptr;
  QLabel* label1_ = nullptr;
  QLabel* label3_ = nullptr;
  int ballShape_ = -1;
  bool ballCursorOn_ = false;
  bool leaving_ = false;
};

}  // namespace evu
