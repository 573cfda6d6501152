// Velmo EVU: orthoptic and eye-movement examination workstation.
#include <QApplication>
#include <clocale>

#include "app/program.h"
#include "platform/fonts.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Numbers are written and read with "." whatever the desktop's language.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("Velmo EVU"));
  // The main menu closes itself to reload and to start the acuity test; the program
  // ends only through its exit steps.
  QApplication::setQuitOnLastWindowClosed(false);
  evu::installFontSubstitutions();

  evu::Program program(QCoreApplication::applicationDirPath());
  // Another program on the same folder: the examiner was told, and this one ends.
  if (!program.start()) return 1;
  const int rc = app.exec();
  program.finish();
  return rc;
}
