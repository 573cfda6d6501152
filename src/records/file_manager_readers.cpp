// The readers the file manager runs, by kind.
#include "records/file_manager.h"

#include <QFileInfo>

namespace evu {

TestFileReader defaultTestFileReader() {
  return [](AppContext&, const QString& path, QString* error) {
    if (error) *error = QStringLiteral("%1 could not be read.").arg(QFileInfo(path).fileName());
    return false;
  };
}

}  // namespace evu
