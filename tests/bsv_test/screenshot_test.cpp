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

TEST(Screenshot, CentreBsvScreen) {
  const QString midRun = qEnvironmentVariable("EVU_SCREENSHOT_BSV");
  if (midRun.isEmpty()) GTEST_SKIP() << "set EVU_SCREENSHOT_BSV to the picture file to write";
  FakePlatform p;
  p.state.ScreenWidthPx = 1920;
  p.state.ScreenHeightPx = 1080;
  p.state.EveryOtherMeridian = -1;
  p.state.TestCount = 1;
  p.state.TestInfo.reset(1);
  p.state.BallStepPx = 1.5f;
  auto w = std::make_unique<CentreBsvScreen>(p.ctx);
  w->show();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  const QString start = qEnvironmentVariable("EVU_SCREENSHOT_BSV_START");
  if (!start.isEmpty()) {
    ASSERT_TRUE(w->grab().save(start));
  }
  auto pump = [&p](qint64 ms) {
    for (qint64 i = 0; i < ms; ++i) {
      p.clock.advance(1);
      p.app.runPosted();
    }
  };
  w->startButton()->click();
  // Meridians 0 and 30 entered early, meridian 60 under way.
  for (int m = 0; m < 2; ++m) {
    pump(BallPause::kCentreMs + 150 * 15 + 1);
    w->run().keyEnter();
    pump(15);
  }
  pump(BallPause::kCentreMs + 190 * 15 + 1);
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
  p.state.ScreenWidthPx = 1920;
  p.state.ScreenHeightPx = 1080;
  p.state.EveryOtherMeridian = 0;
  p.state.TestCount = 1;
  p.state.TestInfo.reset(1);
  p.state.BallStepPx = 1.5f;
  auto w = std::make_unique<DiplopiaScreen>(p.ctx);
  w->show();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  const QString start = qEnvironmentVariable("EVU_SCREENSHOT_DIP_START");
  if (!start.isEmpty()) {
    ASSERT_TRUE(w->grab().save(start));
  }
  auto pump = [&p](qint64 ms) {
    for (qint64 i = 0; i < ms; ++i) {
      p.clock.advance(1);
      p.app.runPosted();
    }
  };
  w->startButton()->click();
  pump(BallPause::kDiplopiaMs + 60 * 15 + 1);
  w->run().keyEnter();
  pump(150 * 15);
  w->run().keyEnter();
  pump(BallPause::kDiplopiaMs + 80 * 15 + 1);
  w->run().keyEnter();
  pump(100 * 15);
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  ASSERT_TRUE(w->grab().save(midRun));
}

}  // namespace
