#pragma once
// The program-wide state every window reads and writes. The application owns exactly
// one; tests create a fresh one per test. Its parts live in common/state/ so that each
// subsystem keeps its own values in its own header; the names stay flat
// (state.TestCount, state.RightDevX, ...).
#include "common/state/records_state.h"
#include "common/state/acuity_state.h"
#include "common/state/chart_state.h"
#include "common/state/deviation_state.h"
#include "common/state/field_state.h"
#include "common/state/run_state.h"
#include "common/state/shell_state.h"

namespace evu {

struct SharedState : ShellState, RecordsState, ChartState, DeviationState, FieldState, AcuityState, RunState {};

}  // namespace evu
