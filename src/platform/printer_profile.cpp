/*
 * Reads and rewrites INI-style profile text and binds it to printer.ini in the program folder.
 * Reading walks the lines, tracks the current section, and returns the first matching key. Writing
 * does one of three things: it replaces the first matching key in the first matching section, adds
 * the key to that section, or appends the section at the end. The whole text is then written back
 * atomically. PrinterPorts is never stored in the file: reads come from the ports source and
 * writes are refused.
 */
#include "platform/printer_profile.h"

#include <QDir>
#include <QFile>

#include "common/latin1.h"
#include "common/safe_file.h"

namespace evu {

namespace {

const QString kPortsSection = QStringLiteral("PrinterPorts");

QStringList splitLines(const QString& text) {
  QString t = text;
  // Line ends are made uniform first, so CRLF text splits into the same lines. A trailing newline
  // leaves an empty last piece, which is dropped so each rewrite adds no blank line.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = t.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// The section a line opens, or a null string when it opens none.
QString sectionOf(const QString& line) {
  const QString t = line.trimmed();
  // "  [ Windows ] " opens section "Windows"; a line with text outside the brackets opens none.
  if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
    return t.mid(1, t.size() - 2).trimmed();
  return QString();
}

bool keyMatches(const QString& line, const QString& key, QString* value) {
  // Only the first '=' splits the line, so a value may hold '='. Keys compare without case and
  // surrounding spaces.
  const int eq = line.indexOf(QLatin1Char('='));
  if (eq < 0) return false;
  if (line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) return false;
  if (value) *value = line.mid(eq + 1).trimmed();
  return true;
}

}  // namespace

QString profileValue(const QString& text, const QString& section, const QString& key) {
  bool inSection = false;
  for (const QString& line : splitLines(text)) {
    const QString s = sectionOf(line);
    if (!s.isNull()) {
      // A later header with the same name turns matching back on, so its entries are searched too;
      // the first match in text order wins.
      inSection = s.compare(section, Qt::CaseInsensitive) == 0;
      continue;
    }
    QString v;
    if (inSection && keyMatches(line, key, &v)) return v;
  }
  return QString();
}

QString profileWithValue(const QString& text, const QString& section, const QString& key,
                         const QString& value) {
  QStringList lines = splitLines(text);
  const QString entry = key + QLatin1Char('=') + value;
  int sectionStart = -1, sectionEnd = -1;  // lines of the section's body: [start, end)
  for (int i = 0; i < lines.size(); ++i) {
    const QString s = sectionOf(lines[i]);
    if (s.isNull()) continue;
    // Only the first matching section is edited, and its body ends at the next header of any name.
    if (sectionStart >= 0 && sectionEnd < 0) sectionEnd = i;
    if (sectionStart < 0 && s.compare(section, Qt::CaseInsensitive) == 0) sectionStart = i + 1;
  }
  if (sectionStart < 0) {
    // A blank line keeps the new section apart from non-empty text before it.
    if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines.append(QString());
    lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
    lines.append(entry);
  } else {
    if (sectionEnd < 0) sectionEnd = static_cast<int>(lines.size());
    bool replaced = false;
    for (int i = sectionStart; i < sectionEnd; ++i) {
      if (keyMatches(lines[i], key, nullptr)) {
        lines[i] = entry;
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      // After the section's last non-empty line.
      int at = sectionEnd;
      while (at > sectionStart && lines[at - 1].trimmed().isEmpty()) --at;
      lines.insert(at, entry);
    }
  }
  return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

ProgramPrinterProfile::ProgramPrinterProfile(const QString& programFolder, PortsSource ports)
    : path_(QDir(programFolder).filePath(fileName())), ports_(std::move(ports)) {}

QString ProgramPrinterProfile::readString(const QString& section, const QString& key) const {
  // Ports are looked up by printer name without regard to case, and without a source every ports
  // read is empty.
  if (section.compare(kPortsSection, Qt::CaseInsensitive) == 0) {
    if (!ports_) return QString();
    for (const auto& [name, entry] : ports_())
      if (name.compare(key, Qt::CaseInsensitive) == 0) return entry;
    return QString();
  }
  const FileRead r = readRegularFile(path_, kMaxSettingsFileBytes);
  if (!r.ok()) return QString();
  return profileValue(fromFileBytes(r.bytes), section, key);
}

bool ProgramPrinterProfile::writeString(const QString& section, const QString& key, const QString& value,
                                        QString* why) {
  auto fail = [why](const QString& text) {
    if (why) *why = text;
    return false;
  };
  const QString shownPath = QDir::toNativeSeparators(path_);
  // The ports section lists what is installed; it is not the program's to change.
  if (section.compare(kPortsSection, Qt::CaseInsensitive) == 0)
    return fail(QStringLiteral("The installed printers are not stored in %1.").arg(shownPath));
  if (!isSingleByte(section) || !isSingleByte(key) || !isSingleByte(value) || key.contains(QLatin1Char('=')) ||
      value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r')))
    return fail(QStringLiteral("The entry holds characters that %1 cannot store.").arg(shownPath));
  // A profile that is there but cannot be read is not replaced: its other entries would
  // be lost. The examiner learns why, and so what to mend.
  QString text;
  const FileRead r = readRegularFile(path_, kMaxSettingsFileBytes);
  if (r.ok()) text = fromFileBytes(r.bytes);
  else if (r.status != FileReadStatus::Missing)
    return fail(QStringLiteral("The printer file %1 cannot be read, so it is not replaced.\r\n%2")
                    .arg(shownPath, reasonSentence(r.reason)));
  const FileWrite w = writeFileAtomically(path_, toFileBytes(profileWithValue(text, section, key, value)));
  if (!w.ok)
    return fail(QStringLiteral("The printer file %1 could not be written.\r\n%2").arg(shownPath, reasonSentence(w.reason)));
  return true;
}

void ProgramPrinterProfile::announceChange(const QString& section) {
  // Every reader of the profile reads the file afresh, so nobody has to be told.
  (void)section;
}

}  // namespace evu
