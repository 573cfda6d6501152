#pragma once
// What every window is handed: the shared state and the platform seams.
#include "common/shared_state.h"
#include "platform/seams.h"

namespace evu {

class PrinterService;  // printing seam (platform/printing.h)
struct AppSettings;    // program settings (common/app_settings.h)
class KeyboardLights;  // the Caps Lock light (platform/keyboard_lights.h)

struct AppContext {
  SharedState* state = nullptr;
  Dialogs* dialogs = nullptr;
  WindowRouter* windows = nullptr;
  Clock* clock = nullptr;
  RandomSource* random = nullptr;
  SystemShell* system = nullptr;
  ScreenInfo* screen = nullptr;
  AppControl* app = nullptr;
  PrinterService* printers = nullptr;
  // The Caps Lock light; nullptr: there is none to switch.
  KeyboardLights* keyboardLights = nullptr;
  const AppSettings* settings = nullptr;
  // The program folder (settings files, Testfiles/, work/), without a trailing separator.
  QString programFolder;
};

}  // namespace evu
