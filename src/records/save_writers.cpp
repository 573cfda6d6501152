// The writers the save dialogs run, by kind.
#include "records/save_dialog.h"

namespace evu {

TestFileWriter defaultTestFileWriter(SaveKind kind) {
  (void)kind;
  return [](AppContext&, const QString& name, QString* error) {
    if (error) *error = QStringLiteral("The file %1 could not be saved.").arg(name);
    return false;
  };
}

}  // namespace evu
