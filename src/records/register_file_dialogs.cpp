/*
 * Adds the file manager and the three save dialogs to the window factory table under their form
 * names. Each entry builds a new window for the given context when it is called. The three save
 * names match SaveDialog::formNameOf for Chart, Deviation and Field, so the Form name and the
 * registered name agree.
 */
#include "platform/window_registration.h"
#include "records/file_manager.h"
#include "records/save_dialog.h"

namespace evu {

void registerFileDialogs(WindowFactoryTable& table) {
  table.add(QStringLiteral("FileManager"), [](AppContext& ctx) -> QWidget* { return new FileManager(ctx); });
  table.add(QStringLiteral("Save2"),
            [](AppContext& ctx) -> QWidget* { return new SaveDialog(ctx, SaveKind::Chart); });
  table.add(QStringLiteral("SaveTorsion"),
            [](AppContext& ctx) -> QWidget* { return new SaveDialog(ctx, SaveKind::Deviation); });
  table.add(QStringLiteral("SaveBSV2"),
            [](AppContext& ctx) -> QWidget* { return new SaveDialog(ctx, SaveKind::Field); });
}

}  // namespace evu
