#pragma once
// The acuity test's level tables, stripe widths, placement of the grating window and the
// set-up window's texts, apart from any widget.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "common/state/acuity_state.h"

namespace evu {

inline constexpr int kAcuityLevelCount = 11;

struct AcuityLevel {
  double frequency;  // stripe cycles per centimetre of screen
  const char* metric;
  const char* feet;
};

// The table for a testing distance: 50 cm, or 100 cm for any other value.
const std::array<AcuityLevel, kAcuityLevelCount>& acuityLevelTable(int distanceCm);

// Fill GratingFrequencies (1..11) and AcuityLabels (1..11 by 1..2) afresh from the
// 100 cm (SnellenA) or 50 cm (SnellenB) table. They return the caption of the distance
// label of the set-up window.
QString SnellenA(AcuityState& s);
QString SnellenB(AcuityState& s);
QString distanceCaption(int distanceCm);

// The Snellen text of `level` in the notation the state holds (metric while
// PLMetricLabels is -1); empty outside 1..11.
QString acuityLabel(const AcuityState& s, int level);

// Width in whole pixels of one stripe of a grating of `frequency` cycles per cm on a
// screen of `pxPerMm` pixels per millimetre: half a cycle, the whole part, at least 1.
int stripeWidthPx(double pxPerMm, double frequency);

// The levels (2..11, ascending) that come out with the same whole-pixel stripe width as
// the level before on this screen at this distance, so that they would show the coarser
// level's grating.
std::vector<int> levelsWithoutOwnWidth(double pxPerMm, int distanceCm);
// What the set-up window tells the examiner about them; empty when there are none.
QString fineLevelNotice(double pxPerMm, int distanceCm);

// Places of the grating window for a screen W by H twips (whole twips, halves to even).
void computeGratingPlacement(AcuityState& s, double screenWidthTwips, double screenHeightTwips);

// One keypad move (`plus`: keypad +, else keypad -) of the held left edge of a left or
// a right display, 100 twips at a time within the limits set by the margin, the screen
// width and the grating window's width (all twips). The edge unchanged at a limit.
int32_t keypadMovedEdge(int32_t held, bool rightDisplay, bool plus, int margin, double screenTwips,
                        double windowTwips);

// The caption of the gray adjustment's finishing button (CR alone before its last line).
QString grayButtonCaption(int grayLevel);

// The instructions of the set-up window, lines joined by CR LF, ending with CR LF.
QString acuityInstructions();

}  // namespace evu
