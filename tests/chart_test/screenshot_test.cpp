// Saves pictures of the chart test screens, right and left eye, for the documentation:
// the first colour option, four points taken and the ball just off the fifth target.
// Runs only when EVU_SCREENSHOT_CHART names the folder to write into (under a real or
// virtual X display); otherwise skipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>
#include <cmath>

#include "chart_test/chart_screen.h"
#include "support/fake_platform.h"

using namespace evu;
using namespace evu::test;

TEST(Screenshot, ChartTestScreens) {
  const QString folder = qEnvironmentVariable("EVU_SCREENSHOT_CHART");
  if (folder.isEmpty()) GTEST_SKIP() << "set EVU_SCREENSHOT_CHART to the folder to write into";
  for (const ChartEye eye : {ChartEye::Right, ChartEye::Left}) {
    FakePlatform p;
    p.state.ScreenWidthPx = 1920;
    p.state.ScreenHeightPx = 1080;
    p.state.ScreenSpanDeg = 80;
    p.state.TestCount = 1;
    (eye == ChartEye::Right ? p.state.RightColorOption : p.state.LeftColorOption) = 1;
    ChartTestScreen screen(p.ctx, eye);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    ChartTestArea* area = screen.testArea();
    const double pxPerUnit = area->height() / 80.0;
    // Moves the pointer so that the ball's centre comes to `centre` (chart units).
    auto ballTo = [&](QPointF centre) {
      const double half = ChartTestScreen::kBallTwips / 15.0 / pxPerUnit / 2;
      const QPointF pos((centre.x() - half) * pxPerUnit, (centre.y() - half) * pxPerUnit);
      QMouseEvent e(QEvent::MouseMove, pos, area->mapTo(&screen, pos), area->mapToGlobal(pos), Qt::NoButton,
                    Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(area, &e);
    };
    for (int i = 0; i < 4; ++i) {
      ballTo(screen.run().target(screen.run().askedTarget()) + QPointF(0.3, -0.2));
      QTest::keyClick(area, Qt::Key_Return);
    }
    ballTo(screen.run().target(screen.run().askedTarget()) + QPointF(1.2, 0.8));
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    const QString name = eye == ChartEye::Right ? QStringLiteral("chart_right_eye.png") : QStringLiteral("chart_left_eye.png");
    ASSERT_TRUE(screen.grab().save(QDir(folder).filePath(name)));
  }
}
