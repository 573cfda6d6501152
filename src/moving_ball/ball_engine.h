#pragma once
// The moving-ball engine of the field tests (centre BSV, diplopia centre, UFOF).
//
// This folder, moving_ball/, holds what the three moving-ball screens share, below both
// test folders (bsv_test/ and ufof_test/, neither of which includes the other): this
// engine and its policy base BallRunPolicy, the base of the three runs (BallTestRun,
// ball_test_run.h), the court view the ball moves on (FieldCourtView), the court keys
// (court_keys.h) and the option, ball-size and speed rules (field_keys.h). What differs
// stays with the variant: the BSV court and grid and the runs and screens in bsv_test/,
// the UFOF court, run and screen in ufof_test/.
//
// A ball leaves its start point along one meridian at a time and moves one step every
// 15 ms until the examiner or the patient records a point, a key stops it, or it reaches
// the court's limit. The engine knows the ball, the court's limits, the timing, the
// pause before each meridian and the order of events; what a run records and which
// meridian comes next is the business of a variant policy (BallRunPolicy), so that the
// three test screens share one engine.
//
// States:
//   Idle     before the test, and after it ended
//   Pause    the fixed pause before a meridian, the ball waiting at its start point;
//            input that arrives now is held and handled at the run's first step
//   Running  the ball moves (a meridian's run or a speed trial)
//   Stopped  the test stands paused or stopped (TestStopped); F5 resumes
//
// Timing: step n of a run ends at start + n x 15 ms of ctx.clock; each step waits
// through WaitUntilTick (a precise timer, events handled while waiting), so a late tick
// is followed by steps without waiting until the run has caught up and never shifts the
// later steps. Nothing here nests an event loop: every wait returns to the event loop
// and the engine goes on from the timer.
//
// Holding: a message box runs its own event loop, in which the clock's callbacks go on
// firing. While a box that a test screen shows is open (BallEngine::Hold around it),
// the engine holds: no step, no stored point, no next meridian, the pause before a
// meridian does not run out. When the box closes the run goes on from where it was,
// its timetable (the pause's end and the run's step ticks) moved on by the time held.
//
// The flags keep their classic meanings so that the variants read like the examiner's
// manual: a key sets BallRunning = false and the run ends at its next step, after one
// more move (the stop point lies one step beyond where the ball was drawn).
#include <QPointF>
#include <QSizeF>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "platform/seams.h"

class QObject;

namespace evu {

struct AppContext;

// Milliseconds per ball step.
inline constexpr int kBallStepPeriodMs = 15;

// The pauses before each meridian, fixed durations on the monotonic clock.
namespace BallPause {
inline constexpr int kCentreMs = 2000;    // centre BSV test
inline constexpr int kDiplopiaMs = 700;   // diplopia centre: about a third of it
inline constexpr int kUfofMs = 3000;      // UFOF: one and a half times the centre's
}  // namespace BallPause

// The ball after one move along one axis: the new coordinate, and whether the run ends
// there. The run ends once the ball passes `maxPos` - r, or comes within max(r, 10) of
// the low edge: the same on every side, so a large ball never turns back across the
// court. Single precision, as the positions are held.
struct AxisMove {
  float pos;
  bool ends;
};
AxisMove moveAlongAxis(float pos, float step, float radius, float maxPos);

enum class BallEngineState { Idle, Pause, Running, Stopped };

class BallEngine;

// What differs between the test variants.
class BallRunPolicy {
 public:
  enum class Next { SameMeridian, NextMeridian, Halt, EndTest };

  virtual ~BallRunPolicy() = default;
  // Where the ball starts each run and waits between runs (court pixels). The court
  // centre unless the variant says otherwise.
  virtual QPointF startPoint(const BallEngine& engine) const;
  // Screen angle (radians, clockwise from the right) of meridian `index`: 15 degrees a
  // meridian unless the variant says otherwise.
  virtual double meridianAngle(const BallEngine& engine, int index) const;
  // Milliseconds of pause before the coming run of the current meridian; 0: none.
  virtual int pauseBeforeRun(const BallEngine& engine) const = 0;
  // A meridian's run has ended (not a speed trial): record the stop point, step back...
  virtual void runEnded(BallEngine& engine) = 0;
  // Then: which meridian runs next (the policy moves MeridianIndex itself).
  virtual Next afterRun(BallEngine& engine) = 0;
  // The last meridian is done: store the test and move on.
  virtual void testEnded(BallEngine& engine) = 0;
  // Asked at every step: true ends the running meridian there, as TestStopped does (a
  // variant's own stop request, such as the early end of the diplopia test).
  virtual bool stopRequested(const BallEngine& engine) const;

 protected:
  // The first rules of every variant's afterRun: an entry at the centre or a retest runs
  // the same meridian again (unless the test was stopped), a stopped test halts, and
  // while the speed is being chosen the run stays on meridian 0, so no later meridian is
  // recorded and no test ends inside the speed phase. Nullopt: the variant decides.
  static std::optional<Next> sharedNextAfterRun(BallEngine& engine);
};

class BallEngine {
 public:
  // `owner`: the window the engine belongs to; once it closes, no pending step runs.
  BallEngine(AppContext& ctx, BallRunPolicy& policy, QObject* owner = nullptr);
  ~BallEngine();
  BallEngine(const BallEngine&) = delete;
  BallEngine& operator=(const BallEngine&) = delete;

  // ---- court -----------------------------------------------------------------------
  // The court's drawing scale (pixels) and the run's right and bottom limits.
  void setCourt(const QSizeF& scale, float maxX, float maxY);
  QSizeF courtScale() const { return scale_; }
  // The court centre, not made whole.
  QPointF centre() const { return {scale_.width() / 2.0, scale_.height() / 2.0}; }
  float courtMaxX() const { return maxX_; }
  float courtMaxY() const { return maxY_; }

  // ---- the run's values (read and steered by the variant and its keys) --------------
  float BallX = 0, BallY = 0;    // ball centre, court pixels
  float StepX = 0, StepY = 0;    // move per step
  int BallRadius = 5;            // radius of the drawn ball
  int MeridianIndex = 0;         // current meridian; the policy says when the test ends
  bool BallRunning = false;      // the run goes on while set
  bool TestStopped = false;      // stopped or paused
  bool RetestRequested = false;  // run the current meridian again
  bool StepBackRequested = false;
  bool CentreEntryMade = false;  // an entry was made with the ball on the court centre
  bool PointEntered = false;     // an entry was stored during the current run
  bool SkipRequested = false;
  bool SpeedPhase = false;       // the ball speed is being chosen

  // ---- operations ------------------------------------------------------------------
  // PlaceBall: the ball (radius from BallSizePx) at the start point, drawn.
  void placeBall();
  // StartTest: the meridian driver from the current MeridianIndex.
  void startTest();
  // TestPoint: runs the current meridian now (its pause first, when the policy asks for
  // one); whatever run or pause was going on is over, and when this run ends the policy
  // decides as after any run.
  void runCurrentMeridian() { runMeridian(); }
  // STestPoint: a speed trial along the current meridian from the start point, at once
  // (no pause, nothing recorded). The run going on ends with it.
  void startTrial();
  // Erases the ball where it is drawn.
  void eraseBall();
  // Ends everything at once (the window closes, or restarts): no step, pause or held
  // input runs any more.
  void shutDown();

  // Runs `input` now, or, during the pause before a meridian, at the run's first step
  // (the ball still on its start point); while held, once the hold ends.
  void deliver(std::function<void()> input);

  // ---- holding while a box is open -------------------------------------------------
  // Holds the engine for its lifetime (scopes nest); harmless when nothing runs, and when
  // the engine is gone before the scope ends.
  class Hold {
   public:
    explicit Hold(BallEngine& engine);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    BallEngine* engine_;
    std::weak_ptr<int> alive_;
  };
  bool held() const { return holdDepth_ > 0; }
  // A message box shown during the run, the run held while it is open.
  MsgAnswer showBox(const MessageRequest& request);

  // ---- what the screen shows -------------------------------------------------------
  BallEngineState state() const { return state_; }
  bool inTrial() const { return trial_; }
  // Where the ball is drawn (nullopt: not drawn).
  std::optional<QPointF> drawnBall() const { return drawn_; }
  // Called whenever the drawn ball moved, appeared or went.
  std::function<void()> onBallChanged;
  // Called whenever state() changed.
  std::function<void()> onStateChanged;
  // Called after every step with the step number of the run and its target tick (for
  // timing measurements).
  std::function<void(int step, qint64 targetTick)> onStep;

 private:
  void setState(BallEngineState s);
  void drawBallAt(float x, float y);
  void runMeridian();            // TestPoint: place, pause, run
  void pauseEnded(unsigned generation);
  void beginMove();              // MoveBall
  void stepDrawnAndWait();
  void stepAfterWait(unsigned generation);
  void moveEnded();
  void driverNext();
  void flushHeldInput();
  void computeStep();
  void cancelPause();
  void startPauseTimer(qint64 ms);
  void waitForStep();
  void beginHold();
  void endHold();

  AppContext& ctx_;
  BallRunPolicy& policy_;
  QObject* owner_;
  QSizeF scale_{0, 0};
  float maxX_ = 0, maxY_ = 0;
  BallEngineState state_ = BallEngineState::Idle;
  bool trial_ = false;
  bool shutDown_ = false;
  std::optional<QPointF> drawn_;
  int pauseTimer_ = 0;       // clock job of the pause, 0: none
  qint64 pauseEnd_ = 0;      // when the pending pause runs out
  unsigned generation_ = 0;  // a new run or pause makes the pending waits void
  qint64 runStart_ = 0;
  int step_ = 0;
  std::deque<std::function<void()>> held_;
  // Holding: depth of the open Hold scopes, when the engine last froze, the pause still
  // to run (-1: none held) and whether a step waits for the hold to end.
  int holdDepth_ = 0;
  qint64 holdSince_ = 0;
  qint64 heldPauseMs_ = -1;
  bool stepHeld_ = false;
  unsigned heldGeneration_ = 0;
  unsigned waitSerial_ = 0;  // a newer wait, or a hold, makes a pending step wait void
  // Registration with the holds of questions asked from outside the run.
  int runHoldId_ = 0;
  // Alive marker shared with pending callbacks, so that none outlives the engine.
  std::shared_ptr<int> alive_;
};

}  // namespace evu
