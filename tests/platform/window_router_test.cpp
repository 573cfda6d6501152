#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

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
