#pragma once
// The diplopia-centre field test without its window: the variant policy of the ball
// engine for a patient who sees the ball double in the primary position. On each
// meridian the first entry marks where the ball is first seen single (the inner edge,
// slot 48 - k) and the second where it is seen double again (the outer edge, slot
// k + 1); a meridian left with one entry takes the ball's stop point as its second.
// The ball starts 0.4 pixel left of and below the court centre, after a short pause;
// F9 ends the test early, once three meridians (four every other) have run.
#include <QPointF>
#include <QString>
#include <array>
#include <functional>

#include "bsv_test/field_court.h"
#include "common/state/records_state.h"
#include "moving_ball/ball_test_run.h"

class QObject;

namespace evu {

struct AppContext;

// The F1 help: before the test (F12's line included) or during it (without it); each
// line is followed by `lineBreak` except the last. And the box's title for either.
QString diplopiaHelpText(const QString& lineBreak, bool duringTest);
QString diplopiaHelpTitle(bool duringTest);

class DiplopiaRun : public BallTestRun {
 public:
  DiplopiaRun(AppContext& ctx, QObject* owner = nullptr);

  // The load step: empty slots, no entry, no F7 mark or early end pending.
  void load();
  void setCourt(const FieldCourt& court);

  // ---- operations --------------------------------------------------------------------
  // The Start button: meridian 0, not stopped, the driver.
  void start();
  // One entry on the current meridian (EntryCount says which).
  void EnterPoint() override;
  // Copies the slots, made whole, into the newest column of BSVPoints.
  void Extract();

  // ---- keys and clicks during the test ------------------------------------------------
  void keyEscape();
  void keyF12();
  // F9: true when the early end was accepted.
  bool keyF9();
  void keyF5();
  void keyF7();
  void keyEnter();
  void keySpace();
  void keyBackspace();
  void keySpeed(bool faster);
  void click();

  // ---- state ----------------------------------------------------------------------------
  int EntryCount = 0;               // entries on the current meridian: 0, 1, 2
  bool ConcludeRequested = false;   // F9 accepted: the test ends after this meridian
  const std::array<QPointF, 49>& points() const { return DiplopiaPoints; }
  // " First point entered ", shown after a meridian's first entry.
  bool firstPointNoticeShown() const { return notices_.firstPoint; }

  // F12: reload the window (Escape's onLeave shows CentreBSVL, the stored test's
  // onTestEnded closes both screens and opens BSVShow2).
  std::function<void()> onRestart;

  // ---- BallRunPolicy --------------------------------------------------------------------
  QPointF startPoint(const BallEngine& engine) const override;
  int pauseBeforeRun(const BallEngine& engine) const override;
  void runEnded(BallEngine& engine) override;
  Next afterRun(BallEngine& engine) override;
  void testEnded(BallEngine& engine) override;
  bool stopRequested(const BallEngine& engine) const override;

 private:
  bool everyOther() const;
  void setFirstPointNotice(bool shown);
  // Space and Backspace (unless in the speed phase or halted): the meridian's entries so
  // far no longer count.
  void forgetEntries();

  // Slot 1..48 (index 0 unused), court pixels; (0, 0) = no point.
  std::array<QPointF, 49> DiplopiaPoints{};
  bool steppedBack_ = false;
};

}  // namespace evu
