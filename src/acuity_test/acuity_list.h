#pragma once
// Scoring and listing of a finished acuity run, apart from any widget.
#include <QString>
#include <QStringList>

#include "common/state/acuity_state.h"

namespace evu {

// Scores the answers of the run in place and returns the lines of the result list, the
// columns parted by tabs: level (its Snellen text on the level's first line, "......"
// on the others), side shown, answer, correct ("Y"/"N"), score. A never-answered attempt
// reads "Not Tested" in the side column. A normal run lists levels 1 to 11, three lines
// and a one-blank gap line each (44 lines); one chosen level lists its ten attempts and
// a gap line, and single-level mode ends. Any distance but 100 or 50 lists nothing.
//
// Fields written back: 1 "Not Tested" for an empty side, 3 "Y"/"N" (empty when not
// tested), 4 the score text (" 2/ 3") on attempt 1 only.
QStringList scorePLRun(AcuityState& s);

// The score text: hits and attempts tested, each with its sign place (" 2/ 3").
QString scoreText(int hits, int tested);

}  // namespace evu
