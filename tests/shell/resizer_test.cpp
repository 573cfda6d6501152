#include <gtest/gtest.h>

#include <QLabel>
#include <QMenuBar>
#include <memory>

#include "platform/form.h"
#include "shell/resizer.h"
#include "support/fake_platform.h"

using namespace evu;
using evu::test::FakePlatform;

namespace {

QFont pointFont(double pt) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPointSizeF(pt);
  return f;
}

struct ResizerFixture : ::testing::Test {
  FakePlatform p;  // 15 twips per pixel
  std::unique_ptr<Form> form = std::make_unique<Form>(p.ctx, "dou2");
  QLabel* label = nullptr;

  void SetUp() override {
    form->setDesignSizeTwips(10000, 8000);
    label = new QLabel(QStringLiteral("x"), form.get());
    label->setFont(pointFont(10));
    form->placeTwips(label, 1000, 500, 2000, 400);
    form->show();
  }
  QRectF labelTwips() const {
    const QRect g = label->geometry();
    return QRectF(g.x() * 15.0, g.y() * 15.0, g.width() * 15.0, g.height() * 15.0);
  }
};

}  // namespace

TEST_F(ResizerFixture, FirstCallRegistersThenWidthScalesControlsAndFonts) {
  ResizeForm(form.get(), true);  // registers, moves nothing
  EXPECT_EQ(resizerRegisteredCount(form.get()), 1);
  EXPECT_EQ(labelTwips(), QRectF(1005, 495, 1995, 405));  // the design rounded to pixels

  form->resizeTwips(15000, 8000);
  ResizeForm(form.get(), true);
  EXPECT_EQ(labelTwips(), QRectF(1500, 495, 3000, 405));  // 1500, 500, 3000 x 400 to the pixel
  EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 15.0);

  // Taller only: fonts keep their size (they follow the width).
  form->resizeTwips(10000, 16000);
  ResizeForm(form.get(), true);
  EXPECT_EQ(labelTwips(), QRectF(1005, 1005, 1995, 795));
  EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 10.0);
}

TEST_F(ResizerFixture, RepeatedScalingDoesNotDrift) {
  ResizeForm(form.get(), true);
  // Many odd sizes, then back to the design: the layout comes back exactly.
  for (int w : {7777, 12345, 9001, 20011, 6000}) {
    form->resizeTwips(w, w * 0.8);
    ResizeForm(form.get(), true);
  }
  form->resizeTwips(10000, 8000);
  ResizeForm(form.get(), true);
  EXPECT_EQ(label->geometry(), form->rectFromTwips(1000, 500, 2000, 400));
  EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 10.0);
}

TEST_F(ResizerFixture, HiddenMinimisedParkedAndReopenedWindows) {
  form->hide();
  ResizeForm(form.get(), true);
  EXPECT_EQ(resizerRegisteredCount(form.get()), 0);  // hidden: not registered
  form->show();
  auto* parked = new QLabel(form.get());
  form->placeTwips(parked, 2000, 2000, 1000, 1000);
  parked->show();
  ResizeForm(form.get(), true);
  EXPECT_EQ(resizerRegisteredCount(form.get()), 1);

  parked->move(-3000, parked->y());
  form->resizeTwips(20000, 16000);
  ResizeForm(form.get(), true);
  EXPECT_EQ(parked->x(), -3000);  // parked controls stay parked
  EXPECT_EQ(parked->geometry().top(), form->pxY(4000));
  EXPECT_EQ(parked->width(), form->pxX(2000));

  // The same window name opened again is scaled from the first one's design.
  auto again = std::make_unique<Form>(p.ctx, "dou2");
  again->resizeTwips(20000, 16000);
  auto* l2 = new QLabel(again.get());
  l2->setFont(pointFont(10));
  again->placeTwips(l2, 1000, 500, 2000, 400);  // as designed, but the window is bigger
  again->show();
  ResizeForm(again.get(), true);
  EXPECT_EQ(resizerRegisteredCount(again.get()), 1);
  EXPECT_EQ(l2->geometry(), again->rectFromTwips(2000, 1000, 4000, 800));
  EXPECT_DOUBLE_EQ(l2->font().pointSizeF(), 20.0);
}

TEST_F(ResizerFixture, TagsAndMenuBars) {
  auto* bar = new QMenuBar(form.get());
  bar->setGeometry(0, 0, 100, 20);
  auto* fixedFont = new QLabel(form.get());
  fixedFont->setFont(pointFont(9.75));
  fixedFont->setProperty("resizerTag", "noFontResize");
  form->placeTwips(fixedFont, 0, 3000, 1000, 300);
  ResizeForm(form.get(), true);
  form->resizeTwips(20000, 8000);
  ResizeForm(form.get(), true);
  EXPECT_EQ(bar->geometry(), QRect(0, 0, 100, 20));  // menu bars are not controls
  EXPECT_DOUBLE_EQ(fixedFont->font().pointSizeF(), 9.75);
  EXPECT_EQ(fixedFont->width(), form->pxX(2000));

  // With scaleAll false only AutoResize controls move.
  label->setProperty("resizerTag", "AutoResize");
  fixedFont->setProperty("resizerTag", "AutoResize NoResize");
  form->resizeTwips(10000, 8000);
  ResizeForm(form.get(), false);
  EXPECT_EQ(label->geometry(), form->rectFromTwips(1000, 500, 2000, 400));
  EXPECT_EQ(fixedFont->width(), form->pxX(2000));
}
