#pragma once
// Checks and stored forms of the patient record as the patient dialog takes it: the date
// of birth, the file number (which becomes a file name), the sex letter, texts a test
// file can keep, and what the test kind decides (file extension, menu, results window).
// No widgets here.
#include <QDate>
#include <QString>

namespace evu {

// The dialog's notices, word for word.
inline const QString kDateFormatNotice =
    QStringLiteral("You should enter the date as follows: e.g. 010600 or 01062000 for 01-06-2000");
inline const QString kDateDigitsNotice =
    QStringLiteral("Only numbers allowed in the date as follows: e.g. 010600 for 01-06-2000");
inline const QString kDateDayNotice =
    QStringLiteral("Day date should be less than 31: e.g. 310600 for 31-06-2000");
inline const QString kDateMonthNotice =
    QStringLiteral("Month date should be between 01-12: e.g. 010600 for 01-06-2000");
inline const QString kFileNumberLengthNotice = QStringLiteral("The minimum file number length is 4 characters");
inline const QString kFileNumberCharactersNotice = QStringLiteral(
    "The file number becomes the name of the test file: it cannot begin with \".\" nor hold "
    "any of the characters / \\ : * ? \" < > | or control characters");
inline const QString kSexNotice = QStringLiteral("Sex should be m(M) or f(F)");
inline const QString kIncompleteQuestion =
    QStringLiteral("The patient data is incomplete. \r\nWould you like to try again?");
inline const QString kPatientConfirmQuestion = QStringLiteral("Is your data correct?");
inline const QString kNewPatientQuestion1 = QStringLiteral(
    "Are you sure you want to enter a new patient data?\rYou will lose all your previous patient and "
    "tests data.\rYou should exit and save your data if you have not done so.");
inline const QString kNewPatientQuestion2 = QStringLiteral("Confirm OK to enter a new patient data");
inline const QString kPatientQuestionTitle = QStringLiteral("Velmo EVU");

// Outcome of the date-of-birth checks.
enum class DateProblem {
  None,
  Format,           // wrong form; focus to the date field
  FormatKeepFocus,  // a dash in a typed date: the same notice, focus not moved
  NotDigits,
  Day,
  Month,
};

struct DateCheck {
  DateProblem problem = DateProblem::None;
  QString stored;  // the text to store when problem is None
};

// Checks a typed date of birth. `editing` is true while an accepted patient is being
// edited, where the stored form "dd-mm-yyyy" is also taken. Six digits ddmmyy get the
// century that puts the date not after `today`; every accepted date is a real calendar
// date and is stored as "dd-mm-yyyy" (the edited ten-character form as typed).
DateCheck checkDateOfBirth(const QString& typed, bool editing, const QDate& today);
// The notice for a problem (empty for None).
QString dateNotice(DateProblem problem);
// The four-digit year for the two year digits of a six-digit date of birth: this century
// unless that would put the date after `today`.
int birthYearFromTwoDigits(int yy, int month, int day, const QDate& today);
// True when day/month/year is a date of the calendar (proleptic Gregorian).
bool isCalendarDate(int day, int month, int year);

// At least four characters.
bool fileNumberLongEnough(const QString& fileNumber);
// The file number is used as a file name: no path separators, no characters that file
// systems refuse, no control characters, no leading dot.
bool fileNumberCharactersAllowed(const QString& fileNumber);

// Exactly one of m, M, f, F.
bool sexValid(const QString& sex);
// "M" or "F" for a valid letter (the text unchanged otherwise).
QString normalisedSex(const QString& sex);

// True when a test file keeps the text unchanged: single-byte characters that survive the
// file's character scaling.
bool storableInTestFile(const QString& text);
// The notice for a field whose text a test file cannot keep.
QString unstorableTextNotice(const QString& fieldName);

// ".evu", ".trn", ".bsv", ".uff" for "Quor", "Torsion", "BSV", "UFF"; empty otherwise.
QString kindFileExtension(const QString& kind);
// File number plus the kind's extension; empty for a kind without one.
QString defaultTestFileName(const QString& fileNumber, const QString& kind);
// True for the kinds of the chart menu: the chart test, a loaded radial chart and the
// deviation test.
bool isChartMenuKind(const QString& kind);
// "mainA" for the chart and deviation kinds (a loaded radial chart included), "mainB"
// for the field kinds, empty otherwise.
QString menuForKind(const QString& kind);
// The results window of a kind ("dou2" for the chart test and a loaded radial chart,
// "DTorsion7", "BSVShow2", "DUFOF"), empty for any other kind.
QString viewWindowForKind(const QString& kind);

}  // namespace evu
