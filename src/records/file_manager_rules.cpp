/*
 * Gives the file manager its rules apart from its window: the list pattern and rename extension of
 * a test kind, the rename prompt and notices, the decision a rename answer leads to, and the state
 * written after a load. Only applyLoadedFileBookkeeping writes state; decideRename builds on
 * renameTarget, renameExtension and sameTestFileEntry and takes the disk check as an argument, so
 * it reads no files itself.
 */
#include "records/file_manager_rules.h"

#include "records/save_rules.h"

namespace evu {

// Kinds are compared with case; "Quor", "Velmo", an empty kind and any unknown kind all fall
// through to "*.evu".
QString fileManagerPattern(const QString& testKind) {
  if (testKind == QLatin1String("Torsion")) return QStringLiteral("*.trn");
  if (testKind == QLatin1String("BSV")) return QStringLiteral("*.bsv");
  if (testKind == QLatin1String("UFF")) return QStringLiteral("*.uff");
  return QStringLiteral("*.evu");
}

// Unlike the pattern, an unknown kind gets no extension here, so renameTarget keeps the answer
// exactly as typed.
QString renameExtension(const QString& testKind) {
  // A loaded radial chart is a chart file: it keeps the chart files' extension and so
  // stays in the list.
  if (testKind == QLatin1String("Quor") || testKind == QLatin1String("Velmo")) return QStringLiteral(".evu");
  if (testKind == QLatin1String("Torsion")) return QStringLiteral(".trn");
  if (testKind == QLatin1String("BSV")) return QStringLiteral(".bsv");
  if (testKind == QLatin1String("UFF")) return QStringLiteral(".uff");
  return {};
}

// Lines are separated by carriage returns only: two after the old name and one at the end.
QString renamePrompt(const QString& oldName) {
  return QStringLiteral("Old file name: ") + oldName + QStringLiteral("\r\r") +
         QStringLiteral("Enter new file name, minimum 4 characters") + QStringLiteral("\r");
}

// Example: answer "abcd" with ".bsv" gives "abcd.bsv", while "abcd.bsv" stays as it is.
QString renameTarget(const QString& answer, const QString& extension) {
  if (extension.isEmpty() || answer.endsWith(extension, Qt::CaseSensitive)) return answer;
  return answer + extension;
}

// Example: "Abcd.x.BSV" and "abcd.bsv" both give "abcd" before the first dot and ".bsv" as the
// last four lower-case characters, so they match; "abcd.trn" and "abcd.bsv" do not.
bool sameTestFileEntry(const QString& a, const QString& b) {
  const QString la = a.toLower();
  const QString lb = b.toLower();
  return la.section(QLatin1Char('.'), 0, 0) == lb.section(QLatin1Char('.'), 0, 0) &&
         la.right(4) == lb.right(4);
}

RenameDecision decideRename(const QString& answer, const QString& testKind,
                            const QStringList& listed, bool existsOnDisk) {
  RenameDecision d;
  // The length check comes first, so a short answer returns Stop with newName and problem both
  // empty.
  if (answer.size() < kMinimumNewNameLength) return d;  // Stop
  d.newName = renameTarget(answer, renameExtension(testKind));
  // The checks run refusal, then the disk, then the listed entries; the first one that hits
  // decides.
  d.problem = bareFileNameProblem(d.newName);
  if (!d.problem.isEmpty()) {
    d.outcome = RenameDecision::Outcome::Refused;
    return d;
  }
  if (existsOnDisk) {
    d.outcome = RenameDecision::Outcome::Exists;
    return d;
  }
  // The listed entries are compared by sameTestFileEntry's looser match, so a name differing from
  // an entry only in case or in a middle part is also taken.
  for (const QString& entry : listed) {
    if (sameTestFileEntry(entry, d.newName)) {
      d.outcome = RenameDecision::Outcome::Exists;
      return d;
    }
  }
  d.outcome = RenameDecision::Outcome::Rename;
  return d;
}

QString invalidTestFileNotice(const QString& fileName) {
  return QStringLiteral("The file %1 is not a readable test file of this kind.\r\n"
                        "Nothing was loaded.")
      .arg(fileName);
}

QString renameFailedNotice(const QString& oldName, const QString& newName) {
  return QStringLiteral("The file %1 could not be renamed to %2.").arg(oldName, newName);
}

// TestCount - 1 makes the last test in the table the one shown and the last; with TestCount 0 both
// indexes become -1.
void applyLoadedFileBookkeeping(SharedState& s, const QString& fileName) {
  s.ShownTestIndex = s.TestCount - 1;
  s.LastTestIndex = s.TestCount - 1;
  s.RightEyeDone = -1;
  s.LeftEyeDone = -1;
  s.TestDataEntered = 0;
  s.RightTested = QStringLiteral("OD");
  s.LeftTested = QStringLiteral("OS");
  s.PatientEntered = 1;
  s.FileLoaded = 1;
  s.ChartUnsaved = 0;
  s.OpenedFromFile = 1;
  s.BSVTestPending = 0;
  s.UFOFTestPending = 0;
  // A field file just read holds exactly what is on disk.
  if (s.TestKind == QLatin1String("BSV") || s.TestKind == QLatin1String("UFF")) s.FieldUnsaved = 0;
  // TestFileName takes the name as listed, without the folder.
  s.TestFileName = fileName;
}

}  // namespace evu
