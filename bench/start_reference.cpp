// The yardstick for the program's start: a bare Qt window with one label, which ends as
// soon as it is on the screen (its first expose and the paint that follows it). Compare
// with start_menu; bench/start_compare.py runs both.
#include <QApplication>
#include <QLabel>

#include "start_exit.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label(QStringLiteral("Velmo EVU"));
  label.show();
  exitOnFirstExpose(label);
  return app.exec();
}
