#pragma once
// Deviation and torsion test results and settings.
#include "common/varray.h"

namespace evu {

struct DeviationState {
  // Horizontal, vertical and torsion readings: point 0..24 by test by component 1..3.
  VArray3<int> RightHvt, LeftHvt;
  float GazeAngleDeg = 0;
  int DeviationLineVertical = 0;
  int DeviationViewInPd = -1;
  // Switches of the deviation test screen that outlive it (-1 on, 0 off): the circular
  // grid in place of the curved one, and the readouts in prism dioptres (each screen
  // starts in them).
  int DeviationGridCircular = 0;
  int DeviationUnitsPd = -1;
};

}  // namespace evu
