// Test entry of the tests on a real X server with a window manager (run_under_wm.sh starts
// both): the program's windows as a desktop frames and places them.
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>

#include "platform/fonts.h"
#include "x_frames.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY")) {
    std::fprintf(stderr, "no DISPLAY: these tests run on an X server with a window manager (run_under_wm.sh)\n");
    return 1;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  {
    // The window manager announces itself once it manages the screen: within seconds on an
    // idle machine, far longer on a busy one (xfwm4 first starts its settings service).
    constexpr qint64 kComingUpMs = 60000;
    evu::test::XFrames x;
    QElapsedTimer t;
    t.start();
    while (x.connected() && x.windowManagerName().isEmpty() && t.elapsed() < kComingUpMs) QThread::msleep(50);
    if (!x.connected() || x.windowManagerName().isEmpty()) {
      std::fprintf(stderr, "no window manager came up on %s\n", qgetenv("DISPLAY").constData());
      return 1;
    }
    // The desktop's panels come up after the window manager: the program starts on a
    // desktop whose free area has settled, as an examiner's does.
    QRect free = x.freeArea();
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < 1500 && t.elapsed() < kComingUpMs) {
      QThread::msleep(50);
      if (const QRect now = x.freeArea(); now != free) {
        free = now;
        quiet.restart();
      }
    }
    std::printf("window manager: %s, screen %dx%d, free area %d,%d %dx%d\n", qPrintable(x.windowManagerName()),
                x.screenSize().width(), x.screenSize().height(), free.x(), free.y(), free.width(), free.height());
  }
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  evu::installFontSubstitutions();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
