#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include "platform/form.h"
#include "support/fake_platform.h"

using namespace evu;

namespace {

struct RouterFixture : ::testing::Test {
  test::FakePlatform p;
  WindowFactoryTable table;
  RouterFixture() {
    table.add(QStringLiteral("one"), [](AppContext& ctx) { return new Form(ctx, QStringLiteral("one")); });
  }
};

}  // namespace

TEST_F(RouterFixture, ClosedWindowIsGoneAndItsSuccessorOpensAfterwards) {
  QtWindowRouter router(p.ctx, table);
  bool closedSeen = false;
  router.open(QStringLiteral("one"), ShowMode::Modal, [&] { closedSeen = true; });
  ASSERT_TRUE(router.isLoaded(QStringLiteral("one")));
  EXPECT_EQ(router.find(QStringLiteral("one"))->windowModality(), Qt::ApplicationModal);
  router.close(QStringLiteral("one"));
  EXPECT_FALSE(router.isLoaded(QStringLiteral("one")));
  EXPECT_FALSE(closedSeen);  // not from inside the close
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  EXPECT_TRUE(closedSeen);
}

TEST_F(RouterFixture, WindowDeletedAfterTheRouterIsHarmless) {
  {
    QtWindowRouter router(p.ctx, table);
    router.open(QStringLiteral("one"));
    router.close(QStringLiteral("one"));  // deletion pending
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  SUCCEED();
}

TEST_F(RouterFixture, UnknownWindowIsReportedNotOpened) {
  QtWindowRouter router(p.ctx, table);
  router.open(QStringLiteral("nowhere"));
  EXPECT_FALSE(router.isLoaded(QStringLiteral("nowhere")));
  EXPECT_EQ(p.dialogs.last().text(), QtWindowRouter::notAvailableText(QStringLiteral("nowhere")));
}

// While the program runs there is always a window on screen: once its first window has
// opened, the last one to go brings the way on, but not while a hand-over is under way
// (the successor opens from the event loop) and not once the program is leaving.
TEST_F(RouterFixture, TheLastWindowGoneShowsTheWayOnOnceTheProgramHasStarted) {
  table.add(QStringLiteral("home"), [](AppContext& ctx) { return new Form(ctx, QStringLiteral("home")); });
  int wayOn = 0;
  table.setWayOn(QStringLiteral("home"), [&wayOn](AppContext&) { ++wayOn; });
  QtWindowRouter router(p.ctx, table);
  auto settle = []() {
    for (int i = 0; i < 5; ++i) {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
    }
  };
  const QString one = QStringLiteral("one"), home = QStringLiteral("home");

  router.open(one);  // before the program's first window
  router.close(one);
  settle();
  EXPECT_EQ(wayOn, 0);

  router.open(home);
  router.open(one);
  router.close(one);
  settle();
  EXPECT_EQ(wayOn, 0);  // the home window is still there

  // Hand-overs: the successor opens in the pass after the close, or once the closed
  // window is deleted.
  router.close(home);
  QTimer::singleShot(0, [&]() { router.open(one); });
  settle();
  EXPECT_EQ(wayOn, 0);
  router.open(home, ShowMode::Modeless, [&]() { router.open(one); });
  router.close(one);
  router.close(home);
  settle();
  EXPECT_EQ(wayOn, 0);
  ASSERT_TRUE(router.isLoaded(one));

  router.close(one);  // the last window
  settle();
  EXPECT_EQ(wayOn, 1);

  router.open(one);
  router.hide(one);  // hidden is gone from the screen too
  settle();
  EXPECT_EQ(wayOn, 2);

  router.show(one);
  p.app.quit();
  router.close(one);
  settle();
  EXPECT_EQ(wayOn, 2);
}
