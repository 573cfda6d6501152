#pragma once
// The field-of-BSV test screens: CentreBSVL (the centre form) and its twin CentreDipD
// (diplopia in the primary position).
//
// A borderless full-screen black window with the court (1.25 times as wide as high, as
// high as the screen) in the middle: the polar grid is drawn once per load into a
// Canvas and the ball moves over it as a CanvasView shape, so a step repaints only the
// ball's old and new square. The run itself lives in a run policy on the shared ball
// engine (CentreBsvRun, DiplopiaRun); the screen lays out the controls, routes keys and
// clicks, applies the options before the test (each by reloading itself) and shows the
// notices. The court, its grid and the ball are in the monitor's own (device) pixels, as
// the same monitor has them unscaled; the controls follow the desktop's scaling. The two
// screens differ only in their run, their captions and places, their help and where they
// leave to: FieldScreenKind says which.
#include <QFont>
#include <QPointer>
#include <QRect>
#include <memory>

#include "bsv_test/centre_bsv_run.h"
#include "bsv_test/diplopia_run.h"
#include "common/state/field_state.h"
#include "moving_ball/court_keys.h"
#include "moving_ball/field_court_view.h"
#include "moving_ball/field_keys.h"
#include "platform/canvas.h"
#include "platform/form.h"

class QLabel;
class QPushButton;

namespace evu {

// A label of the screen: object name, design place in twips (empty: placed by the
// layout) and font.
struct FieldLabelSpec {
  QString name;
  QRect twips;
  QFont font;
};

// What tells the two field screens apart.
struct FieldScreenKind {
  QString name;                           // the window's name
  QString leaveTo;                        // shown when the screen is left with Escape
  FieldScreenMemory FieldState::*memory = nullptr;  // colours and TestStopped kept across reloads
  QString startCaption;
  QRect startTwips;
  QFont startFont;
  bool diplopiaButton = false;            // "&Diplopia in Primary Position"
  FieldLabelSpec speedNotice, startNotice, pausedNotice;
  std::optional<FieldLabelSpec> firstPointNotice;  // " First point entered "
  // The F1 help; during the test only when helpDuringTest.
  QString (*helpText)(const QString& lineBreak, bool duringTest) = nullptr;
  QString (*helpTitle)(bool duringTest) = nullptr;
  bool helpDuringTest = false;
};

// What a field screen needs of its run policy.
class FieldScreenRun {
 public:
  virtual ~FieldScreenRun() = default;
  virtual BallEngine& engine() = 0;
  virtual void load() = 0;
  virtual void setCourt(const FieldCourt& court) = 0;
  virtual void start() = 0;
  virtual void keyEscape() = 0;
  // The action of a key during the test, or an empty one when the run has no use for it.
  virtual std::function<void()> keyAction(int key) = 0;
  virtual void click() = 0;
  virtual bool speedNoticeShown() const = 0;
  virtual bool startNoticeShown() const = 0;
  virtual bool pausedShown() const = 0;
  virtual bool firstPointNoticeShown() const = 0;
  struct Handlers {
    std::function<void()> leave, restart, testEnded, notices;
  };
  virtual void setHandlers(Handlers h) = 0;
};

// A run policy seen as a FieldScreenRun.
template <class Run>
class FieldRunOf final : public FieldScreenRun {
 public:
  FieldRunOf(AppContext& ctx, QObject* owner) : run(ctx, owner) {}
  Run run;

  BallEngine& engine() override { return run.engine(); }
  void load() override { run.load(); }
  void setCourt(const FieldCourt& court) override { run.setCourt(court); }
  void start() override { run.start(); }
  void keyEscape() override { run.keyEscape(); }
  std::function<void()> keyAction(int key) override { return courtKeyAction(run, key); }
  void click() override { run.click(); }
  bool speedNoticeShown() const override { return run.speedNoticeShown(); }
  bool startNoticeShown() const override { return run.startNoticeShown(); }
  bool pausedShown() const override { return run.pausedShown(); }
  bool firstPointNoticeShown() const override {
    if constexpr (requires { run.firstPointNoticeShown(); }) return run.firstPointNoticeShown();
    return false;
  }
  void setHandlers(Handlers h) override {
    run.onLeave = std::move(h.leave);
    run.onRestart = std::move(h.restart);
    run.onTestEnded = std::move(h.testEnded);
    run.onNotices = std::move(h.notices);
  }
};

class FieldTestScreen : public Form {
  Q_OBJECT
 public:
  using RunFactory = std::unique_ptr<FieldScreenRun> (*)(AppContext& ctx, QObject* owner);
  FieldTestScreen(AppContext& ctx, FieldScreenKind kind, RunFactory makeRun);

  const FieldScreenKind& kind() const { return kind_; }
  FieldScreenRun& fieldRun() { return *run_; }
  FieldCourtView* court() const { return court_; }
  QPushButton* startButton() const { return command1_; }
  QPushButton* diplopiaButton() const { return command2_; }  // null on CentreDipD
  QLabel* speedNotice() const { return speedLabel_; }
  QLabel* startNotice() const { return startLabel_; }
  QLabel* pausedNotice() const { return pausedLabel_; }
  QLabel* firstPointNotice() const { return firstLabel_; }  // null on CentreBSVL
  QLabel* everyOtherNotice() const { return label3_; }
  const Canvas& canvas() const { return canvas_; }
  // The ball's square on the court, in court (device) pixels.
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
  // True once the screen is being left: no key or answer acts any more.
  bool leaving() const { return leaving_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool queryClose() override;
  bool queryWindowSystemClose() override;

 private:
  FieldScreenMemory& memory();
  void layoutCourt();
  void syncBall();
  void syncNotices();
  void showHelp(bool duringTest);
  void askBallSize();
  void pickAndReload(bool ball);
  void toggleBallCursor();
  void finishTest();

  FieldScreenKind kind_;
  std::unique_ptr<FieldScreenRun> run_;
  Canvas canvas_;
  FieldCourt court_geom_;
  FieldCourtView* court_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
  QLabel* speedLabel_ = nullptr;
  QLabel* startLabel_ = nullptr;
  QLabel* pausedLabel_ = nullptr;
  QLabel* firstLabel_ = nullptr;
  QLabel* label3_ = nullptr;
  int ballShape_ = -1;
  bool ballCursorOn_ = false;
  bool leaving_ = false;
};

// CentreBSVL: the centre test, for a patient who sees single in the primary position.
class CentreBsvScreen : public FieldTestScreen {
  Q_OBJECT
 public:
  static QString windowName() { return QStringLiteral("CentreBSVL"); }
  explicit CentreBsvScreen(AppContext& ctx);
  CentreBsvRun& run() { return static_cast<FieldRunOf<CentreBsvRun>&>(fieldRun()).run; }
};

// CentreDipD: the same screen for a patient who sees double in the primary position,
// opened only from CentreBSVL's "&Diplopia in Primary Position".
class DiplopiaScreen : public FieldTestScreen {
  Q_OBJECT
 public:
  static QString windowName() { return QStringLiteral("CentreDipD"); }
  explicit DiplopiaScreen(AppContext& ctx);
  DiplopiaRun& run() { return static_cast<FieldRunOf<DiplopiaRun>&>(fieldRun()).run; }
};

}  // namespace evu
