#pragma once
// The running program put together: the shared state, the Qt platform seams, the
// settings, the printers and the window router, handed to every window as one
// AppContext. main() makes one over the program folder and opens the main menu; the
// start-up benchmark and the start-up test make the same one.
//
// Nothing here loads the printing libraries: the printer service is made on the first
// print (see LazyPrinterService). The program's style is Qt's own, with a drawn picture
// for the menu bars' overflow button (Qt's is a file, whose reading loads every
// image-format plugin).
#include <QString>
#include <memory>

#include "app/folder_lock.h"
#include "common/app_settings.h"
#include "common/shared_state.h"
#include "platform/keyboard_lights.h"
#include "platform/printing.h"
#include "platform/qt_platform.h"
#include "platform/window_router.h"

namespace evu {

class Program {
 public:
  // Takes the program folder's lock (see FolderLock) and, holding it, clears what
  // interrupted saves left in `programFolder` and its Testfiles/ folder; reads the
  // settings there. From here on SIGXFSZ is ignored, so that a write over the file-size
  // limit fails as a write. A QApplication must exist.
  explicit Program(const QString& programFolder);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Opens the main menu "mainC". When the folder's lock is refused (another program
  // holds it, or the lock file cannot be used), tells the examiner so instead, opens
  // nothing and returns false: this program then ends.
  bool start();
  // Gives back what the run changed on the desktop; called once the event loop ended.
  void finish();

  AppContext& context() { return ctx_; }
  // Whether the printer service has been made (it is on the first print).
  bool printersMade() const { return printers_.made(); }

 private:
  FolderLock lock_;
  SharedState state_;
  QtScreenInfo screen_;
  QtDialogs dialogs_{screen_};
  QtClock clock_;
  QtRandom random_;
  LinuxSystemShell shell_;
  QtAppControl control_;
  AppSettings settings_;
  LazyPrinterService printers_;
  std::unique_ptr<KeyboardLights> keyboardLights_;
  AppContext ctx_;
  WindowFactoryTable table_;
  std::unique_ptr<QtWindowRouter> router_;
};

}  // namespace evu
