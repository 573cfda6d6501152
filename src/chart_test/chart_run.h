#pragma once
// One eye's pass over the 25 chart targets, without any widget.
//
// The test screen feeds it the ball position (from the mouse) and the examiner's
// commands (record, skip, step back) and paints what it holds: the circle on the target
// now asked and the ball where the mouse put it. Everything is in chart units of the
// test area (origin top left, y downward, the chart centre at span / 2).
//
// The measured positions live here, not in shared arrays, so nothing that another
// window draws meanwhile can change what the run stores at its end.
#include <QPointF>
#include <array>

namespace evu {

class ChartRun {
 public:
  static constexpr float kOutward = 1000.0f;  // skipped axis: far outside the chart

  enum class Outcome {
    Ignored,      // the command does not apply now (nothing changed)
    Done,         // one point recorded, skipped or stepped back
    EyeFinished,  // the 25th point: deviations() holds the eye's results
  };

  ChartRun();

  // Starts a run: no point done, every measured position 0, every skip mark clear, the
  // circle on the centre target. `span` is the test area's extent in chart units (80);
  // the targets are placed with the screens' projection about (span / 2, span / 2).
  void start(int span = 80);

  // ---- the ball ---------------------------------------------------------------------
  // Ball size in chart units (the ball keeps its pixel size whatever the scale).
  void setBallSize(double width, double height);
  // The ball's upper left corner goes to the pointer, without offset or clamping.
  void moveBall(double x, double y) { ballLeft_ = x; ballTop_ = y; }
  QPointF ballTopLeft() const { return {ballLeft_, ballTop_}; }
  QPointF ballCentre() const { return {ballLeft_ + ballW_ / 2, ballTop_ + ballH_ / 2}; }

  // ---- commands ---------------------------------------------------------------------
  // Stores the ball centre for the target now asked and moves on (Enter or a click).
  Outcome record();
  // Enters the target now asked as skipped (F8); ignored before the first point.
  Outcome skip();
  // Asks the point done last again (Backspace); ignored with fewer than two points.
  Outcome stepBack();

  // ---- what the screen shows and the end of the eye stores ---------------------------
  int pointCount() const { return pointCount_; }
  int pointIndex() const { return pointIndex_; }
  int nextColumn() const { return nextColumn_; }
  int nextRow() const { return nextRow_; }
  int askedTarget() const;  // the target under the circle
  QPointF circleCentre() const { return circle_; }
  QPointF target(int n) const;
  float measuredX(int n) const { return inRange(n) ? measuredX_[n] : 0.f; }
  float measuredY(int n) const { return inRange(n) ? measuredY_[n] : 0.f; }
  // Skip marks: a diagonal's own mark (6, 8, 16, 18) and a corner's mark (0, 4, 20, 24),
  // which its own skip or the skip of the diagonal before it sets.
  bool marked(int target) const;
  bool anyMark() const;

  // Target minus measured position of every target, valid once record() or skip()
  // returned EyeFinished.
  const std::array<float, 25>& deviationsX() const { return devX_; }
  const std::array<float, 25>& deviationsY() const { return devY_; }

 private:
  static bool inRange(int n) { return n >= 0 && n < 25; }
  void advance();  // PointCount up, PointIndex and the next target from the order
  void moveCircle();
  void finishEye();
  void applyMarks();
  int markSlot(int target) const;  // 0..3 for the four diagonal/corner lines, -1 else

  int span_ = 80;
  std::array<float, 25> targetX_{}, targetY_{};
  std::array<float, 25> measuredX_{}, measuredY_{};
  std::array<float, 25> devX_{}, devY_{};
  // Per diagonal line (0: 6/0, 1: 8/4, 2: 16/20, 3: 18/24): the diagonal's mark, the
  // corner's own mark and the corner mark its diagonal's skip set. Keeping who set a
  // corner's mark lets a retaken diagonal withdraw exactly what its skip added.
  std::array<bool, 4> diagonalMark_{}, cornerOwnMark_{}, cornerFromDiagonal_{};
  int pointCount_ = 0, pointIndex_ = 0, nextColumn_ = 0, nextRow_ = 0;
  QPointF circle_;
  double ballLeft_ = 0, ballTop_ = 0, ballW_ = 0, ballH_ = 0;
};

}  // namespace evu
