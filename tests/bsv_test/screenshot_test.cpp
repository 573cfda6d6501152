// Saves pictures of the field-of-BSV screens for the documentation. Runs only when
// EVU_SCREENSHOT_BSV names the file to write (the screen mid-run); with
// EVU_SCREENSHOT_BSV_START also the screen before the test. Otherwise skipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <memory>

#include "bsv_test/centre_bsv_screen.h"
#include "support/fake_platform.h"

using namespace evu;
using namespace evu::test;

namespace {

// A field screen of `Screen` on a 1920 x 1080 test screen, shown and settled; its picture
// before the test is saved when the variable `startVariable` names a file.
template <class Screen>
std::unique_ptr<Screen> shownScreen(FakePlatform& p, int everyOtherMeridian, const char* startVariable) {
  p.state.ScreenWidthPx = 1920;
  p.state.ScreenHeightPx = 1080;
  p.state.EveryOtherMeridian = everyOtherMeridian;
  p.state.TestCount = 1;
  p.state.TestInfo.reset(1);
  p.state.BallStepPx = 1.5f;
  auto w = std::make_unique<Screen>(p.ctx);
  w->show();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  const QString start = qEnvironmentVariable(startVariable);
  if (!start.isEmpty()) {
    EXPECT_TRUE(w->grab().save(start));
  }
  return w;
}

// Advances the fake clock by `ms`, running what falls due each millisecond.
void pump(FakePlatform& p, qint64 ms) {
  for (qint64 i = 0; i < ms; ++i) {
    p.clock.advance(1);
    p.app.runPosted();
  }
}

TEST(Screenshot, CentreBsvScreen) {
  const QString midRun = qEnvironmentVariable("EVU_SCREENSHOT_BSV");
  if (midRun.isEmpty()) GTEST_SKIP() << "set EVU_SCREENSHOT_BSV to the picture file to write";
  FakePlatform p;
  auto w = shownScreen<CentreBsvScreen>(p, -1, "EVU_SCREENSHOT_BSV_START");
  w->startButton()->click();
  // Meridians 0 and 30 entered early, meridian 60 under way.
  for (int m = 0; m < 2; ++m) {
    pump(p, BallPause::kCentreMs + 150 * 15 + 1);
    w->run().keyEnter();
    pump(p, 15);
  }
  pump(p, BallPause::kCentreMs + 190 * 15 + 1);
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  ASSERT_TRUE(w->grab().save(midRun));
}

}  // namespace

namespace {

// The diplopia-centre screen mid-run, after the first entry of meridian 30 (written when
// EVU_SCREENSHOT_DIP names the file); with EVU_SCREENSHOT_DIP_START also before the test.
TEST(Screenshot, DiplopiaScreen) {
  const QString midRun = qEnvironmentVariable("EVU_SCREENSHOT_DIP");
  if (midRun.isEmpty()) GTEST_SKIP() << "set EVU_SCREENSHOT_DIP to the picture file to write";
  FakePlatform p;
  auto w = shownScreen<DiplopiaScreen>(p, 0, "EVU_SCREENSHOT_DIP_START");
  w->startButton()->click();
  pump(p, BallPause::kDiplopiaMs + 60 * 15 + 1);
  w->run().keyEnter();
  pump(p, 150 * 15);
  w->run().keyEnter();
  pump(p, BallPause::kDiplopiaMs + 80 * 15 + 1);
  w->run().keyEnter();
  pump(p, 100 * 15);
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  ASSERT_TRUE(w->grab().save(midRun));
}

}  // namespace
