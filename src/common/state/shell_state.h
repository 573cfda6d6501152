#pragma once
// Program-wide values of the shell: settings, screen geometry, fixed texts, draw modes
// and window services. Flags keep the program's convention: -1 set, 0 clear.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace evu {

struct ShellState {
  // Program folder, always ending in a path separator.
  QString AppFolder;
  QString IconFolder;

  // Settings file
  int ScreenWidthMm = 0;
  int ScreenHeightMm = 0;
  int ScreenSizeEntered = 0;
  QString HospitalName;
  QString RightBackColor, RightLineColor, RightBallColor;
  QString LeftBackColor, LeftLineColor, LeftBallColor;
  QString ReservedColorSlot;  // kept verbatim and written back
  QString DeviationBackColor, DeviationBallColor, DeviationLineColor;
  int ColorsChanged = 0;

  // Screen geometry (derived by RSZForm)
  float ScreenAspect = 0;
  double ScreenShortLongRatio = 0;
  double TwipsPerMmX = 0, TwipsPerMmY = 0;
  float ScreenWidthPx = 0, ScreenHeightPx = 0;
  double PxPerMmX = 0, PxPerMmY = 0;
  float PdPerDeg = 0;
  float ScreenSpanDeg = 0;

  // Fixed interface texts, stored encoded
  QString EncodedTitle, EncodedSubtitle, EncodedViewLabel;
  QStringList EncodedAboutTexts;
  QString TitleCaption;
  int FillerBase = 0;

  // Draw modes of the test screens
  int MergeNotPenMode = 12, CopyPenMode = 13, MergePenMode = 15;

  // Mouse-wheel accumulator of the deviation test
  int32_t WheelDelta = 0;
  int32_t WheelNotches = 0;
  int WheelMoved = 0;

  // Text joining the lines of message and help boxes
  QString LineBreak = QStringLiteral("\r\n");
};

}  // namespace evu
