/*
 * Builds the texts of the UFOF results window from the shared state, with no widget: the header
 * lines of the shown test, the names of its type and target colour, the notice a picture prints
 * when nothing can be drawn, and the help lines. The header reads each test field at
 * ShownTestIndex from the test-info table. Most captions are padded with a fixed run of blanks so
 * that the values line up as the window shows them.
 */
#include "ufof_test/ufof_results_rules.h"

#include "chart_results/result_rules.h"
#include "common/number_text.h"
#include "common/shared_state.h"

namespace evu {

namespace {

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }
const QString kNotRecorded = QStringLiteral("Not recorded");

// Only the first non-blank character is checked: a sign, a point or a digit counts. An empty or
// all-blank text gives false, which ufofColourName turns into "Not recorded".
bool holdsNumber(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return false;
  const QChar c = t.at(0);
  return c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('+');
}

}  // namespace

QString ufofTypeName(const QString& mode) {
  if (mode == QLatin1String("FF")) return QStringLiteral("Full Field Test");
  if (mode == QLatin1String("NC")) return QStringLiteral("Newcastle Test");
  return kNotRecorded;
}

QString ufofColourName(const QString& param) {
  if (!holdsNumber(param)) return kNotRecorded;
  // The comparisons are exact on the parsed value, so any number but these three, 0 included,
  // gives "Non-white".
  const double v = leadingNumber(param);
  if (v == 16777215) return QStringLiteral("White");
  if (v == 255) return QStringLiteral("Red");
  if (v == 65280) return QStringLiteral("Green");
  return QStringLiteral("Non-white");
}

QString ufofFileNameLine(const SharedState& state) {
  if (state.TestFileName.isEmpty()) return QString();
  return QStringLiteral("File Name:") + blanks(4) + state.TestFileName;
}

UfofHeader ufofHeader(const SharedState& state) {
  const TestInfoTable& info = state.TestInfo;
  const int s = state.ShownTestIndex;
  UfofHeader h;
  h.patientCaption = QStringLiteral("PATIENT NAME: ");
  h.patientName = state.PatientName;
  h.fileNumber = QStringLiteral("FILE NO:") + blanks(10) + state.FileNumber;
  h.dateOfBirth = QStringLiteral("DOB:") + blanks(15) + state.DateOfBirth;
  h.sex = QStringLiteral("SEX:") + blanks(16) + state.Sex;
  h.examiner = QStringLiteral("EXAMINER:") + blanks(7) + info.get(info.Examiner, s);
  h.fileName = ufofFileNameLine(state);
  // The position of the shown test among those held, not its typed number.
  h.testNumber = QStringLiteral("Test No:") + blanks(7) + countText(s + 1) + QStringLiteral("/") +
                 countText(state.TestCount);
  h.testDate = QStringLiteral("DATE:") + blanks(11) + info.get(info.Date, s);
  h.testTime = QStringLiteral("Test Time:") + blanks(4) + info.get(info.Minutes, s) + QStringLiteral("    Minutes");
  h.testType = QStringLiteral("Type:") + blanks(3) + ufofTypeName(info.get(info.Mode, s));
  h.targetColour = QStringLiteral("Target Colour:") + blanks(7) + ufofColourName(info.get(info.Param, s));
  return h;
}

bool ufofShownTestHeld(const SharedState& state) {
  // With TestCount 3, indexes 0 to 2 are held and 3 is not; with TestCount 0, no index is held.
  return state.ShownTestIndex >= 0 && state.ShownTestIndex < state.TestCount;
}

QString ufofNothingToDrawText(const SharedState& state, bool pointsHeld) {
  // The notice counts from 1, so index 4 is reported as test no 5.
  if (!ufofShownTestHeld(state))
    return QStringLiteral("There is no test no ") + countText(state.ShownTestIndex + 1) +
           QStringLiteral(": tests held") + countText(state.TestCount);
  // pointsHeld is read only for a held test, so an index outside the held tests always gets the
  // first message.
  if (!pointsHeld) return QStringLiteral("No points of this eye are held for this test");
  return QString();
}

QStringList ufofHelpLines() {
  return {QStringLiteral("1. Press ESCAPE or click the 'Exit' button to return to the main menu"),
          QStringLiteral("2. Press F9 to PRINT (the test number displayed will be printed)"),
          QStringLiteral("3. Press F10 to SAVE File"),
          QStringLiteral("4. Press page UP, page DOWN, HOME or END to move between tests"),
          QStringLiteral("5. Press INSERT to enter the test number to view")};
}

}  // namespace evu
