#pragma once
// Program settings kept outside the code: the keys of the test-file cipher and of the
// password file. They are read once at start from "evu.ini" in the program folder; a
// missing file or key gives the built-in default, so files stay exchangeable between
// installations that keep the default.
#include <QString>

namespace evu {

struct AppSettings {
  QString testFileKey;
  QString passwordKey;

  static QString defaultTestFileKey();
  static QString defaultPasswordKey();
  // Reads `folder`/evu.ini; missing values take the defaults.
  static AppSettings load(const QString& folder);
  static AppSettings defaults();
};

}  // namespace evu
