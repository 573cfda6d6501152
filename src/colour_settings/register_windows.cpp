#include "colour_settings/colour_window.h"
#include "platform/window_registration.h"

namespace evu {

// Windows of this folder, by the names other windows open them with.
void registerColourSettingsWindows(WindowFactoryTable& table) {
  for (ColourWindowKind kind : {ColourWindowKind::RightEye, ColourWindowKind::LeftEye, ColourWindowKind::Deviation})
    table.add(colourWindowDesign(kind).name,
              [kind](AppContext& ctx) -> QWidget* { return new ColourWindow(ctx, kind); });
}

}  // namespace evu
