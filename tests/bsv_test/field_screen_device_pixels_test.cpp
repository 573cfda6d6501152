// The field-of-BSV screens on a scaled desktop (these tests run again with the desktop
// scaled by 1.5 and 2): the court, its grid and the ball are worked out and drawn in the
// monitor's own pixels, pixel for pixel as the same monitor shows them unscaled, and an
// entry records the ball's place in those pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <memory>

#include "bsv_test/centre_bsv_screen.h"
#include "support/device_pixels.h"

using namespace evu;
using namespace evu::test;

namespace {

// A field screen on a monitor of `device` pixels shown at `ratio` device pixels to a pixel
// of the desktop, with the screen geometry the main menu derives from the desktop.
struct FieldScreenOn {
  FakePlatform p;
  std::unique_ptr<FieldTestScreen> screen;

  FieldScreenOn(bool diplopia, QSize device, double ratio) {
    onMonitor(p, device, ratio, QSize(530, 300));
    SharedState& s = p.state;
    s.EveryOtherMeridian = 0;
    s.TestCount = 1;
    s.LastTestIndex = 0;
    s.TestInfo.reset(1);
    if (diplopia) screen = std::make_unique<DiplopiaScreen>(p.ctx);
    else screen = std::make_unique<CentreBsvScreen>(p.ctx);
  }
  const std::array<QPointF, 49>& points() {
    if (auto* c = dynamic_cast<CentreBsvScreen*>(screen.get())) return c->run().points();
    return static_cast<DiplopiaScreen*>(screen.get())->run().points();
  }
  void pump(qint64 ms) {
    for (qint64 i = 0; i < ms; ++i) {
      p.clock.advance(1);
      p.app.runPosted();
    }
  }
};

TEST(FieldScreenDevicePixels, CourtAndBallAsTheSameMonitorShowsThemUnscaled) {
  const double ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
  for (const bool diplopia : {false, true})
    for (const QSize device : {QSize(1920, 1080), QSize(1440, 900)}) {
      SCOPED_TRACE(testing::Message() << (diplopia ? "CentreDipD " : "CentreBSVL ") << device.width() << "x"
                                      << device.height() << " at the ratio " << ratio);
      FieldScreenOn unscaled(diplopia, device, 1.0);
      FieldScreenOn scaled(diplopia, device, ratio);
      FieldTestScreen& w = *scaled.screen;
      w.show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
      const QRect court = unscaled.screen->court()->geometry();
      EXPECT_EQ(court.height(), device.height());
      EXPECT_EQ(scaled.screen->canvas().size(), court.size());
      EXPECT_EQ(scaled.screen->ballRectPx(), unscaled.screen->ballRectPx());

      // Started: the ball waits on the centre; then 40 steps out along meridian 0.
      for (FieldScreenOn* f : {&unscaled, &scaled}) f->screen->StartButton();
      QApplication::processEvents();
      QImage shown = grabDevicePixels(w);
      ASSERT_GE(shown.width(), device.width());
      EXPECT_EQ(stimulusPixelsDiffering(shown, unscaledScreenPicture(device, *unscaled.screen->court()), w,
                                        *w.court()),
                0);
      const int pause = diplopia ? BallPause::kDiplopiaMs : BallPause::kCentreMs;
      for (FieldScreenOn* f : {&unscaled, &scaled}) f->pump(pause + 40 * kBallStepPeriodMs);
      QApplication::processEvents();
      ASSERT_EQ(scaled.screen->ballRectPx(), unscaled.screen->ballRectPx());
      EXPECT_GT(scaled.screen->ballRectPx().center().x(), court.width() / 2 + 5);
      shown = grabDevicePixels(w);
      EXPECT_EQ(stimulusPixelsDiffering(shown, unscaledScreenPicture(device, *unscaled.screen->court()), w,
                                        *w.court()),
                0);

      // A click anywhere on the court records the ball's place in the monitor's pixels.
      QTest::mouseClick(unscaled.screen->court(), Qt::LeftButton, {}, QPoint(5, 5));
      QTest::mouseClick(w.court(), Qt::LeftButton, {}, QPoint(5, 5));
      const int slot = diplopia ? 48 : 1;
      const QPointF at = scaled.points()[slot];
      EXPECT_EQ(at, unscaled.points()[slot]);
      EXPECT_NEAR(at.y(), device.height() / 2.0, 1.0);
      EXPECT_GT(at.x(), court.width() / 2.0 + 5);
    }
}

}  // namespace
