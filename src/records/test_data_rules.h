#pragma once
// Rules of the test data dialog that need no window: the date text of a test, whether a
// new test may be added, the new test column and the test screen of each kind.
#include <QDate>
#include <QString>
#include <optional>

#include "common/shared_state.h"

namespace evu {

inline const QString kFirstClickAddNotice = QStringLiteral("First Click 'Add Test Data' button");
inline const QString kTestNumberRangeNotice = QStringLiteral("Test number must be between 1-99\r");
inline const QString kNoExaminerNotice =
    QStringLiteral("You have not entered the examiner's name\rYou must enter the examiner's name or initials");
inline const QString kTestDataQuestion = QStringLiteral("Is the test data correct?");
inline const QString kNoTestScreenNotice =
    QStringLiteral("A new test cannot be added to this test file: there is no test screen for its kind of test.");
inline const QString kTestDataReminderTitle = QStringLiteral("EVU");

// "dd - mm - yyyy".
QString testDateText(const QDate& date);

// The refusal of "Add Test Data" while the newest test is not complete (empty when a
// new test may be proposed). Field tests wait for their pending test; the chart and
// deviation tests for both eyes.
QString addTestRefusal(const SharedState& state);

// The test screen that runs a new test of the kind, empty for a kind without one.
QString testScreenForKind(const QString& kind);

// The interpupillary distance kept in a test column (TestInfo.Param2): nullopt when the
// text holds no number (the distance in use stays), 0 when the number is not a
// plausible distance (the test then asks for it), else the distance in whole mm.
std::optional<int> ipdFromTestField(const QString& text);

// Empties column `column` of every per-test result array, so that a new test starts
// without values left there by an earlier test or patient.
void clearResultColumn(SharedState& state, int column);

}  // namespace evu
