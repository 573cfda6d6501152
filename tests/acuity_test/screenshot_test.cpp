// Saves pictures of the acuity windows for the documentation: the set-up window with
// its instructions, and the screen during a run with a round and with a square grating.
// Runs only when EVU_SCREENSHOT_ACUITY names the folder to write into; otherwise skipped.
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "acuity_test/acuity_fixture.h"

namespace evu::test {
namespace {

using AcuityScreenshot = AcuityFixture;

// The screen as the child sees it: the gray set-up window with the shaped grating on it
// (the display itself where there is one).
QImage screenDuringRun(AcuitySetupWindow* setup, GratingWindow* grating) {
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    if (QScreen* s = setup->screen()) return s->grabWindow(0).toImage();
  QImage screen = setup->grab().toImage();
  QPainter painter(&screen);
  painter.setClipRegion(grating->mask().translated(grating->pos()));
  painter.drawPixmap(grating->pos(), grating->grab());
  return screen;
}

TEST_F(AcuityScreenshot, SetUpWindowAndGratings) {
  const QString folder = qEnvironmentVariable("EVU_SCREENSHOT_ACUITY");
  if (folder.isEmpty()) GTEST_SKIP() << "set EVU_SCREENSHOT_ACUITY to the folder to write into";
  p.windows.open(QStringLiteral("pl1"));
  settle();
  ASSERT_NE(setup(), nullptr);
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  ASSERT_TRUE(setup()->grab().save(QDir(folder).filePath(QStringLiteral("acuity_pl1.png"))));

  p.random.setFixed(0.5);  // left
  setup()->startButton()->click();
  settle();
  ASSERT_NE(grating(), nullptr);
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  ASSERT_TRUE(screenDuringRun(setup(), grating()).save(QDir(folder).filePath(QStringLiteral("acuity_round_grating.png"))));

  p.random.setFixed(0.0);  // right
  key(Qt::Key_4, QStringLiteral("4"));
  key(Qt::Key_F7);
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  ASSERT_TRUE(screenDuringRun(setup(), grating()).save(QDir(folder).filePath(QStringLiteral("acuity_square_grating.png"))));
}

}  // namespace
}  // namespace evu::test
