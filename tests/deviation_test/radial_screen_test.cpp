// The deviation test screen Radial9D: its keys, mouse buttons and wheel, what it draws
// where, and the windows it hands over to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <memory>

#include "deviation_test/radial_screen.h"
#include "shell/screen_geometry.h"
#include "support/device_pixels.h"
#include "support/fake_platform.h"

using namespace evu;
using namespace evu::test;

namespace {

struct ScreenFixture {
  FakePlatform p;
  std::unique_ptr<RadialScreen> screen;

  explicit ScreenFixture(int testCount = 1) {
    SharedState& s = p.state;
    s.ScreenHeightPx = 1080;
    s.ScreenWidthPx = 1920;
    s.ScreenSpanDeg = 80;
    s.PdPerDeg = static_cast<float>(100.0 / 45.0);
    s.TestCount = testCount;
    s.TestInfo.reset(testCount);
    s.TestKind = QStringLiteral("Torsion");
    screen = std::make_unique<RadialScreen>(p.ctx);
    screen->show();
    p.app.runPosted();  // the start message
  }
  RadialCourtView* court() const { return screen->court(); }
  const RadialRun& run() const { return screen->run(); }
  void key(int k) { QTest::keyClick(court(), static_cast<Qt::Key>(k)); }
  // The press a held key repeats.
  void repeatKey(int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(court(), &e);
  }
  // A key after the pause of the last move.
  void stepKey(int k) {
    p.clock.advance(RadialScreen::kMovePauseMs);
    key(k);
  }
  void press(Qt::MouseButton b, QEvent::Type type = QEvent::MouseButtonPress) {
    const QPointF at(100, 100);
    QMouseEvent e(type, at, court()->mapToGlobal(at), b, b, Qt::NoModifier);
    QApplication::sendEvent(court(), &e);
  }
  void wheel(int delta) {
    const QPointF at(100, 100);
    QWheelEvent e(at, court()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(court(), &e);
  }
  QString readout(int i) const { return screen->readout(i)->text(); }
  QPoint px(const QPointF& units) const { return screen->toPixels(units).toPoint(); }
};

}  // namespace

TEST(RadialScreen, LoadStartMessageAndLayout) {
  ScreenFixture f;
  const SharedState& s = f.p.state;
  EXPECT_EQ(f.screen->geometry().size(), QSize(1920, 1080));
  EXPECT_EQ(f.court()->geometry(), QRect(420, 0, 1080, 1080));
  EXPECT_EQ(f.court()->objectName(), QStringLiteral("PicCourt"));
  EXPECT_EQ(f.screen->cursor().shape(), Qt::BlankCursor);
  EXPECT_EQ(s.GazeAngleDeg, 20);
  EXPECT_EQ(s.DeviationUnitsPd, -1);
  EXPECT_NEAR(s.DeviationStepXDeg, 0.45, 1e-6);
  ASSERT_EQ(f.p.dialogs.shown().size(), 1);
  EXPECT_EQ(f.p.dialogs.last().text(), QStringLiteral("Now testing the Right Eye\rMake sure the goggles are fitting "
                                                      "well\r& the RED is in front of the RIGHT Eye\r"));
  EXPECT_EQ(f.p.dialogs.last().title(), QString());
  EXPECT_EQ(f.screen->heading()->text(), QStringLiteral("Testing OD - Fixing OS"));
  EXPECT_EQ(f.readout(0), QStringLiteral("0 PD"));
  EXPECT_EQ(f.readout(2), QStringLiteral("0 DG"));
  EXPECT_TRUE(f.screen->readoutsShown());
  // A later resize lays the court out again: no second message, the run stays.
  f.stepKey(Qt::Key_Right);
  f.key(Qt::Key_Return);
  f.screen->resize(1600, 900);
  f.p.app.runPosted();
  EXPECT_EQ(f.p.dialogs.shown().size(), 1);
  EXPECT_EQ(f.court()->geometry(), QRect(350, 0, 900, 900));
  EXPECT_EQ(f.run().pointsDone(), 1);
  EXPECT_EQ(f.run().h(), 1);
  EXPECT_EQ(f.screen->mobileRectPx(), f.court()->shapeRect(1));

  // A gaze angle the test does not offer is taken as 20; 25 stays.
  for (float stored : {0.f, 10.f, 17.f, 25.f}) {
    FakePlatform q;
    q.state.GazeAngleDeg = stored;
    RadialScreen r(q.ctx);
    EXPECT_EQ(q.state.GazeAngleDeg, stored == 25.f ? 25.f : 20.f) << stored;
  }
}

TEST(RadialScreen, LinesAndGridAsDrawn) {
  ScreenFixture f;
  const QColor back = RadialScreen::backColour(), green = RadialScreen::greenColour();
  // The red lines are merged into what lies beneath them.
  const QColor redOnBack(255, 187, 255), redOnGreen(255, 255, 214);
  QImage img = f.screen->composeCourt();
  EXPECT_EQ(img.pixelColor(2, 540), back);
  // Right eye, horizontal mode: a vertical green fixed line crossed by the red line.
  const QPoint c = f.px({40, 40});
  const QPoint above(0, -37), beside(-37, 0);  // on the vertical / horizontal half-line
  EXPECT_EQ(img.pixelColor(c + above), green);
  EXPECT_EQ(img.pixelColor(c + beside), redOnBack);
  EXPECT_EQ(img.pixelColor(c + QPoint(0, -1)), redOnGreen);  // the lines cross at the centre
  // A grid point on the horizontal axis, a position mark and a gap between grid lines.
  EXPECT_EQ(img.pixelColor(f.px({40 + 20, 40})), green);
  EXPECT_EQ(img.pixelColor(f.px(f.run().place(0))), green);
  EXPECT_EQ(img.pixelColor(f.px({40 + 2.25, 40 + 2.25})), back);

  // After Space the red line lies along the fixed line; the next position has a
  // horizontal fixed line.
  f.key(Qt::Key_Space);
  img = f.screen->composeCourt();
  EXPECT_EQ(img.pixelColor(c + above), redOnGreen);
  EXPECT_EQ(img.pixelColor(c + beside), back);
  f.key(Qt::Key_Return);
  img = f.screen->composeCourt();
  const QPoint up = f.px(f.run().place(1));
  EXPECT_EQ(img.pixelColor(up + beside), green);
  EXPECT_EQ(img.pixelColor(up + above), redOnBack);
  f.key(Qt::Key_Space);

  // Left eye: the red fixed line is vertical in both modes, over the green line.
  for (int i = 0; i < 8; ++i) f.key(Qt::Key_Return);
  ASSERT_TRUE(f.run().testingLeft());
  EXPECT_EQ(f.screen->heading()->text(), QStringLiteral("Testing OS - Fixing OD"));
  EXPECT_EQ(f.p.dialogs.last().text(), QStringLiteral("Now testing the Left Eye\rThere is NO need to switch the "
                                                      "goggles\rThe GREEN should be in front of the LEFT eye\r"));
  img = f.screen->composeCourt();
  EXPECT_EQ(img.pixelColor(c + above), redOnBack);
  EXPECT_EQ(img.pixelColor(c + beside), green);
  f.key(Qt::Key_Space);
  img = f.screen->composeCourt();
  EXPECT_EQ(img.pixelColor(c + above), redOnGreen);
  EXPECT_EQ(img.pixelColor(c + beside), back);
}

TEST(RadialScreen, CircularGridAndHiddenLines) {
  ScreenFixture f;
  f.p.state.DeviationGridCircular = -1;
  f.p.state.GazeAngleDeg = 30;
  RadialScreen circ(f.p.ctx);
  circ.show();
  EXPECT_NEAR(circ.run().place(8).x(), 40 + 21.213, 1e-3);
  const QImage img = circ.composeCourt();
  EXPECT_EQ(img.pixelColor(circ.toPixels(circ.run().place(0)).toPoint()), RadialScreen::greenColour());

  // Hidden lines: nothing green but the fixed line, which stands in its place.
  f.p.state.ChartLinesHidden = -1;
  RadialScreen bare(f.p.ctx);
  bare.show();
  const QImage none = bare.composeCourt();
  const QRect fixed = bare.fixedRectPx();
  int green = 0;
  for (int y = 0; y < none.height(); ++y)
    for (int x = 0; x < none.width(); ++x)
      green += !fixed.contains(x, y) && none.pixelColor(x, y) == RadialScreen::greenColour();
  EXPECT_EQ(green, 0);
  EXPECT_NEAR(bare.run().place(8).x(), 40 + 21.213, 1e-3);
  EXPECT_EQ(fixed.center(), bare.toPixels({40, 40}).toPoint());
}

TEST(RadialScreen, MovesPauseAndRepaintOnlyTheLine) {
  ScreenFixture f;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.screen.get()));
  QApplication::processEvents();
  const QRect before = f.screen->mobileRectPx();
  f.stepKey(Qt::Key_Right);
  const QRect after = f.screen->mobileRectPx();
  EXPECT_EQ(f.run().h(), 1);
  QApplication::processEvents();
  EXPECT_EQ(f.court()->lastPaintRegion(), QRegion(before).united(after));
  // A turn repaints the line where it is.
  f.stepKey(Qt::Key_PageDown);
  QApplication::processEvents();
  EXPECT_EQ(f.court()->lastPaintRegion(), QRegion(after));
  f.stepKey(Qt::Key_PageUp);
  // Within the pause a held key's repeat is dropped; after it the steps count again.
  f.repeatKey(Qt::Key_Right);
  f.repeatKey(Qt::Key_Right);
  EXPECT_EQ(f.run().h(), 1);
  EXPECT_TRUE(f.screen->moveBusy());
  struct Step { int key; int h, v, t; };
  const Step steps[] = {{Qt::Key_Left, 0, 0, 0}, {Qt::Key_Up, 0, -1, 0}, {Qt::Key_Down, 0, 0, 0},
                        {Qt::Key_PageDown, 0, 0, 1}, {Qt::Key_PageUp, 0, 0, 0}, {Qt::Key_Left, -1, 0, 0}};
  for (const Step& s : steps) {
    f.stepKey(s.key);
    EXPECT_EQ(f.run().h(), s.h) << s.key;
    EXPECT_EQ(f.run().v(), s.v) << s.key;
    EXPECT_EQ(f.run().t(), s.t) << s.key;
  }
  EXPECT_EQ(f.readout(0), QStringLiteral("1 PD Eso-deviation"));
  // The mobile line moved by one step of 0.45 degree.
  EXPECT_NEAR(f.run().mobileCentre().x(), 40 - 0.45, 1e-6);
}

TEST(RadialScreen, APressDuringThePauseCountsAndAHeldKeyKeepsThePace) {
  ScreenFixture f;
  f.p.clock.advance(100);
  // Two presses of Right 10 ms apart: two steps.
  f.key(Qt::Key_Right);
  f.p.clock.advance(10);
  f.key(Qt::Key_Right);
  EXPECT_EQ(f.run().h(), 2);
  // Each key of its own, however close: Left, Up, Page Down 1 ms apart.
  for (int k : {Qt::Key_Left, Qt::Key_Up, Qt::Key_PageDown}) {
    f.p.clock.advance(1);
    f.key(k);
  }
  EXPECT_EQ(f.run().h(), 1);
  EXPECT_EQ(f.run().v(), -1);
  EXPECT_EQ(f.run().t(), 1);

  // Left held for 600 ms, repeating every 5 ms: one step per pause at most, and none
  // after it is let go.
  f.p.clock.advance(100);
  f.key(Qt::Key_Left);
  int repeats = 0;
  for (int ms = 5; ms <= 600; ms += 5) {
    f.p.clock.advance(5);
    f.repeatKey(Qt::Key_Left);
    ++repeats;
  }
  const int steps = 1 - f.run().h();
  EXPECT_LE(steps, 1 + 600 / RadialScreen::kMovePauseMs);
  EXPECT_GE(steps, 600 / RadialScreen::kMovePauseMs / 2);
  EXPECT_LT(steps, repeats);
  f.p.clock.advance(1000);
  EXPECT_EQ(1 - f.run().h(), steps);
}

TEST(RadialScreen, MouseButtonsWheelAndInputModes) {
  ScreenFixture f;
  f.p.clock.advance(100);
  f.press(Qt::LeftButton);
  EXPECT_EQ(f.run().h(), -1);
  f.p.clock.advance(100);
  f.press(Qt::RightButton);
  EXPECT_EQ(f.run().h(), 0);
  // A double click in mouse mode makes two moves and enters nothing.
  f.p.clock.advance(100);
  f.press(Qt::LeftButton);
  f.p.clock.advance(100);
  f.press(Qt::LeftButton, QEvent::MouseButtonDblClick);
  EXPECT_EQ(f.run().h(), -2);
  EXPECT_EQ(f.run().pointsDone(), 0);

  // Wheel: two notches away from the user move the line down at the next tick.
  f.wheel(120);
  f.wheel(60);
  f.wheel(60);
  EXPECT_EQ(f.run().v(), 0);
  f.p.clock.advance(RadialScreen::kWheelTimerMs);
  EXPECT_EQ(f.run().v(), 2);
  EXPECT_EQ(f.p.state.WheelNotches, 0);
  // F4: the wheel turns the line, one notch away from the user by -1 degree.
  f.key(Qt::Key_F4);
  f.wheel(120);
  f.p.clock.advance(RadialScreen::kWheelTimerMs);
  EXPECT_EQ(f.run().t(), -1);
  EXPECT_EQ(f.run().v(), 2);

  // Keyboard mode: buttons and wheel do nothing, a double click enters the position.
  f.key(Qt::Key_F7);
  f.p.clock.advance(100);
  f.press(Qt::LeftButton);
  f.wheel(120);
  f.p.clock.advance(RadialScreen::kWheelTimerMs);
  EXPECT_EQ(f.run().h(), -2);
  EXPECT_EQ(f.run().t(), -1);
  f.press(Qt::LeftButton, QEvent::MouseButtonDblClick);
  EXPECT_EQ(f.run().pointsDone(), 1);
  EXPECT_EQ(f.run().reading(RadialEye::Right, 4, 1), -2);
}

TEST(RadialScreen, DisplayKeys) {
  ScreenFixture f;
  for (int i = 0; i < 12; ++i) f.stepKey(Qt::Key_Left);
  for (int i = 0; i < 3; ++i) f.stepKey(Qt::Key_PageUp);
  EXPECT_EQ(f.readout(0), QStringLiteral("12 PD Eso-deviation"));
  EXPECT_EQ(f.readout(2), QStringLiteral("3 DG Inclyclotorsion"));
  const QString h = f.readout(0), v = f.readout(1), t = f.readout(2);
  const QPointF line = f.run().mobileCentre();
  f.key(Qt::Key_F9);
  EXPECT_EQ(f.readout(0), QStringLiteral("5 DG Eso-deviation"));
  EXPECT_EQ(f.readout(2), QStringLiteral("3 DG Inclyclotorsion"));
  f.key(Qt::Key_F9);
  EXPECT_EQ(f.readout(0), h);
  EXPECT_EQ(f.readout(1), v);
  EXPECT_EQ(f.readout(2), t);
  EXPECT_EQ(f.run().mobileCentre(), line);

  f.key(Qt::Key_F11);
  EXPECT_FALSE(f.screen->readoutsShown());
  EXPECT_FALSE(f.screen->heading()->isVisible());
  f.key(Qt::Key_F11);
  EXPECT_TRUE(f.screen->readoutsShown());
  f.key(Qt::Key_F11);
  f.key(Qt::Key_F12);  // a restart shows them again
  EXPECT_TRUE(f.screen->readoutsShown());
  EXPECT_EQ(f.run().h(), 0);

  // Home restarts the eye; F1 shows the help, Escape puts it away.
  f.stepKey(Qt::Key_Right);
  f.key(Qt::Key_Return);
  f.key(Qt::Key_Home);
  EXPECT_EQ(f.run().pointsDone(), 0);
  EXPECT_EQ(f.run().h(), 0);
  f.key(Qt::Key_F1);
  ASSERT_TRUE(f.screen->helpBox()->isVisible());
  EXPECT_TRUE(f.screen->helpBox()->toPlainText().contains(QStringLiteral("* F12: re-start the test")));
  QTest::keyClick(f.screen->helpBox(), Qt::Key_Down);
  EXPECT_TRUE(f.screen->helpBox()->isVisible());
  QTest::keyClick(f.screen->helpBox(), Qt::Key_A);
  EXPECT_FALSE(f.screen->helpBox()->isVisible());
  f.key(Qt::Key_F1);
  f.key(Qt::Key_Escape);  // on the court: only the box goes
  EXPECT_FALSE(f.screen->helpBox()->isVisible());
  EXPECT_TRUE(f.screen->isVisible());
  EXPECT_FALSE(f.p.windows.opened(QStringLiteral("mainA")));
}

TEST(RadialScreen, GazeAngleQuestionAndGridKey) {
  struct Case { QStringList answers; bool cancelLast; int asked; int angle; };
  const Case cases[] = {
      {{"25"}, false, 1, 25},
      {{""}, false, 1, 20},
      {{}, true, 1, 20},
      {{"17", "abc", "30"}, false, 3, 30},
      {{"17"}, true, 2, 20},
  };
  for (const Case& c : cases) {
    ScreenFixture f;
    f.stepKey(Qt::Key_Right);
    for (const QString& a : c.answers) f.p.dialogs.type(a);
    if (c.cancelLast) f.p.dialogs.cancelInput();
    f.p.dialogs.clear();
    f.key(Qt::Key_F6);
    ASSERT_EQ(f.p.dialogs.shown().size(), c.asked) << c.answers.join('|').toStdString();
    EXPECT_EQ(f.p.dialogs.last().title(), QStringLiteral("EVU - Torsion"));
    EXPECT_EQ(f.p.dialogs.last().input.proposed, QStringLiteral("20"));
    EXPECT_TRUE(f.p.dialogs.last().text().startsWith(QStringLiteral("Enter the degrees to tet deviation")));
    EXPECT_EQ(f.p.state.GazeAngleDeg, c.angle);
    // A new angle restarts at the centre of the redrawn grid; none keeps the line.
    EXPECT_EQ(f.run().h(), c.angle == 20 ? 1 : 0);
    EXPECT_EQ(f.run().court().gazeAngle, c.angle);
  }

  // F5 and F6 once a position of the right eye is done, or in the left eye: nothing.
  ScreenFixture f;
  f.key(Qt::Key_F5);
  EXPECT_EQ(f.p.state.DeviationGridCircular, -1);
  EXPECT_TRUE(f.run().court().circular);
  f.key(Qt::Key_Return);
  f.p.dialogs.clear();
  f.key(Qt::Key_F5);
  f.key(Qt::Key_F6);
  EXPECT_EQ(f.p.state.DeviationGridCircular, -1);
  EXPECT_TRUE(f.p.dialogs.shown().isEmpty());
  for (int i = 0; i < 8; ++i) f.key(Qt::Key_Return);
  ASSERT_TRUE(f.run().testingLeft());
  f.p.dialogs.clear();
  f.key(Qt::Key_F5);
  f.key(Qt::Key_F6);
  EXPECT_EQ(f.p.state.DeviationGridCircular, -1);
  EXPECT_TRUE(f.p.dialogs.shown().isEmpty());
}

TEST(RadialScreen, LeavingKeysAskBeforeDroppingReadings) {
  struct Case { int key; bool readings; MsgAnswer answer; bool left; const char* op; const char* window; };
  const Case cases[] = {
      {Qt::Key_Escape, false, MsgAnswer::Yes, true, "open", "mainA"},
      {Qt::Key_Escape, true, MsgAnswer::No, false, "open", "mainA"},
      {Qt::Key_Escape, true, MsgAnswer::Yes, true, "open", "mainA"},
      {Qt::Key_F3, false, MsgAnswer::Yes, true, "open", "Radial"},
      {Qt::Key_F3, true, MsgAnswer::No, false, "open", "Radial"},
      {Qt::Key_F3, true, MsgAnswer::Yes, true, "open", "Radial"},
      {Qt::Key_F10, false, MsgAnswer::Yes, true, "reload", "Radial9D"},
      {Qt::Key_F10, true, MsgAnswer::No, false, "reload", "Radial9D"},
  };
  for (const Case& c : cases) {
    ScreenFixture f;
    if (c.readings) {
      // The right eye done: its readings would go too.
      for (int i = 0; i < 9; ++i) f.key(Qt::Key_Return);
    }
    f.p.dialogs.clear();
    f.p.dialogs.answer(c.answer);
    f.key(c.key);
    f.p.app.runPosted();
    EXPECT_EQ(f.p.dialogs.shown().size(), c.readings ? 1 : 0) << c.key;
    if (c.readings) {
      EXPECT_EQ(f.p.dialogs.last().text(), QStringLiteral("Are you sure you want to cancel testing"));
      EXPECT_EQ(f.p.dialogs.last().title(), QStringLiteral("EVU - Torsion"));
    }
    EXPECT_EQ(f.p.windows.countOf(QString::fromLatin1(c.op), QString::fromLatin1(c.window)), c.left ? 1 : 0)
        << c.key;
    if (QString::fromLatin1(c.window) == QLatin1String("Radial")) {
      EXPECT_EQ(f.p.windows.opened(QStringLiteral("Radial")), c.left);
      EXPECT_FALSE(f.p.windows.openedModal(QStringLiteral("Radial")));
    }
    if (QString::fromLatin1(c.window) != QLatin1String("Radial9D")) {
      EXPECT_EQ(f.screen->isVisible(), !c.left);
    }
    EXPECT_EQ(f.run().testingLeft(), c.readings);  // No keeps the run
  }

  // F10 twice: the lines go, then come back; the field screens' lines stay hidden.
  ScreenFixture f;
  f.key(Qt::Key_F10);
  EXPECT_EQ(f.p.state.ChartLinesHidden, -1);
  EXPECT_EQ(f.p.state.FieldLinesHidden, -1);
  RadialScreen again(f.p.ctx);
  again.show();
  QTest::keyClick(again.court(), Qt::Key_F10);
  EXPECT_EQ(f.p.state.ChartLinesHidden, 0);
  EXPECT_EQ(f.p.state.FieldLinesHidden, -1);
}

TEST(RadialScreen, TheLeftEyesEndAsksForTheResults) {
  ScreenFixture f;
  f.p.state.FileLoaded = 1;
  for (int i = 0; i < 17; ++i) f.key(Qt::Key_Return);
  EXPECT_FALSE(f.p.windows.opened(QStringLiteral("DTorsion7")));
  f.key(Qt::Key_F8);
  f.p.app.runPosted();
  EXPECT_TRUE(f.p.windows.openedModal(QStringLiteral("DTorsion7")));
  EXPECT_FALSE(f.screen->isVisible());
  EXPECT_EQ(f.p.state.LeftHvt.get(8, 0, 1), 500);
  EXPECT_EQ(f.p.state.ChartUnsaved, 1);
  // Nothing more happens on the closed screen.
  f.key(Qt::Key_Return);
  f.p.app.runPosted();
  EXPECT_EQ(f.p.windows.countOf(QStringLiteral("open"), QStringLiteral("DTorsion7")), 1);
}

namespace {

// The deviation test screen on a monitor of `device` pixels at `ratio` device pixels to
// the desktop's pixel, its geometry derived as the main menu derives it.
struct MonitorFixture {
  FakePlatform p;
  std::unique_ptr<RadialScreen> screen;

  MonitorFixture(bool circular, QSize mm, QSize device, double ratio) {
    SharedState& s = p.state;
    onMonitor(p, device, ratio, mm);
    s.ScreenSpanDeg = 80;
    s.TestCount = 1;
    s.TestInfo.reset(1);
    s.TestKind = QStringLiteral("Torsion");
    s.DeviationGridCircular = circular ? -1 : 0;
    screen = std::make_unique<RadialScreen>(p.ctx);
    screen->show();
    p.app.runPosted();  // the start message
  }
  void keys(int k, int times) {
    for (int i = 0; i < times; ++i) {
      p.clock.advance(RadialScreen::kMovePauseMs);
      QTest::keyClick(screen->court(), static_cast<Qt::Key>(k));
    }
  }
  // The whole window as it paints itself, in the monitor's pixels.
  QImage painted() const { return screen->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  // What reached the window, in the monitor's pixels (the offscreen platform hands a
  // scaled window's pixels over cut to its size in desktop pixels: its upper left part).
  QImage reached() const {
    return screen->screen()->grabWindow(screen->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }
};

}  // namespace

// Run at every scale of the desktop (the tests' CMake file runs it again scaled by 1.25,
// 1.5, 1.75 and 2): the court shows, pixel for pixel, what the same monitor shows unscaled (the grid, the
// marks, the fixed and the movable line, also after moves repainted only part of it), and
// the readouts keep the desktop's scaling.
TEST(RadialScreenDevicePixels, TheCourtShowsWhatTheSameMonitorShowsUnscaled) {
  const double r = QGuiApplication::primaryScreen()->devicePixelRatio();
  struct Case {
    bool circular;
    QSize mm;      // the screen's size in millimetres
    QSize device;  // the monitor's own pixels
  };
  const Case cases[] = {
      // Millimetres across and down differ: the curved grid's width is corrected for it.
      {false, {600, 340}, {1920, 1080}},
      // The court starts half-way into a desktop pixel at the scale 2.
      {true, {530, 300}, {1710, 900}},
      // Monitors the scale does not divide: their desktop size times the scale is a pixel
      // over (at 1.75: 1800.75 and 1200.5 rows; at 1.5: 1600.5 rows; at 1.25: 1152.5 rows).
      {false, {650, 406}, {2880, 1800}},
      {true, {520, 325}, {1920, 1200}},
      {false, {600, 375}, {2560, 1600}},
      {true, {450, 250}, {2048, 1152}},
  };
  const QRgb back = RadialScreen::backColour().rgb();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.device.width() << "x" << c.device.height() << " at the ratio " << r);
    MonitorFixture unscaled(c.circular, c.mm, c.device, 1.0);
    MonitorFixture scaled(c.circular, c.mm, c.device, r);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(scaled.screen.get()));
    const QRect court = RadialScreen::courtRect(c.device);
    EXPECT_EQ(unscaled.screen->courtDeviceRect(), court);
    EXPECT_EQ(scaled.screen->courtDeviceRect(), court) << "at the ratio " << r;
    EXPECT_EQ(scaled.screen->run().court().scaleWidth, unscaled.screen->run().court().scaleWidth);
    // The movable line moved towards the upper left and turned.
    for (MonitorFixture* f : {&unscaled, &scaled}) {
      f->keys(Qt::Key_Left, 12);
      f->keys(Qt::Key_Up, 9);
      f->keys(Qt::Key_PageDown, 3);
    }
    EXPECT_EQ(scaled.screen->mobileRectPx(), unscaled.screen->mobileRectPx()) << r;
    QApplication::processEvents();
    const QImage painted = scaled.painted();
    ASSERT_TRUE(paintedInDevicePixels(painted, c.device, r, court));
    EXPECT_EQ(pixelsDifferingAround(painted, court, unscaled.screen->composeCourt(), back), 0) << "at the ratio " << r;
    EXPECT_EQ(pixelsDifferingAround(scaled.reached(), court, unscaled.screen->composeCourt(), back), 0) << "at the ratio " << r;
    // The next position: both lines repainted where they left and entered.
    for (MonitorFixture* f : {&unscaled, &scaled}) f->keys(Qt::Key_Return, 1);
    EXPECT_EQ(scaled.screen->fixedRectPx(), unscaled.screen->fixedRectPx()) << r;
    QApplication::processEvents();
    EXPECT_EQ(pixelsDifferingAround(scaled.reached(), court, unscaled.screen->composeCourt(), back), 0) << "at the ratio " << r;
    // The controls follow the desktop: the readouts have the same desktop pixels.
    EXPECT_EQ(scaled.screen->readout(0)->geometry(), unscaled.screen->readout(0)->geometry());
  }
}
