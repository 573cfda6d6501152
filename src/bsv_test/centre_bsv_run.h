#pragma once
// The centre field-of-BSV test without its window: the variant policy of the ball
// engine (one entry per meridian, the stop point when nothing was entered, step back,
// retest), the examiner's keys during the test and the end of the test.
//
// The window (CentreBsvScreen) owns one, feeds it the court size, the keys and clicks,
// and shows what it holds: the ball the engine draws and the three notices.
#include <QPointF>
#include <array>
#include <functional>

#include "bsv_test/field_court.h"
#include "common/state/records_state.h"
#include "moving_ball/ball_engine.h"

class QObject;

namespace evu {

struct AppContext;

class CentreBsvRun : public BallRunPolicy {
 public:
  CentreBsvRun(AppContext& ctx, QObject* owner = nullptr);

  BallEngine& engine() { return engine_; }
  const BallEngine& engine() const { return engine_; }

  // The load step: empty slots, flags cleared, the defaults of the shared settings and
  // of the colours; TestStopped as the screen left it.
  void load();
  // The court laid out: its scale, limits and the meridians' grid ends.
  void setCourt(const FieldCourt& court);

  // ---- operations --------------------------------------------------------------------
  // The Start button: meridian 0, not stopped, the driver.
  void start();
  // Records the entry of the current meridian.
  void EnterPoint();
  // Copies the slots into the newest column of BSVPoints.
  void Extract();

  // ---- keys and clicks during the test (return true when the key was taken) -------
  void keyEscape();
  void keyF12();
  void keyF5();
  void keyEnter();
  void keyF7();
  void keySpace();
  void keyBackspace();
  void keySpeed(bool faster);
  void click();

  // ---- what the window shows ----------------------------------------------------------
  bool speedNoticeShown() const { return speedNotice_; }      // "Press 'Enter' at the desired speed"
  bool startNoticeShown() const { return startNotice_; }      // "Press F12 to Start Test"
  bool pausedShown() const { return paused_; }                // " Paused"
  const std::array<QPointF, 49>& points() const { return CentrePoints; }
  QPoint meridianEnd(int slot) const { return slot >= 1 && slot <= 24 ? MeridianEnds[slot] : QPoint(); }

  // Window effects, set by the window.
  std::function<void()> onLeave;       // Escape: close, show mainB
  std::function<void()> onRestart;     // F12: reload the window
  std::function<void()> onTestEnded;   // the test is stored: close, open BSVShow2
  std::function<void()> onNotices;     // a notice appeared or went

  // ---- BallRunPolicy ----------------------------------------------------------------
  int pauseBeforeRun(const BallEngine& engine) const override;
  void runEnded(BallEngine& engine) override;
  Next afterRun(BallEngine& engine) override;
  void testEnded(BallEngine& engine) override;

 private:
  bool everyOther() const;
  void setNotices(bool speed, bool start, bool paused);
  void endSpeedPhase(bool withNotice);
  void stopForLeaving();

  AppContext& ctx_;
  // The patient and test the run was started for (Start): the points go only there.
  RunOwner owner_;
  BallEngine engine_;
  // Slot k + 1 holds meridian k (index 0 unused); slots 25..48 stay 0 in this test.
  std::array<QPointF, 49> CentrePoints{};
  std::array<QPoint, 25> MeridianEnds{};
  bool speedNotice_ = false, startNotice_ = false, paused_ = false;
};

}  // namespace evu
