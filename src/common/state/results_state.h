#pragma once
// Test results and the settings of the test screens, per test kind.
#include <QString>
#include "common/varray.h"

namespace evu {

struct ChartState {
  // Target minus measured position, point 0..24 by test 0..TestCount-1, chart units.
  VArray2<float> RightDevX, RightDevY, LeftDevX, LeftDevY;
  // Chart target positions, 0..24, in the test screen's user scale.
  VArray1<double> TargetX, TargetY;
  int ChartViewMode = -1;
  int LeftColorOption = 1, RightColorOption = 1;
};

struct DeviationState {
  // Horizontal, vertical and torsion readings: point 0..24 by test by component 1..3.
  VArray3<int> RightHvt, LeftHvt;
  float GazeAngleDeg = 0;
  int DeviationLineVertical = 0;
  int DeviationViewInPd = -1;
};

struct FieldState {
  // Slot 1..48 by coordinate 1 (x) .. 2 (y) by test, test-screen pixels.
  VArray3<int> BSVPoints;
  // Slot 1..24 by coordinate 1..2 by test, pixels from the centre of the test area.
  VArray3<int> UFOFRightPoints, UFOFLeftPoints;
  float BallStepPx = 0;
  float BallSizePx = 0;
  int IPDMm = 0;
  QString UFOFEye;
  int EveryOtherMeridian = 0;
  int ReverseHatchedArea = 0;
};

struct AcuityState {
  int PLMetricLabels = -1;
  int PLGrayLevel = 0, PLGrayStored = 0;
  int PLTestDone = 0;
};

}  // namespace evu
