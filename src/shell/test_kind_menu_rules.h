#pragma once
// Rules of the two test-kind menus that need no window: the ball speed file, the
// captions by test kind, the test the field results start on, and the menus' clear.
#include <QByteArray>
#include <QString>

#include "common/shared_state.h"

namespace evu {

// Largest ball step "speed.dat" may set, in pixels per 15 ms step: beyond it the ball
// would cross the test screen in a few steps.
inline constexpr double kMaxBallStepPx = 50.0;

// Reads the numbers of "speed.dat" (separated by commas, blanks or line breaks) and
// returns the last one that is a usable ball step: finite, above 0 and at most
// kMaxBallStepPx. Items that are not such numbers are passed over; with none, `current`.
float ballStepFromSpeedFile(const QByteArray& content, float current);
// Reads "speed.dat" from `programFolder`; a missing or unreadable file gives `current`.
float readSpeedFile(const QString& programFolder, float current);

// Caption of the run option for a kind; the menu's own design caption for a kind it
// does not serve.
QString runOptionCaption(const QString& kind, bool fieldMenu);
// Caption of the panel; `subtitle` for the chart test and kinds the menu does not name.
QString captionPanelText(const QString& kind, const QString& subtitle);
// Window caption; `designCaption` unless the kind has its own.
QString menuWindowCaption(const QString& kind, const QString& designCaption);

// The field menu starts its results on the newest test that has been run: the one
// before a newest test still pending, -1 without tests. Other kinds keep `current`.
int fieldMenuShownTestIndex(const SharedState& state, int current);

// Clears the test data of the current patient when a test-kind menu is left; the
// patient record stays held (PatientEntered 1).
void clearTestKindMenuData(SharedState& state, bool fieldMenu);

}  // namespace evu
