/*
 * Composes each test-file format from fixture patients, inspects its CR LF lines, and parses it
 * back into a fresh SharedState. QuorFile and TorsionFile take a random source for their filler
 * items, while BSVFile and UFFFile write their points as bare numbers. Each format follows a
 * compose, parse, commit sequence: parse returns an empty optional for a damaged file, and only
 * commit writes into a state. Line offsets in the tests follow the layout of five patient lines,
 * then info lines per test, then the data blocks.
 */
#include <gtest/gtest.h>

#include "records/testfile_formats.h"
#include "records/testfile_io.h"
#include "records/testfile_text.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"
#include "testfile_fixtures.h"

using namespace evu;
using namespace evu::test;

namespace {

// Strips the quotes of a scaled number item, unscales it and parses the text; a missing quote or
// unreadable number fails the calling test.
double decodedNumber(const QByteArray& line) {
  double v = 0;
  EXPECT_TRUE(line.startsWith('"') && line.endsWith('"')) << line.constData();
  EXPECT_TRUE(parseNumberText(decodeScaledNumber(line.mid(1, line.size() - 2)).toLatin1(), v)) << line.constData();
  return v;
}

// Saves and loads through the pure functions into a second, fresh state.
template <typename Format, typename... Extra>
SharedState roundTrip(const QByteArray& plain) {
  // A default state, so everything read back comes from the file alone; if parsing fails it is
  // returned untouched.
  SharedState back;
  auto rec = Format::parse(plain);
  EXPECT_TRUE(rec.has_value());
  if (rec) Format::commit(std::move(*rec), back);
  return back;
}

}  // namespace

TEST(ChartFile, OneTestDatedTodayHas113Lines) {
  FakePlatform fp;
  fillChart(fp.state, 1);
  const QByteArray plain = QuorFile::compose(fp.state, fp.random);
  EXPECT_EQ(lineCount(plain), 113);
  const auto lines = plainLines(plain);
  EXPECT_EQ(lines[0], QByteArray("1"));
  EXPECT_EQ(decodeScaledText(lines[4].mid(1, lines[4].size() - 2)), QStringLiteral("Quor"));
  EXPECT_EQ(lines[2].right(4), QByteArray(",\"F\""));  // Sex is stored as it is
}

// The number of info lines follows the date. Up to 24 March 2001 there are five, from 25 March
// 2001 to 10 November 2002 six, and from 11 November 2002, or for an unreadable date, seven.
// Fields past that count come back empty.
TEST(ChartFile, DateRuleGivesFiveSixOrSevenInfoLinesAndReadsBack) {
  FakePlatform fp;
  SharedState& s = fp.state;
  fillChart(s, 6);
  const char* dates[] = {"24 - 03 - 2001", "25 - 03 - 2001", "10 - 11 - 2002",
                         "11 - 11 - 2002", "not a date",     "13 - 12 - 2026"};
  const int infoLines[] = {5, 6, 6, 7, 7, 7};
  int expectedInfo = 0;
  for (int t = 0; t < 6; ++t) {
    s.TestInfo.Date[t] = QString::fromLatin1(dates[t]);
    expectedInfo += infoLines[t];
  }
  const QByteArray plain = QuorFile::compose(s, fp.random);
  // The info lines add up to 5+6+6+7+7+7 = 38, so the file has 5 + 38 + 606 lines.
  EXPECT_EQ(lineCount(plain), 5 + expectedInfo + 6 * 101);

  const SharedState back = roundTrip<QuorFile>(plain);
  ASSERT_EQ(back.TestCount, 6);
  for (int t = 0; t < 6; ++t) {
    for (int f = 0; f < 9; ++f) {
      const QString expected = f < infoLines[t] ? s.TestInfo.field(f)->at(t) : QString();
      EXPECT_EQ(back.TestInfo.field(f)->at(t), expected) << "test " << t << " field " << f;
    }
  }
  EXPECT_EQ(back.RightDevX, s.RightDevX);
  EXPECT_EQ(back.LeftDevY, s.LeftDevY);
}

// Each test's data is 101 lines of four lines per slot, except slot 9, which is a single line.
// Point p sits at slot p up to 8, and from point 9 on each point sits one line further.
TEST(ChartFile, SlotsPointsAndSpecialValues) {
  FakePlatform fp;
  SharedState& s = fp.state;
  fillChart(s, 2);
  s.RightDevX.set(1000.0f, 3, 1);
  s.RightDevY.set(-1000.0f, 3, 1);
  s.LeftDevX.set(1.5f, 24, 1);
  s.LeftDevY.set(-0.25f, 0, 0);
  const QByteArray plain = QuorFile::compose(s, fp.random);
  const auto lines = plainLines(plain);
  // Data of test 0 begins after 5 patient lines and 2 x 7 info lines; 4 lines a slot.
  const int data0 = 5 + 14;
  EXPECT_EQ(decodedNumber(lines[data0 + 8 * 4]), s.RightDevX.get(8, 0));        // slot 8: point 8
  EXPECT_EQ(decodedNumber(lines[data0 + 9 * 4 + 1]), s.RightDevX.get(9, 0));    // slot 10: point 9
  EXPECT_EQ(decodedNumber(lines[data0 + 9 * 4 + 1 + 3]), s.LeftDevY.get(9, 0));
  // data0 + 101 is test 1; its point 24 starts at 24 * 4 + 1 = 97, and its fourth value is at 100.
  EXPECT_EQ(decodedNumber(lines[data0 + 101 + 97]), s.RightDevX.get(24, 1));   // last slot of test 1
  EXPECT_EQ(decodedNumber(lines[data0 + 101 + 100]), s.LeftDevY.get(24, 1));

  const SharedState back = roundTrip<QuorFile>(plain);
  // The values ±1000, 1.5 and -0.25 come back exactly through the number text.
  EXPECT_EQ(back.RightDevX.get(3, 1), 1000.0f);
  EXPECT_EQ(back.RightDevY.get(3, 1), -1000.0f);
  EXPECT_EQ(back.LeftDevX.get(24, 1), 1.5f);
  EXPECT_EQ(back.LeftDevY.get(0, 0), -0.25f);
  EXPECT_EQ(back.RightDevX, s.RightDevX);
  EXPECT_EQ(back.PatientName, s.PatientName);
  EXPECT_EQ(back.DateOfBirth, s.DateOfBirth);
  EXPECT_EQ(back.FileNumber, s.FileNumber);
  EXPECT_EQ(back.Sex, s.Sex);
  EXPECT_EQ(back.TestInfo.NoteB.at(0), QStringLiteral("line one\r\nline two"));
}

// A kind line reading Velmo replaces the Quor kind the state held before.
TEST(ChartFile, KindLineVelmoStaysVelmo) {
  FakePlatform fp;
  fillChart(fp.state, 1, QStringLiteral("Velmo"));
  SharedState back;
  back.TestKind = QStringLiteral("Quor");
  auto rec = QuorFile::parse(QuorFile::compose(fp.state, fp.random));
  ASSERT_TRUE(rec);
  QuorFile::commit(std::move(*rec), back);
  EXPECT_EQ(back.TestKind, QStringLiteral("Velmo"));
}

// A torsion test has 9 info lines whatever its date and 251 data lines: ten per slot, with slot 9
// a single line. One test gives 5 + 9 + 251 = 265.
TEST(DeviationFile, LinesReadingsAndSpareColumn) {
  FakePlatform fp;
  SharedState& s = fp.state;
  fillDeviation(s, 1);
  EXPECT_EQ(lineCount(TorsionFile::compose(s, fp.random)), 265);

  fillDeviation(s, 3);
  for (int j = 1; j <= 3; ++j) s.RightHvt.set(500, 4, 2, j);
  s.LeftHvt.set(-3, 0, 1, 1);
  const QByteArray plain = TorsionFile::compose(s, fp.random);
  EXPECT_EQ(lineCount(plain), 5 + 3 * 9 + 3 * 251);
  // Slot 10 holds point 9 (its first reading is RightHvt component 1).
  const auto lines = plainLines(plain);
  // Point 8 starts at 8 * 10 after the 27 info lines, and the seventh line of point 9 holds
  // RightDevX.
  EXPECT_EQ(decodedNumber(lines[5 + 27 + 8 * 10]), s.RightHvt.get(8, 0, 1));
  EXPECT_EQ(decodedNumber(lines[5 + 27 + 9 * 10 + 1 + 6]), s.RightDevX.get(9, 0));

  const SharedState back = roundTrip<TorsionFile>(plain);
  EXPECT_EQ(back.TestKind, QStringLiteral("Torsion"));
  EXPECT_EQ(back.RightHvt.get(4, 2, 3), 500);
  EXPECT_EQ(back.LeftHvt.get(0, 1, 1), -3);
  // n + 1 test columns, the last one all zero; the other arrays have n.
  EXPECT_EQ(back.RightHvt.lbound(1), 0);
  EXPECT_EQ(back.RightHvt.ubound(1), 3);
  EXPECT_EQ(back.LeftHvt.ubound(1), 3);
  EXPECT_EQ(back.RightDevX.ubound(1), 2);
  EXPECT_EQ(back.TestInfo.columns(), 3);
  for (int p = 0; p < 25; ++p)
    for (int j = 1; j <= 3; ++j) {
      EXPECT_EQ(back.RightHvt.get(p, 3, j), 0);
      EXPECT_EQ(back.LeftHvt.get(p, 3, j), 0);
    }
  for (int t = 0; t < 3; ++t)
    for (int p = 0; p < 25; ++p)
      for (int j = 1; j <= 3; ++j) ASSERT_EQ(back.LeftHvt.get(p, t, j), s.LeftHvt.get(p, t, j));
  EXPECT_EQ(back.TestInfo, s.TestInfo);  // all nine fields, whatever the date
  EXPECT_EQ(back.LeftDevY, s.LeftDevY);
}

TEST(FieldFiles, BSVLayoutAndRoundTrip) {
  FakePlatform fp;
  SharedState& s = fp.state;
  for (int n : {1, 2, 5}) {
    fillBSV(s, n);
    EXPECT_EQ(lineCount(BSVFile::compose(s)), 5 + 103 * n);
  }
  fillBSV(s, 2);
  const QByteArray plain = BSVFile::compose(s);
  const auto lines = plainLines(plain);
  EXPECT_EQ(decodeScaledText(lines[4].mid(1, lines[4].size() - 2)), QStringLiteral(" .5"));
  EXPECT_EQ(lines[5 + 14], QByteArray("1"));        // x of slot 1, test 0: bare, not scaled
  EXPECT_EQ(lines[5 + 14 + 1], QByteArray("-1"));   // y
  EXPECT_EQ(lines[5 + 14 + 96], QByteArray("101")); // x of slot 1, test 1

  SharedState back;
  back.TestKind = QStringLiteral("BSV");
  auto rec = BSVFile::parse(plain);
  ASSERT_TRUE(rec);
  BSVFile::commit(std::move(*rec), back);
  EXPECT_EQ(back.BallStepPx, 0.5f);
  EXPECT_EQ(back.BSVPoints, s.BSVPoints);
  EXPECT_EQ(back.TestKind, QStringLiteral("BSV"));
  for (int t = 0; t < 2; ++t) {
    // Param2 and Mode come back empty from a BSV file, while Minutes survives.
    EXPECT_TRUE(back.TestInfo.Param2.at(t).isEmpty());
    EXPECT_TRUE(back.TestInfo.Mode.at(t).isEmpty());
    EXPECT_EQ(back.TestInfo.Minutes.at(t), s.TestInfo.Minutes.at(t));
  }
}

// UFF has 105 lines per test: 9 info lines and 96 point lines. The right-eye blocks of all tests
// come before any left-eye block.
TEST(FieldFiles, UFFKeepsRightEyeBlocksFirst) {
  FakePlatform fp;
  SharedState& s = fp.state;
  for (int n : {1, 3}) {
    fillUFF(s, n);
    EXPECT_EQ(lineCount(UFFFile::compose(s)), 5 + 105 * n);
  }
  fillUFF(s, 2);
  const QByteArray plain = UFFFile::compose(s);
  const auto lines = plainLines(plain);
  const int data = 5 + 18;
  EXPECT_EQ(lines[data], QByteArray("1001"));             // right eye, test 0
  EXPECT_EQ(lines[data + 48], QByteArray("1101"));        // right eye, test 1
  EXPECT_EQ(lines[data + 96], QByteArray("2001"));        // left eye, test 0
  EXPECT_EQ(lines[data + 144 + 1], QByteArray("-2101"));  // left eye, test 1, y

  SharedState back;
  back.TestKind = QStringLiteral("UFF");
  auto rec = UFFFile::parse(plain);
  ASSERT_TRUE(rec);
  UFFFile::commit(std::move(*rec), back);
  EXPECT_EQ(back.BallStepPx, 2.25f);
  EXPECT_EQ(back.UFOFRightPoints, s.UFOFRightPoints);
  EXPECT_EQ(back.UFOFLeftPoints, s.UFOFLeftPoints);
  EXPECT_EQ(back.TestInfo, s.TestInfo);
  EXPECT_EQ(back.TestKind, QStringLiteral("UFF"));
}

// Only 3.1 loads as itself; 3.2, 50, -1 and 0 all load as 0.2, for both BSV and UFF.
TEST(FieldFiles, ABallStepOutsideWhatTheKeysReachLoadsAsTheDefault) {
  FakePlatform fp;
  SharedState& s = fp.state;
  for (const float kept : {3.1f, 3.2f, 50.f, -1.f, 0.f}) {
    fillBSV(s, 1);
    s.BallStepPx = kept;
    SharedState back;
    auto rec = BSVFile::parse(BSVFile::compose(s));
    ASSERT_TRUE(rec);
    BSVFile::commit(std::move(*rec), back);
    EXPECT_EQ(back.BallStepPx, kept == 3.1f ? 3.1f : 0.2f) << kept;
    fillUFF(s, 1);
    s.BallStepPx = kept;
    auto urec = UFFFile::parse(UFFFile::compose(s));
    ASSERT_TRUE(urec);
    UFFFile::commit(std::move(*urec), back);
    EXPECT_EQ(back.BallStepPx, kept == 3.1f ? 3.1f : 0.2f) << kept;
  }
}

TEST(FillerItems, OnlyTheFillerDiffersBetweenSaves) {
  FakePlatform fp;
  fillDeviation(fp.state, 2);
  fp.state.FillerBase = 52000;
  test::FakeRandom a, b, c;
  a.setFixed(0.25);
  b.setFixed(0.25);
  c.setFixed(0.75);
  const QByteArray first = TorsionFile::compose(fp.state, a);
  EXPECT_EQ(TorsionFile::compose(fp.state, b), first);  // same draws: byte-identical
  const QByteArray other = TorsionFile::compose(fp.state, c);
  const auto l1 = plainLines(first), l2 = plainLines(other);
  ASSERT_EQ(l1.size(), l2.size());
  const int data = 5 + 18;
  QList<int> differing;
  for (int i = 0; i < l1.size(); ++i)
    if (l1[i] != l2[i]) differing << i;
  EXPECT_EQ(differing, (QList<int>{data + 90, data + 251 + 90}));  // slot 9 of each test

  // The filler: base - r + the first three characters of point 8's number text.
  // Point 8 of test 0 is 8: " 8" -> " 8." -> 52000 - 2501 + 8 = 49507.
  EXPECT_EQ(decodeScaledNumber(l1[data + 90].mid(1, l1[data + 90].size() - 2)), QStringLiteral("49507"));
}

// Every damaged file must make parse fail, the undamaged files must parse, and a reader refuses a
// file of another format.
TEST(Readers, RefuseDamagedFiles) {
  FakePlatform fp;
  fillChart(fp.state, 2);
  const QByteArray chart = QuorFile::compose(fp.state, fp.random);
  fillBSV(fp.state, 2);
  const QByteArray bsv = BSVFile::compose(fp.state);
  fillDeviation(fp.state, 1);
  const QByteArray trn = TorsionFile::compose(fp.state, fp.random);

  // Replaces one line and rejoins with CR LF, keeping the final line end.
  const auto withLine = [](QByteArray plain, int index, const QByteArray& line) {
    QList<QByteArray> lines = plainLines(plain);
    lines[index] = line;
    return lines.join("\r\n") + "\r\n";
  };
  const auto scaledQuoted = [](const char* t) { return "\"" + ScaledNumber(QString::fromLatin1(t)) + "\""; };

  struct Case { const char* what; QByteArray plain; } chartCases[] = {
      {"empty", QByteArray()},
      {"truncated mid-line", chart.left(chart.size() / 2)},
      {"last line end missing", chart.left(chart.size() - 2)},
      {"one line short", chart.left(chart.lastIndexOf("\r\n", chart.size() - 3) + 2)},
      {"extra line", chart + "\"\"\r\n"},
      {"count 0", withLine(chart, 0, "0")},
      {"count 100", withLine(chart, 0, "100")},
      {"count 99999", withLine(chart, 0, "99999")},
      {"count 3 for 2 tests", withLine(chart, 0, "3")},
      {"count with letters", withLine(chart, 0, "2x")},
      {"count negative", withLine(chart, 0, "-2")},
      {"letters for a number", withLine(chart, 5 + 14 + 2, scaledQuoted(" abc"))},
      {"empty number", withLine(chart, 5 + 14 + 2, "\"\"")},
      {"bare where quoted", withLine(chart, 5 + 14 + 2, " 1.5")},
      {"unknown kind line", withLine(chart, 4, "\"" + ScaledText(QStringLiteral("Torsion")) + "\"")},
      {"LF line ends", QByteArray(chart).replace("\r\n", "\n")},
      {"deviation file", trn},
  };
  for (const auto& c : chartCases) EXPECT_FALSE(QuorFile::parse(c.plain).has_value()) << c.what;
  EXPECT_TRUE(QuorFile::parse(chart).has_value());

  // A BSV point line must hold exactly one bare integer.
  struct Case2 { const char* what; QByteArray plain; } bsvCases[] = {
      {"letters for a point", withLine(bsv, 5 + 14 + 3, "12a")},
      {"empty point", withLine(bsv, 5 + 14 + 3, "")},
      {"two items", withLine(bsv, 5 + 14 + 3, "1,2")},
      {"chart file", chart},
      {"truncated", bsv.left(bsv.size() - 4)},
  };
  for (const auto& c : bsvCases) EXPECT_FALSE(BSVFile::parse(c.plain).has_value()) << c.what;
  EXPECT_FALSE(UFFFile::parse(bsv).has_value());
  EXPECT_FALSE(TorsionFile::parse(chart).has_value());
  EXPECT_TRUE(TorsionFile::parse(trn).has_value());
}
