#pragma once
// What the main menu's entries do, apart from the window: each runs its message and
// input boxes through the context's seams and changes the shared state.
#include <QString>

namespace evu {

struct AppContext;

enum class ScreenSizeResult {
  Unchanged,   // cancelled, refused or an empty answer
  Saved,       // stored and written: the menu reloads
  KeptUnsaved  // stored in memory, the file could not be written: the menu stays
};

// "Screen &Size": asks for the two sides, refuses sizes below 250 mm or above
// 32767 mm, stores them rounded half to even and writes the settings file.
ScreenSizeResult ScreenSizeEntry(AppContext& ctx);

// "&Hospital": asks for the hospital name and writes the settings file. A name that the
// settings file cannot hold is refused and the old name kept.
void HospitalEntry(AppContext& ctx);

// "Testing &Distance": tells the testing distance for the stored size and for sizes
// typed in; stores nothing.
void TestingDistance(AppContext& ctx);

// "Change Pass&word".
void ChangePassword(AppContext& ctx);

// The steps of leaving the program (E&xit, the exit button and the close box): a test
// in progress cancelled only when the examiner says so (No keeps the program running:
// returns false), the unsaved-tests question of an open test-kind menu (Cancel keeps the program
// running: returns false), the colour question, the taskbar shown, the "work" folder
// emptied, the taskbar shown again, the desktop restored, and the program ended.
bool RunExitSteps(AppContext& ctx);

// The text of the refusal of a screen size above the largest one.
QString maximumScreenSizeText();

}  // namespace evu
