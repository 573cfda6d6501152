// Velmo EVU: orthoptic and eye-movement examination workstation.
#include <QApplication>
#include <QDir>
#include <clocale>

#include "common/app_settings.h"
#include "common/safe_file.h"
#include "common/shared_state.h"
#include "platform/fonts.h"
#include "platform/printing.h"
#include "platform/qt_platform.h"
#include "platform/window_registration.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Numbers are written and read with "." whatever the desktop's language.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("Velmo EVU"));
  // The main menu closes itself to reload and to start the acuity test; the program
  // ends only through its exit steps.
  QApplication::setQuitOnLastWindowClosed(false);
  evu::installFontSubstitutions();

  evu::SharedState state;
  evu::QtScreenInfo screen;
  evu::QtDialogs dialogs(screen);
  evu::QtClock clock;
  evu::QtRandom random;
  evu::LinuxSystemShell shell;
  evu::QtAppControl control;
  // Temporary files of saves that were interrupted (power cut, crash) are of no use.
  const QString programFolder = QCoreApplication::applicationDirPath();
  evu::removeLeftoverTempFiles(programFolder);
  evu::removeLeftoverTempFiles(QDir(programFolder).filePath(QStringLiteral("Testfiles")));
  const evu::AppSettings settings = evu::AppSettings::load(QCoreApplication::applicationDirPath());
  evu::QtPrinterService printers(QCoreApplication::applicationDirPath());

  evu::AppContext ctx;
  ctx.state = &state;
  ctx.dialogs = &dialogs;
  ctx.clock = &clock;
  ctx.random = &random;
  ctx.system = &shell;
  ctx.screen = &screen;
  ctx.app = &control;
  ctx.printers = &printers;
  ctx.settings = &settings;
  ctx.programFolder = QCoreApplication::applicationDirPath();

  evu::WindowFactoryTable table;
  evu::registerAllWindows(table);
  evu::QtWindowRouter router(ctx, table);
  ctx.windows = &router;

  router.open(QStringLiteral("mainC"));
  const int rc = app.exec();
  shell.restore();
  return rc;
}
