#pragma once
// The program's fixed interface texts, kept in the six-bit encoded form so that the
// program file shows no readable text, and the filler base of the test-file writers.
#include <QString>

#include "common/shared_state.h"

namespace evu {

// Stores FillerBase and the encoded texts (EncodedAboutTexts, EncodedViewLabel,
// EncodedSubtitle, EncodedTitle), then TitleCaption = the decoded title. Returns the
// decoded subtitle, for the window's subtitle panel. The menus call it when they load.
QString storeFixedTexts(SharedState& s);

// The main menu's start-up defaults, in order: IPDMm, FillerBase, PLMetricLabels,
// ChartViewMode, the encoded texts and TitleCaption, the draw modes, both chart colour
// options and AppFolder (the program folder with a trailing separator). Returns the
// decoded subtitle.
QString setStartupDefaults(SharedState& s, const QString& programFolder);

}  // namespace evu
