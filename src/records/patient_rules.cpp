/*
 * Holds the checks and text conversions behind the patient dialog, with no widgets involved.
 * checkDateOfBirth validates a typed birth date in layers (form, digits, the typed day and month
 * rules, then the calendar) and builds the stored "dd-mm-yyyy" text, and dateNotice maps each
 * problem to its notice. Smaller functions test the file number, the sex letter and whether a text
 * survives a test file. The last group maps a test kind name to its file extension, menu form and
 * results window, and an unknown kind gives an empty string from each of them.
 */
#include "records/patient_rules.h"

#include "common/latin1.h"
#include "records/patient_text_scaling.h"

namespace evu {

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Assumes the character at i is an ASCII digit; the callers run allDigits before reaching it.
int digit(const QString& s, int i) { return s.at(i).unicode() - '0'; }

bool allDigits(const QString& s) {
  for (QChar c : s)
    if (!isAsciiDigit(c)) return false;
  return true;
}

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int month, int year) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month outside 1..12 gives 0, so isCalendarDate refuses every day in it.
  if (month < 1 || month > 12) return 0;
  if (month == 2 && isLeapYear(year)) return 29;
  return days[month - 1];
}

// The typed rules on the digits "ddmm...": the day's first digit at most 3 (and 31 at
// most), the month's first digit 0 or 1 (and 12 at most).
DateProblem dayMonthRules(const QString& d) {
  // Example: "320600" has 3 then 2, so it gives Day; "310600" passes here and the calendar later
  // refuses it as 31 June.
  if (digit(d, 0) > 3 || (digit(d, 0) == 3 && digit(d, 1) > 1)) return DateProblem::Day;
  // Example: "011300" has month digits 1 then 3, so it gives Month; month "00" passes here and
  // calendarRule refuses it.
  if ((digit(d, 2) != 0 && digit(d, 2) != 1) || (digit(d, 2) == 1 && digit(d, 3) > 2)) return DateProblem::Month;
  return DateProblem::None;
}

// The calendar on top of the typed rules: month 00 is no month; day 00, 31 June or
// 30 February are no days.
DateProblem calendarRule(int day, int month, int year) {
  // Day 00 is reported as a day problem before the month is looked at.
  if (day < 1) return DateProblem::Day;
  if (month < 1 || month > 12) return DateProblem::Month;
  if (!isCalendarDate(day, month, year)) return DateProblem::Day;
  return DateProblem::None;
}

// Zero-pads to two digits, so 5 becomes "05".
QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

}  // namespace

bool isCalendarDate(int day, int month, int year) {
  return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(month, year);
}

int birthYearFromTwoDigits(int yy, int month, int day, const QDate& today) {
  // Example: with today 15-03-2024 the century is 2000; yy 30 gives 2030, which is after today, so
  // 1930; yy 24 with day 10 of month 03 stays 2024, while day 20 becomes 1924.
  const int thisCentury = (today.year() / 100) * 100;
  const int candidate = thisCentury + yy;
  const bool future = candidate > today.year() ||
                      (candidate == today.year() &&
                       (month > today.month() || (month == today.month() && day > today.day())));
  return future ? candidate - 100 : candidate;
}

DateCheck checkDateOfBirth(const QString& typed, bool editing, const QDate& today) {
  DateCheck r;
  // Ten characters are taken as the stored form only while editing; for a new entry, ten
  // characters fail the dash or length check below.
  if (editing && typed.size() == 10) {
    // The stored form of an accepted patient, "dd-mm-yyyy", checked like a typed date.
    if (typed.at(2) != QLatin1Char('-') || typed.at(5) != QLatin1Char('-')) {
      r.problem = DateProblem::Format;
      return r;
    }
    // Example: "01-06-2000" gives the digits "01062000", which face the same rules as an
    // eight-digit entry; on success the text is stored as typed, not rebuilt.
    const QString digits = typed.left(2) + typed.mid(3, 2) + typed.mid(6, 4);
    if (!allDigits(digits)) { r.problem = DateProblem::NotDigits; return r; }
    r.problem = dayMonthRules(digits);
    if (r.problem != DateProblem::None) return r;
    r.problem = calendarRule(digits.left(2).toInt(), digits.mid(2, 2).toInt(), digits.mid(4, 4).toInt());
    if (r.problem == DateProblem::None) r.stored = typed;
    return r;
  }
  // A dash is reported before the length, so "01-06-00" gets the format notice as FormatKeepFocus
  // rather than Format.
  if (typed.contains(QLatin1Char('-'))) { r.problem = DateProblem::FormatKeepFocus; return r; }
  if (typed.size() != 6 && typed.size() != 8) { r.problem = DateProblem::Format; return r; }
  if (!allDigits(typed)) { r.problem = DateProblem::NotDigits; return r; }
  r.problem = dayMonthRules(typed);
  if (r.problem != DateProblem::None) return r;
  const int day = typed.left(2).toInt();
  const int month = typed.mid(2, 2).toInt();
  // Eight digits give the year directly; six digits get their century from birthYearFromTwoDigits,
  // which needs the day and month already read.
  const int year = typed.size() == 8 ? typed.mid(4, 4).toInt()
                                     : birthYearFromTwoDigits(typed.mid(4, 2).toInt(), month, day, today);
  r.problem = calendarRule(day, month, year);
  if (r.problem != DateProblem::None) return r;
  // Example: "010600" typed on 15-03-2024 gives year 2000 and is stored as "01-06-2000"; the year
  // is padded to four digits.
  r.stored = two(day) + QLatin1Char('-') + two(month) + QLatin1Char('-') +
             QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
  return r;
}

QString dateNotice(DateProblem problem) {
  switch (problem) {
    case DateProblem::Format:
    case DateProblem::FormatKeepFocus: return kDateFormatNotice;
    case DateProblem::NotDigits: return kDateDigitsNotice;
    case DateProblem::Day: return kDateDayNotice;
    case DateProblem::Month: return kDateMonthNotice;
    case DateProblem::None: break;
  }
  // None, and any value outside the listed cases, give an empty notice.
  return {};
}

// The length is counted in UTF-16 code units, so "123" is refused and "1234" passes.
bool fileNumberLongEnough(const QString& fileNumber) { return fileNumber.size() >= 4; }

bool fileNumberCharactersAllowed(const QString& fileNumber) {
  // A leading dot is refused even when every other character is allowed, for example ".abcd".
  if (fileNumber.startsWith(QLatin1Char('.'))) return false;
  static const QString refused = QStringLiteral("/\\:*?\"<>|");
  for (QChar c : fileNumber) {
    // Codes below 32 and code 127 are the control characters refused here.
    if (c.unicode() < 32 || c.unicode() == 127) return false;
    if (refused.contains(c)) return false;
  }
  return true;
}

bool sexValid(const QString& sex) {
  // The text must be exactly one character, so "mm" and an empty text both fail.
  return sex.size() == 1 && QStringLiteral("mMfF").contains(sex.at(0));
}

QString normalisedSex(const QString& sex) {
  // Only the lowercase letters change; "M", "F" and any invalid text come back unchanged.
  if (sex == QLatin1String("m")) return QStringLiteral("M");
  if (sex == QLatin1String("f")) return QStringLiteral("F");
  return sex;
}

bool storableInTestFile(const QString& text) {
  // The single-byte test also runs inside survivesTestFileScaling; here it fails such a text
  // before the scaling round trip is tried.
  if (!isSingleByte(text)) return false;
  return survivesTestFileScaling(text);
}

QString unstorableTextNotice(const QString& fieldName) {
  return QStringLiteral("The %1 holds characters that a test file cannot keep.\r\n"
                        "Please use plain letters, digits and punctuation.")
      .arg(fieldName);
}

QString kindFileExtension(const QString& kind) {
  // "Velmo" has a menu and a results window but no extension, so defaultTestFileName gives it an
  // empty name.
  if (kind == QLatin1String("Quor")) return QStringLiteral(".evu");
  if (kind == QLatin1String("Torsion")) return QStringLiteral(".trn");
  if (kind == QLatin1String("BSV")) return QStringLiteral(".bsv");
  if (kind == QLatin1String("UFF")) return QStringLiteral(".uff");
  return {};
}

QString defaultTestFileName(const QString& fileNumber, const QString& kind) {
  const QString ext = kindFileExtension(kind);
  // An empty file number with a known kind still gives the bare extension, for example ".evu".
  return ext.isEmpty() ? QString() : fileNumber + ext;
}

bool isChartMenuKind(const QString& kind) {
  return kind == QLatin1String("Quor") || kind == QLatin1String("Velmo") || kind == QLatin1String("Torsion");
}

QString menuForKind(const QString& kind) {
  // "Velmo" counts as a chart-menu kind, so it gets "mainA" even though it has no file extension.
  if (isChartMenuKind(kind)) return QStringLiteral("mainA");
  if (kind == QLatin1String("BSV") || kind == QLatin1String("UFF")) return QStringLiteral("mainB");
  return {};
}

QString viewWindowForKind(const QString& kind) {
  if (kind == QLatin1String("Quor") || kind == QLatin1String("Velmo")) return QStringLiteral("dou2");
  if (kind == QLatin1String("Torsion")) return QStringLiteral("DTorsion7");
  if (kind == QLatin1String("BSV")) return QStringLiteral("BSVShow2");
  if (kind == QLatin1String("UFF")) return QStringLiteral("DUFOF");
  return {};
}

}  // namespace evu
