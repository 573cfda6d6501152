#pragma once
// Field of BSV and UFOF test results and settings.
#include <QString>

#include "common/varray.h"

namespace evu {

// What a field-test screen keeps of its own across its reloads (an option key closes
// the screen and opens it again): the chosen colours (0 = not chosen: the default) and
// whether the test stands stopped.
struct FieldScreenMemory {
  unsigned int BallColor = 0;       // 0xRRGGBB
  unsigned int CourtBackColor = 0;  // 0xRRGGBB
  int TestStopped = 0;              // -1 stopped or paused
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
  // -1: the field-test screens draw no meridian lines or circles (the deviation test's F10
  // sets it when it hides its own background lines).
  int FieldLinesHidden = 0;
  FieldScreenMemory CentreBsvScreen, DiplopiaScreen, UfofScreen;
  // The UFOF test in progress: "FF" full field, "NC" Newcastle (empty: not chosen yet).
  QString UFOFMode;
  // -1 while the UFOF screen's mouse pointer is the ball icon.
  int BallCursorOn = 0;
};

}  // namespace evu
