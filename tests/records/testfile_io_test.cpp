/*
 * Tests for saving and loading test files through a FakePlatform, which supplies its own folders
 * (Testfiles, work), shared state, dialogs and key. A save must leave only the enciphered stored
 * file, which starts with the "[vevu@!]" marker. It must clear just the unsaved flag of the kind
 * saved and record the file name. A load on another installation with the same key must restore
 * the same patient data. A refused save or load must change no state and leave no file behind, and
 * each refusal carries a reason and a message naming it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "records/testfile_envelope.h"
#include "records/testfile_formats.h"
#include "records/testfile_io.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"
#include "testfile_fixtures.h"

using namespace evu;
using namespace evu::test;

namespace {

// A file that cannot be opened reads as an empty array rather than failing the test, so callers
// see a missing file as empty bytes.
QByteArray readAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// ASSERT_TRUE in a void helper returns only from this helper on failure; the calling test goes on
// running.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Hidden and System entries are listed too, so a stray dot-file or hidden temporary still breaks
// the "only the stored file" checks.
QStringList filesIn(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// Everything a load may replace, to compare before and after a refused load.
struct Snapshot {
  // Copies each part of SharedState a load may overwrite; the defaulted == then compares them
  // member by member, so every member type needs its own ==.
  explicit Snapshot(const SharedState& s)
      : name(s.PatientName), kind(s.TestKind), count(s.TestCount), info(s.TestInfo), rdx(s.RightDevX),
        hvt(s.RightHvt), bsv(s.BSVPoints), uffR(s.UFOFRightPoints), step(s.BallStepPx) {}
  bool operator==(const Snapshot&) const = default;
  QString name, kind;
  int count;
  TestInfoTable info;
  VArray2<float> rdx;
  VArray3<int> hvt, bsv, uffR;
  float step;
};

}  // namespace

TEST(TestFileIO, SaveWritesOnlyTheStoredFormAndLoadsBack) {
  FakePlatform fp;
  fillChart(fp.state, 3);
  // Both flags start at -1 so the test can tell which one a chart save clears: ChartUnsaved must
  // become 0 while FieldUnsaved stays -1.
  fp.state.ChartUnsaved = -1;
  fp.state.FieldUnsaved = -1;
  const TestFileResult r = saveTestFile(TestFileKind::Chart, fp.ctx, QStringLiteral("A-10234.evu"));
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_TRUE(r.message.isEmpty());
  EXPECT_EQ(fp.state.ChartUnsaved, 0);
  EXPECT_EQ(fp.state.FieldUnsaved, -1);
  EXPECT_EQ(fp.state.TestFileName, QStringLiteral("A-10234.evu"));
  EXPECT_EQ(fp.state.LineBreak, QStringLiteral("\r"));
  EXPECT_TRUE(fp.dialogs.shown().isEmpty());  // the caller shows "File is saved "

  // Only the stored file is on disk: no plain copy, no scratch file, no temporary.
  EXPECT_EQ(filesIn(fp.path("Testfiles")), QStringList{QStringLiteral("A-10234.evu")});
  EXPECT_TRUE(filesIn(fp.path("work")).isEmpty());
  const QByteArray stored = readAll(fp.path("Testfiles/A-10234.evu"));
  EXPECT_TRUE(stored.startsWith("[vevu@!]"));
  // The stored bytes must not hold the ScaledText form of "Jane" in the clear.
  EXPECT_FALSE(stored.contains(ScaledText(QStringLiteral("Jane"))));
  // Composing with a random source fixed at 0.5 must give exactly the plain text that deciphering
  // the stored file yields.
  FakeRandom same;
  same.setFixed(0.5);
  EXPECT_EQ(DecipherTestFile(stored, testFileKey(fp.ctx)), QuorFile::compose(fp.state, same));

  // TestKind is set to Quor on the second platform before it loads the chart file.
  FakePlatform other;  // another installation with the same key
  other.state.TestKind = QStringLiteral("Quor");
  const TestFileResult l = loadTestFile(TestFileKind::Chart, other.ctx, fp.path("Testfiles/A-10234.evu"));
  ASSERT_TRUE(l.ok) << l.message.toStdString();
  EXPECT_EQ(l.fileName, QStringLiteral("A-10234.evu"));
  EXPECT_EQ(other.state.TestCount, 3);
  EXPECT_EQ(other.state.PatientName, fp.state.PatientName);
  EXPECT_EQ(other.state.RightDevX, fp.state.RightDevX);
  EXPECT_EQ(other.state.TestInfo.Minutes, fp.state.TestInfo.Minutes);
  EXPECT_TRUE(filesIn(other.path("work")).isEmpty());
}

// After the second save the marker appears exactly once, so the new stored form replaced the old
// file instead of being enciphered over it.
TEST(TestFileIO, SavingAgainReplacesTheFileWithoutEncipheringItTwice) {
  FakePlatform fp;
  fillBSV(fp.state, 1);
  ASSERT_TRUE(saveTestFile(TestFileKind::BSV, fp.ctx, QStringLiteral("p.bsv")).ok);
  fillBSV(fp.state, 2);
  fp.state.FieldUnsaved = -1;
  ASSERT_TRUE(saveTestFile(TestFileKind::BSV, fp.ctx, QStringLiteral("p.bsv")).ok);
  EXPECT_EQ(fp.state.FieldUnsaved, 0);
  const QByteArray stored = readAll(fp.path("Testfiles/p.bsv"));
  EXPECT_EQ(stored.count("[vevu@!]"), 1);
  EXPECT_EQ(DecipherTestFile(stored, testFileKey(fp.ctx)), BSVFile::compose(fp.state));
  EXPECT_EQ(filesIn(fp.path("Testfiles")), QStringList{QStringLiteral("p.bsv")});
}

TEST(TestFileIO, FailedSaveKeepsFlagsAndNamesFileAndReason) {
  // Each case gives the name to save under, the test count forced into state, whether Testfiles is
  // removed first, and the expected reason.
  struct Case { const char* what; const char* name; int tests; bool removeFolder; const char* reason; } cases[] = {
      {"no Testfiles folder", "x.evu", 1, true, "the folder Testfiles is missing"},
      {"folder part", "../x.evu", 1, false, "the name must not contain a folder"},
      {"backslash folder part", "sub\\x.evu", 1, false, "the name must not contain a folder"},
      {"no tests", "x.evu", 0, false, "there are no tests to save"},
      {"too many tests", "x.evu", 100, false, "a test file holds at most 99 tests"},
  };
  for (const auto& c : cases) {
    FakePlatform fp;
    // fillChart gets at least one test so the chart holds data even when TestCount is then forced
    // to 0.
    fillChart(fp.state, std::max(1, c.tests));
    fp.state.TestCount = c.tests;
    fp.state.ChartUnsaved = -1;
    fp.state.TestFileName = QStringLiteral("old.evu");
    if (c.removeFolder) QDir(fp.path("Testfiles")).removeRecursively();
    const TestFileResult r = saveTestFile(TestFileKind::Chart, fp.ctx, QString::fromLatin1(c.name));
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_EQ(r.reason, QString::fromLatin1(c.reason)) << c.what;
    EXPECT_TRUE(r.message.contains(QString::fromLatin1(c.name))) << c.what;
    EXPECT_TRUE(r.message.contains(r.reason)) << c.what;
    EXPECT_EQ(fp.state.ChartUnsaved, -1) << c.what;
    EXPECT_EQ(fp.state.TestFileName, QStringLiteral("old.evu")) << c.what;
    // "../x.evu" resolved from Testfiles would land at this path beside it, so the file must not
    // exist there.
    EXPECT_FALSE(QFileInfo::exists(fp.path("x.evu"))) << c.what;
    if (!c.removeFolder) { EXPECT_TRUE(filesIn(fp.path("Testfiles")).isEmpty()) << c.what; }
  }
  // An empty name does nothing and reports nothing.
  FakePlatform fp;
  fillChart(fp.state, 1);
  fp.state.ChartUnsaved = -1;
  // An empty name returns not ok with no message and leaves the unsaved flag at -1.
  const TestFileResult r = saveTestFile(TestFileKind::Chart, fp.ctx, QString());
  EXPECT_FALSE(r.ok);
  EXPECT_TRUE(r.message.isEmpty());
  EXPECT_EQ(fp.state.ChartUnsaved, -1);
}

TEST(TestFileIO, ARefusedLoadChangesNothingAndCreatesNothing) {
  FakePlatform fp;
  fillChart(fp.state, 2);
  ASSERT_TRUE(saveTestFile(TestFileKind::Chart, fp.ctx, QStringLiteral("good.evu")).ok);
  const QByteArray key = testFileKey(fp.ctx);
  const QByteArray good = readAll(fp.path("Testfiles/good.evu"));
  // The dereference relies on a freshly saved file deciphering successfully.
  QByteArray plain = *DecipherTestFile(good, key);
  const auto stored = [&](const QByteArray& p) { return EncipherTestFile(p, key); };
  // Cases below swap the first line for a count. For a plain text beginning "2\r\n", firstLineEnd
  // is 1, and "100" + plain.mid(1) gives "100\r\n...".
  const int firstLineEnd = plain.indexOf("\r\n");

  // The patient held now, which no refused load may touch.
  FakePlatform held;
  fillUFF(held.state, 1);
  held.state.TestKind = QStringLiteral("Quor");
  const Snapshot before(held.state);

  // The truncated case drops the last 10 stored bytes, and the damaged case overwrites 5 plain
  // bytes starting 10 from the end. The otherkey case enciphers with a different key. Only
  // missing.evu is left uncreated.
  struct Case { const char* name; QByteArray bytes; bool create; } cases[] = {
      {"missing.evu", {}, false},
      {"empty.evu", QByteArray(), true},
      {"short.evu", QByteArray("[vevu@!"), true},
      {"nomarker.evu", plain, true},
      {"truncated.evu", good.left(good.size() - 10), true},
      {"count0.evu", stored("0" + plain.mid(firstLineEnd)), true},
      {"count100.evu", stored("100" + plain.mid(firstLineEnd)), true},
      {"count99999.evu", stored("99999" + plain.mid(firstLineEnd)), true},
      {"damaged.evu", stored(QByteArray(plain).replace(plain.size() - 10, 5, "\"abc\"")), true},
      {"otherkey.evu", EncipherTestFile(plain, "some other key"), true},
  };
  for (const auto& c : cases) {
    const QString path = held.path(QStringLiteral("Testfiles/") + QString::fromLatin1(c.name));
    if (c.create) writeFile(path, c.bytes);
    const TestFileResult r = loadTestFile(TestFileKind::Chart, held.ctx, path);
    EXPECT_FALSE(r.ok) << c.name;
    // Every refusal must leave the held UFF patient exactly as captured in before.
    EXPECT_TRUE(Snapshot(held.state) == before) << c.name;
    EXPECT_FALSE(r.message.isEmpty()) << c.name;
    // Only files that exist are checked for kNotValidTestFile; the missing file may report some
    // other reason.
    if (c.create) { EXPECT_EQ(r.reason, kNotValidTestFile) << c.name; }
    // A load must neither delete a bad file nor create a missing one.
    EXPECT_EQ(QFileInfo::exists(path), c.create) << c.name;
  }
  EXPECT_TRUE(filesIn(held.path("work")).isEmpty());
  // An empty path does nothing.
  EXPECT_FALSE(loadTestFile(TestFileKind::Chart, held.ctx, QString()).ok);
  EXPECT_TRUE(Snapshot(held.state) == before);
  // And the good file still loads.
  writeFile(held.path("Testfiles/good.evu"), good);
  EXPECT_TRUE(loadTestFile(TestFileKind::Chart, held.ctx, held.path("Testfiles/good.evu")).ok);
  EXPECT_EQ(held.state.TestCount, 2);
}

// TestKind strings map to file kinds, and PLTF maps to none. Paths join the platform's Testfiles
// folder with the name.
TEST(TestFileIO, KindsFolderAndExtensions) {
  FakePlatform fp;
  EXPECT_EQ(kindForTestKind(QStringLiteral("Quor")), TestFileKind::Chart);
  EXPECT_EQ(kindForTestKind(QStringLiteral("Velmo")), TestFileKind::Chart);
  EXPECT_EQ(kindForTestKind(QStringLiteral("Torsion")), TestFileKind::Deviation);
  EXPECT_EQ(kindForTestKind(QStringLiteral("BSV")), TestFileKind::BSV);
  EXPECT_EQ(kindForTestKind(QStringLiteral("UFF")), TestFileKind::UFF);
  EXPECT_FALSE(kindForTestKind(QStringLiteral("PLTF")).has_value());
  EXPECT_EQ(testFileExtension(TestFileKind::Deviation), QStringLiteral(".trn"));
  EXPECT_EQ(testFilePath(fp.ctx, QStringLiteral("a.uff")), fp.path("Testfiles/a.uff"));
}
