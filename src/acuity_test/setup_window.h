#pragma once
// pl1: the acuity test's set-up window. A borderless light-gray window that first shows
// the instructions with "&Start Test" and "E&xit"; once a run starts it covers the whole
// screen (full-screen on a desktop) as the plain gray background with the grating window
// (pl2) or the attention face on it, carrying the "VA Level" label and, during a gray
// adjustment, the gray scroll bar and its finishing button. It has no taskbar button.
//
// Every load sets a run up afresh (InitPLTest); the distance, the notation, the gray
// level and a gray adjustment in progress carry over from the shared state.
//
// During a run the keyboard belongs to what is shown on the gray screen, wherever the
// examiner clicks on it: a shown grating takes the keys (a click on the gray, the level's
// label or the gray bar leaves them with it, and a key that reaches this window goes on to
// it); with none shown, this window's own keys. While the run's gray screen covers the
// screen, the boxes opened over it are drawn on it (kHostsBoxesProperty). Once the run has
// ended and its result list is up, the gray screen takes no click and no key: each goes back
// to the list, which holds the run's results until it is left with its questions.
#include <QPointer>

#include "platform/form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;

namespace evu {

class AcuitySetupWindow : public Form {
  Q_OBJECT
 public:
  static constexpr double kDesignWidth = 16965;
  static constexpr double kDesignHeight = 12150;
  static constexpr int kLabelTimerMs = 10;
  // The gray levels the adjustment's scroll bar offers.
  static constexpr int kGrayMin = 120;
  static constexpr int kGrayMax = 180;

  explicit AcuitySetupWindow(AppContext& ctx);
  ~AcuitySetupWindow() override;

  // ---- the window's operations ---------------------------------------------------------
  // "&Start Test": the instructions go, the grating window comes up.
  void startTest();
  // F6: the other testing distance, with its notice; the window loads again and, with
  // `startRun`, starts the run at once.
  void toggleDistance(bool startRun);
  // Esc, "E&xit": back to the main menu.
  void leaveTest();
  // F9 on the window: the grating window goes, or a new one comes.
  void toggleGrating();
  // The grating window loads: this window covers the whole screen behind it, full-screen
  // on a desktop.
  void fillScreen();
  // The instructions, the distance label and both buttons go.
  void hideInstructions();
  // The Snellen text of the level shown.
  void setLevelText(const QString& text);
  // During a gray adjustment: whether the scroll bar is up to take a step, and one step
  // of it (+1 up, -1 down), taken as a press of its arrow.
  bool grayBarUp() const;
  void stepGray(int step);

  bool testStarted() const { return testStarted_; }
  // The run has ended: its result list is up, or on its way.
  bool runOver() const;
  QLabel* levelLabel() const { return label1_; }
  QLabel* distanceLabel() const { return label2_; }
  QPlainTextEdit* instructions() const { return text1_; }
  QPushButton* startButton() const { return command1_; }
  QPushButton* exitButton() const { return command2_; }
  QScrollBar* grayScrollBar() const { return hscroll1_; }
  QPushButton* grayFinishButton() const { return command3_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool queryClose() override;
  // The window manager's close (Alt+F4 on the gray screen) is a way out of the test like
  // Escape, with the result list's questions once the list is up.
  bool queryWindowSystemClose() override;

 private:
  void grayScrolled(int value);
  void finishGrayAdjustment();
  void labelTick();
  void newGrating();
  void clickedDuringRun();
  void tellFineLevels();
  // The keyboard to the grating when one is shown; false when none is.
  bool keysToGrating();
  // The keyboard back to the result list (the run is over).
  void keysToResultList();

  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QPlainTextEdit* text1_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
  QScrollBar* hscroll1_ = nullptr;
  QPushButton* command3_ = nullptr;
  int labelTimer_ = -1;
  bool testStarted_ = false;
  bool shownOnce_ = false;
  bool grayChanged_ = false;
};

// Ways through the acuity windows shared by its windows.
// The grating and the attention face are drawn on the set-up window, as parts of the
// gray screen, not as windows of their own over it: on a desktop the gray screen covers
// the panels as a full-screen window that has the keyboard, and a window manager may put
// it back under its panel as soon as another window of the program is shown above it
// (icewm does, even for a window that never takes the keyboard). The part is made a child
// of the set-up window, before it is shown; false when the set-up window is not open.
bool placeOnSetupWindow(AppContext& ctx, QWidget* part);
// The result list stands above the set-up window: it is made the set-up window's
// transient before it is first shown, and the set-up window draws no boxes from then on
// (those of the list stand over the list). Window managers keep a window's transients above
// it; a window of the program's that is no one's transient some of them (xfwm4, metacity)
// stack beneath a window they take for a transient of the whole program. Does nothing
// when the set-up window is not open.
void standOnSetupWindow(AppContext& ctx, QWidget* window);
// Every way out of the test: the acuity windows go, the gray level goes back to the
// kept one, and the main menu loads afresh. With the result list up, the way out is the
// list's own, with its questions (nothing of the run goes without the print question).
void leaveAcuityTest(AppContext& ctx);
// The acuity windows close (the attention face, the grating window, the set-up window,
// then the result list, without its questions) and the test's session ends; the gray level
// stays as it is.
void closeAcuityWindows(AppContext& ctx);
// The set-up window loads again (with the grating window gone); with `startRun` its
// "&Start Test" is pressed once it is up.
void reloadSetupWindow(AppContext& ctx, bool startRun);
// A new grating display: the loaded grating window draws one in place, otherwise it
// loads.
void showNewGrating(AppContext& ctx);
// A gray step pressed during a gray adjustment (grayStepOfKey), in whichever acuity
// window it landed: the set-up window's scroll bar takes it at once when it is up;
// otherwise (the windows loading again) it waits, and the bar takes it when it shows.
void pressGrayStep(AppContext& ctx, int step);

}  // namespace evu
