#pragma once
// The statement rules of the suggested diagnosis, chosen by the grading's flags: both
// flags run the combined rules, the horizontal flag alone the horizontal rules, the
// vertical flag alone the vertical rules. Each returns the statement text ("" when no
// rule holds); every statement begins with "* ", and the texts are the clinic's fixed
// wording, spelling included.
//
// A value that is a skip mark (MuscleReading::known false) makes every comparison
// that needs it fail, so a rule never holds on a skipped point.
#include <QString>

#include "chart_analysis/muscle_grading.h"

namespace evu {

// Esotropia, exotropia, esophoria, exophoria and sixth nerve palsy from the medial and
// lateral recti: the first row that holds gives the one statement.
QString horizontalStatement(const MuscleValues& values);

// Horizontal and vertical deviation together: Duane and restriction syndromes, third
// nerve palsy, bilateral sixth nerve palsy. At most one statement.
QString combinedStatement(const MuscleValues& values);

// The vertical muscles of both eyes: third nerve, double elevator and double depressor
// palsy, superior oblique palsy, single palsies and overactions, one statement a line
// (CR LF between them). Rules that find a palsy set the values the palsy explains to 0
// in `values`, so that later rules do not report them again.
QString verticalStatement(MuscleValues& values);

// Runs the rules the flags choose on a copy of `values` (empty when neither flag).
QString diagnosisStatement(const MuscleValues& values, bool horizontalFlag, bool verticalFlag);

}  // namespace evu
