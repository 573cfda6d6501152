#pragma once
// What the runs of the three moving-ball tests (centre BSV, diplopia centre, UFOF) do
// alike, as the base of their policies: the engine and the run's owner, the notices the
// screen shows, the halt kept across reloads, the start, the pause key, the speed phase,
// the retest and step-back keys, leaving, and the check at the end of a test that the
// patient it was started for is still held. What a run records, which meridian comes
// next and how the test is stored stays in the variant.
#include <QObject>
#include <functional>

#include "common/state/field_state.h"
#include "common/state/records_state.h"
#include "moving_ball/ball_engine.h"

namespace evu {

struct AppContext;

class BallTestRun : public BallRunPolicy {
 public:
  BallEngine& engine() { return engine_; }
  const BallEngine& engine() const { return engine_; }

  // ---- keys and clicks during the test that every variant takes alike ---------------------
  void keySpace();      // the current meridian again
  void keyBackspace();  // back one meridian (two every other)
  void click();         // an entry, unless the speed is being chosen or no ball runs

  // Records an entry on the current meridian.
  virtual void EnterPoint() = 0;

  // ---- what the window shows ----------------------------------------------------------------
  bool speedNoticeShown() const { return notices_.speed; }  // "Press 'Enter' at the desired speed"
  bool startNoticeShown() const { return notices_.start; }  // "Press F12 to Start Test"
  bool pausedShown() const { return notices_.paused; }      // " Paused"

  // Window effects, set by the window.
  std::function<void()> onLeave;      // Escape: the window closes
  std::function<void()> onTestEnded;  // the test is stored
  std::function<void()> onNotices;    // a notice appeared or went

 protected:
  // `memory`: where the screen keeps its colours and whether the run stands halted.
  BallTestRun(AppContext& ctx, QObject* owner, FieldScreenMemory FieldState::*memory);

  struct Notices {
    bool firstPoint = false, speed = false, start = false, paused = false;
    bool operator==(const Notices&) const = default;
  };
  // Takes `n`; tells the window when a notice changed.
  void setNotices(const Notices& n);
  void setPausedNotice(bool paused);

  FieldScreenMemory& memory();
  // The engine's TestStopped and the screen's memory of it, together.
  void setHalted(bool halted);

  // The load step's shared part: meridian 0, no run, no speed phase, the defaults of the
  // shared settings and of the screen's colours, the halt as the screen left it.
  void loadShared(unsigned int ballDefault, unsigned int courtDefault);
  // The start's shared part, before the variant starts the engine: the owner taken now,
  // meridian 0, not halted.
  void beginStart();
  // F5: pauses the test (the ball back on its start point when `ballToStart`; the run
  // ends at its next step and the driver stops there), or resumes a paused one.
  void pauseOrResume(bool ballToStart);
  // Up or Down: a new step for the ball and the speed phase begun, its notice shown;
  // false when the speed is at its limit (the box said so, the run waiting while it
  // was open).
  bool chooseSpeed(bool faster);
  // The speed trial along the first meridian from the start point.
  void runSpeedTrial();
  // Enter chose the speed: the phase ends with the test halted, the ball on its start
  // point; with `startNotice` "Press F12 to Start Test" appears.
  void endSpeedPhase(bool startNotice);
  // Nothing entered: the stop point (a limit, Space or the pause stopped the ball); back
  // `step` meridians when nothing could be entered or Backspace was pressed.
  void takeStopPointOrStepBack(BallEngine& e, int step);
  // Leaving or restarting: no retest, the run halted, the engine shut down.
  void stopForLeaving();
  // Escape and F12 outside the speed phase: stop, then `then`.
  void leaveThen(const std::function<void()>& then);
  // At the end of the test: the ball erased on its start point, and whether the
  // patient and test the run was started for are still held. When not, nothing is
  // stored: the run halts (the engine shut down first when `shutDownWhenDropped`) and
  // the examiner is told.
  bool ownerHoldsAtEnd(BallEngine& e, bool shutDownWhenDropped);

  AppContext& ctx_;
  // The patient and test the run was started for (Start): its points go only there.
  RunOwner owner_;
  BallEngine engine_;
  Notices notices_;

 private:
  FieldScreenMemory FieldState::*memory_;
};

}  // namespace evu
