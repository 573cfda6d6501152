#pragma once
// The UFOF test run without its window: the set-up values of a load, the variant policy
// of the shared ball engine (one entry per meridian along the full-field or the
// Newcastle meridians), the examiner's keys during the test, the speed phase, the switch
// to the left eye and the end of the test.
//
// The window (UffTestScreen) owns one, feeds it the court, the keys and clicks, and
// shows what it holds: the ball the engine draws and the three notices. What must
// outlive a reload of the window (colours, whether the run stands halted) is kept in the
// shared state (FieldState::UfofScreen), never in the window.
#include <QPointF>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "common/state/records_state.h"
#include "moving_ball/ball_test_run.h"

class QObject;

namespace evu {

struct AppContext;
struct SharedState;

// ---- set-up values ----------------------------------------------------------------------

// The answer to "Please enter the IPD in mm: ": the distance to keep (made whole, halves
// to even) when it is a number from 45 to 85; nullopt otherwise.
std::optional<int> ipdFromAnswer(const QString& answer);
// Keeps an accepted IPD answer: IPDMm, and the text as typed in TestInfo.Param2 of the
// newest test and of every test that holds no IPD yet (recorded values stay).
void storeIpdAnswer(SharedState& s, int ipd, const QString& answer);
// The prompt at load: asks until an accepted answer (Cancel and an empty answer ask
// again: the screen cannot open without a distance). A refused answer brings the box
// back with a first line saying what it takes. `cancellable` (F8): an empty answer or
// Cancel returns false and changes nothing.
bool askIpd(AppContext& ctx, bool cancellable);

// Gives both eyes' point arrays a column for every test held, keeping their contents.
void ensureUfofColumns(SharedState& s);

// The ball colour as TestInfo.Param records it: a decimal RGB number with red in the
// low byte (red "255", green "65280").
QString recordedColourText(unsigned int rgb);

class UffRun : public BallTestRun {
 public:
  UffRun(AppContext& ctx, QObject* owner = nullptr);

  // The load step without the IPD prompt: empty slots, flags cleared, defaults of the
  // shared settings and colours; RunHalted as the screen left it.
  void load();
  // The court laid out: its side (pixels) and, for the Newcastle test, its meridians.
  void setCourt(int side, const std::array<float, 6>& newcastleAngles);

  bool fullField() const;
  bool rightEye() const;
  // Meridians a full run of this eye takes, and the slot step between them.
  int meridianStep() const { return fullField() ? 2 : 1; }

  // ---- operations --------------------------------------------------------------------
  // The start button: meridian 0, not halted, StartTest.
  void start();
  // Records the ball's position for the current slot and stops the ball.
  void EnterPoint() override;
  // The entered points into the newest column of UFOFRightPoints / UFOFLeftPoints.
  void ExtractR();
  void ExtractL();

  // ---- keys and clicks during the test -------------------------------------------------
  void keyEnter();
  void keySpeed(bool faster);
  void keyF5();
  void keyF7();
  void keyF12();
  void keyEscape();

  // ---- what the window shows --------------------------------------------------------------
  // The timer's tick (every 50 ms): " Paused" shown while the run stands halted, hidden
  // once it runs and no ball moves.
  void tick();
  QPointF entered(int slot) const {
    return slot >= 1 && slot <= 24 ? QPointF(EnteredPoints[slot][0], EnteredPoints[slot][1]) : QPointF();
  }
  bool RunHalted() const { return engine_.TestStopped; }

  // F12, F7, the end of the speed phase, the eye switch: reload the window (Escape's
  // onLeave shows mainB; onTestEnded, once both eyes are stored, opens DUFOF).
  std::function<void()> onReload;

  // ---- BallRunPolicy ------------------------------------------------------------------------
  double meridianAngle(const BallEngine& engine, int index) const override;
  int pauseBeforeRun(const BallEngine& engine) const override;
  void runEnded(BallEngine& engine) override;
  Next afterRun(BallEngine& engine) override;
  void testEnded(BallEngine& engine) override;

 private:
  void extract(bool right);
  void SwitchToLE();
  void endOfTest();

  // Slot 1..24, axis 0 = x, 1 = y (index 0 unused).
  std::array<std::array<float, 2>, 25> EnteredPoints{};
  std::array<float, 6> newcastle_{};
  int side_ = 0;
};

}  // namespace evu
