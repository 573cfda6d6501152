/*
 * Turns one test column of the chart arrays into the three texts of the diagnosis window.
 * readMuscleValues reads the values, and gradeMuscles grades them into per-eye findings and two
 * flags. diagnosisStatement picks the statement those flags call for, and statementWithFallback
 * supplies a text when it is empty.
 */
#include "chart_analysis/diagnosis.h"

#include "chart_analysis/diagnosis_statements.h"
#include "chart_analysis/muscle_grading.h"

namespace evu {

namespace {

// Compares UTF-16 code units, so letters from B on, lower-case letters and anything beyond ASCII
// count, while "A" itself does not.
bool holdsWording(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() > 'A') return true;
  return false;
}

}  // namespace

DiagnosisTexts diagnoseTest(const SharedState& state, int column) {
  const MuscleValues values = readMuscleValues(state, column);
  const Grading g = gradeMuscles(values);
  DiagnosisTexts t;
  const QString lineEnd = QStringLiteral("\r\n");
  // Each eye's box holds its vertical grading, one CR LF, then its horizontal grading.
  t.rightFindings = g.rightVertical + lineEnd + g.rightHorizontal;
  t.leftFindings = g.leftVertical + lineEnd + g.leftHorizontal;
  t.statement = statementWithFallback(diagnosisStatement(values, g.horizontalFlag, g.verticalFlag),
                                      t.rightFindings, t.leftFindings);
  return t;
}

QString statementWithFallback(const QString& statement, const QString& rightFindings,
                              const QString& leftFindings) {
  if (holdsWording(statement)) return statement;
  if (holdsWording(rightFindings) || holdsWording(leftFindings)) return QStringLiteral("Unable to make a daignosis");
  return QStringLiteral("Normal Test");
}

}  // namespace evu
