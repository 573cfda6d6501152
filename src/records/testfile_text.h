#pragma once
// The plain layout shared by the four test-file kinds: the two character-scaling codecs,
// the filler item, the line format (quoted texts and bare numbers, one item or two per
// line, CR LF after every line), the patient block and the test-info block.
//
// Everything here works on byte buffers in memory; nothing touches the disk. Bytes are
// Latin-1 codes 0..255. The writer side (LineWriter) appends to a QByteArray; the
// reader side (LineReader) walks a buffer and refuses anything that is not exactly the
// expected line, so a reader never guesses where a damaged file meant to go.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>

#include "common/state/records_state.h"

namespace evu {

class RandomSource;

// ---- scaling codecs -----------------------------------------------------------------------
// A character of code c is stored as the character round(c * factor) (halves to even)
// when that is at most 255, and unchanged otherwise; reading divides by the factor and
// rounds the same way. Both factors are exact fractions so that every rounding, ties
// included, is the same on every machine.
//
// TextScaleFactor 1.08 (27/25): every printable ASCII code lands on 35..137, so no
// scaled text holds a double quote; CR and LF land on 14 and 11; codes up to 236 (the
// accented capitals and most small letters of Latin-1) come back unchanged. Two control
// codes land on line ends (TAB 9 -> 10, form feed 12 -> 13); the writers store those two
// as blanks (sanitizeForScaledText), so no written line ever holds a CR or an LF inside an
// item. The only factors that keep every control code off CR, LF and the quote lie near
// 1.51 and would keep codes only up to 169, which loses every accented letter of a
// patient's name.
// NumberScaleFactor 1.52 (38/25): larger than the text factor, takes every character of
// a number text (blank, sign, point, digits, E) to 48..105, and sends no code at all to a
// CR, an LF or a double quote.
inline constexpr double TextScaleFactor = 1.08;
inline constexpr double NumberScaleFactor = 1.52;

enum class ScaleKind { Text, Number };

// Encoded / decoded code of one character.
uint8_t scaleCode(uint8_t code, ScaleKind kind);
uint8_t unscaleCode(uint8_t code, ScaleKind kind);

// Whole texts. Characters above 255 (which a Latin-1 file can't hold) are stored as "?".
QByteArray ScaledText(const QString& text);
QByteArray ScaledNumber(const QString& numberText);
QString decodeScaledText(const QByteArray& bytes);
QString decodeScaledNumber(const QByteArray& bytes);

// Replaces the control codes whose scaled form would be a line end (TAB, form feed) by
// blanks. The writers pass every scaled text field through it.
QString sanitizeForScaledText(const QString& text);

// ---- number texts -------------------------------------------------------------------------
// Appends the number text of a single-precision value (the same text as numberText() of
// common/number_text.h) without building intermediate strings; the writers call it tens
// of thousands of times per file.
void appendNumberText(QByteArray& out, double value, bool leadingBlank = true);

// Reads a whole number text: optional blanks, sign, digits with at most one point (or
// ".5"), optional exponent E/D with sign, optional trailing blanks; also the forms
// "NaN", "Inf" and "-Inf" that numberText gives for values that are not finite. Returns
// false for anything else (letters, an empty text, two numbers).
bool parseNumberText(const char* begin, const char* end, double& value);
bool parseNumberText(const QByteArray& text, double& value);

// ---- filler item ----------------------------------------------------------------------------
// The data-free item of slot 9 in chart and deviation files, already scaled (without
// quotes). `rightDevX8` is point 8 of RightDevX of the test; one random draw is taken.
QByteArray FillerItem(double rightDevX8, int fillerBase, RandomSource& random);

// ---- dates ---------------------------------------------------------------------------------
// Reads "dd - mm - yyyy" (blanks around the hyphens optional, one- or two-digit day and
// month, four-digit year). An invalid date gives a null QDate.
QDate parseTestDate(const QString& text);
// The number of info fields a chart file keeps for a test of this date: 5 before
// 25 March 2001, 6 before 11 November 2002, else 7. A date that can't be read counts as
// recent (7).
int chartInfoFieldCount(const QString& dateField);

// ---- line format --------------------------------------------------------------------------
class LineWriter {
 public:
  explicit LineWriter(QByteArray& out) : out_(out) {}
  // One quoted item, already encoded, on a line of its own.
  void quoted(const QByteArray& encoded);
  // Two quoted items on one line.
  void quotedPair(const QByteArray& a, const QByteArray& b);
  // One bare item on a line of its own.
  void bare(const QByteArray& item);
  void bareInt(int64_t value);
  // A scaled number line: the number text of a single-precision value.
  void scaledNumber(double value);
  int lines() const { return lines_; }

 private:
  QByteArray& out_;
  int lines_ = 0;
};

class LineReader {
 public:
  explicit LineReader(const QByteArray& in)
      : p_(in.constData()), end_(in.constData() + in.size()) {}
  // Each reads exactly one line of the given shape and returns false (leaving the reader
  // in an unspecified place) when the next line is anything else.
  bool quoted(QByteArray& item);
  bool quotedPair(QByteArray& a, QByteArray& b);
  bool bare(QByteArray& item);
  // A quoted item holding a scaled number text.
  bool scaledNumber(double& value);
  // A bare number item.
  bool bareNumber(double& value);
  // True when the whole buffer has been read.
  bool atEnd() const { return p_ == end_; }

 private:
  void skipBlanks();
  bool quotedItem(const char*& begin, const char*& end);
  bool lineEnd();
  const char* p_;
  const char* end_;
};

// ---- shared blocks ------------------------------------------------------------------------
// Highest test count a test file may hold (the test number runs 1..99).
inline constexpr int kMaxTestFileTests = 99;

struct PatientBlock {
  int TestCount = 0;
  QString PatientName, DateOfBirth, Sex, FileNumber;
  QString Line5;  // test kind (chart, deviation) or the ball-step number text (field files)
  bool operator==(const PatientBlock&) const = default;
};

// Writes the five patient lines; the test count is written as given.
void writePatientBlock(LineWriter& w, const RecordsState& s, int testCount, const QString& line5);
// Reads them; refuses a count outside 1..99.
bool readPatientBlock(LineReader& r, PatientBlock& block);

// Writes fields 0..fieldCount-1 of test t.
void writeTestInfoBlock(LineWriter& w, const TestInfoTable& info, int t, int fieldCount);
bool readTestInfoBlock(LineReader& r, TestInfoTable& info, int t, int fieldCount);
// The chart kind: fields 0..4, then 5 and 6 as the date rule of field 1 allows.
void writeChartInfoBlock(LineWriter& w, const TestInfoTable& info, int t);
bool readChartInfoBlock(LineReader& r, TestInfoTable& info, int t);

}  // namespace evu
