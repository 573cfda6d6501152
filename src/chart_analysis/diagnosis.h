#pragma once
// What the suggested-diagnosis window shows for one chart test: each eye's findings
// (vertical findings, an empty line, horizontal findings) and the possible diagnosis,
// with its fallback texts.
#include <QString>

namespace evu {

struct SharedState;

struct DiagnosisTexts {
  QString rightFindings;  // the right eye's box
  QString leftFindings;   // the left eye's box
  QString statement;      // the possible diagnosis, fallback applied
};

// Analyses test column `column` of the shared chart arrays.
DiagnosisTexts diagnoseTest(const SharedState& state, int column);

// The possible diagnosis as the window shows it: a statement stands; without one,
// findings give "Unable to make a daignosis" and no findings "Normal Test". A text
// counts when it holds a character above "A" (statements and findings always do; the
// asterisk, blanks, digits and line breaks do not).
QString statementWithFallback(const QString& statement, const QString& rightFindings,
                              const QString& leftFindings);

}  // namespace evu
