/*
 * Implements the byte-level layer of the test files: two character-scaling codecs built at compile
 * time from exact fractions, the single-precision number text writer and its strict reader, the
 * filler item, the chart date rule, and the line writer and reader. Writers scale a field, wrap it
 * in quotes and end every line with CR LF. LineReader walks the same buffer and accepts only that
 * exact shape, so encode/writeNumberText and decode/parseNumberText must stay mirror images of
 * each other. The patient and test-info blocks at the end are built only from these line
 * primitives.
 */
#include "records/testfile_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "common/number_text.h"
#include "platform/seams.h"

namespace evu {

namespace {

// Factors as exact fractions: TextScaleFactor = 27/25, NumberScaleFactor = 38/25.
struct Fraction { int num, den; };
// Scaling by integer fractions keeps every product an integer, so no table entry depends on
// floating-point rounding.
constexpr Fraction kTextFactor{27, 25};
constexpr Fraction kNumberFactor{38, 25};

// round(a / b) for a >= 0, b > 0, halves to the even neighbour.
constexpr int divideHalfEven(int a, int b) {
  // Example: 5/2 gives q 2 and r 1, a tie, and stays at the even 2; 7/2 gives q 3, also a tie, and
  // goes to 4. Callers pass only non-negative a, so the remainder is never negative.
  const int q = a / b;
  const int r = a % b;
  if (2 * r > b) return q + 1;
  if (2 * r == b) return q + (q & 1);
  return q;
}

// Forward and reverse lookup for one factor, indexed by the byte code.
struct Tables {
  std::array<uint8_t, 256> encode{}, decode{};
};

// Example for the text factor: 'A' (65) gives 65*27 = 1755, and 1755/25 = 70 rem 5, so 70.
// Decoding 70 gives 70*25 = 1750, and 1750/27 = 64 rem 22, which rounds up to 65. A product past
// 255 leaves the code unscaled.
constexpr Tables makeTables(Fraction f) {
  Tables t;
  for (int c = 0; c < 256; ++c) {
    const int s = divideHalfEven(c * f.num, f.den);
    t.encode[c] = static_cast<uint8_t>(s <= 255 ? s : c);
    t.decode[c] = static_cast<uint8_t>(divideHalfEven(c * f.den, f.num));
  }
  return t;
}

constexpr Tables kTextTables = makeTables(kTextFactor);
constexpr Tables kNumberTables = makeTables(kNumberFactor);
static_assert(kTextFactor.num * 100 == 108 * kTextFactor.den);
static_assert(kNumberFactor.num * 100 == 152 * kNumberFactor.den);

// Any kind other than Text selects the number tables.
const Tables& tables(ScaleKind k) { return k == ScaleKind::Text ? kTextTables : kNumberTables; }

// One output byte per UTF-16 unit; a unit above 255 is looked up as '?', so it is stored as the
// scaled '?'.
QByteArray encode(const QString& text, const Tables& t) {
  QByteArray out(text.size(), Qt::Uninitialized);
  char* o = out.data();
  for (QChar c : text) {
    const char16_t u = c.unicode();
    *o++ = static_cast<char>(t.encode[u <= 255 ? u : '?']);
  }
  return out;
}

// Each byte maps to one Latin-1 character through the decode table; no byte is refused here.
QString decode(const QByteArray& bytes, const Tables& t) {
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* o = out.data();
  for (char c : bytes) *o++ = QChar(t.decode[static_cast<uint8_t>(c)]);
  return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

uint8_t scaleCode(uint8_t code, ScaleKind kind) { return tables(kind).encode[code]; }
uint8_t unscaleCode(uint8_t code, ScaleKind kind) { return tables(kind).decode[code]; }

QByteArray ScaledText(const QString& text) { return encode(text, kTextTables); }
QByteArray ScaledNumber(const QString& numberText) { return encode(numberText, kNumberTables); }
QString decodeScaledText(const QByteArray& bytes) { return decode(bytes, kTextTables); }
QString decodeScaledNumber(const QByteArray& bytes) { return decode(bytes, kNumberTables); }

// Compares the scaled code, not the raw one, so it catches exactly the characters that would
// become a line end. For example, TAB 9 gives 243/25 = 9 rem 18, rounded to 10 (LF). Characters
// above 255 are tested as '?', matching encode.
QString sanitizeForScaledText(const QString& text) {
  QString out = text;
  for (QChar& c : out) {
    const uint8_t e = kTextTables.encode[c.unicode() <= 255 ? c.unicode() : '?'];
    if (e == '\r' || e == '\n') c = QLatin1Char(' ');
  }
  return out;
}

// ---- number texts --------------------------------------------------------------------------

static int writeNumberText(char* buf0, double value, bool leadingBlank) {
  char* o = buf0;
  const auto put = [&](char c) { *o++ = c; };
  const auto puts = [&](const char* t, long n) { std::memcpy(o, t, static_cast<size_t>(n)); o += n; };
  // Narrowing to float first makes the text show the single-precision value: 12345678.9 becomes
  // 12345679 before formatting.
  const double v = static_cast<float>(value);
  // NaN keeps the optional leading blank but never takes a sign, matching the bare 'NaN' word that
  // parseNumberText accepts.
  if (std::isnan(v)) {
    if (leadingBlank) put(' ');
    puts("NaN", 3);
    return static_cast<int>(o - buf0);
  }
  if (std::isinf(v)) {
    if (v < 0) put('-');
    else if (leadingBlank) put(' ');
    puts("Inf", 3);
    return static_cast<int>(o - buf0);
  }
  if (v < 0) put('-');
  else if (leadingBlank) put(' ');
  // Negative zero fails v < 0, so it is written like zero, as '0' or ' 0'.
  if (v == 0) { put('0'); return static_cast<int>(o - buf0); }
  // Whole values below 10^7 are their digits (readings, skipped-point marks, pixels).
  const double mag = std::fabs(v);
  if (mag < 1e7 && mag == std::floor(mag)) {
    char ib[16];
    // A whole value below 10^7 fits a long and gives at most seven digits, e.g. 250 -> '250'.
    const auto ir = std::to_chars(ib, ib + sizeof ib, static_cast<long>(mag));
    puts(ib, ir.ptr - ib);
    return static_cast<int>(o - buf0);
  }

  // d.dddddde+XX: seven significant digits, correctly rounded like printf's %e.
  char buf[32];
  // Precision 6 gives one digit before the point and six after, e.g. 1.5 -> '1.500000e+00'. The
  // exponent is read from after the 'e', skipping a '+' that from_chars would refuse.
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 6);
  const char* e = static_cast<const char*>(std::memchr(buf, 'e', static_cast<size_t>(res.ptr - buf)));
  int exponent = 0;
  std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), res.ptr, exponent);
  // mant collects the seven digits without the point, and trailing zeros are then dropped, so
  // '1.500000' leaves '15'.
  char mant[8];
  int m = 0;
  mant[m++] = buf[0];
  for (const char* q = buf + 2; q < e; ++q) mant[m++] = *q;
  while (m > 1 && mant[m - 1] == '0') --m;

  // Exponents from 7 up or below -4 use the E form with at least two exponent digits: 12345678.9
  // -> float 12345679 -> '1.234568e+07' -> '1.234568E+07'.
  if (exponent >= 7 || exponent < -4) {
    put(mant[0]);
    if (m > 1) { put('.'); puts(mant + 1, m - 1); }
    put('E');
    put(exponent < 0 ? '-' : '+');
    const int a = std::abs(exponent);
    if (a < 10) put('0');
    char eb[8];
    const auto er = std::to_chars(eb, eb + sizeof eb, a);
    puts(eb, er.ptr - eb);
  } else if (exponent >= 0) {
    // Fixed form writes exponent + 1 integer digits, padded with zeros when the mantissa is
    // shorter. For example, 1.5 (exponent 0, mant '15') gives '1.5'. A point appears only when
    // digits remain after the integer part.
    const int intDigits = exponent + 1;
    for (int i = 0; i < intDigits; ++i) put(i < m ? mant[i] : '0');
    if (m > intDigits) { put('.'); puts(mant + intDigits, m - intDigits); }
  } else {
    // Exponents -1 to -4 give a bare leading point followed by -exponent-1 zeros. For example,
    // 0.000123 (exponent -4, mant '123') gives '.000123'. There is no 0 before the point;
    // parseNumberText adds one back when it reads.
    put('.');
    for (int i = 0; i < -exponent - 1; ++i) put('0');
    puts(mant, m);
  }
  return static_cast<int>(o - buf0);
}

// 40 bytes hold the longest text: a sign or blank, seven digits, a point and a four-character
// exponent.
void appendNumberText(QByteArray& out, double value, bool leadingBlank) {
  char buf[40];
  out.append(buf, writeNumberText(buf, value, leadingBlank));
}

// Blanks at both ends are trimmed first, so ' 12.5 ' parses, but a blank inside the number leaves
// p short of end and fails.
bool parseNumberText(const char* p, const char* end, double& value) {
  while (p < end && *p == ' ') ++p;
  while (end > p && end[-1] == ' ') --end;
  const auto is = [&](const char* word) {
    const size_t n = std::strlen(word);
    return static_cast<size_t>(end - p) == n && std::memcmp(p, word, n) == 0;
  };
  // Only these exact words are taken; 'nan', '+Inf' or 'Infinity' fall through to the numeric
  // check and fail there.
  if (is("NaN")) { value = std::nan(""); return true; }
  if (is("Inf")) { value = HUGE_VAL; return true; }
  if (is("-Inf")) { value = -HUGE_VAL; return true; }

  // Check the form, copying a normalised text for from_chars (no "+", a 0 before a
  // leading point, "e" for the exponent letter).
  char buf[64];
  int n = 0;
  bool negative = false;
  // The sign is stripped here and applied at the end, so buf never starts with a sign.
  if (p < end && (*p == '+' || *p == '-')) negative = (*p++ == '-');
  bool digits = false;
  // The leading '0' turns '.5' into '0.5' for from_chars and does no harm before other digits
  // ('012').
  buf[n++] = '0';
  while (p < end && isDigit(*p)) {
    // The caps of 40, 48 and 60 keep every write, including the single-character ones, inside
    // buf's 64 bytes; a longer text is refused rather than truncated.
    if (n >= 40) return false;
    buf[n++] = *p++;
    digits = true;
  }
  if (p < end && *p == '.') {
    buf[n++] = *p++;
    while (p < end && isDigit(*p)) {
      if (n >= 48) return false;
      buf[n++] = *p++;
      digits = true;
    }
  }
  // A text with no digit before or after the point, such as '.', '-' or 'E5', is refused here.
  if (!digits) return false;
  // 'D' is accepted as an exponent letter like 'E' and copied as 'e'; an exponent letter with no
  // digits after it fails.
  if (p < end && (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')) {
    ++p;
    buf[n++] = 'e';
    if (p < end && (*p == '+' || *p == '-')) buf[n++] = *p++;
    bool expDigits = false;
    while (p < end && isDigit(*p)) {
      if (n >= 60) return false;
      buf[n++] = *p++;
      expDigits = true;
    }
    if (!expDigits) return false;
  }
  // Anything left over, such as a second number or a letter, refuses the whole text.
  if (p != end) return false;
  double v = 0;
  const auto res = std::from_chars(buf, buf + n, v);
  if (res.ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: the value the text comes nearest to (only
    // the exponent can carry it out of range, and a "-" in buf is the exponent's sign).
    v = std::memchr(buf, '-', static_cast<size_t>(n)) ? 0.0 : HUGE_VAL;
  } else if (res.ec != std::errc() || res.ptr != buf + n) {
    return false;
  }
  value = negative ? -v : v;
  return true;
}

bool parseNumberText(const QByteArray& text, double& value) {
  return parseNumberText(text.constData(), text.constData() + text.size(), value);
}

// ---- filler ----------------------------------------------------------------------------------

QByteArray FillerItem(double rightDevX8, int fillerBase, RandomSource& random) {
  // Example: rightDevX8 = 12.75 is written as ' 12.75', cut to ' 12' and given a point, ' 12.',
  // which parses as 12. A draw of 0.5 gives r = floor(5000 + 1) = 5001, so a fillerBase of 20000
  // yields 20000 - 5001 + 12 = 15011 before scaling.
  QByteArray s;
  appendNumberText(s, rightDevX8);
  if (s.size() >= 3) s.truncate(3);
  if (!s.contains('.')) s.append('.');
  double draw = random.next();
  // A draw outside [0, 1), NaN included, counts as 0, so r always lies in 1..10000.
  if (!(draw >= 0.0 && draw < 1.0)) draw = 0.0;
  const double r = std::floor(draw * 10000.0 + 1.0);
  double sv = 0;
  // When the cut text does not parse ('NaN' becomes 'NaN.'), leadingNumber supplies the part
  // instead.
  const double part = parseNumberText(s, sv) ? sv : leadingNumber(QString::fromLatin1(s));
  const double v = static_cast<double>(fillerBase) - r + part;
  QByteArray text;
  // Written without a leading blank, unlike LineWriter::scaledNumber, then scaled byte by byte
  // with the number table.
  appendNumberText(text, v, false);
  QByteArray out(text.size(), Qt::Uninitialized);
  for (int i = 0; i < text.size(); ++i)
    out[i] = static_cast<char>(kNumberTables.encode[static_cast<uint8_t>(text[i])]);
  return out;
}

// ---- dates ----------------------------------------------------------------------------------

QDate parseTestDate(const QString& text) {
  const QByteArray b = text.toLatin1();
  const char* p = b.constData();
  const char* end = p + b.size();
  const auto blanks = [&] { while (p < end && *p == ' ') ++p; };
  // number reads at most maxDigits digits and fails when a further digit follows, so '123' as a
  // day or '20011' as a year is refused rather than split.
  const auto number = [&](int minDigits, int maxDigits, int& out) {
    int n = 0;
    out = 0;
    while (p < end && isDigit(*p) && n < maxDigits) { out = out * 10 + (*p++ - '0'); ++n; }
    return n >= minDigits && !(p < end && isDigit(*p));
  };
  // Example: ' 5 - 3-2001' gives d 5, m 3 and y 2001. Any text after the year leaves p short of
  // end and fails.
  int d = 0, m = 0, y = 0;
  blanks();
  if (!number(1, 2, d)) return {};
  blanks();
  if (p >= end || *p++ != '-') return {};
  blanks();
  if (!number(1, 2, m)) return {};
  blanks();
  if (p >= end || *p++ != '-') return {};
  blanks();
  if (!number(4, 4, y)) return {};
  blanks();
  if (p != end) return {};
  return QDate(y, m, d);  // null when the day does not exist
}

// Example: '24 - 3 - 2001' keeps 5 fields and '25 - 3 - 2001' keeps 6. The comparisons use <, so
// each cut-over day already takes the larger count.
int chartInfoFieldCount(const QString& dateField) {
  const QDate d = parseTestDate(dateField);
  if (!d.isValid()) return 7;
  if (d < QDate(2001, 3, 25)) return 5;
  if (d < QDate(2002, 11, 11)) return 6;
  return 7;
}

// ---- line writer ----------------------------------------------------------------------------

void LineWriter::quoted(const QByteArray& encoded) {
  // The encoded bytes go in verbatim, so they must hold no quote, CR or LF; this is why text
  // fields pass through scaledField.
  out_.append('"');
  out_.append(encoded);
  out_.append("\"\r\n", 3);
  ++lines_;
}

void LineWriter::quotedPair(const QByteArray& a, const QByteArray& b) {
  out_.append('"');
  out_.append(a);
  out_.append("\",\"", 3);
  out_.append(b);
  out_.append("\"\r\n", 3);
  ++lines_;
}

void LineWriter::bare(const QByteArray& item) {
  out_.append(item);
  out_.append("\r\n", 2);
  ++lines_;
}

void LineWriter::bareInt(int64_t value) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  out_.append(buf, static_cast<int>(r.ptr - buf));
  out_.append("\r\n", 2);
  ++lines_;
}

// Built in one stack buffer: a quote, then the number text with its leading blank, scaled in
// place, then the closing quote and CR LF. n + 4 counts the two quotes and the line end. For
// example, '5' (53) becomes 53*38 = 2014, and 2014/25 = 80 rem 14, rounded to 81.
void LineWriter::scaledNumber(double value) {
  char buf[48];
  buf[0] = '"';
  const int n = writeNumberText(buf + 1, value, true);
  for (int i = 1; i <= n; ++i) buf[i] = static_cast<char>(kNumberTables.encode[static_cast<uint8_t>(buf[i])]);
  std::memcpy(buf + 1 + n, "\"\r\n", 3);
  out_.append(buf, n + 4);
  ++lines_;
}

// ---- line reader ----------------------------------------------------------------------------

void LineReader::skipBlanks() {
  while (p_ < end_ && *p_ == ' ') ++p_;
}

// The first quote after the opening one ends the item, so item bytes can't contain a quote. On
// failure, p_ may already have moved past blanks and the opening quote.
bool LineReader::quotedItem(const char*& begin, const char*& end) {
  skipBlanks();
  if (p_ >= end_ || *p_ != '"') return false;
  ++p_;
  const void* q = std::memchr(p_, '"', static_cast<size_t>(end_ - p_));
  if (!q) return false;
  begin = p_;
  end = static_cast<const char*>(q);
  p_ = end + 1;
  return true;
}

// Only the exact pair CR LF ends a line; a lone LF, a lone CR or trailing text after the item
// fails.
bool LineReader::lineEnd() {
  skipBlanks();
  if (end_ - p_ < 2 || p_[0] != '\r' || p_[1] != '\n') return false;
  p_ += 2;
  return true;
}

bool LineReader::quoted(QByteArray& item) {
  const char *b, *e;
  if (!quotedItem(b, e) || !lineEnd()) return false;
  item = QByteArray(b, static_cast<int>(e - b));
  return true;
}

// Blanks are allowed before the comma and, through quotedItem, after it. The outputs are assigned
// only once the whole line has matched.
bool LineReader::quotedPair(QByteArray& a, QByteArray& b) {
  const char *b1, *e1, *b2, *e2;
  if (!quotedItem(b1, e1)) return false;
  skipBlanks();
  if (p_ >= end_ || *p_ != ',') return false;
  ++p_;
  if (!quotedItem(b2, e2) || !lineEnd()) return false;
  a = QByteArray(b1, static_cast<int>(e1 - b1));
  b = QByteArray(b2, static_cast<int>(e2 - b2));
  return true;
}

// The item ends at CR, LF, comma or quote, and lineEnd must follow, so a bare line holding a comma
// or a quote is refused. Trailing blanks before the CR stay in the item.
bool LineReader::bare(QByteArray& item) {
  skipBlanks();
  const char* b = p_;
  while (p_ < end_ && *p_ != '\r' && *p_ != '\n' && *p_ != ',' && *p_ != '"') ++p_;
  const char* e = p_;
  if (!lineEnd()) return false;
  item = QByteArray(b, static_cast<int>(e - b));
  return true;
}

bool LineReader::scaledNumber(double& value) {
  const char *b, *e;
  if (!quotedItem(b, e) || !lineEnd()) return false;
  const long n = e - b;
  if (n > 64) return false;  // no number text is that long
  char buf[64];
  // Each byte is unscaled with the number decode table before parsing, the reverse of
  // LineWriter::scaledNumber.
  for (long i = 0; i < n; ++i) buf[i] = static_cast<char>(kNumberTables.decode[static_cast<uint8_t>(b[i])]);
  return parseNumberText(buf, buf + n, value);
}

// Unlike scaledNumber, the item is parsed as it stands with no unscaling; parseNumberText trims
// its blanks.
bool LineReader::bareNumber(double& value) {
  skipBlanks();
  const char* b = p_;
  while (p_ < end_ && *p_ != '\r' && *p_ != '\n' && *p_ != ',' && *p_ != '"') ++p_;
  const char* e = p_;
  if (!lineEnd()) return false;
  return parseNumberText(b, e, value);
}

// ---- shared blocks ---------------------------------------------------------------------------

namespace {
// Every scaled text field passes the sanitiser first, so no written item holds a line end.
QByteArray scaledField(const QString& text) { return ScaledText(sanitizeForScaledText(text)); }

// Sex is stored unscaled, so a quote or a line end in it would break the line.
QByteArray plainSex(const QString& sex) {
  QByteArray b = sex.toLatin1();
  b.replace('"', ' ');
  b.replace('\r', ' ');
  b.replace('\n', ' ');
  return b;
}
}  // namespace

// Writes five lines in fixed order: the count as a bare integer, the name, date of birth and sex
// on one line, the file number, and line5. The count is not range-checked here.
void writePatientBlock(LineWriter& w, const RecordsState& s, int testCount, const QString& line5) {
  w.bareInt(testCount);
  w.quoted(scaledField(s.PatientName));
  w.quotedPair(scaledField(s.DateOfBirth), plainSex(s.Sex));
  w.quoted(scaledField(s.FileNumber));
  w.quoted(scaledField(line5));
}

// Everything is read into locals and copied into block only after all five lines match, so a
// refused block leaves block untouched.
bool readPatientBlock(LineReader& r, PatientBlock& block) {
  QByteArray count, name, dob, sex, number, line5;
  if (!r.bare(count)) return false;
  // Bare decimal digits, 1 to 99; anything longer is refused before it is converted.
  if (count.isEmpty() || count.size() > 2) return false;
  int n = 0;
  for (char c : count) {
    if (!isDigit(c)) return false;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > kMaxTestFileTests) return false;
  if (!r.quoted(name) || !r.quotedPair(dob, sex) || !r.quoted(number) || !r.quoted(line5)) return false;
  block.TestCount = n;
  block.PatientName = decodeScaledText(name);
  block.DateOfBirth = decodeScaledText(dob);
  // Sex is taken as raw Latin-1, the mirror of plainSex on the writer side.
  block.Sex = QString::fromLatin1(sex);
  block.FileNumber = decodeScaledText(number);
  block.Line5 = decodeScaledText(line5);
  return true;
}

// Field indexes run from 0 in the order info.field gives them, each field on its own quoted line.
void writeTestInfoBlock(LineWriter& w, const TestInfoTable& info, int t, int fieldCount) {
  for (int f = 0; f < fieldCount; ++f) w.quoted(scaledField(info.get(*info.field(f), t)));
}

// A failure part-way leaves the fields of test t that were already read replaced in info.
bool readTestInfoBlock(LineReader& r, TestInfoTable& info, int t, int fieldCount) {
  QByteArray item;
  for (int f = 0; f < fieldCount; ++f) {
    if (!r.quoted(item)) return false;
    (*info.field(f))[t] = decodeScaledText(item);
  }
  return true;
}

void writeChartInfoBlock(LineWriter& w, const TestInfoTable& info, int t) {
  // The rule is applied to the date exactly as the reader will see it after decoding.
  const QString stored = decodeScaledText(scaledField(info.get(info.Date, t)));
  writeTestInfoBlock(w, info, t, chartInfoFieldCount(stored));
}

bool readChartInfoBlock(LineReader& r, TestInfoTable& info, int t) {
  // Fields 0..4 are always there; field 1 (the date) then tells how many follow.
  if (!readTestInfoBlock(r, info, t, 5)) return false;
  // The rule uses the date just read, as decoded text, which is the same input the writer
  // measured.
  const int fields = chartInfoFieldCount(info.Date.at(t));
  QByteArray item;
  for (int f = 5; f < fields; ++f) {
    if (!r.quoted(item)) return false;
    (*info.field(f))[t] = decodeScaledText(item);
  }
  return true;
}

}  // namespace evu
