#pragma once
// Rules of the two test-kind menus that need no window: the ball speed file, the
// captions by test kind, the test the field results start on, and the menus' clear.
#include <QByteArray>
#include <QString>

#include "common/shared_state.h"

namespace evu {

// Reads the numbers of "speed.dat" (separated by commas, blanks or line breaks); the
// last one wins. It is used when it is a usable ball step (finite, above 0 and at most
// what the speed keys reach, see common/ball_step.h); a last number that is not gives
// the default step. Items that are not numbers are passed over; with no number at all,
// `current`.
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

// True when the newest field test (BSV or UFOF, by TestKind) has been run to its end.
bool fieldNewestTestDone(const SharedState& state);

// Clears the test data of the current patient when a test-kind menu is left; the
// patient record stays held (PatientEntered 1).
void clearTestKindMenuData(SharedState& state, bool fieldMenu);

}  // namespace evu
