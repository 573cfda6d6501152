#pragma once
// Program settings kept outside the code: the keys of the test-file cipher and of the
// password file. They are read once at start from "evu.ini" in the program folder:
//
//   [keys]
//   testfile=<key>
//   password=<key>
//
// A key is the whole rest of its line after the "=", whatever characters it holds (";"
// and "#" included), without the blanks around it; a value in double quotes is taken
// exactly as it stands between them (for a key that begins or ends with a blank). Lines
// that begin with ";" or "#" are comments. A missing file or key gives the built-in
// default, so files stay exchangeable between installations that keep the default.
// A file that is there but cannot give a key (unreadable, not a regular file, too large,
// an empty key) leaves the built-in keys in force and says so in `problem`, which the
// main menu shows once at start.
#include <QByteArray>
#include <QString>

namespace evu {

inline constexpr const char* kAppSettingsFileName = "evu.ini";

struct AppSettings {
  QString testFileKey;
  QString passwordKey;
  // Why evu.ini could not give its keys (empty when it could, or when there is none).
  QString problem;

  static QString defaultTestFileKey();
  static QString defaultPasswordKey();
  // Reads `folder`/evu.ini; missing values take the defaults.
  static AppSettings load(const QString& folder);
  // The same from the file's bytes; `fileName` names it in `problem`.
  static AppSettings fromBytes(const QByteArray& bytes, const QString& fileName);
  static AppSettings defaults();

  // The start-up notice for `problem`.
  QString problemNotice() const;
};

}  // namespace evu
