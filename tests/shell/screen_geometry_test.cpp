#include <gtest/gtest.h>

#include "shell/main_menu_actions.h"
#include "shell/screen_geometry.h"
#include "shell/settings_file.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"

using namespace evu;
using evu::test::FakePlatform;

TEST(ScreenGeometry, TestingDistances) {
  struct Case { double side, mm, cm; } cases[] = {
      {250, 149, 15}, {300, 179, 18}, {622, 371, 37}, {400, 238, 24}, {32767, 19525, 1952}, {1e6, 595877, 59588}};
  for (const auto& c : cases) {
    EXPECT_EQ(testingDistanceMm(c.side), c.mm) << c.side;
    EXPECT_EQ(testingDistanceCm(c.side), c.cm) << c.side;
  }
}

TEST(ScreenGeometry, RSZFormDerivesTheGeometry) {
  ShellState s;
  s.ScreenWidthMm = 1107;
  s.ScreenHeightMm = 622;
  test::FakeScreen screen;  // 1920 x 1080 at 15 twips per pixel
  const QSizeF menu = RSZForm(s, screen);
  EXPECT_NEAR(s.ScreenAspect, 1.78, 0.005);
  EXPECT_DOUBLE_EQ(s.ScreenShortLongRatio, 0.562);
  EXPECT_DOUBLE_EQ(s.TwipsPerMmX, 28800.0 / 1107);
  EXPECT_DOUBLE_EQ(s.TwipsPerMmY, 16200.0 / 622);
  EXPECT_EQ(s.ScreenWidthPx, 1920.0f);
  EXPECT_EQ(s.ScreenHeightPx, 1080.0f);
  EXPECT_DOUBLE_EQ(s.PxPerMmX, 1920.0 / 1107);
  EXPECT_DOUBLE_EQ(s.PxPerMmY, 1080.0 / 622);
  EXPECT_FLOAT_EQ(s.PdPerDeg, 100.0f / 45.0f);
  EXPECT_NEAR(menu.width(), 28800 * 0.6, 0.01);
  EXPECT_NEAR(menu.height(), 16200 * 0.87, 0.01);

  ShellState square;
  square.ScreenWidthMm = square.ScreenHeightMm = 400;
  RSZForm(square, screen);
  EXPECT_EQ(square.ScreenAspect, 1.0f);
  EXPECT_EQ(square.ScreenShortLongRatio, 1.0);

  ShellState portrait;
  portrait.ScreenWidthMm = 300;
  portrait.ScreenHeightMm = 600;
  RSZForm(portrait, screen);
  EXPECT_EQ(portrait.ScreenAspect, 2.0f);
  EXPECT_EQ(portrait.ScreenShortLongRatio, 0.5);
}

namespace {
// The test screens' geometry on a monitor of 600 x 340 mm, `desktop` pixels of the desktop at
// `ratio`, its own pixels `device` where the toolkit's rounding would miss them; the main
// menu derives the state's from it into `s`.
TestScreenPixels monitorPixels(ShellState& s, QSize desktop, double ratio, QSize device = QSize()) {
  s.ScreenWidthMm = 600;
  s.ScreenHeightMm = 340;
  test::FakeScreen screen;
  screen.size = desktop;
  screen.ratio = ratio;
  screen.device = device;
  RSZForm(s, screen);
  return testScreenPixels(s, &screen);
}
}  // namespace

// The test screens' pixels on a scaled desktop: the same monitor's own pixels, as it has
// them unscaled; on an unscaled desktop the state's values.
TEST(ScreenGeometry, TestScreenPixelsAreThoseOfTheUnscaledMonitor) {
  struct Case {
    QSize desktop;  // the monitor in the desktop's pixels
    double ratio;
    QSize device;
  } cases[] = {{{3840, 2160}, 1.0, {3840, 2160}}, {{1920, 1080}, 2.0, {3840, 2160}}, {{2560, 1440}, 1.5, {3840, 2160}}};
  for (const Case& c : cases) {
    ShellState s;
    const TestScreenPixels t = monitorPixels(s, c.desktop, c.ratio);
    EXPECT_EQ(t.ratio, c.ratio);
    EXPECT_EQ(t.screen, c.device) << c.ratio;
    EXPECT_EQ(t.widthPx, 3840.0f) << c.ratio;
    EXPECT_EQ(t.heightPx, 2160.0f) << c.ratio;
    EXPECT_DOUBLE_EQ(t.pxPerMmX, 3840.0 / 600) << c.ratio;
    EXPECT_DOUBLE_EQ(t.pxPerMmY, 2160.0 / 340) << c.ratio;
    // The desktop's own geometry, which the menus and results windows use, is scaled.
    EXPECT_EQ(s.ScreenHeightPx, static_cast<float>(c.desktop.height()));
  }
}

// A test screen's window in device pixels: covering the monitor, the monitor's own pixels,
// also where the desktop's size times the ratio is a pixel over or short of them; any other
// window as the toolkit scales it.
TEST(ScreenGeometry, ATestScreenCoveringTheMonitorSpansItsOwnPixels) {
  struct Case {
    QSize device;  // the monitor's own pixels
    double ratio;
    QSize desktop;  // the monitor in the desktop's pixels
    QSize other;    // a window of another size, and its device pixels
    QSize otherDevice;
  } cases[] = {{{1920, 1080}, 1.0, {1920, 1080}, {1600, 900}, {1600, 900}},
               {{2880, 1800}, 1.75, {1646, 1029}, {1645, 1029}, {2879, 1801}},
               {{1280, 1024}, 1.75, {731, 585}, {730, 584}, {1278, 1022}},
               {{2048, 1152}, 1.25, {1638, 922}, {1638, 921}, {2048, 1151}}};
  for (const Case& c : cases) {
    ShellState s;
    const TestScreenPixels t = monitorPixels(s, c.desktop, c.ratio, c.ratio != 1.0 ? c.device : QSize());
    EXPECT_EQ(t.devicePixelsOf(c.desktop), c.device) << c.ratio;
    EXPECT_EQ(t.devicePixelsOf(c.other), c.otherDevice) << c.ratio;
  }
}

namespace {
struct TdistFixture : ::testing::Test {
  FakePlatform p;
  void SetUp() override {
    p.state.ScreenWidthMm = 400;
    p.state.ScreenHeightMm = 300;
    p.state.ScreenSizeEntered = -1;
  }
};
}  // namespace

TEST_F(TdistFixture, RefusesWithoutAStoredSize) {
  p.state.ScreenWidthMm = 249;
  TestingDistance(p.ctx);
  ASSERT_EQ(p.dialogs.shown().size(), 1);
  EXPECT_EQ(p.dialogs.last().text(), "Please first enter testing screen dimensions in mm");
  EXPECT_EQ(p.dialogs.last().title(), "");
}

TEST_F(TdistFixture, ShowsTheDistanceAndLoopsOverTypedSizes) {
  p.dialogs.answer(MsgAnswer::Yes);  // see other sizes
  p.dialogs.type(" 250");
  p.dialogs.type("300");
  p.dialogs.answer(MsgAnswer::Ok);
  p.dialogs.answer(MsgAnswer::Yes);  // again
  p.dialogs.type("622.5");
  p.dialogs.type("1107");
  p.dialogs.answer(MsgAnswer::Ok);
  p.dialogs.answer(MsgAnswer::No);
  TestingDistance(p.ctx);

  const auto& shown = p.dialogs.shown();
  ASSERT_EQ(shown.size(), 9);
  EXPECT_EQ(shown[0].text(),
            "The EVU (apart from PL test) divides the testing screen\r\n"
            "into 80 degrees in the horizantal & vertical directions.\r\n\r\n"
            "The current screen dimensions are: \r\n 400mm horizontal &  300mm vertical.\r\n\r\n"
            "Testing distance should be: 18  Centimeters\r\r"
            "Do you want to see testing distance for a different screen dimensions?\r\n");
  EXPECT_EQ(shown[0].title(), "Velmo EVU");
  EXPECT_EQ(shown[0].message.buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(shown[1].text(), "Please Enter the Horizontal Screen Size in mm");
  EXPECT_EQ(shown[1].input.proposed, " 100");
  EXPECT_EQ(shown[1].input.topLeftTwips, QPoint(7500, 5000));
  EXPECT_EQ(shown[2].text(), "Please Enter the Vertical Screen Size in mm");
  EXPECT_EQ(shown[3].text(),
            "The entered screen dimensions are:  250mm horizontal &  300mm vertical.\r\r"
            "Testing distance should be: 15  Centimeters\r\r");
  EXPECT_EQ(shown[4].text(), "Do you want to enter a different screen dimensions?\r\n");
  EXPECT_EQ(shown[7].text(),
            "The entered screen dimensions are:  622.5mm horizontal &  1107mm vertical.\r\r"
            "Testing distance should be: 37  Centimeters\r\r");
  // Typed sizes are never stored.
  EXPECT_EQ(p.state.ScreenWidthMm, 400);
  EXPECT_EQ(p.state.ScreenHeightMm, 300);
}

TEST_F(TdistFixture, EndsOnSmallLargeZeroOrEmptySizes) {
  struct Case { const char* w; const char* h; const char* last; } cases[] = {
      {"249", "300", "minimum screen dimensions required are 250mm x 250mm"},
      {"300", "40000", "maximum screen dimensions allowed are 32767mm x 32767mm"},
      {"0", nullptr, "Please Enter the Horizontal Screen Size in mm"},
      {"", nullptr, "Please Enter the Horizontal Screen Size in mm"},
      {"300", "abc", "Please Enter the Vertical Screen Size in mm"},
  };
  for (const auto& c : cases) {
    p.dialogs.clear();
    p.dialogs.answer(MsgAnswer::Yes);
    p.dialogs.type(c.w);
    if (c.h) p.dialogs.type(c.h);
    TestingDistance(p.ctx);
    EXPECT_EQ(p.dialogs.last().text(), c.last) << c.w;
    EXPECT_EQ(p.dialogs.pendingAnswers(), 0);
  }
}
