#pragma once
// Field of BSV and UFOF test results and settings.
#include <QString>

#include "common/varray.h"

namespace evu {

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

}  // namespace evu
