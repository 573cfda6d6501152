#pragma once
// One deviation test (Radial9D) without any widget: the nine gaze positions, the
// movable line's offsets, entering, skipping and stepping back, the change from the
// right eye to the left eye and the recording of both eyes as the newest test.
//
// The screen feeds it the examiner's commands and draws what it holds. The movable
// line's place is always computed from the offsets held here, so a reading and the
// place stored with it can never come from different moments.
//
// Units: H and V are steps of the line (one prism dioptre, 1 / PdPerDeg degree), T whole
// degrees. Places are in court degrees: origin top left, y downward, the screen height
// 80 degrees; the width is 80 on the circular grid and 80 corrected for the pixel aspect
// on the curved grid.
#include <QPointF>
#include <QString>
#include <QtGlobal>
#include <array>

#include "common/state/records_state.h"

namespace evu {

struct SharedState;

enum class RadialEye { Right, Left };

// Where the nine gaze positions lie on a court, row by row from the upper left as the
// patient sees the screen (index 4 the primary position).
struct RadialCourt {
  bool circular = false;   // circular grid (oblique positions on the ring)
  int gazeAngle = 20;      // degrees between the primary and the outer positions
  double scaleWidth = 80;  // court width in degrees
  double scaleHeight = 80;
};
std::array<QPointF, 9> radialPlaces(const RadialCourt& court);

// A gaze angle as the test screen and the results window take it, from the shared
// state or from a test file: 15, 20, 25 or 30 once rounded to whole degrees (halves
// to even); anything else gives 20.
int radialGazeAngle(double value);
// The answer to the gaze-angle question: the angle when it is 15, 20, 25 or 30 (as a
// number; blanks around it allowed), nothing otherwise.
bool parseGazeAngle(const QString& answer, int* angle);

// The three readouts of the screen: H and V in prism dioptres or whole degrees, T in
// degrees, each with its direction word ("12 PD Eso-deviation").
struct RadialReadouts {
  QString h, v, t;
};
RadialReadouts radialReadouts(int h, int v, int t, RadialEye eye, bool prismDioptres, float pdPerDeg);
// |steps| in whole degrees: the division in single precision, halves to even
// (30 -> 13, 70 -> 31, 10 -> 4).
int stepsToDegrees(int steps, float pdPerDeg);

class RadialRun {
 public:
  static constexpr int kSkipped = 500;     // all three readings of a skipped position
  static constexpr float kOutward = 1000;  // measured place of a skipped position
  // The offsets stay within these, so no reading can be taken for the skip mark.
  static constexpr int kMaxSteps = 499;
  static constexpr int kMaxTorsion = 180;
  static constexpr int kPositions = 9;
  // The position asked after k entered or skipped positions.
  static constexpr std::array<int, kPositions> kOrder = {4, 1, 7, 3, 5, 0, 2, 6, 8};

  enum class Outcome {
    Ignored,           // nothing changed (the test is over)
    Moved,             // to another position of the same eye
    RightEyeFinished,  // the ninth right-eye position: the left eye starts at the centre
    TestFinished,      // the ninth left-eye position: the test is recorded
    Orphaned,          // an eye ended, but its patient or test is no longer held: nothing stored
  };

  explicit RadialRun(SharedState& state);

  // A new test at the right eye's centre, every reading cleared, for the newest test of
  // the patient held (its owner: an eye ends by storing only into that test). `stepDeg` is the line's
  // step in court degrees (1 / PdPerDeg). Extends the per-test readings of the state to
  // the test count, keeping every earlier test.
  void start(const RadialCourt& court, double stepDeg);
  // The court changed (size, grid, angle): the places are computed again; the run and
  // the offsets stay.
  void setCourt(const RadialCourt& court);
  const RadialCourt& court() const { return court_; }
  // The current eye starts over at the centre with the offsets 0 (Home, F12, F5, F6).
  void restartEye();

  // ---- the movable line: each changes one offset by `by`, within the limits ----------
  // Returns false when the offset was already at its limit (nothing changed).
  bool moveH(qint64 by);
  bool moveV(qint64 by);
  bool turn(qint64 by);

  // ---- positions ---------------------------------------------------------------------
  Outcome EnterPoint();
  Outcome SkipPoint();
  void backone();

  // ---- what the screen shows -----------------------------------------------------------
  RadialEye eye() const { return eye_; }
  bool testingLeft() const { return eye_ == RadialEye::Left; }
  bool finished() const { return finished_; }
  int pointsDone() const { return pointsDone_; }
  int posIndex() const { return posIndex_; }
  int h() const { return h_; }
  int v() const { return v_; }
  int t() const { return t_; }
  double stepDeg() const { return step_; }
  QPointF place(int position) const;
  // The fixed line's centre: the current position.
  QPointF reference() const { return place(posIndex_); }
  // The movable line's centre.
  QPointF mobileCentre() const;
  // Readings taken in this screen: a position of the current eye entered or skipped,
  // or the right eye done.
  bool hasReadings() const { return pointsDone_ > 0 || eye_ == RadialEye::Left; }

  // Readings of the runs in progress: component 1 H, 2 V, 3 T (500 = skipped).
  int reading(RadialEye eye, int position, int component) const;
  float measuredX(int position) const;
  float measuredY(int position) const;

 private:
  Outcome advance();
  void finishRightEye();
  void RecordPoints();
  void skipPlace(float* x, float* y) const;
  // The per-test readings of the state reach the test count (each earlier test kept).
  void extendTestArrays();

  SharedState& s_;
  RunOwner owner_;
  RadialCourt court_;
  std::array<QPointF, kPositions> places_{};
  double step_ = 0.45;
  RadialEye eye_ = RadialEye::Right;
  bool finished_ = false;
  int pointsDone_ = 0;
  int posIndex_ = 4;
  int h_ = 0, v_ = 0, t_ = 0;
  // Run readings, position by component 1..3 (index 0 unused).
  std::array<std::array<int, 4>, kPositions> rightRun_{}, leftRun_{};
  std::array<float, kPositions> measuredX_{}, measuredY_{};
};

}  // namespace evu
