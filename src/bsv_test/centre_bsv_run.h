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
#include "moving_ball/ball_test_run.h"

class QObject;

namespace evu {

struct AppContext;

class CentreBsvRun : public BallTestRun {
 public:
  CentreBsvRun(AppContext& ctx, QObject* owner = nullptr);

  // The load step: empty slots, flags cleared, the defaults of the shared settings and
  // of the colours; TestStopped as the screen left it.
  void load();
  // The court laid out: its scale, limits and the meridians' grid ends.
  void setCourt(const FieldCourt& court);

  // ---- operations --------------------------------------------------------------------
  // The Start button: meridian 0, not stopped, the driver.
  void start();
  // Records the entry of the current meridian.
  void EnterPoint() override;
  // Copies the slots into the newest column of BSVPoints.
  void Extract();

  // ---- keys and clicks during the test (return true when the key was taken) -------
  void keyEscape();
  void keyF12();
  void keyF5();
  void keyEnter();
  void keyF7();
  void keySpeed(bool faster);

  // ---- what the window shows ----------------------------------------------------------
  const std::array<QPointF, 49>& points() const { return CentrePoints; }
  QPoint meridianEnd(int slot) const { return slot >= 1 && slot <= 24 ? MeridianEnds[slot] : QPoint(); }

  // F12 and F7 in the speed phase: reload the window (Escape's onLeave shows mainB, the
  // stored test's onTestEnded opens BSVShow2).
  std::function<void()> onRestart;

  // ---- BallRunPolicy ----------------------------------------------------------------
  int pauseBeforeRun(const BallEngine& engine) const override;
  void runEnded(BallEngine& engine) override;
  Next afterRun(BallEngine& engine) override;
  void testEnded(BallEngine& engine) override;

 private:
  bool everyOther() const;

  // Slot k + 1 holds meridian k (index 0 unused); slots 25..48 stay 0 in this test.
  std::array<QPointF, 49> CentrePoints{};
  std::array<QPoint, 25> MeridianEnds{};
};

}  // namespace evu
