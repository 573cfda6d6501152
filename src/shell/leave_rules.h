#pragma once
// Rules shared by the menus for leaving with unsaved tests and for the scratch folder.
#include <QString>

#include "common/shared_state.h"
#include "platform/app_context.h"

namespace evu {

// The "This will clear ... test data" question for the current kind when the patient's
// tests have unsaved changes, else an empty text. Asked whenever there are tests and
// unsaved changes, also when the newest test is not complete, so a finished test that
// was not saved is never dropped without a word.
QString unsavedTestsQuestion(const SharedState& state);

// Asks the unsaved-tests question, when there is one, with OK and Cancel, titled
// "Velmo EVU" and without an icon. True when nothing is unsaved or the examiner answered
// OK: the tests may then be cleared.
bool mayClearUnsavedTests(AppContext& ctx);

// Deletes every file in the program's "work" folder; subfolders stay, a missing folder
// and files that cannot be deleted are ignored.
void emptyWorkFolder(const QString& appFolder);

}  // namespace evu
