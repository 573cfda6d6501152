// The acuity test on a scaled desktop (these tests run again with the desktop scaled by 1.5
// and 2): the gratings are worked out and drawn in the monitor's own pixels, as the same
// monitor shows them unscaled: their stripes, their window's size and place, their outline;
// the attention face likewise.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

#include "acuity_test/acuity_levels.h"
#include "acuity_test/face_catch.h"
#include "acuity_test/grating_window.h"
#include "acuity_test/acuity_fixture.h"
#include "support/device_pixels.h"

using namespace evu;
using namespace evu::test;

namespace {

// The acuity windows behind the real router on a monitor of `device` pixels and `mm`
// millimetres, at `ratio` device pixels to a pixel of the desktop; the run started, the
// first display on the side `side` draws.
struct AcuityOn : AcuityWindows {
  AcuityOn(QSize device, QSize mm, double ratio, double side) {
    onMonitor(p, device, ratio, mm);
    p.state.ScreenSizeEntered = -1;
    p.random.setFixed(side);
    p.windows.open(QStringLiteral("pl1"));
    settle();
    setup()->startButton()->click();
    settle();
  }
  ~AcuityOn() { closeAll(); }
  void key(QWidget* to, int k) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(to, &press);
    settle();
  }
  // The gray screen as it paints itself, in the monitor's pixels.
  QImage shown() const { return setup()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// What the unscaled monitor shows of the grating: its stripes within its outline, the
// gray screen's gray beyond it.
QImage gratingAsShownUnscaled(const GratingWindow& g) {
  QImage want = g.canvas().image().convertToFormat(QImage::Format_RGB32);
  const QRegion outline = GratingWindow::outline(
      g.mask() == QRegion(0, 0, g.width(), g.height(), QRegion::Ellipse) ? QStringLiteral("C") : QStringLiteral("S"),
      want.size());
  for (int y = 0; y < want.height(); ++y)
    for (int x = 0; x < want.width(); ++x)
      if (!outline.contains(QPoint(x, y))) want.setPixel(x, y, qRgb(192, 192, 192));
  return want;
}

}  // namespace

// A table of monitors: at every level the stripes, the window and the outline of each
// shape are those of the unscaled monitor, pixel for pixel, in the monitor's own pixels,
// and so is the notice of levels drawn no finer than the one before.
TEST(AcuityDevicePixels, TheGratingsAreThoseOfTheUnscaledMonitor) {
  const double r = QGuiApplication::primaryScreen()->devicePixelRatio();
  struct Case {
    QSize device, mm;
    double side;  // the random draw of the first display: odd (right) or even (left)
  };
  const Case cases[] = {{{3840, 2160}, {600, 340}, 0.0},
                        {{1920, 1080}, {530, 300}, 0.5},
                        // Odd sizes: places half-way into a desktop pixel at the scale 2.
                        {{1365, 767}, {410, 230}, 0.25}};
  for (const Case& c : cases) {
    AcuityOn unscaled(c.device, c.mm, 1.0, c.side);
    AcuityOn scaled(c.device, c.mm, r, c.side);
    ASSERT_NE(scaled.grating(), nullptr);
    const double pxPerMm = double(c.device.width()) / c.mm.width();
    EXPECT_DOUBLE_EQ(scaled.p.state.GratingPxPerMm, pxPerMm) << r;
    // The notice of the levels this monitor draws no finer than the one before.
    EXPECT_EQ(scaled.p.dialogs.texts(), unscaled.p.dialogs.texts()) << r;
    const QString notice = fineLevelNotice(pxPerMm, 100);
    if (!notice.isEmpty()) {
      EXPECT_TRUE(scaled.p.dialogs.sawText(notice)) << qPrintable(notice);
    }
    for (int shape = 0; shape < 2; ++shape) {
      if (shape == 1) {
        // F7: the square window, on a new display drawn to the same side.
        unscaled.key(unscaled.grating(), Qt::Key_F7);
        scaled.key(scaled.grating(), Qt::Key_F7);
      }
      scaled.key(scaled.grating(), Qt::Key_Home);
      unscaled.key(unscaled.grating(), Qt::Key_Home);
      for (int level = 1; level <= kAcuityLevelCount; ++level) {
        if (level > 1) {
          scaled.key(scaled.grating(), Qt::Key_PageDown);
          unscaled.key(unscaled.grating(), Qt::Key_PageDown);
        }
        const QString at = QStringLiteral("ratio %1, %2x%3, shape %4, level %5")
                               .arg(r)
                               .arg(c.device.width())
                               .arg(c.device.height())
                               .arg(shape)
                               .arg(level);
        EXPECT_EQ(scaled.p.state.StripeWidthPx, stripeWidthPx(pxPerMm, acuityLevelTable(100)[level - 1].frequency))
            << qPrintable(at);
        const GratingWindow& g = *scaled.grating();
        const GratingWindow& g1 = *unscaled.grating();
        ASSERT_EQ(g.deviceRect(), g1.deviceRect()) << qPrintable(at);
        EXPECT_EQ(g1.deviceRect(), g1.geometry());
        if (level != 1 && level != 9 && level != kAcuityLevelCount) continue;
        const QImage shown = scaled.shown();
        EXPECT_EQ(pixelsDifferingAround(shown, g.deviceRect(), gratingAsShownUnscaled(g1), qRgb(192, 192, 192)), 0)
            << qPrintable(at);
      }
    }
    // The attention face: the face of 308 pixels of the monitor, in the same place.
    scaled.key(scaled.grating(), Qt::Key_F12);
    unscaled.key(unscaled.grating(), Qt::Key_F12);
    auto* face = qobject_cast<FaceCatch*>(scaled.p.windows.find("FaceCatch"));
    auto* face1 = qobject_cast<FaceCatch*>(unscaled.p.windows.find("FaceCatch"));
    ASSERT_TRUE(face && face1);
    const QRect faceAt(face1->picture()->mapTo(unscaled.setup(), QPoint(0, 0)), face1->picture()->size());
    EXPECT_EQ(faceAt.size(), QSize(308, 308));
    const QImage want = FaceCatch::drawFace(faceAt.size(), QColor(192, 192, 192));
    EXPECT_EQ(pixelsDifferingAround(scaled.shown(), faceAt, want, qRgb(192, 192, 192)), 0) << r;
  }
}
