#include "app/program.h"

#include <QCoreApplication>
#include <QDir>

#include "common/safe_file.h"
#include "platform/window_registration.h"

namespace evu {

Program::Program(const QString& programFolder)
    : printers_([programFolder]() -> std::unique_ptr<PrinterService> {
        return std::make_unique<QtPrinterService>(programFolder);
      }) {
  // The menu bars stay in their windows, where the windows' layouts place them: no
  // desktop-wide menu, and so no question to the desktop's message bus at start.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  // Temporary files of saves that were interrupted (power cut, crash) are of no use.
  removeLeftoverTempFiles(programFolder);
  removeLeftoverTempFiles(QDir(programFolder).filePath(QStringLiteral("Testfiles")));
  settings_ = AppSettings::load(programFolder);
  keyboardLights_ = makeSystemKeyboardLights();

  ctx_.state = &state_;
  ctx_.dialogs = &dialogs_;
  ctx_.clock = &clock_;
  ctx_.random = &random_;
  ctx_.system = &shell_;
  ctx_.screen = &screen_;
  ctx_.app = &control_;
  ctx_.printers = &printers_;
  ctx_.keyboardLights = keyboardLights_.get();
  ctx_.settings = &settings_;
  ctx_.programFolder = programFolder;

  registerAllWindows(table_);
  router_ = std::make_unique<QtWindowRouter>(ctx_, table_);
  ctx_.windows = router_.get();
}

Program::~Program() = default;

void Program::start() { router_->open(QStringLiteral("mainC")); }

void Program::finish() { shell_.restore(); }

}  // namespace evu
