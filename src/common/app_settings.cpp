/*
 * Reads the [keys] section of the settings file into an AppSettings that starts from the built-in
 * keys, so any key the file does not name keeps its default. load turns a missing file into plain
 * defaults and any other read failure into defaults plus a problem. fromBytes parses the text and
 * records empty keys in the problem, which problemNotice wraps into the start-up message.
 */
#include "common/app_settings.h"

#include <QDir>
#include <QStringList>

#include "common/latin1.h"
#include "common/safe_file.h"

namespace evu {

namespace {

// A section header's name, or a null string when the line opens no section.
QString sectionName(const QString& t) {
  // A header written as "[ Keys ]" gives "Keys", which the caller compares without regard to case.
  if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
    return t.mid(1, t.size() - 2).trimmed();
  return QString();
}

QString valueText(const QString& raw) {
  const QString t = raw.trimmed();
  // Only a value that both starts and ends with a double quote is unquoted, and its inner blanks
  // are kept; a lone quote character stays as it is.
  if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"'))) return t.mid(1, t.size() - 2);
  return t;
}

}  // namespace

// The built-in keys. Changing one makes files written under the old key unreadable.
QString AppSettings::defaultTestFileKey() { return QStringLiteral("Kq7#Vr2mLp9xTz4NwB8sHc5jFd1"); }
QString AppSettings::defaultPasswordKey() { return QStringLiteral("Rv6yEz6sTq8Nr5Gs4Pp8Px2Ef6Sz4Nm6Ox2Us8Ic6"); }

AppSettings AppSettings::defaults() { return {defaultTestFileKey(), defaultPasswordKey(), QString()}; }

AppSettings AppSettings::fromBytes(const QByteArray& bytes, const QString& fileName) {
  AppSettings s = defaults();
  QString text = fromFileBytes(bytes);
  // Turning CR into LF makes CRLF, CR and LF endings alike; the extra empty lines this makes are
  // skipped as blank.
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  bool inKeys = false;
  QStringList empty;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    const QString t = line.trimmed();
    // Comments are recognised only at the start of the trimmed line, so a value may still hold ";"
    // or "#".
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))) continue;
    if (const QString sec = sectionName(t); !sec.isNull()) {
      inKeys = sec.compare(QLatin1String("keys"), Qt::CaseInsensitive) == 0;
      continue;
    }
    // The first "=" splits the name from the value, so a key may itself hold "=".
    const int eq = line.indexOf(QLatin1Char('='));
    // Lines before any section, lines in other sections and lines without "=" are ignored.
    if (!inKeys || eq < 0) continue;
    const QString name = line.left(eq).trimmed();
    QString* target = nullptr;
    if (name.compare(QLatin1String("testfile"), Qt::CaseInsensitive) == 0) target = &s.testFileKey;
    else if (name.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0) target = &s.passwordKey;
    if (!target) continue;
    const QString value = valueText(line.mid(eq + 1));
    // An empty value restores that name's default and is listed under its lower-case name; when a
    // name repeats, the last line wins.
    if (value.isEmpty()) {
      empty << name.toLower();
      *target = name.compare(QLatin1String("testfile"), Qt::CaseInsensitive) == 0 ? defaultTestFileKey()
                                                                                   : defaultPasswordKey();
    } else {
      *target = value;
    }
  }
  if (!empty.isEmpty())
    s.problem = QStringLiteral("%1 holds an empty key (%2)").arg(fileName, empty.join(QStringLiteral(", ")));
  return s;
}

AppSettings AppSettings::load(const QString& folder) {
  const QString path = QDir(folder).filePath(QString::fromLatin1(kAppSettingsFileName));
  const FileRead r = readRegularFile(path, kMaxSettingsFileBytes);
  if (r.status == FileReadStatus::Missing) return defaults();
  if (!r.ok()) {
    AppSettings s = defaults();
    s.problem = QStringLiteral("%1 could not be read: %2").arg(QDir::toNativeSeparators(path), r.reason);
    return s;
  }
  return fromBytes(r.bytes, QDir::toNativeSeparators(path));
}

QString AppSettings::problemNotice() const {
  if (problem.isEmpty()) return {};
  return QStringLiteral("The program settings file %1.\r\n\r\n"
                        "The built-in keys are in use: test files and the password file written "
                        "under other keys cannot be read until the file is mended.")
      .arg(problem);
}

}  // namespace evu
