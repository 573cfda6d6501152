/*
 * Saves and loads test files under the program's Testfiles folder. A save checks the name, the
 * test count and the folder first. It then composes the kind's text, enciphers it, puts the marker
 * in front and writes the result atomically. Only after a successful write does it record the file
 * name and clear the unsaved flag. A load reads at most kMaxTestFileBytes, then deciphers and
 * hands the text to parse, and commits only a record that parsed whole. prepareState runs before
 * either, and every failure comes back as a TestFileResult with a message.
 */
#include "records/testfile_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/safe_file.h"
#include "platform/app_context.h"
#include "records/testfile_envelope.h"
#include "records/testfile_formats.h"

namespace evu {

namespace {

void prepareState(AppContext& ctx) {
  SharedState& s = *ctx.state;
  // The line break and a trailing separator on AppFolder are set before any text is composed or
  // read.
  s.LineBreak = QStringLiteral("\r");
  if (!s.AppFolder.isEmpty() && !s.AppFolder.endsWith(QLatin1Char('/')) && !s.AppFolder.endsWith(QLatin1Char('\\')))
    s.AppFolder += QLatin1Char('/');
}

// An empty result means the name is acceptable; otherwise it holds the first reason found, so a
// name such as "../a" is refused for its folder part.
QString badNameReason(const QString& name) {
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
    return QStringLiteral("the name must not contain a folder");
  if (name == QLatin1String(".") || name == QLatin1String(".."))
    return QStringLiteral("the name is not a file name");
  for (QChar c : name)
    if (c.unicode() < 32 || c.unicode() == 127) return QStringLiteral("the name holds a control character");
  return {};
}

TestFileResult failure(const QString& fileName, const QString& reason, const char* what) {
  TestFileResult r;
  r.fileName = fileName;
  r.reason = reason;
  // For example: "The file could not be saved: a.evu", then CRLF, then "there are no tests to
  // save".
  r.message = QStringLiteral("%1 %2\r\n%3").arg(QString::fromLatin1(what), fileName, reason);
  return r;
}

// The state changes only when the whole buffer parses, so a bad file leaves the current patient in
// place.
template <typename Format>
bool commitIfValid(const QByteArray& plain, SharedState& s) {
  auto rec = Format::parse(plain);
  if (!rec) return false;
  Format::commit(std::move(*rec), s);
  return true;
}

}  // namespace

std::optional<TestFileKind> kindForTestKind(const QString& k) {
  // "Velmo" tests share the chart file kind and its ".evu" extension.
  if (k == QLatin1String("Quor") || k == QLatin1String("Velmo")) return TestFileKind::Chart;
  if (k == QLatin1String("Torsion")) return TestFileKind::Deviation;
  if (k == QLatin1String("BSV")) return TestFileKind::BSV;
  if (k == QLatin1String("UFF")) return TestFileKind::UFF;
  return std::nullopt;
}

QString testFileExtension(TestFileKind kind) {
  switch (kind) {
    case TestFileKind::Chart: return QStringLiteral(".evu");
    case TestFileKind::Deviation: return QStringLiteral(".trn");
    case TestFileKind::BSV: return QStringLiteral(".bsv");
    case TestFileKind::UFF: return QStringLiteral(".uff");
  }
  return {};
}

QString testFilesFolder(const AppContext& ctx) {
  // The program folder comes first; AppFolder from the state is used only when it is empty.
  QString base = ctx.programFolder;
  if (base.isEmpty() && ctx.state) base = ctx.state->AppFolder;
  return QDir(base).filePath(QStringLiteral("Testfiles"));
}

QString testFilePath(const AppContext& ctx, const QString& fileName) {
  return QDir(testFilesFolder(ctx)).filePath(fileName);
}

QByteArray composeTestFile(TestFileKind kind, AppContext& ctx) {
  const SharedState& s = *ctx.state;
  switch (kind) {
    case TestFileKind::Chart: return QuorFile::compose(s, *ctx.random);
    case TestFileKind::Deviation: return TorsionFile::compose(s, *ctx.random);
    // The reader takes 48 slots a test whatever was written, so 48 are always written.
    case TestFileKind::BSV: return BSVFile::compose(s, 48);
    case TestFileKind::UFF: return UFFFile::compose(s);
  }
  return {};
}

bool readTestFileText(TestFileKind kind, const QByteArray& plain, AppContext& ctx) {
  SharedState& s = *ctx.state;
  switch (kind) {
    case TestFileKind::Chart: return commitIfValid<QuorFile>(plain, s);
    case TestFileKind::Deviation: return commitIfValid<TorsionFile>(plain, s);
    case TestFileKind::BSV: return commitIfValid<BSVFile>(plain, s);
    case TestFileKind::UFF: return commitIfValid<UFFFile>(plain, s);
  }
  return false;
}

TestFileResult saveTestFile(TestFileKind kind, AppContext& ctx, const QString& fileName) {
  TestFileResult none;
  none.fileName = fileName;
  // An empty name returns a result that carries only the name, with no reason or message.
  if (fileName.isEmpty()) return none;
  prepareState(ctx);
  SharedState& s = *ctx.state;
  const char* what = "The file could not be saved:";
  if (const QString why = badNameReason(fileName); !why.isEmpty()) return failure(fileName, why, what);
  // Test counts outside 1..kMaxTestFileTests are refused before anything is composed.
  if (s.TestCount < 1) return failure(fileName, QStringLiteral("there are no tests to save"), what);
  if (s.TestCount > kMaxTestFileTests)
    return failure(fileName, QStringLiteral("a test file holds at most 99 tests"), what);
  const QString folder = testFilesFolder(ctx);
  // The folder must already exist; it is not created here.
  if (!QFileInfo(folder).isDir())
    return failure(fileName, QStringLiteral("the folder Testfiles is missing"), what);

  // Composed and enciphered in memory; the marker and the enciphered text are written
  // whole to a temporary file that replaces the old one only once it is on the disk.
  QByteArray body = composeTestFile(kind, ctx);
  // Enciphering the body in place and then putting the marker in front gives the same bytes as
  // EncipherTestFile would.
  TestFileCipher(body, testFileKey(ctx));
  QByteArray stored;
  stored.reserve(kTestFileMarkerSize + body.size());
  stored.append(TestFileMarker, kTestFileMarkerSize);
  stored.append(body);
  if (const FileWrite w = writeFileAtomically(testFilePath(ctx, fileName), stored); !w.ok)
    return failure(fileName, w.reason, what);

  // Reached only after a successful write, so a failed save leaves the file name and the unsaved
  // flags as they were.
  s.TestFileName = fileName;
  // Field kinds clear FieldUnsaved; chart and deviation files clear ChartUnsaved.
  if (kind == TestFileKind::BSV || kind == TestFileKind::UFF) s.FieldUnsaved = 0;
  else s.ChartUnsaved = 0;
  TestFileResult ok;
  ok.ok = true;
  ok.fileName = fileName;
  return ok;
}

TestFileResult loadTestFile(TestFileKind kind, AppContext& ctx, const QString& path) {
  // Messages and the result name use only the file name, not the full path.
  const QString name = QFileInfo(path).fileName();
  const char* what = "The file could not be loaded:";
  if (path.isEmpty()) {
    TestFileResult none;
    return none;
  }
  prepareState(ctx);
  // The key is fetched, and recorded in the state, before the file is read, even if the read then
  // fails.
  const QByteArray key = testFileKey(ctx);
  // Far above the largest valid file (99 deviation tests with long notes stay under
  // 1 MB): a larger one is refused before it is read into memory.
  FileRead r = readRegularFile(path, kMaxTestFileBytes);
  // A file over the limit is reported as not a valid test file rather than with a read error.
  if (r.status == FileReadStatus::TooLarge) return failure(name, kNotValidTestFile, what);
  if (!r.ok()) return failure(name, r.reason, what);

  const std::optional<QByteArray> plain = DecipherTestFile(std::move(r.bytes), key);
  // A marker mismatch and a parse failure give the same message, and in both cases the state is
  // left unchanged.
  if (!plain || !readTestFileText(kind, *plain, ctx)) return failure(name, kNotValidTestFile, what);
  TestFileResult ok;
  ok.ok = true;
  ok.fileName = name;
  return ok;
}

}  // namespace evu
