// The UFOF screen on a scaled desktop (these tests run again with the desktop scaled by
// 1.5 and 2): the court, moved toward the tested eye, its background and the ball are
// worked out and drawn in the monitor's own pixels, pixel for pixel as the same monitor
// shows them unscaled, and an entry records the ball's place in those pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <memory>

#include "support/device_pixels.h"
#include "shell/screen_geometry.h"
#include "support/fake_platform.h"
#include "ufof_test/uff_screen.h"

using namespace evu;
using namespace evu::test;

namespace {

// The UFOF screen on a 530 x 300 mm monitor of `device` pixels shown at `ratio` device
// pixels to a pixel of the desktop, with the screen geometry the main menu derives from the
// desktop; IPD 60 mm, ball 5.
struct UffScreenOn {
  FakePlatform p;
  std::unique_ptr<UffTestScreen> screen;

  UffScreenOn(const char* mode, const char* eye, QSize device, double ratio) {
    onMonitor(p, device, ratio, QSize(530, 300));
    SharedState& s = p.state;
    s.IPDMm = 60;
    s.BallSizePx = 5;
    s.TestCount = 1;
    s.LastTestIndex = 0;
    s.TestInfo.reset(1);
    s.UFOFMode = QString::fromLatin1(mode);
    s.UFOFEye = QString::fromLatin1(eye);
    screen = std::make_unique<UffTestScreen>(p.ctx);
  }
  void pump(qint64 ms) {
    for (qint64 i = 0; i < ms; ++i) {
      p.clock.advance(1);
      p.app.runPosted();
    }
  }
};

TEST(UffScreenDevicePixels, CourtAndBallAsTheSameMonitorShowsThemUnscaled) {
  const double ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
  struct Case {
    const char* mode;
    const char* eye;
    QSize device;
  } cases[] = {{"NC", "OD", {1920, 1080}}, {"FF", "OS", {1920, 1080}}, {"FF", "OD", {1440, 900}},
               {"NC", "OS", {1440, 900}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.eye << " " << c.device.width() << "x" << c.device.height()
                                    << " at the ratio " << ratio);
    UffScreenOn unscaled(c.mode, c.eye, c.device, 1.0);
    UffScreenOn scaled(c.mode, c.eye, c.device, ratio);
    UffTestScreen& w = *scaled.screen;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect court = unscaled.screen->court()->geometry();
    EXPECT_EQ(court.size(), QSize(c.device.height(), c.device.height()));
    EXPECT_NE(court.center().x(), c.device.width() / 2);  // moved toward the eye
    EXPECT_EQ(scaled.screen->placement().left, unscaled.screen->placement().left);
    EXPECT_EQ(scaled.screen->canvas().size(), court.size());
    EXPECT_TRUE(scaled.p.dialogs.shown().isEmpty());  // the court lies on the screen

    // Started: the ball waits on the centre; then 40 steps out along the first meridian.
    for (UffScreenOn* f : {&unscaled, &scaled}) f->screen->StartButton();
    QApplication::processEvents();
    QImage shown = grabDevicePixels(w);
    ASSERT_GE(shown.width(), c.device.width());
    EXPECT_EQ(stimulusPixelsDiffering(shown, unscaledScreenPicture(c.device, *unscaled.screen->court()), w, *w.court()),
              0);
    for (UffScreenOn* f : {&unscaled, &scaled}) f->pump(BallPause::kUfofMs + 40 * kBallStepPeriodMs);
    QApplication::processEvents();
    ASSERT_EQ(scaled.screen->ballRectPx(), unscaled.screen->ballRectPx());
    EXPECT_GT(scaled.screen->ballRectPx().center().x(), court.width() / 2 + 5);
    shown = grabDevicePixels(w);
    EXPECT_EQ(stimulusPixelsDiffering(shown, unscaledScreenPicture(c.device, *unscaled.screen->court()), w, *w.court()),
              0);

    // A click anywhere on the court records the ball's place in the monitor's pixels.
    QTest::mouseClick(unscaled.screen->court(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(w.court(), Qt::LeftButton, {}, QPoint(5, 5));
    const QPointF at = scaled.screen->run().entered(1);
    EXPECT_EQ(at, unscaled.screen->run().entered(1));
    EXPECT_NEAR(at.y(), c.device.height() / 2.0, 1.0);
    EXPECT_GT(at.x(), court.width() / 2.0 + 5);
  }
}

}  // namespace
