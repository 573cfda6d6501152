#pragma once
// The course of an acuity run, apart from any widget: the sides drawn for the displays,
// the answers three times a level (or ten times for one chosen level), the stepping
// keys, and the grating window's key table.
#include <QString>
#include <Qt>

#include "common/state/acuity_state.h"

namespace evu {

// What the grating window does for a key (its key table).
enum class GratingKey {
  None,
  ToggleUpDown,    // F3
  GrayAdjust,      // F4
  ToggleNotation,  // F5
  ToggleDistance,  // F6
  ToggleShape,     // F7
  ToggleLabel,     // F8
  HideGrating,     // F9
  FaceCatch,       // F12
  KeypadPlus,
  KeypadMinus,
  AnswerRight,  // Right arrow, R
  AnswerLeft,   // Left arrow, L
  AnswerUp,     // Up arrow, U
  AnswerDown,   // Down arrow, D
  RepeatLevel,  // Backspace
  Leave,        // Escape
  LevelUp,      // Page Up: the coarser level
  LevelDown,    // Page Down: the finer level
  FirstLevel,   // Home
  LastLevel,    // End
  NewDisplay,   // Space
  Digit,        // "0".."9" typed: one chosen level
};

// The action of a key press; `text` is the typed character (digits come from it).
GratingKey gratingKeyAction(int key, Qt::KeyboardModifiers modifiers, const QString& text);
// During a gray adjustment the arrow keys Right and Left are the gray scroll bar's keys
// in every acuity window, wherever the keyboard happens to be: +1 for Right (the level
// up, as the bar's right arrow), -1 for Left. 0 for any other key, and outside an
// adjustment (the grating window's answers).
int grayStepOfKey(const AcuityState& s, int key);
// The answer letter of an answer action ("R", "L", "U", "D"), empty for any other.
QString answerLetter(GratingKey action);

// The set-up of a run (fresh answers, level 1, attempt 1, round window, left/right
// placement, normal mode, PLTestDone cleared) and the level table of the distance.
// Returns the caption of the distance label.
QString InitPLTest(AcuityState& s);

// The side of a new display from a draw r in [0, 1): n = whole part of r * 999 + 1; even
// n left (or up), odd n right (or down).
QString drawGratingSide(double r, int upDown);

enum class AnswerOutcome {
  Ignored,      // a key of the other axis
  NextDisplay,  // recorded: beep, and a new display follows
  RunComplete,  // the last answer of the run: PLTestDone is -1, the grating window goes
};
// Records the examiner's answer `letter` for the display shown (GratingSide).
AnswerOutcome recordAnswer(AcuityState& s, const QString& letter);

// A digit key: `digit` 1..9 chooses level 1..9, 0 level 10; starts its ten attempts.
void chooseSingleLevel(AcuityState& s, int digit);

// Page Up, Page Down, Home, End. False when nothing changed (Page Up at level 1, Page
// Down at level 11); otherwise the window redraws the new level. In single-level mode
// the ten attempts start again at the new level.
bool stepLevel(AcuityState& s, GratingKey step);

// Backspace: the attempts of the level are asked again from the first.
void repeatLevel(AcuityState& s);

}  // namespace evu
