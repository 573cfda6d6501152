#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QPixmap>

// The ball cursor drawn at build time is a 32 x 32 icon with a transparent corner and
// an opaque centre, and Qt can make a cursor of it.
TEST(InstallLayout, BallCursorIconLoads) {
  QImage icon(QStringLiteral(EVU_BALL_ICON));
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.size(), QSize(32, 32));
  EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(icon.pixel(16, 16)), 255);
  const QCursor cursor(QPixmap::fromImage(icon));
  EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
}
