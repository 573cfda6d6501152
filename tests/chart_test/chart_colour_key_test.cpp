#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "chart_test/chart_screen.h"
#include "support/fake_platform.h"

using namespace evu;
using namespace evu::test;

// F3 hands the screen over to its colour window, which starts the run afresh
// afterwards: points already taken are not dropped without asking.
TEST(ChartScreen, ColourKeyAsksBeforeDroppingPointsTaken) {
  struct Case { ChartEye eye; MsgAnswer answer; bool handedOver; const char* window; };
  const Case cases[] = {{ChartEye::Right, MsgAnswer::No, false, "ColorRE"},
                        {ChartEye::Right, MsgAnswer::Yes, true, "ColorRE"},
                        {ChartEye::Left, MsgAnswer::No, false, "ColorLE"},
                        {ChartEye::Left, MsgAnswer::Yes, true, "ColorLE"}};
  for (const Case& c : cases) {
    FakePlatform p;
    p.state.ScreenHeightPx = 1080;
    p.state.TestCount = 1;
    auto screen = std::make_unique<ChartTestScreen>(p.ctx, c.eye);
    screen->show();
    QTest::keyClick(screen->testArea(), Qt::Key_Return);
    ASSERT_EQ(screen->run().pointCount(), 1);
    p.dialogs.answer(c.answer);
    QTest::keyClick(screen->testArea(), Qt::Key_F3);
    p.app.runPosted();
    ASSERT_EQ(p.dialogs.shown().size(), 1);
    EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Are you sure you want to cancel testing"));
    EXPECT_EQ(p.dialogs.last().title(), QStringLiteral("EVU - PEM"));
    EXPECT_EQ(p.dialogs.last().message.buttons, MsgButtons::YesNo);
    EXPECT_EQ(p.windows.opened(QString::fromLatin1(c.window)), c.handedOver);
    EXPECT_FALSE(p.windows.openedModal(QString::fromLatin1(c.window)));
    EXPECT_EQ(screen->isVisible(), !c.handedOver);
    // No keeps the run where it was: the point stays and the next one is asked.
    if (!c.handedOver) {
      EXPECT_EQ(screen->run().pointCount(), 1);
      EXPECT_EQ(screen->run().askedTarget(), 17);
    }
  }
}
