// Saves pictures of the UFOF test screen during a run, for the documentation. Runs only
// when EVU_SCREENSHOT_UFFTESTD (full field) or EVU_SCREENSHOT_UFFTESTD_NC (Newcastle)
// names the file to write, and the left eye waiting after the switch when
// EVU_SCREENSHOT_UFFTESTD_OS does; otherwise skipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QPushButton>
#include <memory>

#include "support/fake_platform.h"
#include "ufof_test/uff_screen.h"

namespace evu::test {
namespace {

void setUp(FakePlatform& p, const char* mode, const char* eye) {
  SharedState& s = p.state;
  p.screen.size = QSize(1280, 800);
  s.ScreenWidthMm = 520;
  s.ScreenHeightMm = 325;
  s.ScreenWidthPx = 1280;
  s.ScreenHeightPx = 800;
  s.PxPerMmX = 1280.0 / 520;
  s.IPDMm = 62;
  s.BallSizePx = 7;
  s.BallStepPx = 3.0f;
  s.TestCount = 1;
  s.LastTestIndex = 0;
  s.TestInfo.reset(1);
  s.UFOFMode = QString::fromLatin1(mode);
  s.UFOFEye = QString::fromLatin1(eye);
}

void saveRunningScreen(const char* variable, const char* mode) {
  const QString target = qEnvironmentVariable(variable);
  if (target.isEmpty()) GTEST_SKIP() << "set " << variable << " to the picture file to write";
  FakePlatform p;
  setUp(p, mode, "OD");
  auto screen = std::make_unique<UffTestScreen>(p.ctx);
  screen->show();
  screen->startButton()->click();
  // The second meridian, some way out.
  for (int i = 0; i < BallPause::kUfofMs + 60 * 15; ++i) {
    p.clock.advance(1);
    p.app.runPosted();
  }
  screen->run().keyEnter();
  for (int i = 0; i < BallPause::kUfofMs + 90 * 15; ++i) {
    p.clock.advance(1);
    p.app.runPosted();
  }
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  ASSERT_TRUE(screen->grab().save(target));
}

TEST(UffScreenshot, FullField) { saveRunningScreen("EVU_SCREENSHOT_UFFTESTD", "FF"); }
TEST(UffScreenshot, Newcastle) { saveRunningScreen("EVU_SCREENSHOT_UFFTESTD_NC", "NC"); }

// The left eye's Newcastle screen as the eye switch leaves it: " Paused" beside "Test OS".
TEST(UffScreenshot, LeftEyeReady) {
  const QString target = qEnvironmentVariable("EVU_SCREENSHOT_UFFTESTD_OS");
  if (target.isEmpty()) GTEST_SKIP() << "set EVU_SCREENSHOT_UFFTESTD_OS to the picture file to write";
  FakePlatform p;
  setUp(p, "NC", "OS");
  p.state.UfofScreen.TestStopped = -1;
  auto screen = std::make_unique<UffTestScreen>(p.ctx);
  screen->show();
  for (int i = 0; i < 60; ++i) {
    p.clock.advance(1);
    p.app.runPosted();
  }
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  ASSERT_TRUE(screen->grab().save(target));
}

}  // namespace
}  // namespace evu::test
