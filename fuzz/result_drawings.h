#pragma once
// What the results windows draw, without the windows: every test a load put into the
// shared state, both eyes, drawn into offscreen pictures of a realistic size the way
// each kind's results window draws it. Needs a QApplication (the chart panels are
// widgets, never shown).
#include "records/testfile_io.h"

namespace evu {
struct SharedState;
}

namespace evu::fuzz {

// Draws the tests held in `state`, of the kind `kind` was loaded as: every test in
// every eye and view when there are up to 20; of more, each test in one eye and one
// view, chosen by the test and by `turn` (any number drawn from the input), so that
// different inputs draw different ones. Aborts when a graph value would reach the
// chart as something no bar can show.
void drawLoadedTests(TestFileKind kind, SharedState& state, unsigned turn);

}  // namespace evu::fuzz
