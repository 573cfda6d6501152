/*
 * Holds the window-free name rules that the save dialogs and the file manager share. A typed name
 * is turned into a proposal with withExtension, is then screened by isIgnoredSaveName,
 * bareFileNameProblem and nameLengthProblem, and is looked up in the Testfiles folder with
 * existingEntryName. markOwnTestFile and isHeldPatientsFile form a pair. The first stores a file
 * name together with patientFileKey at that moment, and the second later accepts that file only
 * while the key is still the same.
 */
#include "records/save_rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "common/safe_file.h"

namespace evu {

// Only the field kind depends on testKind. Any field kind other than "BSV" or "UFF" gets an empty
// extension, which endsWithExtension treats as always present.
QString saveExtension(SaveKind kind, const QString& testKind) {
  switch (kind) {
    case SaveKind::Chart: return QStringLiteral(".evu");
    case SaveKind::Deviation: return QStringLiteral(".trn");
    case SaveKind::Field:
      if (testKind == QLatin1String("BSV")) return QStringLiteral(".bsv");
      if (testKind == QLatin1String("UFF")) return QStringLiteral(".uff");
      return {};
  }
  // Reached only for a SaveKind value outside the three cases.
  return {};
}

bool endsWithExtension(const QString& name, const QString& extension) {
  if (extension.isEmpty()) return true;
  // right() returns the whole name when it is shorter than the extension, so "evu" never matches
  // ".evu".
  const QString tail = name.right(extension.size());
  // Only an all-lower or all-upper ending counts, so "a.Evu" is not seen as ending in ".evu", and
  // withExtension turns it into "a.Evu.evu".
  return tail == extension.toLower() || tail == extension.toUpper();
}

QString withExtension(const QString& name, const QString& extension) {
  // For example, "smith" with ".evu" gives "smith.evu", while "SMITH.EVU" is returned unchanged.
  return endsWithExtension(name, extension) ? name : name + extension.toLower();
}

SaveProposal proposeSaveName(const QString& testFileName, const QString& fileNumber,
                             const QString& extension) {
  SaveProposal p;
  // When both TestFileName and the file number are empty, the proposal is the bare extension, such
  // as ".evu". isIgnoredSaveName then drops it because it begins with ".".
  p.testFileName = testFileName.isEmpty() ? fileNumber : testFileName;
  p.proposal = withExtension(p.testFileName, extension);
  return p;
}

bool isIgnoredSaveName(const QString& name) {
  return name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1String("*."));
}

QString pathPartProblem(const QString& name) {
  // Control characters are codes 0 to 31 plus DEL (127). When a name has several faults, the
  // control-character notice is the one reported.
  for (QChar c : name) {
    if (c.unicode() < 32 || c.unicode() == 127)
      return QStringLiteral("A file name must not contain control characters.");
  }
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
    return QStringLiteral("A file name must not contain a folder (\"/\" or \"\\\").");
  if (name.contains(QLatin1Char(':')))
    return QStringLiteral("A file name must not contain a drive (\":\").");
  return {};
}

// The checks run in a fixed order: empty, then place parts, then a leading dot, then refused
// characters. Only the first problem found is returned.
QString bareFileNameProblem(const QString& name) {
  if (name.isEmpty()) return QStringLiteral("The file name is empty.");
  if (const QString p = pathPartProblem(name); !p.isEmpty()) return p;
  if (name.startsWith(QLatin1Char('.')))
    return QStringLiteral("A file name must not begin with \".\".");
  static const QString refused = QStringLiteral("*?\"<>|");
  for (QChar c : name) {
    if (refused.contains(c))
      return QStringLiteral("A file name must not contain any of the characters * ? \" < > |.");
  }
  return {};
}

QString nameLengthProblem(const QString& folder, const QString& name) {
  // fileNameLengthProblem only decides whether the name is too long. The notice is then rebuilt
  // from the folder's byte limit and the name's length in QFile::encodeName bytes, so a non-ASCII
  // character can count as more than one byte.
  if (fileNameLengthProblem(folder, name).isEmpty()) return {};
  return QStringLiteral("A file name can hold at most %1 bytes in this folder; this one has %2.")
      .arg(maxWritableNameBytes(folder))
      .arg(QFile::encodeName(name).size());
}

QString unreplaceableFileNotice(const QString& name, const QString& problem) {
  // The notices break their lines with "\r\n", as the other notices below do.
  return QStringLiteral("The file %1 cannot be replaced: %2.\r\nPlease choose another name.").arg(name, problem);
}

QString refusedNameNotice(const QString& name, const QString& problem) {
  return QStringLiteral("\"%1\" cannot be used as a file name.\r\n%2\r\n"
                        "Please type a file name only; the file is kept in the Testfiles folder.")
      .arg(name, problem);
}

QString replaceFileQuestion(const QString& name) {
  return QStringLiteral("The file %1 already exists.\r\nDo you want to replace it?").arg(name);
}

bool isOwnTestFile(const QString& name, const QString& testFileName, const QString& extension) {
  // An empty held name never matches, even when `name` is empty or is the extension alone.
  if (testFileName.isEmpty()) return false;
  return name.compare(withExtension(testFileName, extension), Qt::CaseInsensitive) == 0 ||
         name.compare(testFileName, Qt::CaseInsensitive) == 0;
}

QString patientFileKey(const SharedState& s) {
  // The unit separator (0x1f) keeps neighbouring fields from running together. PatientLoadCount is
  // included, so reloading the same patient gives a new key and unmarks the earlier file.
  const QChar sep(0x1f);
  return s.PatientName + sep + s.DateOfBirth + sep + s.FileNumber + sep + s.TestKind + sep +
         QString::number(s.PatientLoadCount);
}

void markOwnTestFile(SharedState& s, const QString& fileName) {
  s.OwnTestFile = fileName;
  s.OwnTestFilePatient = patientFileKey(s);
}

bool isHeldPatientsFile(const SharedState& s, const QString& existingName) {
  // All three conditions must hold: a marked name, a case-insensitive match, and a key unchanged
  // since markOwnTestFile.
  return !s.OwnTestFile.isEmpty() && existingName.compare(s.OwnTestFile, Qt::CaseInsensitive) == 0 &&
         s.OwnTestFilePatient == patientFileKey(s);
}

QString existingEntryName(const QString& folder, const QString& name) {
  if (name.isEmpty()) return {};
  QDir dir(folder);
  // isSymLink catches a link whose target is missing, which exists() reports as absent. Such a
  // link is still returned as the entry of that name.
  if (QFileInfo::exists(dir.filePath(name)) || QFileInfo(dir.filePath(name)).isSymLink()) return name;
  // Hidden and system entries are included, so that a case-variant name cannot hide from the
  // check. The first case-insensitive match in the listing order wins.
  const QStringList entries =
      dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QString& e : entries)
    if (e.compare(name, Qt::CaseInsensitive) == 0) return e;
  return {};
}

QStringList listFilesByPattern(const QString& folder, const QString& pattern) {
  const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(pattern),
                              QRegularExpression::CaseInsensitiveOption);
  QStringList out;
  // Links are never listed: a link could lead out of the folder.
  const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot);
  for (const QString& e : entries)
    if (re.match(e).hasMatch()) out << e;
  std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    // Names that are equal apart from case are ordered by exact code units, so "A.evu" sorts
    // before "a.evu" and the order stays fixed.
    return c != 0 ? c < 0 : a < b;
  });
  return out;
}

}  // namespace evu
