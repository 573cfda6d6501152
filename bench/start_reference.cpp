// The yardstick for the program's start: a bare Qt window with one label, which ends as
// soon as it is on the screen (its first expose and the paint that follows it). Compare
// with start_menu; bench/start_compare.py runs both.
//
//   start_reference            the label window at its own size
//   start_reference 866 720    the same window at a given size (the main menu's)
#include <QApplication>
#include <QLabel>
#include <cstdlib>

#include "start_exit.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label(QStringLiteral("Velmo EVU"));
  if (argc >= 3) label.resize(std::atoi(argv[1]), std::atoi(argv[2]));
  label.show();
  exitOnFirstExpose(label);
  return app.exec();
}
