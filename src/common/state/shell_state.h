#pragma once
// Program-wide values of the shell: settings, screen geometry, fixed texts, draw modes
// and window services. Flags keep the program's convention: -1 set, 0 clear.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

namespace evu {

// Design geometry the resizer records for a window at its first visible resize, in
// twips (pixels for windows that are not Forms), unrounded.
struct ResizerControlDesign {
  double left = 0, top = 0, width = 0, height = 0;
  double fontSize = 0;  // points; 0 = no font to scale
};
struct ResizerFormDesign {
  double width = 0, height = 0;
  double fontSize = 0;
  QVector<ResizerControlDesign> controls;
};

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
  // -1 once the main menu has shown the start-up notices of damaged settings files
  // (they are shown once a run, however often the menu is loaded again).
  int StartNoticesShown = 0;

  // Screen geometry (derived by RSZForm)
  float ScreenAspect = 0;
  double ScreenShortLongRatio = 0;
  double TwipsPerMmX = 0, TwipsPerMmY = 0;
  float ScreenWidthPx = 0, ScreenHeightPx = 0;
  double PxPerMmX = 0, PxPerMmY = 0;
  float PdPerDeg = 0;
  // The shorter screen side spans 80 degrees of visual angle.
  float ScreenSpanDeg = 80;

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

  // Resizer registry: design geometry by window name (lower case), for the whole run.
  QHash<QString, ResizerFormDesign> ResizerRegistry;

  // Text joining the lines of message and help boxes
  QString LineBreak = QStringLiteral("\r\n");

  // Password-file cipher: input, direction (-1 enciphers, else deciphers) and result
  QString CipherInput;
  int EncipherMode = 0;
  QString CipherOutput;
};

}  // namespace evu
