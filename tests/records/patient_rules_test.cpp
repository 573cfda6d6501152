/*
 * Tests the patient-entry rules with fixed inputs. It covers the date-of-birth check and the form
 * a date is stored in, the exact wording of date notices, the file-number and sex checks, which
 * texts a test file can keep, and the file extension, menu and view window each test kind maps to.
 * The date cases run as one parameterised test. Each DateCase gives the typed text, whether an
 * accepted patient is being edited, the expected problem and, when the date is accepted, the
 * stored text. All date checks use kToday, so the century chosen does not depend on the real
 * clock.
 */
#include <gtest/gtest.h>

#include "support/qt_printers.h"
#include "records/patient_rules.h"

using namespace evu;

namespace {

// Passed to checkDateOfBirth as today. With it, 131226 resolves to 13-12-2026, which is today
// itself. 141226 would fall in the future in 2026, so the 1900s are taken and it becomes
// 14-12-1926.
const QDate kToday(2026, 12, 13);

// The stored field is compared only when problem is None, and refused cases leave it as "".
struct DateCase {
  const char* typed;
  bool editing;
  DateProblem problem;
  const char* stored;
};
// Makes gtest name a failing parameter by its typed text plus an editing mark, instead of dumping
// the struct's bytes.
void PrintTo(const DateCase& c, std::ostream* os) { *os << c.typed << (c.editing ? " (editing)" : ""); }

class DateOfBirthTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateOfBirthTest, ChecksAndStoredForm) {
  const DateCase& c = GetParam();
  const DateCheck r = checkDateOfBirth(QString::fromLatin1(c.typed), c.editing, kToday);
  // Both sides are cast to int so gtest can print them as numbers on a mismatch without a printer
  // for DateProblem.
  EXPECT_EQ(static_cast<int>(r.problem), static_cast<int>(c.problem)) << c.typed;
  // The stored text is checked only for accepted dates; what r.stored holds after a refusal is not
  // tested.
  if (c.problem == DateProblem::None) {
    EXPECT_EQ(r.stored, QString::fromLatin1(c.stored)) << c.typed;
  }
}

// Six digits are read as DDMMYY and eight as DDMMYYYY. A dashed date is FormatKeepFocus when typed
// but is the accepted form when editing. When editing, dashes with a two-digit year give
// FormatKeepFocus and slashes give Format. 000000 reports Day rather than Month, while 010000,
// with a valid day, reports Month.
INSTANTIATE_TEST_SUITE_P(
    Cases, DateOfBirthTest,
    ::testing::Values(
        // The typed rules.
        DateCase{"320600", false, DateProblem::Day, ""},
        DateCase{"400600", false, DateProblem::Day, ""},
        DateCase{"011300", false, DateProblem::Month, ""},
        DateCase{"012000", false, DateProblem::Month, ""},
        DateCase{"01-06-2000", false, DateProblem::FormatKeepFocus, ""},
        DateCase{"0106200", false, DateProblem::Format, ""},
        DateCase{"01062000x", false, DateProblem::Format, ""},
        DateCase{"01a600", false, DateProblem::NotDigits, ""},
        DateCase{"01 600", false, DateProblem::NotDigits, ""},
        // Dates that are not in the calendar.
        DateCase{"310600", false, DateProblem::Day, ""},
        DateCase{"300200", false, DateProblem::Day, ""},
        DateCase{"29022001", false, DateProblem::Day, ""},
        DateCase{"000600", false, DateProblem::Day, ""},
        DateCase{"010000", false, DateProblem::Month, ""},
        DateCase{"000000", false, DateProblem::Day, ""},
        // Accepted dates: one stored form, the century that is not in the future.
        DateCase{"010600", false, DateProblem::None, "01-06-2000"},
        DateCase{"010695", false, DateProblem::None, "01-06-1995"},
        DateCase{"010619", false, DateProblem::None, "01-06-2019"},
        DateCase{"010620", false, DateProblem::None, "01-06-2020"},
        DateCase{"131226", false, DateProblem::None, "13-12-2026"},
        DateCase{"141226", false, DateProblem::None, "14-12-1926"},
        DateCase{"290200", false, DateProblem::None, "29-02-2000"},
        DateCase{"290296", false, DateProblem::None, "29-02-1996"},
        DateCase{"01062000", false, DateProblem::None, "01-06-2000"},
        DateCase{"31012000", false, DateProblem::None, "31-01-2000"},
        // Editing an accepted patient: the stored form is checked the same way.
        DateCase{"01-06-2000", true, DateProblem::None, "01-06-2000"},
        DateCase{"31-06-2000", true, DateProblem::Day, ""},
        DateCase{"01-13-2000", true, DateProblem::Month, ""},
        DateCase{"01-00-2000", true, DateProblem::Month, ""},
        DateCase{"0a-06-2000", true, DateProblem::NotDigits, ""},
        DateCase{"01/06/2000", true, DateProblem::Format, ""},
        DateCase{"01062000", true, DateProblem::None, "01-06-2000"},
        DateCase{"01-06-00", true, DateProblem::FormatKeepFocus, ""}));

// The notices are compared word for word. FormatKeepFocus shares the Format text, and None has no
// text at all.
TEST(PatientRules, DateNoticesAreWordForWord) {
  EXPECT_EQ(dateNotice(DateProblem::Day), QStringLiteral("Day date should be less than 31: e.g. 310600 for 31-06-2000"));
  EXPECT_EQ(dateNotice(DateProblem::Month),
            QStringLiteral("Month date should be between 01-12: e.g. 010600 for 01-06-2000"));
  EXPECT_EQ(dateNotice(DateProblem::FormatKeepFocus), dateNotice(DateProblem::Format));
  EXPECT_TRUE(dateNotice(DateProblem::None).isEmpty());
}

// A file number needs at least four characters: "123" fails and "1234" passes. Hyphen, underscore,
// inner dots and spaces are allowed. Path separators, a drive colon, wildcards, quotes, angle
// brackets, the pipe, a leading dot, ".." and a tab are refused.
TEST(PatientRules, FileNumberBecomesAFileName) {
  EXPECT_FALSE(fileNumberLongEnough(QStringLiteral("123")));
  EXPECT_TRUE(fileNumberLongEnough(QStringLiteral("1234")));
  for (const char* ok : {"12345", "AB-12_3", "a.b.c", "x y z"})
    EXPECT_TRUE(fileNumberCharactersAllowed(QString::fromLatin1(ok))) << ok;
  for (const char* bad : {"12/34", "12\\34", "C:12", "12*4", "12?4", "12\"4", "1<234", "1234>", "12|4", ".1234",
                          "..", "12\t34"})
    EXPECT_FALSE(fileNumberCharactersAllowed(QString::fromLatin1(bad))) << bad;
}

// Only a single m or f in either case is valid, and normalisedSex turns the lower-case letter into
// upper case.
TEST(PatientRules, SexLetter) {
  for (const char* ok : {"m", "M", "f", "F"}) EXPECT_TRUE(sexValid(QString::fromLatin1(ok)));
  for (const char* bad : {"male", "x", "", "mf"}) EXPECT_FALSE(sexValid(QString::fromLatin1(bad)));
  EXPECT_EQ(normalisedSex(QStringLiteral("m")), QStringLiteral("M"));
  EXPECT_EQ(normalisedSex(QStringLiteral("f")), QStringLiteral("F"));
}

// Plain ASCII letters with apostrophe, comma, hyphen and space pass. Characters outside Latin-1
// are refused.
TEST(PatientRules, TextsATestFileCannotKeepAreRefused) {
  EXPECT_TRUE(storableInTestFile(QStringLiteral("O'Brien, Anne-Marie")));
  EXPECT_FALSE(storableInTestFile(QString::fromUtf8("\xC5\x81ukasz")));  // L with stroke
  EXPECT_FALSE(storableInTestFile(QString::fromUtf8("\xE6\x9D\x8E")));   // a CJK name
  // Latin-1 letters come back from the file's scaling up to a point: e with diaeresis
  // (235) does, u with diaeresis (252) would come back as another letter.
  EXPECT_TRUE(storableInTestFile(QString::fromUtf8("Zo\xC3\xAB")));
  EXPECT_FALSE(storableInTestFile(QString::fromUtf8("M\xC3\xBCller")));
  EXPECT_FALSE(storableInTestFile(QStringLiteral("Ann\tLee")));  // would be stored as a blank
}

// The default name appends the kind's extension: Quor .evu, Torsion .trn, BSV .bsv, UFF .uff.
// Velmo gets no default name and PLTF no menu.
TEST(PatientRules, KindDecidesFileNameMenuAndResults) {
  EXPECT_EQ(defaultTestFileName(QStringLiteral("12345"), QStringLiteral("Quor")), QStringLiteral("12345.evu"));
  EXPECT_EQ(defaultTestFileName(QStringLiteral("12345"), QStringLiteral("Torsion")), QStringLiteral("12345.trn"));
  EXPECT_EQ(defaultTestFileName(QStringLiteral("12345"), QStringLiteral("BSV")), QStringLiteral("12345.bsv"));
  EXPECT_EQ(defaultTestFileName(QStringLiteral("12345"), QStringLiteral("UFF")), QStringLiteral("12345.uff"));
  EXPECT_TRUE(defaultTestFileName(QStringLiteral("12345"), QStringLiteral("Velmo")).isEmpty());
  EXPECT_EQ(menuForKind(QStringLiteral("Velmo")), QStringLiteral("mainA"));
  EXPECT_EQ(menuForKind(QStringLiteral("UFF")), QStringLiteral("mainB"));
  EXPECT_TRUE(menuForKind(QStringLiteral("PLTF")).isEmpty());
  EXPECT_EQ(viewWindowForKind(QStringLiteral("Velmo")), QStringLiteral("dou2"));
  EXPECT_EQ(viewWindowForKind(QStringLiteral("Torsion")), QStringLiteral("DTorsion7"));
  EXPECT_EQ(viewWindowForKind(QStringLiteral("BSV")), QStringLiteral("BSVShow2"));
  EXPECT_EQ(viewWindowForKind(QStringLiteral("UFF")), QStringLiteral("DUFOF"));
}

}  // namespace
