#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cmath>
#include <memory>

#include "chart_test/chart_help.h"
#include "chart_test/chart_screen.h"
#include "common/chart_geometry.h"
#include "shell/screen_geometry.h"
#include "support/device_pixels.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"

using namespace evu;
using namespace evu::test;

namespace {

constexpr double kPxPerUnit = 1080.0 / 80.0;

struct ScreenFixture {
  FakePlatform p;
  std::unique_ptr<ChartTestScreen> screen;

  explicit ScreenFixture(ChartEye eye, int option = 1, int linesHidden = 0) {
    p.state.ScreenHeightPx = 1080;
    p.state.ScreenSpanDeg = 80;
    p.state.TestCount = 3;
    p.state.ChartLinesHidden = linesHidden;
    (eye == ChartEye::Right ? p.state.RightColorOption : p.state.LeftColorOption) = option;
    screen = std::make_unique<ChartTestScreen>(p.ctx, eye);
    screen->show();
  }
  ChartTestArea* area() const { return screen->testArea(); }
  const ChartRun& run() const { return screen->run(); }

  void key(int k) { QTest::keyClick(area(), static_cast<Qt::Key>(k)); }
  // `pos` in the area, handed over as the toolkit does: also its place in the window.
  void mouse(QEvent::Type type, const QPoint& pos, Qt::MouseButton button) {
    QMouseEvent e(type, QPointF(pos), QPointF(area()->mapTo(screen.get(), pos)), QPointF(area()->mapToGlobal(pos)),
                  button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
    QApplication::sendEvent(area(), &e);
  }
  void moveTo(const QPoint& pos) { mouse(QEvent::MouseMove, pos, Qt::NoButton); }
  void click(const QPoint& pos, Qt::MouseButton b = Qt::LeftButton) {
    mouse(QEvent::MouseButtonPress, pos, b);
    mouse(QEvent::MouseButtonRelease, pos, b);
  }
  void doubleClick(const QPoint& pos) {
    mouse(QEvent::MouseButtonPress, pos, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, pos, Qt::LeftButton);
    mouse(QEvent::MouseButtonDblClick, pos, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, pos, Qt::LeftButton);
  }
  // The pointer position that puts the ball centre nearest to `centre` (chart units).
  QPoint pointerForBallCentre(QPointF centre) const {
    const double halfBall = 31 / kPxPerUnit / 2;
    return QPoint(static_cast<int>(std::lround((centre.x() - halfBall) * kPxPerUnit)),
                  static_cast<int>(std::lround((centre.y() - halfBall) * kPxPerUnit)));
  }
  QImage shown() const { return area()->grab().toImage(); }
  QPoint circleCentrePx() const {
    const QRect r = screen->circleRectPx();
    return {r.x() + r.width() / 2, r.y() + r.height() / 2};
  }
};

QPoint unitsToPx(QPointF u) {
  return QPoint(static_cast<int>(std::floor(u.x() * kPxPerUnit)), static_cast<int>(std::floor(u.y() * kPxPerUnit)));
}

}  // namespace

TEST(ChartScreen, SquareTestAreaCentredOnTheScreen) {
  EXPECT_EQ(ChartTestScreen::testAreaRect(QSize(1920, 1080)), QRect(420, 0, 1080, 1080));
  EXPECT_EQ(ChartTestScreen::testAreaRect(QSize(1080, 1920)), QRect(0, 420, 1080, 1080));
  ScreenFixture f(ChartEye::Right);
  EXPECT_EQ(f.screen->objectName(), QStringLiteral("TestRtN"));
  EXPECT_EQ(f.area()->geometry(), QRect(420, 0, 1080, 1080));
  EXPECT_TRUE(f.screen->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(f.area()->hasFocus() || QApplication::focusWidget() == nullptr);
  EXPECT_FALSE(f.screen->helpBox()->isVisible());
  // The help box is centred on the screen.
  const QRect h = f.screen->helpBox()->geometry();
  EXPECT_EQ(h.size(), QSize(619, 691));
  EXPECT_EQ(h.topLeft(), QPoint((1920 - 619) / 2, (1080 - 691) / 2));
}

TEST(ChartScreen, DrawModesGiveTheSeparatedColours) {
  struct Case {
    ChartEye eye;
    int option;
    QColor back, ring, ball;
  };
  const Case cases[] = {
      {ChartEye::Left, 1, {150, 142, 138}, {190, 142, 138}, {151, 174, 158}},
      {ChartEye::Right, 2, {38, 74, 111}, {39, 106, 239}, {190, 74, 111}},
      {ChartEye::Left, 4, {121, 80, 255}, {249, 80, 255}, {121, 20, 198}},
  };
  for (const Case& c : cases) {
    ScreenFixture f(c.eye, c.option, -1);
    f.moveTo(QPoint(200, 700));
    const QImage img = f.shown();
    EXPECT_EQ(img.pixelColor(5, 5), c.back) << c.option;
    // A point on the ring away from the axes (radius about 16 of 19 px).
    const QPoint cc = f.circleCentrePx();
    EXPECT_EQ(cc, QPoint(540, 540));
    EXPECT_EQ(img.pixelColor(cc + QPoint(11, 11)), c.ring) << c.option;
    EXPECT_EQ(img.pixelColor(cc), c.back) << c.option;  // the ring has no fill
    const QPoint ballCentre = f.screen->ballRectPx().center();
    EXPECT_EQ(ballCentre, QPoint(215, 715));
    EXPECT_EQ(img.pixelColor(ballCentre), c.ball) << c.option;
  }
}

TEST(ChartScreen, ChartLinesMarksAndLabel) {
  ScreenFixture shown(ChartEye::Right, 1, 0);
  const QColor fill(122, 221, 235);  // the right eye's default line colour
  QImage img = shown.shown();
  EXPECT_EQ(img.pixelColor(unitsToPx({6.5650, 6.5650})), fill);    // target 0's mark
  EXPECT_EQ(img.pixelColor(unitsToPx({73.4350, 73.4350})), fill);  // target 24's mark
  EXPECT_EQ(img.pixelColor(unitsToPx({40, 35})), fill);  // a grid dot on the vertical axis
  EXPECT_EQ(img.pixelColor(unitsToPx({40, 35}) + QPoint(3, 3)), QColor(150, 142, 138));  // between dots

  ScreenFixture hidden(ChartEye::Right, 1, -1);
  img = hidden.shown();
  int fillPixels = 0;
  for (int y = 0; y < img.height(); y += 1)
    for (int x = 0; x < img.width(); x += 1)
      if (img.pixelColor(x, y) == fill) ++fillPixels;
  EXPECT_EQ(fillPixels, 0);
  // The targets are the same either way.
  EXPECT_EQ(hidden.run().target(0), shown.run().target(0));
  EXPECT_NEAR(hidden.run().target(24).x(), 73.4350, 5e-5);
  // The eye label is on the window, top left, in the fill colour.
  const QImage win = hidden.screen->grab(QRect(0, 0, 120, 30)).toImage();
  bool inked = false;
  for (int y = 0; y < win.height(); ++y)
    for (int x = 0; x < win.width(); ++x) inked = inked || win.pixelColor(x, y) == fill;
  EXPECT_TRUE(inked);
}

TEST(ChartScreen, EmptyColourTextsFallBackToTheDefaults) {
  ScreenFixture f(ChartEye::Right, 1, -1);  // fresh state: every colour text empty
  EXPECT_EQ(f.screen->scheme().back, QColor(150, 142, 138));
  EXPECT_EQ(f.screen->scheme().ball, QColor(170, 128, 128));
  EXPECT_EQ(f.shown().pixelColor(10, 10), QColor(150, 142, 138));
  ScreenFixture g(ChartEye::Left, 2, -1);
  EXPECT_EQ(g.screen->scheme().back, QColor(164, 85, 255));
  EXPECT_EQ(g.screen->scheme().fill, QColor(255, 81, 0));
  // Saved texts are used as they are.
  FakePlatform p;
  p.state.RightBackColor = QStringLiteral(" 1, 2, 3");
  EXPECT_EQ(chartScheme(ChartEye::Right, 1, p.state).back, QColor(1, 2, 3));
}

TEST(ChartScreen, TwentyFiveEntersRecordTheSpiralAndHandOverToTheOneEyeView) {
  ScreenFixture f(ChartEye::Right);
  const int order[25] = {12, 17, 16, 11, 6, 7, 8, 13, 18, 23, 22, 21, 20,
                         15, 10, 5, 0, 1, 2, 3, 4, 9, 14, 19, 24};
  for (int i = 0; i < 25; ++i) {
    ASSERT_EQ(f.run().askedTarget(), order[i]) << i;
    const QPointF t = f.run().target(order[i]);
    const QPoint c = f.circleCentrePx();
    EXPECT_LE(std::abs(c.x() - t.x() * kPxPerUnit), 1.0) << i;
    EXPECT_LE(std::abs(c.y() - t.y() * kPxPerUnit), 1.0) << i;
    f.moveTo(f.pointerForBallCentre(t + QPointF(2, -2)));
    f.key(Qt::Key_Return);
  }
  EXPECT_EQ(f.p.app.beeps, 25);
  const PendingChartEye& pend = f.p.state.PendingChart;
  ASSERT_TRUE(pend.valid);
  EXPECT_TRUE(pend.rightEye);
  EXPECT_EQ(pend.testIndex, 2);
  for (int n = 0; n < 25; ++n) {
    EXPECT_NEAR(pend.devX[n], -2.0, 0.04) << n;
    EXPECT_NEAR(pend.devY[n], 2.0, 0.04) << n;
  }
  EXPECT_TRUE(f.p.state.RightDevX.empty());  // only the one-eye view's Accept stores
  EXPECT_EQ(f.p.state.RightEyePending, 1);
  EXPECT_FALSE(f.screen->isVisible());
  f.p.app.runPosted();
  EXPECT_TRUE(f.p.windows.opened(QStringLiteral("dod2")));
  EXPECT_FALSE(f.p.windows.openedModal(QStringLiteral("dod2")));
  // Nothing more is recorded after the 25th point.
  f.key(Qt::Key_Return);
  EXPECT_EQ(f.p.app.beeps, 25);
}

TEST(ChartScreen, LeftEyeEndsInItsOwnView) {
  ScreenFixture f(ChartEye::Left);
  EXPECT_FLOAT_EQ(f.p.state.ScreenAspect, 1.328185f);
  f.key(Qt::Key_Return);
  for (int i = 1; i < 25; ++i) f.key(Qt::Key_F8);
  const PendingChartEye& pend = f.p.state.PendingChart;
  ASSERT_TRUE(pend.valid);
  EXPECT_FALSE(pend.rightEye);
  EXPECT_GT(pend.devX[24], -1000.f + 70);  // target 24 skipped: measured +1000
  EXPECT_LT(pend.devX[24], -900.f);
  EXPECT_EQ(f.p.state.LeftEyePending, 1);
  f.p.app.runPosted();
  EXPECT_TRUE(f.p.windows.opened(QStringLiteral("dos2")));
  EXPECT_FALSE(f.p.windows.openedModal(QStringLiteral("dos2")));
}

TEST(ChartScreen, SkipAndStepBackKeys) {
  ScreenFixture f(ChartEye::Right);
  f.key(Qt::Key_F8);         // nothing recorded yet: nothing to skip
  f.key(Qt::Key_Backspace);  // nor to step back
  EXPECT_EQ(f.run().pointCount(), 0);
  EXPECT_EQ(f.p.app.beeps, 0);
  f.key(Qt::Key_Return);
  f.key(Qt::Key_Backspace);  // one point: still nothing
  EXPECT_EQ(f.run().pointCount(), 1);
  EXPECT_EQ(f.run().askedTarget(), 17);
  f.key(Qt::Key_F8);  // skips 17
  EXPECT_EQ(f.p.app.beeps, 2);
  EXPECT_EQ(f.run().measuredX(17), f.run().measuredX(12));
  EXPECT_EQ(f.run().measuredY(17), 1000.f);
  EXPECT_EQ(f.run().askedTarget(), 16);
  f.key(Qt::Key_Return);
  f.key(Qt::Key_Return);
  f.key(Qt::Key_Return);  // five points done, circle on 7
  EXPECT_EQ(f.run().askedTarget(), 7);
  f.key(Qt::Key_Backspace);
  f.key(Qt::Key_Backspace);
  EXPECT_EQ(f.run().askedTarget(), 11);
  EXPECT_EQ(f.p.app.beeps, 5);  // stepping back is silent
  const QPointF t11 = f.run().target(11);
  EXPECT_LE(std::abs(f.circleCentrePx().x() - t11.x() * kPxPerUnit), 1.0);
  EXPECT_LE(std::abs(f.circleCentrePx().y() - t11.y() * kPxPerUnit), 1.0);
}

TEST(ChartScreen, ClicksTheClickLockAndDoubleClicks) {
  ScreenFixture f(ChartEye::Right);
  f.click(QPoint(300, 300));
  EXPECT_EQ(f.run().pointCount(), 1);
  f.click(QPoint(300, 300), Qt::RightButton);
  EXPECT_EQ(f.run().pointCount(), 2);
  f.doubleClick(QPoint(300, 300));
  EXPECT_EQ(f.run().pointCount(), 3);  // one point for a double click
  EXPECT_EQ(f.p.app.beeps, 3);

  f.key(Qt::Key_F7);
  EXPECT_EQ(f.p.state.MouseClicksPrevented, -1);
  const QPoint circleBefore = f.circleCentrePx();
  f.click(QPoint(300, 300));
  EXPECT_EQ(f.run().pointCount(), 3);  // no count, no beep, no move
  EXPECT_EQ(f.p.app.beeps, 3);
  EXPECT_EQ(f.circleCentrePx(), circleBefore);
  f.key(Qt::Key_Return);  // Enter still records
  EXPECT_EQ(f.run().pointCount(), 4);
  f.key(Qt::Key_F7);
  EXPECT_EQ(f.p.state.MouseClicksPrevented, 0);
  f.click(QPoint(300, 300));
  EXPECT_EQ(f.run().pointCount(), 5);
}

TEST(ChartScreen, RepaintsShowTheRunAsItIs) {
  ScreenFixture f(ChartEye::Right, 1, 0);
  f.moveTo(QPoint(100, 100));
  for (int i = 0; i < 3; ++i) f.key(Qt::Key_Return);
  ASSERT_EQ(f.run().askedTarget(), 11);
  const QImage first = f.shown();
  f.screen->repaint();
  f.area()->repaint();
  const QImage second = f.shown();
  const QImage third = f.shown();
  EXPECT_EQ(first, second);
  EXPECT_EQ(second, third);
  EXPECT_EQ(f.run().askedTarget(), 11);
  const QPointF t11 = f.run().target(11);
  EXPECT_LE(std::abs(f.circleCentrePx().x() - t11.x() * kPxPerUnit), 1.0);
  // The chart is still drawn in the fill colour, not in the background colour.
  EXPECT_EQ(third.pixelColor(unitsToPx({6.5650, 6.5650})), QColor(122, 221, 235));
}

TEST(ChartScreen, CursorIsBlankOnTheScreenOnly) {
  QWidget other;
  {
    ScreenFixture f(ChartEye::Right);
    EXPECT_EQ(f.screen->cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(f.area()->cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    f.screen->close();
  }
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(other.cursor().shape(), Qt::ArrowCursor);
}

TEST(ChartScreen, HelpBox) {
  ScreenFixture f(ChartEye::Right);
  f.p.state.LineBreak = QStringLiteral("|");
  f.key(Qt::Key_F1);
  EXPECT_EQ(f.p.state.LineBreak, QStringLiteral("\r\n"));
  QPlainTextEdit* help = f.screen->helpBox();
  ASSERT_TRUE(help->isVisible());
  const QString text = help->toPlainText();
  EXPECT_TRUE(text.startsWith(QStringLiteral("\nThis screen is for testing the RIGHT EYE. The patient is seated")));
  EXPECT_TRUE(text.contains(QStringLiteral("F5: change option for testing screen colours\n")));
  EXPECT_TRUE(text.endsWith(QStringLiteral("ESCAPE: to exit the testing screen.\n")));
  EXPECT_FALSE(help->hasFocus());
  f.key(Qt::Key_Return);  // Enter still records
  EXPECT_EQ(f.run().pointCount(), 1);
  f.key(Qt::Key_Escape);  // only hides the box
  EXPECT_FALSE(help->isVisible());
  EXPECT_TRUE(f.p.dialogs.shown().isEmpty());
  EXPECT_TRUE(f.screen->isVisible());
  f.key(Qt::Key_F1);
  QTest::mouseDClick(help->viewport(), Qt::LeftButton);  // the right-eye box closes itself
  EXPECT_FALSE(help->isVisible());
  f.key(Qt::Key_Escape);  // now the screen is left (a point was taken: asked first)
  EXPECT_EQ(f.p.dialogs.last().text(), QStringLiteral("Are you sure you want to cancel testing"));
}

TEST(ChartScreen, LeftHelpTextDiffers) {
  const QString t = chartHelpText(ChartEye::Left, QStringLiteral("#"));
  EXPECT_TRUE(t.contains(QStringLiteral("chin rest side bar which should be at the level")));
  EXPECT_TRUE(t.contains(QStringLiteral(
      "in front of the RIGHT eye and the GREEN in front of the LEFT eye, i.e. there is no need to switch the goggles. ")));
  EXPECT_TRUE(t.contains(QStringLiteral("F5: change option for the testing screen colours#")));
  EXPECT_TRUE(t.contains(QStringLiteral("the ball with the left eye and the circle with the right eye.")));
  const QString r = chartHelpText(ChartEye::Right, QStringLiteral("#"));
  EXPECT_TRUE(r.contains(QStringLiteral(
      "the middle of the screen.##The patient should be wearing red/green goggles with the RED in front of the RIGHT "
      "eye and the GREEN in front of the LEFT eye. Make sure")));
  EXPECT_TRUE(r.contains(QStringLiteral("Press skip key (F8) to record skip a point.##BACK ARROW: to retest the previous point#F3:")));

  ScreenFixture f(ChartEye::Left);
  f.key(Qt::Key_F1);
  QTest::mouseDClick(f.screen->helpBox()->viewport(), Qt::LeftButton);
  EXPECT_TRUE(f.screen->helpBox()->isVisible());  // the left-eye box has no action of its own
}

TEST(ChartScreen, EscapeOnTheRightEye) {
  {  // nothing recorded: leaves at once for the menu
    ScreenFixture f(ChartEye::Right);
    f.key(Qt::Key_Escape);
    EXPECT_TRUE(f.p.dialogs.shown().isEmpty());
    EXPECT_FALSE(f.screen->isVisible());
    f.p.app.runPosted();
    EXPECT_TRUE(f.p.windows.opened(QStringLiteral("mainA")));
  }
  {  // points recorded: asked first; No keeps the run
    ScreenFixture f(ChartEye::Right);
    f.key(Qt::Key_Return);
    f.key(Qt::Key_Return);
    f.p.dialogs.answer(MsgAnswer::No);
    f.key(Qt::Key_Escape);
    ASSERT_EQ(f.p.dialogs.shown().size(), 1);
    EXPECT_EQ(f.p.dialogs.last().title(), QStringLiteral("EVU - PEM"));
    EXPECT_EQ(f.p.dialogs.last().message.buttons, MsgButtons::YesNo);
    EXPECT_TRUE(f.screen->isVisible());
    EXPECT_EQ(f.run().pointCount(), 2);
    f.p.dialogs.answer(MsgAnswer::Yes);
    f.key(Qt::Key_Escape);
    EXPECT_FALSE(f.screen->isVisible());
    EXPECT_EQ(f.run().pointCount(), 0);
    EXPECT_FALSE(f.p.state.PendingChart.valid);
    f.p.app.runPosted();
    EXPECT_TRUE(f.p.windows.opened(QStringLiteral("mainA")));
  }
}

TEST(ChartScreen, EscapeOnTheLeftEye) {
  {
    ScreenFixture f(ChartEye::Left);
    f.moveTo(QPoint(100, 100));
    f.key(Qt::Key_Return);
    f.key(Qt::Key_Return);
    f.key(Qt::Key_F8);
    const QImage before = f.shown();
    f.p.dialogs.answer(MsgAnswer::No);
    f.key(Qt::Key_Escape);  // No: the run begins again on the same screen
    EXPECT_EQ(f.p.dialogs.last().text(), QStringLiteral("Are you sure you want to cancel testing"));
    EXPECT_TRUE(f.screen->isVisible());
    EXPECT_EQ(f.run().pointCount(), 0);
    EXPECT_FALSE(f.run().anyMark());
    for (int n = 0; n < 25; ++n) EXPECT_EQ(f.run().measuredX(n), 0.f);
    EXPECT_EQ(f.circleCentrePx(), QPoint(540, 540));
    EXPECT_EQ(f.run().ballTopLeft(), QPointF(100 / kPxPerUnit, 100 / kPxPerUnit));
    EXPECT_NE(before, f.shown());  // the circle moved back
  }
  {  // Yes while the menu is already on screen: the screen just closes
    ScreenFixture f(ChartEye::Left);
    WindowFactoryTable table;
    table.add(QStringLiteral("mainA"), [](AppContext&) -> QWidget* { return new QWidget; });
    f.p.windows.useRealWindows(f.p.ctx, table);
    f.p.windows.open(QStringLiteral("mainA"));
    f.p.windows.clear();
    f.key(Qt::Key_Escape);
    EXPECT_FALSE(f.screen->isVisible());
    f.p.app.runPosted();
    EXPECT_FALSE(f.p.windows.opened(QStringLiteral("mainA")));
  }
  {  // Yes with the menu hidden: it is shown
    ScreenFixture f(ChartEye::Left);
    f.key(Qt::Key_Escape);
    f.p.app.runPosted();
    EXPECT_TRUE(f.p.windows.opened(QStringLiteral("mainA")));
  }
}

TEST(ChartScreen, SwitchKeysAndReloads) {
  struct Case { ChartEye eye; int option; int key; int expectOption; int expectLines; const char* op; const char* window; };
  const Case cases[] = {
      {ChartEye::Right, 1, Qt::Key_F5, 2, 0, "reload", "TestRtN"},
      {ChartEye::Right, 3, Qt::Key_F5, 1, 0, "reload", "TestRtN"},
      {ChartEye::Left, 3, Qt::Key_F5, 4, 0, "reload", "TestLtN"},
      {ChartEye::Left, 4, Qt::Key_F5, 1, 0, "reload", "TestLtN"},
      {ChartEye::Right, 1, Qt::Key_F10, 1, -1, "reload", "TestRtN"},
      {ChartEye::Right, 1, Qt::Key_F3, 1, 0, "open", "ColorRE"},
      {ChartEye::Left, 1, Qt::Key_F3, 1, 0, "open", "ColorLE"},
  };
  for (const Case& c : cases) {
    ScreenFixture f(c.eye, c.option);
    f.key(c.key);
    f.p.app.runPosted();
    const int option = c.eye == ChartEye::Right ? f.p.state.RightColorOption : f.p.state.LeftColorOption;
    EXPECT_EQ(option, c.expectOption) << c.key;
    EXPECT_EQ(f.p.state.ChartLinesHidden, c.expectLines) << c.key;
    EXPECT_EQ(f.p.windows.countOf(QString::fromLatin1(c.op), QString::fromLatin1(c.window)), 1) << c.key;
    if (c.key == Qt::Key_F3) {
      EXPECT_FALSE(f.p.windows.openedModal(QString::fromLatin1(c.window)));
      EXPECT_FALSE(f.screen->isVisible());
    }
  }
  // F12 begins again in place; the other keys do nothing.
  ScreenFixture f(ChartEye::Right);
  f.key(Qt::Key_Return);
  f.key(Qt::Key_Return);
  for (int k : {Qt::Key_Space, Qt::Key_Left, Qt::Key_F2, Qt::Key_F4, Qt::Key_F6, Qt::Key_F9, Qt::Key_F11})
    f.key(k);
  EXPECT_EQ(f.run().pointCount(), 2);
  EXPECT_TRUE(f.p.windows.calls().isEmpty());
  f.key(Qt::Key_F12);
  EXPECT_EQ(f.run().pointCount(), 0);
  EXPECT_EQ(f.run().askedTarget(), 12);
  EXPECT_TRUE(f.screen->isVisible());
  // Switches outlive the screen.
  f.key(Qt::Key_F7);
  ScreenFixture g(ChartEye::Left);
  g.p.state.MouseClicksPrevented = f.p.state.MouseClicksPrevented;
  EXPECT_EQ(g.p.state.MouseClicksPrevented, -1);
}

TEST(ChartScreen, RunStartSetsTheSharedScaleValues) {
  ScreenFixture r(ChartEye::Right);
  EXPECT_EQ(r.p.state.ChartSpanDeg, 80);
  r.p.state.ScreenAspect = 1.7f;
  ScreenFixture l(ChartEye::Left);
  EXPECT_FLOAT_EQ(l.p.state.ScreenAspect, 1.328185f);
  l.p.state.ScreenAspect = 1.7f;
  l.key(Qt::Key_F12);
  EXPECT_FLOAT_EQ(l.p.state.ScreenAspect, 1.328185f);
}

TEST(ChartScreen, ABallMoveRepaintsOnlyTheRectanglesItLeftAndEntered) {
  ScreenFixture f(ChartEye::Right, 2, 0);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.screen.get()));
  f.moveTo(QPoint(100, 100));
  QApplication::processEvents();
  // A far move (two apart rectangles) and a short one (overlapping rectangles).
  for (const QPoint to : {QPoint(600, 300), QPoint(607, 296)}) {
    const QRect left = f.screen->ballRectPx();
    f.moveTo(to);
    const QRect entered = f.screen->ballRectPx();
    ASSERT_NE(left, entered);
    QApplication::processEvents();
    EXPECT_EQ(f.area()->lastPaintRegion(), QRegion(left).united(entered)) << to.x();
    // What reached the window equals the whole picture composed afresh.
    const QImage onScreen = f.screen->screen()->grabWindow(f.screen->winId()).toImage()
                                .convertToFormat(QImage::Format_RGB32)
                                .copy(f.area()->geometry());
    EXPECT_EQ(onScreen, f.screen->composeTestArea()) << to.x();
  }
  // A recorded point moves the circle: its two rectangles, the ball stays.
  const QRect circleBefore = f.screen->circleRectPx();
  f.key(Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(f.area()->lastPaintRegion(), QRegion(circleBefore).united(f.screen->circleRectPx()));
}

namespace {

// A chart test screen on a monitor of `device` pixels at `ratio` device pixels to the
// desktop's pixel, its geometry derived as the main menu derives it.
struct MonitorFixture {
  FakePlatform p;
  std::unique_ptr<ChartTestScreen> screen;

  MonitorFixture(ChartEye eye, int option, QSize device, double ratio) {
    onMonitor(p, device, ratio, QSize(600, 340));
    p.state.ScreenSpanDeg = 80;
    p.state.TestCount = 1;
    p.state.ChartLinesHidden = 0;
    (eye == ChartEye::Right ? p.state.RightColorOption : p.state.LeftColorOption) = option;
    screen = std::make_unique<ChartTestScreen>(p.ctx, eye);
    screen->show();
  }
  // The pointer on the monitor's pixel `device` (window coordinates), as the window system
  // hands it to the toolkit: the device pixel, which the toolkit divides by its scale and
  // passes on to the part of the window under it. (It comes from the next pixel: the
  // toolkit drops a move to where the pointer already is, as the other fixture's window,
  // at the same place, may have left it.)
  void pointAt(QPoint device) {
    QWindow* w = screen->windowHandle();
    for (const QPoint at : {device + QPoint(1, 1), device}) {
      const QPointF local = QPointF(at) / p.screen.ratio;
      qt_handleMouseEvent(w, local, QPointF(w->position()) + local, Qt::NoButton, Qt::NoButton, QEvent::MouseMove,
                          Qt::NoModifier, ++moves);
    }
  }
  // Puts the pointer on `device`, then records the point the ball is on (Enter).
  void recordAt(QPoint device) {
    pointAt(device);
    QTest::keyClick(screen->testArea(), Qt::Key_Return);
  }
  // The whole window as it paints itself, in the monitor's pixels.
  QImage painted() const { return screen->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // What reached the window, in the monitor's pixels (the offscreen platform hands a
  // scaled window's pixels over cut to its size in desktop pixels: its upper left part).
  QImage reached() const {
    return screen->screen()->grabWindow(screen->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }
  int moves = 0;
};

}  // namespace

// Run at every scale of the desktop (the tests' CMake file runs it again scaled by 1.25,
// 1.5, 1.75 and 2): the test area shows, pixel for pixel, what the same monitor shows
// unscaled (chart, circle and ball, also after a move repainted only part of it), the
// pointer puts the ball on the monitor's pixel under it, and the help box keeps the
// desktop's scaling.
TEST(ChartScreenDevicePixels, TheTestAreaShowsWhatTheSameMonitorShowsUnscaled) {
  const double r = QGuiApplication::primaryScreen()->devicePixelRatio();
  struct Case {
    ChartEye eye;
    int option;
    QSize device;    // the monitor's own pixels
    QPoint pointer;  // a device pixel of the window, in its upper left quarter
  };
  const Case cases[] = {
      {ChartEye::Right, 2, {1920, 1080}, {700, 301}},
      // The test area starts half-way into a desktop pixel at the scale 2.
      {ChartEye::Left, 4, {1710, 900}, {801, 403}},
      // Monitors the scale does not divide: their desktop size times the scale is a pixel
      // over (at 1.75: 1800.75 and 1200.5 rows; at 1.5: 1600.5 rows; at 1.25: 1152.5 rows).
      {ChartEye::Right, 1, {2880, 1800}, {1003, 517}},
      {ChartEye::Left, 2, {1920, 1200}, {655, 398}},
      {ChartEye::Right, 3, {2560, 1600}, {1201, 733}},
      {ChartEye::Left, 1, {2048, 1152}, {887, 509}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.device.width() << "x" << c.device.height() << " at the ratio " << r);
    MonitorFixture unscaled(c.eye, c.option, c.device, 1.0);
    MonitorFixture scaled(c.eye, c.option, c.device, r);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(scaled.screen.get()));
    const QRect area = ChartTestScreen::testAreaRect(c.device);
    EXPECT_EQ(unscaled.screen->testAreaDeviceRect(), area);
    EXPECT_EQ(scaled.screen->testAreaDeviceRect(), area) << "at the ratio " << r;
    unscaled.pointAt(c.pointer);
    scaled.pointAt(c.pointer);
    EXPECT_EQ(scaled.screen->ballRectPx(), QRect(c.pointer - area.topLeft(), QSize(31, 31))) << r;
    EXPECT_EQ(scaled.screen->ballRectPx(), unscaled.screen->ballRectPx()) << r;
    EXPECT_EQ(scaled.screen->circleRectPx(), unscaled.screen->circleRectPx()) << r;
    QApplication::processEvents();
    const QImage painted = scaled.painted();
    ASSERT_TRUE(paintedInDevicePixels(painted, c.device, r, area));
    EXPECT_EQ(pixelsDifferingAround(painted, area, unscaled.screen->composeTestArea(), qRgb(0, 0, 0)), 0) << "at the ratio " << r;
    EXPECT_EQ(pixelsDifferingAround(scaled.reached(), area, unscaled.screen->composeTestArea(), qRgb(0, 0, 0)), 0) << "at the ratio " << r;
    // A point recorded where the ball is: the same deviation, the circle on the next target
    // (only the rectangles it left and entered painted again).
    QTest::keyClick(unscaled.screen->testArea(), Qt::Key_Return);
    QTest::keyClick(scaled.screen->testArea(), Qt::Key_Return);
    EXPECT_NEAR(scaled.screen->run().measuredX(12), unscaled.screen->run().measuredX(12), 1e-4) << r;
    EXPECT_NEAR(scaled.screen->run().measuredY(12), unscaled.screen->run().measuredY(12), 1e-4) << r;
    QApplication::processEvents();
    EXPECT_EQ(pixelsDifferingAround(scaled.reached(), area, unscaled.screen->composeTestArea(), qRgb(0, 0, 0)), 0) << "at the ratio " << r;
    // The controls follow the desktop: the help box has the same desktop pixels.
    EXPECT_EQ(scaled.screen->helpBox()->size(), unscaled.screen->helpBox()->size());
  }
}

// A run's points recorded on a scaled desktop are those the same monitor records unscaled,
// wherever the pointer stands within a pixel of the desktop: the ball goes to the device
// pixel under the pointer, and the point is taken there.
TEST(ChartScreenDevicePixels, EveryPointIsRecordedWhereTheSameMonitorRecordsIt) {
  const double r = QGuiApplication::primaryScreen()->devicePixelRatio();
  for (const auto& [eye, device] :
       {std::pair{ChartEye::Right, QSize(3840, 2160)}, {ChartEye::Left, QSize(2880, 1800)}}) {
    SCOPED_TRACE(testing::Message() << device.width() << "x" << device.height() << " at the ratio " << r);
    MonitorFixture unscaled(eye, 1, device, 1.0);
    MonitorFixture scaled(eye, 1, device, r);
    const QPoint areaAt = ChartTestScreen::testAreaRect(device).topLeft();
    QStringList elsewhere, misplaced;
    // 24 targets (the 25th hands the eye to its one-eye view), the pointer a few device
    // pixels off each, on odd and even pixels, in every direction.
    for (int n = 0; n < 24; ++n) {
      const int target = unscaled.screen->run().askedTarget();
      const QPoint pointer = areaAt + unscaled.screen->circleRectPx().center() + QPoint(n * 7 % 11 - 5, n * 5 % 9 - 4);
      unscaled.recordAt(pointer);
      scaled.pointAt(pointer);
      if (scaled.screen->ballRectPx().topLeft() != pointer - areaAt) misplaced << QString::number(target);
      QTest::keyClick(scaled.screen->testArea(), Qt::Key_Return);
      ASSERT_EQ(scaled.screen->run().pointCount(), n + 1);
      if (std::abs(scaled.screen->run().measuredX(target) - unscaled.screen->run().measuredX(target)) > 1e-4 ||
          std::abs(scaled.screen->run().measuredY(target) - unscaled.screen->run().measuredY(target)) > 1e-4)
        elsewhere << QString::number(target);
    }
    EXPECT_TRUE(elsewhere.isEmpty()) << elsewhere.size() << " of 24 points recorded elsewhere, targets "
                                     << qPrintable(elsewhere.join(QLatin1Char(' ')));
    EXPECT_TRUE(misplaced.isEmpty()) << "the ball off the pointer's device pixel at " << misplaced.size()
                                     << " of 24 points, targets " << qPrintable(misplaced.join(QLatin1Char(' ')));
  }
}
