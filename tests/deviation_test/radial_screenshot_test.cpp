// Saves pictures of the deviation test screen, curved and circular grid, and its first
// notice drawn on it, for the documentation. Runs only when EVU_SCREENSHOT_DEVIATION names the folder to write into
// (under a real or virtual X display); otherwise skipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "deviation_test/radial_screen.h"
#include "platform/qt_platform.h"
#include "support/fake_platform.h"

using namespace evu;
using namespace evu::test;

namespace {

// A patient's first deviation test on a screen of 1920 x 1080 pixels.
void aNewTestOnAFullHdScreen(SharedState& s) {
  s.ScreenWidthPx = 1920;
  s.ScreenHeightPx = 1080;
  s.PdPerDeg = static_cast<float>(100.0 / 45.0);
  s.TestCount = 1;
  s.TestInfo.reset(1);
}

}  // namespace

TEST(Screenshot, DeviationTestScreen) {
  const QString folder = qEnvironmentVariable("EVU_SCREENSHOT_DEVIATION");
  if (folder.isEmpty()) GTEST_SKIP() << "set EVU_SCREENSHOT_DEVIATION to the folder to write into";
  for (bool circular : {false, true}) {
    FakePlatform p;
    aNewTestOnAFullHdScreen(p.state);
    p.state.DeviationGridCircular = circular ? -1 : 0;
    RadialScreen w(p.ctx);
    w.show();
    auto key = [&](Qt::Key k) {
      p.clock.advance(RadialScreen::kMovePauseMs);
      QTest::keyClick(w.court(), k);
    };
    // The right eye done on the curved grid; on the circular grid the line half-way
    // to the upper middle position, turned a little.
    if (!circular) {
      for (int i = 0; i < 9; ++i) key(Qt::Key_Return);
      for (int i = 0; i < 7; ++i) key(Qt::Key_Right);
      for (int i = 0; i < 3; ++i) key(Qt::Key_Up);
    } else {
      key(Qt::Key_Return);
      for (int i = 0; i < 6; ++i) key(Qt::Key_Left);
      for (int i = 0; i < 4; ++i) key(Qt::Key_Down);
      for (int i = 0; i < 5; ++i) key(Qt::Key_PageDown);
    }
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    const QPixmap shot = w.grab();
    const QString name = circular ? QStringLiteral("Radial9D_circular.png") : QStringLiteral("Radial9D_curved.png");
    ASSERT_TRUE(shot.save(QDir(folder).filePath(name)));
  }
}

// The screen's first notice, with the program's own boxes: drawn on the screen, looked at
// while it waits, then answered.
TEST(Screenshot, DeviationScreensFirstNotice) {
  const QString folder = qEnvironmentVariable("EVU_SCREENSHOT_DEVIATION");
  if (folder.isEmpty()) GTEST_SKIP() << "set EVU_SCREENSHOT_DEVIATION to the folder to write into";
  FakePlatform p;
  aNewTestOnAFullHdScreen(p.state);
  QtDialogs boxes(p.screen);
  p.ctx.dialogs = &boxes;
  RadialScreen w(p.ctx);
  w.show();
  bool saved = false;
  QTimer looker;
  QObject::connect(&looker, &QTimer::timeout, [&]() {
    auto* box = w.findChild<QMessageBox*>();
    if (!box || !box->isVisible()) return;
    looker.stop();
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    saved = w.grab().save(QDir(folder).filePath(QStringLiteral("Radial9D_notice.png")));
    box->button(QMessageBox::Ok)->click();
  });
  looker.start(20);
  p.app.runPosted();
  EXPECT_TRUE(saved) << "the notice was not drawn on the screen";
  p.ctx.dialogs = &p.dialogs;
}
