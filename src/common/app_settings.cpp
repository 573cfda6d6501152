#include "common/app_settings.h"

#include <QDir>
#include <QSettings>

namespace evu {

// The built-in keys. Changing one makes files written under the old key unreadable.
QString AppSettings::defaultTestFileKey() { return QStringLiteral("Kq7#Vr2mLp9xTz4NwB8sHc5jFd1"); }
QString AppSettings::defaultPasswordKey() { return QStringLiteral("Rv3nQx8tLm6Wc2Hp9Yd4Ks7Gf1Jb5Tz0Mq3Xe8Na6"); }

AppSettings AppSettings::defaults() { return {defaultTestFileKey(), defaultPasswordKey()}; }

AppSettings AppSettings::load(const QString& folder) {
  AppSettings s = defaults();
  const QString path = QDir(folder).filePath(QStringLiteral("evu.ini"));
  if (!QFile::exists(path)) return s;
  QSettings ini(path, QSettings::IniFormat);
  const QString tk = ini.value(QStringLiteral("keys/testfile")).toString();
  if (!tk.isEmpty()) s.testFileKey = tk;
  const QString pk = ini.value(QStringLiteral("keys/password")).toString();
  if (!pk.isEmpty()) s.passwordKey = pk;
  return s;
}

}  // namespace evu
