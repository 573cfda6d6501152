// The program's start up to its main menu on the screen: the program put together as
// main() does it (src/app/program.*), the main menu opened, and the process ended at
// the menu's first expose and paint. A separate executable, so that the running program
// has no way to end itself this way. Compare with start_reference; bench/start_compare.py
// runs both.
#include <QApplication>
#include <clocale>

#include "app/program.h"
#include "platform/fonts.h"
#include "start_exit.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("Velmo EVU"));
  QApplication::setQuitOnLastWindowClosed(false);
  evu::installFontSubstitutions();

  evu::Program program(QCoreApplication::applicationDirPath());
  program.start();
  QWidget* menu = program.context().windows->find(QStringLiteral("mainC"));
  if (!menu) return 1;
  exitOnFirstExpose(*menu);
  return app.exec();
}
