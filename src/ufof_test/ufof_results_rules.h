#pragma once
// The texts of the UFOF results window that need no window: its header lines, the names
// of the test type and of the target colour, what the pictures say when the shown test
// has no points to draw, and the help box.
#include <QString>
#include <QStringList>

namespace evu {

struct SharedState;

// Titles of the window's boxes: notices and help "EVU - UFOF"; the exit question and
// the test-number box "EVU -  UFOF" (two blanks).
inline const QString kUfofNoticeTitle = QStringLiteral("EVU - UFOF");
inline const QString kUfofQuestionTitle = QStringLiteral("EVU -  UFOF");

// "Full Field Test" for "FF", "Newcastle Test" for "NC"; "Not recorded" otherwise (a
// test that was started but never finished).
QString ufofTypeName(const QString& mode);
// "White", "Red", "Green" for the colour numbers 16777215, 255, 65280; "Non-white" for
// any other number; "Not recorded" when the text holds no number.
QString ufofColourName(const QString& param);

// The header lines of the shown test, each text as the window shows it.
struct UfofHeader {
  QString patientCaption, patientName, fileNumber, dateOfBirth, sex, examiner, fileName,
      testNumber, testDate, testTime, testType, targetColour;
};
UfofHeader ufofHeader(const SharedState& state);
// "File Name:    " and the test file's name; empty while it has none.
QString ufofFileNameLine(const SharedState& state);

// True when ShownTestIndex names one of the tests held (0 to TestCount - 1).
bool ufofShownTestHeld(const SharedState& state);
// What a picture says instead of the points of the shown test: empty when they are
// drawn (or the test type draws none); else why nothing is drawn.
QString ufofNothingToDrawText(const SharedState& state, bool pointsHeld);

// The five lines of the help box, in order.
QStringList ufofHelpLines();

}  // namespace evu
