#pragma once
// Saving and loading test files: the one layer that touches the disk.
//
//   TestFileResult r = saveTestFile(TestFileKind::Chart, ctx, "1234.evu");
//   if (r.ok) show kFileSavedNotice; else show r.message (file name and reason).
//
//   TestFileResult r = loadTestFile(kindForTestKind(state.TestKind), ctx, path);
//   if (!r.ok) show r.message ("... not a valid test file" or why it can't be read).
//
// Who shows what: these functions show no box at all. The save dialogs show
// kFileSavedNotice ("File is saved ") only when saveTestFile answered ok, and r.message
// otherwise; the file manager shows r.message of a refused load and applies its own
// after-load bookkeeping only after an ok load.
//
// saveTestFile(kind, ctx, fileName)
//   fileName is a bare name inside <program folder>/Testfiles/ (the save dialog's
//   ChosenFileName, extension already added). An empty name does nothing (ok = false,
//   empty message). A name with a folder part, "." or "..", or control characters is
//   refused, and so is a name that is a link or anything but a regular file, or one too
//   long for the folder (writeFileAtomically). The plain text is composed and enciphered
//   in memory and written once, atomically: the folder then holds either the earlier
//   stored file or the new one, never plain text and never a half-written file. A patient with no tests or
//   more than 99 is refused. Only on success: TestFileName becomes the name and the kind's
//   unsaved flag (ChartUnsaved for chart and deviation files, FieldUnsaved for field
//   files) is cleared. A failure leaves TestFileName and the flags as they were.
//
// loadTestFile(kind, ctx, path)
//   path is the full path of a stored file (testFilePath() gives it for a name). The
//   file is read, deciphered and parsed in memory; nothing is written anywhere, and a
//   path that names no file creates none. Only a regular file of at most
//   kMaxTestFileBytes is read; a link is refused, whatever it points to. The shared state takes the file's patient,
//   tests and results only when the whole file is valid; any other outcome leaves the
//   shared state as it was (apart from LineBreak and TestFileKey) and reports "not a
//   valid test file" or why the file can't be read. The loaded-file bookkeeping
//   (ShownTestIndex, FileLoaded, ChartUnsaved, TestFileName, ...) is the caller's.
//
// Both set LineBreak to a lone carriage return, as every test-file routine does, and
// state.TestFileKey to the key in force (see testfile_envelope.h).
#include <QByteArray>
#include <QString>
#include <optional>

namespace evu {

struct AppContext;

enum class TestFileKind { Chart, Deviation, BSV, UFF };

inline const QString kFileSavedNotice = QStringLiteral("File is saved ");
inline const QString kNotValidTestFile = QStringLiteral("not a valid test file");

struct TestFileResult {
  bool ok = false;
  QString fileName;  // the bare name
  QString reason;    // why it failed (empty when ok, or when nothing was asked)
  QString message;   // the notice for the examiner on failure: the file name and the reason
};

// "Quor" and "Velmo" -> Chart, "Torsion" -> Deviation, "BSV", "UFF"; others: nothing.
std::optional<TestFileKind> kindForTestKind(const QString& testKind);
// ".evu", ".trn", ".bsv", ".uff".
QString testFileExtension(TestFileKind kind);

// <program folder>/Testfiles (the folder name is the same for every reader and writer).
QString testFilesFolder(const AppContext& ctx);
QString testFilePath(const AppContext& ctx, const QString& fileName);

// The plain text of the patient's tests of this kind (pure; the filler draws from
// ctx.random).
QByteArray composeTestFile(TestFileKind kind, AppContext& ctx);
// Parses a plain text and, when it is valid as a whole, commits it to ctx.state.
bool readTestFileText(TestFileKind kind, const QByteArray& plain, AppContext& ctx);

TestFileResult saveTestFile(TestFileKind kind, AppContext& ctx, const QString& fileName);
TestFileResult loadTestFile(TestFileKind kind, AppContext& ctx, const QString& path);

// The names the dialogs know them by.
inline TestFileResult SaveQuorFile(AppContext& ctx, const QString& name) { return saveTestFile(TestFileKind::Chart, ctx, name); }
inline TestFileResult SaveTorsionFile(AppContext& ctx, const QString& name) { return saveTestFile(TestFileKind::Deviation, ctx, name); }
inline TestFileResult SaveBSVFile(AppContext& ctx, const QString& name) { return saveTestFile(TestFileKind::BSV, ctx, name); }
inline TestFileResult SaveUFF(AppContext& ctx, const QString& name) { return saveTestFile(TestFileKind::UFF, ctx, name); }
inline TestFileResult ReadQuor(AppContext& ctx, const QString& path) { return loadTestFile(TestFileKind::Chart, ctx, path); }
inline TestFileResult ReadTorsion(AppContext& ctx, const QString& path) { return loadTestFile(TestFileKind::Deviation, ctx, path); }
inline TestFileResult ReadBSV(AppContext& ctx, const QString& path) { return loadTestFile(TestFileKind::BSV, ctx, path); }
inline TestFileResult ReadUFF(AppContext& ctx, const QString& path) { return loadTestFile(TestFileKind::UFF, ctx, path); }

}  // namespace evu
