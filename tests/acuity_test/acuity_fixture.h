#pragma once
// The acuity windows behind the real router, on a 1920 x 1080 screen of 500 x 281 mm
// (15 twips to the pixel: 28800 x 16200 twips), with the Caps Lock light faked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "acuity_test/grating_window.h"
#include "acuity_test/setup_window.h"
#include "platform/window_registration.h"
#include "support/fake_platform.h"

namespace evu::test {

// The acuity windows behind the real router, on the fake screen as it is set.
struct AcuityWindows {
  AcuityWindows() {
    registerAllWindows(table);
    p.windows.useRealWindows(p.ctx, table);
  }
  // Every acuity window closed, and what that posts run.
  void closeAll() {
    for (const char* name : {"FaceCatch", "SPrinter", "VAList", "pl2", "pl1", "mainC"}) p.windows.close(QString::fromLatin1(name));
    settle();
  }
  void settle() {
    for (int i = 0; i < 10; ++i) {
      p.app.runPosted();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QApplication::processEvents();
    }
  }
  AcuitySetupWindow* setup() const { return qobject_cast<AcuitySetupWindow*>(p.windows.find("pl1")); }
  GratingWindow* grating() const { return qobject_cast<GratingWindow*>(p.windows.find("pl2")); }

  FakePlatform p;
  WindowFactoryTable table;
};

class AcuityFixture : public ::testing::Test, public AcuityWindows {
 protected:
  void SetUp() override {
    SharedState& s = p.state;
    s.ScreenWidthMm = 500;
    s.ScreenHeightMm = 281;
    s.ScreenSizeEntered = -1;
  }
  void TearDown() override { closeAll(); }

  // pl1 open with the run started (the grating up).
  void startRun() {
    p.windows.open(QStringLiteral("pl1"));
    settle();
    ASSERT_NE(setup(), nullptr);
    setup()->startButton()->click();
    settle();
    ASSERT_NE(grating(), nullptr);
  }
  void key(int k, const QString& text = QString(), Qt::KeyboardModifiers mods = Qt::NoModifier) {
    ASSERT_NE(grating(), nullptr);
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QApplication::sendEvent(grating(), &press);
    settle();
  }
  // One key press to `to` as it stands, nothing run afterwards.
  static void press(QWidget* to, int k) {
    ASSERT_NE(to, nullptr);
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(to, &e);
  }
  // The gray level as the examiner sees it, in agreement everywhere: the level, the
  // scroll bar, its button's caption and the stripes.
  void expectGrayShown(int g) {
    EXPECT_EQ(p.state.PLGrayLevel, g);
    ASSERT_NE(setup(), nullptr);
    EXPECT_EQ(setup()->grayScrollBar()->value(), g);
    EXPECT_TRUE(setup()->grayFinishButton()->text().startsWith(QStringLiteral("Gray Scale:  %1 /").arg(g)))
        << setup()->grayFinishButton()->text().toStdString();
    ASSERT_NE(grating(), nullptr);
    EXPECT_EQ(grating()->canvas().image().pixelColor(0, 10), QColor(g, g, g));
  }

};

}  // namespace evu::test
