#pragma once
// Preferential-looking acuity test values. Flags keep the program's convention: -1 set,
// 0 clear. Level, attempt and answer indexes count from 1.
#include <QColor>
#include <QList>
#include <QString>
#include <cstdint>

#include "common/varray.h"

namespace evu {

struct AcuityState {
  // Level tables: grating value (cycles per cm of screen) of level 1..11, and its Snellen
  // text by level 1..11 and notation 1 (metric) .. 2 (feet).
  VArray1<double> GratingFrequencies;
  VArray2<QString> AcuityLabels;

  int PLDistanceCm = 0;  // 100 or 50; 0 until the set-up window first loads
  int PLMetricLabels = -1;
  int PLLevelIndex = 0;
  int PLAttemptIndex = 0;
  int PLSingleLevelMode = 0;
  int PLSingleAttemptIndex = 0;
  // Answers: level 1..11 by attempt (1..3 normal run, 1..11 single level) by field 1..4
  // (1 side shown, 2 key pressed; 3 and 4 written by the result list).
  VArray3<QString> PLAnswers;
  VArray3<QString> PLSingleLevelAnswers;
  int PLTestDone = 0;
  int PLGrayLevel = 0, PLGrayStored = 0;
  int PLGrayAdjusting = 0;
  int PLLevelLabelShown = -1;
  QString GratingShape;  // "C" round, anything else square
  int GratingUpDown = 0;
  double GratingPxPerMm = 0;
  int FaceCatchRunning = 0;
  QColor PLBackColor;

  // Placement of the grating window, twips of the screen.
  int32_t GratingLeftXTwips = 0, GratingRightXTwips = 0, GratingRowTopTwips = 0;
  int32_t GratingUpYTwips = 0, GratingDownYTwips = 0, GratingColumnLeftTwips = 0;
  int16_t GratingMarginTwips = 0;

  // The display now shown by the grating window.
  QString GratingSide;
  int32_t GratingXTwips = 0, GratingYTwips = 0;
  double StripeWidthPx = 0;
  // The grating window's own left edges for left and right displays, moved by the
  // keypad keys; they last for the whole run of the program.
  int32_t HeldLeftXTwips = 0, HeldRightXTwips = 0;

  // Screen and distance whose unshowable fine levels the examiner has been told of in
  // this session of the test (empty: none yet).
  QString PLFineLevelNoticeFor;
  // Gray steps (+1 Right, -1 Left) pressed during a gray adjustment while its scroll bar
  // was not up (the acuity windows loading again): the bar takes them, in order, as
  // soon as it shows.
  QList<int> PLGrayStepsWaiting;
};

}  // namespace evu
