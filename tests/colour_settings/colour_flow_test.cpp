// The colour windows as the examiner reaches them, with the real windows: from the
// right-eye chart test screen on its saved-colour option, F3, a colour change, Save and
// Exit; the fresh test screen draws in the new colour, and the main menu's exit offers
// to keep the changed colours in the settings file.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include "chart_test/chart_screen.h"
#include "colour_settings/colour_window.h"
#include "platform/window_registration.h"
#include "shell/main_menu.h"
#include "shell/settings_file.h"
#include "support/fake_platform.h"

using namespace evu;
using namespace evu::test;

namespace {

struct ColourFlow : ::testing::Test {
  FakePlatform p;
  WindowFactoryTable table;

  void SetUp() override {
    registerAllWindows(table);
    p.windows.useRealWindows(p.ctx, table);
    p.state.ScreenHeightPx = 1080;
    p.state.ScreenSpanDeg = 80;
    p.state.ChartLinesHidden = -1;
    p.state.RightColorOption = 1;
  }
  void TearDown() override { settle(); }
  void settle() {
    for (int i = 0; i < 5; ++i) {
      p.app.runPosted();
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  ChartTestScreen* screen() const { return qobject_cast<ChartTestScreen*>(p.windows.find("TestRtN")); }
  ColourWindow* colours() const { return qobject_cast<ColourWindow*>(p.windows.find("ColorRE")); }
};

}  // namespace

TEST_F(ColourFlow, ChangedColoursReachTheTestScreenAndTheSettingsFile) {
  // An installation with its screen size entered (no test runs without one).
  ASSERT_FALSE(writeInstalledSettings(p, 400, 300, QStringLiteral("Clinic")).has_value());
  p.windows.open("mainC");
  p.windows.open("mainA");
  p.windows.open("TestRtN");
  settle();
  ASSERT_NE(screen(), nullptr);
  QTest::keyClick(screen()->testArea(), Qt::Key_Return);
  QTest::keyClick(screen()->testArea(), Qt::Key_Return);
  ASSERT_EQ(screen()->run().pointCount(), 2);

  // F3 with points taken asks first; No keeps the run where it was.
  p.dialogs.answer(MsgAnswer::No);
  QTest::keyClick(screen()->testArea(), Qt::Key_F3);
  settle();
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Are you sure you want to cancel testing"));
  ASSERT_NE(screen(), nullptr);
  EXPECT_EQ(screen()->run().pointCount(), 2);
  EXPECT_EQ(colours(), nullptr);

  QTest::keyClick(screen()->testArea(), Qt::Key_F3);
  settle();
  EXPECT_EQ(screen(), nullptr);
  ColourWindow* w = colours();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  // Modeless, as every window of a test in progress: the menus stay open beside it.
  EXPECT_EQ(w->windowModality(), Qt::NonModal);

  // Background red to its minimum with the keyboard, green one step down; then Save, Exit.
  QTest::keyClick(w->backSlider(0), Qt::Key_Home);
  QTest::keyClick(w->backSlider(1), Qt::Key_Left);
  EXPECT_EQ(w->backLabel(0)->text(), QStringLiteral("Red = 0"));
  QTest::mouseClick(w->saveButton(), Qt::LeftButton);
  EXPECT_EQ(p.state.RightBackColor, QStringLiteral(" 0, 141, 138"));
  EXPECT_EQ(p.state.ColorsChanged, -1);
  QTest::mouseClick(w->exitButton(), Qt::LeftButton);
  settle();
  EXPECT_EQ(colours(), nullptr);

  // A fresh test screen, in the new background.
  ChartTestScreen* fresh = screen();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->isVisible());
  EXPECT_EQ(fresh->run().pointCount(), 0);
  EXPECT_EQ(fresh->testArea()->grab().toImage().pixelColor(5, 5), QColor(0, 141, 138));

  // Leaving the program asks about the changed colours and keeps them.
  p.dialogs.clear();
  fresh->close();
  settle();
  auto* menu = qobject_cast<MainMenu*>(p.windows.find("mainC"));
  ASSERT_NE(menu, nullptr);
  menu->menuEntry("Exit")->trigger();
  const QStringList texts = p.dialogs.texts();
  ASSERT_GE(texts.size(), 2);
  EXPECT_TRUE(texts.contains(QStringLiteral("Before exiting would you like to save changed test screen colors")));
  EXPECT_EQ(texts.last(), QStringLiteral("New test screen colors saved"));
  EXPECT_EQ(p.app.quitCount, 1);
  SharedState file;
  file.AppFolder = p.state.AppFolder;
  ReadHN(file);
  EXPECT_EQ(file.RightBackColor, QStringLiteral(" 0, 141, 138"));
  EXPECT_EQ(file.RightLineColor, QStringLiteral(" 122, 221, 235"));
}
