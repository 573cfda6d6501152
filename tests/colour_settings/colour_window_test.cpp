/*
 * Tests for the colour window in its three kinds, each built on a FakePlatform so that saved
 * colours land in its shared state and window requests land in its window log. The fixture shows
 * one window and sends synthetic mouse events straight to its preview widget. The two colour
 * helpers model the raster operations the preview is expected to use, so pixel checks can be
 * computed from the slider colours. The tests cover the opening values, Save, preview drawing and
 * repainting, slider, keyboard and pointer editing of the ball, Exit and Reset routing, and
 * whether chart test screens pick up saved colours.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "chart_test/chart_screen.h"
#include "colour_settings/colour_window.h"
#include "platform/window_registration.h"
#include "support/fake_platform.h"

using namespace evu;
using namespace evu::test;

namespace {

// Owns one shown ColourWindow of the given kind on a fresh fake platform, so every case starts
// from the design defaults with empty colour texts in the state.
struct WindowFixture {
  FakePlatform p;
  std::unique_ptr<ColourWindow> w;

  explicit WindowFixture(ColourWindowKind kind) {
    // Constructing with the platform's context ties the window to this fixture's state, dialogs
    // and window log, which the tests read back.
    w = std::make_unique<ColourWindow>(p.ctx, kind);
    w->show();
  }
  // Reads the preview's composed image rather than a screen grab, so pixel checks do not need the
  // window to be exposed.
  QColor pixel(int x, int y) const { return w->previewImage().pixelColor(x, y); }
  // Builds and sends one mouse event to the preview in preview coordinates; the global position is
  // mapped so handlers that use either coordinate agree.
  void mouse(QEvent::Type type, const QPoint& pos, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* area = w->preview();
    // Press and double-click report the button as held; release and move report none, as after a
    // real release or a plain hover.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button;
    // A move event carries no button even when a drag is under way, so the right-button drag test
    // expects the preview to follow the drag from the earlier press alone.
    QMouseEvent e(type, QPointF(pos), QPointF(area->mapToGlobal(pos)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  held, Qt::NoModifier);
    QApplication::sendEvent(area, &e);
  }
  // Hover with no button held, as used to probe the cursor shape at a point.
  void moveTo(const QPoint& pos) { mouse(QEvent::MouseMove, pos); }
  // The cursor is read from the preview, where the shape changes with the pointer's place on the
  // ball.
  Qt::CursorShape cursor() const { return w->preview()->cursor().shape(); }
};

// Per-channel bitwise OR, the result of merging a pen into the background; for example back
// (164,85,255) with line (255,81,0) gives (255,85,255), since 85 OR 81 is 85.
QColor merge(const QColor& a, const QColor& b) { return QColor(a.red() | b.red(), a.green() | b.green(), a.blue() | b.blue()); }
// OR of the background with the inverted pen, masked to 8 bits; a white pen inverts to 0 and so
// leaves the background unchanged, which the right-eye check with all line sliders at 255 relies
// on.
QColor mergeNot(const QColor& back, const QColor& pen) {
  return QColor(back.red() | (~pen.red() & 255), back.green() | (~pen.green() & 255), back.blue() | (~pen.blue() & 255));
}

}  // namespace

// Each kind has its own object name, caption, size, starting slider values, captions and focused
// control; the table keeps the three kinds in one loop.
TEST(ColourWindow, OpensWithTheDesignDefaults) {
  struct Case {
    ColourWindowKind kind;
    const char* name;
    const char* caption;
    QSize client;
    QStringList labels;  // background, line, ball value labels
    QStringList captions;
    const char* focus;
  };
  const Case cases[] = {
      {ColourWindowKind::RightEye, "ColorRE", "Right Eye", {1008, 730},
       {"Red = 150", "Green = 142", "Blue = 138", "Red = 122", "Green = 221", "Blue = 235", "Red = 170",
        "Green = 128", "Blue = 128"},
       {"Background Colour", "Line color", "Ball Color"}, "Picture1"},
      {ColourWindowKind::LeftEye, "ColorLE", "Left Eye", {1008, 714},
       {"Red = 164", "Green = 85", "Blue = 255", "Red = 255", "Green = 81", "Blue = 0", "Red = 150", "Green = 217",
        "Blue = 0"},
       {"BGD Colour", "Line color", "Ball Color"}, "HScroll1(2)"},
      {ColourWindowKind::Deviation, "Radial", "Left Eye", {1008, 714},
       {"Red = 121", "Green = 187", "Blue = 255", "Red = 255", "Green = 187", "Blue = 198", "Red = 103",
        "Green = 255", "Blue = 150"},
       {"BackColor", "Line1 Color", "Line2 Color"}, "HScroll1(2)"},
  };
  // A new fixture for each case, so one kind's slider moves cannot leak into the next.
  for (const Case& c : cases) {
    WindowFixture f(c.kind);
    ColourWindow& w = *f.w;
    EXPECT_EQ(w.objectName(), QString::fromLatin1(c.name));
    EXPECT_EQ(w.windowTitle(), QString::fromLatin1(c.caption));
    EXPECT_EQ(w.size(), c.client) << c.name;
    QStringList labels;
    // Labels are collected as background, line, then ball, each red, green, blue, to match the
    // order of the expected list.
    for (int i = 0; i < 3; ++i) labels << w.backLabel(i)->text();
    for (int i = 0; i < 3; ++i) labels << w.lineLabel(i)->text();
    for (int i = 0; i < 3; ++i) labels << w.ballLabel(i)->text();
    EXPECT_EQ(labels, c.labels) << c.name;
    EXPECT_EQ(QStringList({w.backCaption()->text(), w.lineCaption()->text(), w.ballCaption()->text()}), c.captions);
    ASSERT_NE(w.focusWidget(), nullptr) << c.name;
    EXPECT_EQ(w.focusWidget()->objectName(), QString::fromLatin1(c.focus));
    // Every scroll bar in the window, not only the nine colour sliders, is held to the 0 to 255
    // range.
    for (QScrollBar* s : w.findChildren<QScrollBar*>()) {
      EXPECT_EQ(s->minimum(), 0);
      EXPECT_EQ(s->maximum(), 255);
      EXPECT_EQ(s->pageStep(), 1);  // a click on the track moves by 1 too
    }
    // The ball's starting rectangle must equal the design values exactly, in the same units as the
    // rest of the ball tests.
    EXPECT_EQ(w.ball().rect(), QRectF(w.design().ball.left, w.design().ball.top, w.design().ball.width,
                                       w.design().ball.height));
    // The window never reads the colour texts.
    EXPECT_TRUE(f.p.state.LeftBackColor.isEmpty());
  }
}

// Save writes only the three texts of its own kind and sets the changed flag to -1; each text
// starts with a space and separates channels with a comma and space.
TEST(ColourWindow, SaveStoresTheThreeColourTextsOnly) {
  WindowFixture f(ColourWindowKind::LeftEye);
  f.w->saveButton()->click();
  const SharedState& s = f.p.state;
  EXPECT_EQ(s.LeftBackColor, QStringLiteral(" 164, 85, 255"));
  EXPECT_EQ(s.LeftLineColor, QStringLiteral(" 255, 81, 0"));
  EXPECT_EQ(s.LeftBallColor, QStringLiteral(" 150, 217, 0"));
  EXPECT_EQ(s.ColorsChanged, -1);
  // The other kinds' texts stay empty, so a save never touches another eye's or the deviation
  // colours.
  EXPECT_TRUE(s.RightBackColor.isEmpty());
  EXPECT_TRUE(s.DeviationBackColor.isEmpty());
  // No message, no file, the window stays open; the last press wins.
  EXPECT_TRUE(f.p.dialogs.shown().isEmpty());
  // Saving stores in memory only; the settings file is written elsewhere.
  EXPECT_FALSE(QFile::exists(f.p.path("Hospital.dat")));
  EXPECT_TRUE(f.w->isVisible());
  // A second Save after a slider change overwrites the earlier text rather than keeping the first
  // one.
  f.w->ballSlider(2)->setValue(7);
  f.w->saveButton()->click();
  EXPECT_EQ(s.LeftBallColor, QStringLiteral(" 150, 217, 7"));

  WindowFixture d(ColourWindowKind::Deviation);
  // Only the line red is changed, to 1, so the other two texts must still equal the deviation
  // defaults.
  d.w->lineSlider(0)->setValue(1);
  d.w->saveButton()->click();
  EXPECT_EQ(d.p.state.DeviationBackColor, QStringLiteral(" 121, 187, 255"));
  EXPECT_EQ(d.p.state.DeviationLineColor, QStringLiteral(" 1, 187, 198"));
  EXPECT_EQ(d.p.state.DeviationBallColor, QStringLiteral(" 103, 255, 150"));
  EXPECT_TRUE(d.p.state.LeftBackColor.isEmpty());
}

// The expected colours are computed with the helpers above from the default slider values, so the
// test holds whatever the defaults are.
TEST(ColourWindow, PreviewMixesTheShapesInTheTestScreensDrawModes) {
  // Pixels: the bar's middle, a point of the ring's border, the ball's middle and a
  // corner of the ball's rectangle.
  WindowFixture le(ColourWindowKind::LeftEye);
  const QColor leBack(164, 85, 255);
  EXPECT_EQ(le.pixel(436, 252), merge(leBack, QColor(255, 81, 0)));
  EXPECT_EQ(le.pixel(418, 312), merge(leBack, QColor(255, 81, 0)));
  EXPECT_EQ(le.pixel(429, 180), QColor(150, 217, 0));
  EXPECT_EQ(le.pixel(405, 156), leBack);  // outside the drawn circle
  EXPECT_EQ(le.pixel(440, 312), leBack);  // the ring has no fill
  // A black line merged in leaves the background as it is.
  for (int i = 0; i < 3; ++i) le.w->lineSlider(i)->setValue(0);
  EXPECT_EQ(le.pixel(436, 252), leBack);
  EXPECT_EQ(le.pixel(418, 312), leBack);

  WindowFixture re(ColourWindowKind::RightEye);
  const QColor reBack(150, 142, 138);
  // The right-eye line is drawn inverted and merged, while the right-eye ball is merged as is.
  EXPECT_EQ(re.pixel(420 - 9, 252), mergeNot(reBack, QColor(122, 221, 235)));
  EXPECT_EQ(re.pixel(438, 192), merge(reBack, QColor(170, 128, 128)));
  // The inverse of white merged in leaves the background as it is.
  for (int i = 0; i < 3; ++i) re.w->lineSlider(i)->setValue(255);
  EXPECT_EQ(re.pixel(420 - 9, 252), reBack);
  EXPECT_EQ(re.pixel(418, 312), reBack);

  // The deviation window's ball is an upright bar filling its rectangle, copied over.
  WindowFixture rd(ColourWindowKind::Deviation);
  // The deviation ball is a solid bar copied over the background; columns 317 and 318 lie on
  // either side of its right edge.
  EXPECT_EQ(rd.pixel(296, 201), QColor(103, 255, 150));
  EXPECT_EQ(rd.pixel(317, 306), QColor(103, 255, 150));
  EXPECT_EQ(rd.pixel(318, 306), QColor(121, 187, 255));
  // The background follows its sliders.
  rd.w->backSlider(1)->setValue(0);
  EXPECT_EQ(rd.pixel(5, 5), QColor(121, 0, 255));
  EXPECT_EQ(rd.w->backLabel(1)->text(), QStringLiteral("Green = 0"));
}

// While the thumb is held down, moving it changes neither the label nor the preview; only the
// release applies the position, 164 becoming 10 here.
TEST(ColourWindow, ADraggedThumbActsOnlyWhenReleased) {
  WindowFixture f(ColourWindowKind::LeftEye);
  QScrollBar* red = f.w->backSlider(0);
  red->setSliderDown(true);
  red->setSliderPosition(10);
  EXPECT_EQ(f.w->backLabel(0)->text(), QStringLiteral("Red = 164"));
  EXPECT_EQ(f.pixel(5, 5), QColor(164, 85, 255));
  red->setSliderDown(false);
  EXPECT_EQ(f.w->backLabel(0)->text(), QStringLiteral("Red = 10"));
  EXPECT_EQ(f.pixel(5, 5), QColor(10, 85, 255));
  // The keyboard and the arrows move by 1.
  QTest::keyClick(red, Qt::Key_Right);
  EXPECT_EQ(f.w->backLabel(0)->text(), QStringLiteral("Red = 11"));
}

// The ball starts at left 6075; a plain or Control Right moves it 15 to 6090, and any Shift
// combination moves it 75 to 6150, Alt included.
TEST(ColourWindow, KeysOnThePreviewMoveTheBall) {
  struct Case { Qt::KeyboardModifiers mods; float left; };
  const Case cases[] = {{Qt::NoModifier, 6090},
                        {Qt::ShiftModifier, 6150},
                        {Qt::ControlModifier, 6090},
                        {Qt::ControlModifier | Qt::ShiftModifier, 6150},
                        {Qt::AltModifier | Qt::ShiftModifier, 6150}};
  for (const Case& c : cases) {
    WindowFixture f(ColourWindowKind::LeftEye);
    QTest::keyClick(f.w->preview(), Qt::Key_Right, c.mods);
    EXPECT_EQ(f.w->ball().left(), c.left) << c.mods;
  }
  WindowFixture f(ColourWindowKind::LeftEye);
  // Each Q narrows the ball by 15 from its width of 735, so 48 presses leave 15 and the 49th
  // leaves 0.
  for (int i = 0; i < 48; ++i) QTest::keyClick(f.w->preview(), Qt::Key_Q);  // 735 - 48 * 15
  EXPECT_EQ(f.w->ball().width(), 15.f);
  QTest::keyClick(f.w->preview(), Qt::Key_Q);
  EXPECT_EQ(f.w->ball().width(), 0.f);
  // The preview shows the ball where it now is.
  QTest::keyClick(f.w->preview(), Qt::Key_W, Qt::ShiftModifier);
  QTest::keyClick(f.w->preview(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(f.pixel(407, 185), QColor(150, 217, 0));  // a circle as wide as the ball
}

TEST(ColourWindow, PointerShapesAndDraggingOnThePreview) {
  // The preview shows 15 units per pixel: left 6075 is x 405 and width 735 is 49 pixels, so the
  // ball spans 405 to 454.
  WindowFixture f(ColourWindowKind::LeftEye);  // ball 405..454 by 156..205 pixels
  struct Case { QPoint at; Qt::CursorShape shape; };
  // Corners give diagonal cursors, edges give horizontal or vertical ones, the inside gives the
  // move cursor, and one pixel past the right edge gives the arrow.
  const Case cases[] = {{{405, 156}, Qt::SizeFDiagCursor},
                        {{454, 180}, Qt::SizeHorCursor},
                        {{430, 180}, Qt::SizeAllCursor},
                        {{455, 180}, Qt::ArrowCursor},
                        {{405, 205}, Qt::SizeBDiagCursor},
                        {{430, 156}, Qt::SizeVerCursor}};
  for (const Case& c : cases) {
    f.moveTo(c.at);
    EXPECT_EQ(f.cursor(), c.shape) << c.at.x() << "," << c.at.y();
  }
  // A drag with the right button moves the ball by the pointer's travel.
  f.moveTo({430, 180});
  f.mouse(QEvent::MouseButtonPress, {430, 180}, Qt::RightButton);
  f.mouse(QEvent::MouseMove, {450, 170}, Qt::RightButton);
  f.mouse(QEvent::MouseButtonRelease, {450, 170}, Qt::RightButton);
  // The pointer travels 20 pixels right and 10 up, that is 300 and -150 units: left 6075 becomes
  // 6375 and top 2340 becomes 2190, size unchanged.
  EXPECT_EQ(f.w->ball().rect(), QRectF(6375, 2190, 735, 735));
  EXPECT_EQ(f.pixel(449, 170), QColor(150, 217, 0));
  EXPECT_EQ(f.pixel(429, 203), QColor(164, 85, 255));
  // The shape's own left follows the rectangle after a drag.
  EXPECT_EQ(f.w->ball().shapeLeft(), 6375.f);
}

// The window must be exposed and idle first, so the recorded paint region comes from the drag
// alone.
TEST(ColourWindow, AMovedBallRepaintsOnlyWhereItWasAndIs) {
  WindowFixture f(ColourWindowKind::LeftEye);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.w.get()));
  QApplication::processEvents();
  const QRect before = f.w->drawnBallRectPx();
  f.moveTo({430, 180});
  f.mouse(QEvent::MouseButtonPress, {430, 180});
  f.mouse(QEvent::MouseMove, {530, 100});
  QApplication::processEvents();
  // The repaint after a move covers the union of the old and new ball rectangles, not the whole
  // preview.
  EXPECT_EQ(f.w->preview()->lastPaintRegion(), QRegion(before).united(f.w->drawnBallRectPx()));
  // A new ball colour repaints the ball alone; a new background the whole preview.
  f.w->ballSlider(0)->setValue(1);
  QApplication::processEvents();
  // A ball colour change repaints only the ball's rectangle, while a background change repaints
  // the full preview rect.
  EXPECT_EQ(f.w->preview()->lastPaintRegion(), QRegion(f.w->drawnBallRectPx()));
  f.w->backSlider(0)->setValue(1);
  QApplication::processEvents();
  EXPECT_EQ(f.w->preview()->lastPaintRegion(), QRegion(f.w->preview()->rect()));
}

// Only the right-eye kind has a position label, and it starts empty.
TEST(ColourWindow, RightEyeShowsTheBallsPositionText) {
  WindowFixture f(ColourWindowKind::RightEye);
  ASSERT_NE(f.w->positionLabel(), nullptr);
  EXPECT_TRUE(f.w->positionLabel()->text().isEmpty());
  // A double-click with its release fills the label; a later Right key moves the ball but leaves
  // the text unchanged until Return, which shows x moved by one pixel, 15 units.
  f.mouse(QEvent::MouseButtonDblClick, {20, 20});
  f.mouse(QEvent::MouseButtonRelease, {20, 20});
  EXPECT_EQ(f.w->positionLabel()->text(), QStringLiteral("X: 414  Y: 168"));
  QTest::keyClick(f.w->preview(), Qt::Key_Right);
  EXPECT_EQ(f.w->positionLabel()->text(), QStringLiteral("X: 414  Y: 168"));
  QTest::keyClick(f.w->preview(), Qt::Key_Return);
  EXPECT_EQ(f.w->positionLabel()->text(), QStringLiteral("X: 415  Y: 168"));
  WindowFixture l(ColourWindowKind::LeftEye);
  EXPECT_EQ(l.w->positionLabel(), nullptr);
}

// Both Exit and the close box hide the window and post the opening of that kind's test screen;
// nothing is opened until the posted work runs.
TEST(ColourWindow, ExitAndTheCloseBoxShowAFreshTestScreen) {
  struct Case { ColourWindowKind kind; const char* screen; bool viaCloseBox; };
  const Case cases[] = {{ColourWindowKind::RightEye, "TestRtN", false},
                        {ColourWindowKind::LeftEye, "TestLtN", true},
                        {ColourWindowKind::Deviation, "Radial9D", false},
                        {ColourWindowKind::Deviation, "Radial9D", true}};
  for (const Case& c : cases) {
    WindowFixture f(c.kind);
    // A slider change without Save must leave the changed flag at 0 and every colour text empty.
    f.w->backSlider(0)->setValue(3);  // not saved: nothing is stored
    if (c.viaCloseBox) f.w->close();
    else f.w->exitButton()->click();
    EXPECT_FALSE(f.w->isVisible());
    EXPECT_TRUE(f.p.windows.calls().isEmpty());  // the screen opens once the window has gone
    f.p.app.runPosted();
    // Exactly one window request follows, a modeless open of the matching screen; both deviation
    // cases go to the same screen.
    ASSERT_EQ(f.p.windows.calls().size(), 1) << c.screen;
    EXPECT_EQ(f.p.windows.calls()[0].op, QStringLiteral("open"));
    EXPECT_EQ(f.p.windows.calls()[0].name, QString::fromLatin1(c.screen));
    EXPECT_EQ(f.p.windows.calls()[0].mode, ShowMode::Modeless);
    EXPECT_EQ(f.p.state.ColorsChanged, 0);
    EXPECT_TRUE(f.p.state.RightBackColor.isEmpty());
    EXPECT_TRUE(f.p.state.LeftBackColor.isEmpty());
    EXPECT_TRUE(f.p.state.DeviationBackColor.isEmpty());
  }
}

// Exit shows the deviation screen again and leaves the menus as they were: a test's
// windows never shut them out.
TEST(ColourWindow, DeviationExitShowsItsScreenAndLeavesTheMenusShown) {
  FakePlatform p;
  WindowFactoryTable table;
  registerColourSettingsWindows(table);
  for (const char* name : {"mainC", "mainA"})
    table.add(QString::fromLatin1(name), [](AppContext&) -> QWidget* { return new QWidget; });
  p.windows.useRealWindows(p.ctx, table);
  // Three rounds of posted work, events and deferred deletes let the close, the posted open and
  // the window's deletion all finish.
  auto settle = [&] {
    for (int i = 0; i < 3; ++i) {
      p.app.runPosted();
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  };
  p.windows.open("mainC");
  p.windows.open("mainA");
  // Opened modal on purpose; the menus must still stay visible once it exits.
  p.windows.open("Radial", ShowMode::Modal);
  qobject_cast<ColourWindow*>(p.windows.find("Radial"))->exitButton()->click();
  settle();
  // This build has no deviation screen: the router says so and the menus stay.
  EXPECT_EQ(p.dialogs.last().text(), QtWindowRouter::notAvailableText("Radial9D"));
  EXPECT_TRUE(p.windows.find("mainA")->isVisible());
  EXPECT_TRUE(p.windows.find("mainC")->isVisible());
  EXPECT_EQ(p.windows.find("Radial"), nullptr);

  // With a factory for the deviation screen added, a second Exit shows a real screen and no menu
  // is hidden.
  table.add("Radial9D", [](AppContext&) -> QWidget* { return new QWidget; });
  p.windows.open("Radial", ShowMode::Modal);
  p.windows.clear();
  qobject_cast<ColourWindow*>(p.windows.find("Radial"))->exitButton()->click();
  settle();
  ASSERT_NE(p.windows.find("Radial9D"), nullptr);
  EXPECT_TRUE(p.windows.find("Radial9D")->isVisible());
  EXPECT_TRUE(p.windows.find("mainC")->isVisible());
  EXPECT_TRUE(p.windows.find("mainA")->isVisible());
  EXPECT_EQ(p.windows.countOf("hide", "mainC"), 0);
  EXPECT_EQ(p.windows.countOf("hide", "mainA"), 0);
}

// Reset must replace the window with a new one from its defaults while leaving what Save already
// stored.
TEST(ColourWindow, ResetOpensItAfreshAndKeepsWhatWasSaved) {
  FakePlatform p;
  WindowFactoryTable table;
  registerColourSettingsWindows(table);
  p.windows.useRealWindows(p.ctx, table);
  p.windows.open("ColorLE", ShowMode::Modal);
  auto* w = qobject_cast<ColourWindow*>(p.windows.find("ColorLE"));
  ASSERT_NE(w, nullptr);
  w->backSlider(0)->setValue(20);
  w->saveButton()->click();
  // The unsaved red of 30 and the ball moved by Right are both lost, so the fresh window shows red
  // 164 and ball left 6075.
  w->backSlider(0)->setValue(30);  // not saved
  QTest::keyClick(w->preview(), Qt::Key_Right);
  w->resetButton()->click();
  // Reset's replacement arrives through posted work and the old window's deferred deletion, hence
  // the settle loop before looking up the window again.
  for (int i = 0; i < 3; ++i) {
    p.app.runPosted();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  auto* fresh = qobject_cast<ColourWindow*>(p.windows.find("ColorLE"));
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, w);
  EXPECT_TRUE(fresh->isVisible());
  EXPECT_EQ(fresh->windowModality(), Qt::NonModal);  // a window of the run, as the one it replaces
  EXPECT_EQ(fresh->backLabel(0)->text(), QStringLiteral("Red = 164"));
  EXPECT_EQ(fresh->ball().left(), 6075.f);
  // The stored text keeps the saved red of 20, and the changed flag stays -1.
  EXPECT_EQ(p.state.LeftBackColor, QStringLiteral(" 20, 85, 255"));
  EXPECT_EQ(p.state.ColorsChanged, -1);
  EXPECT_FALSE(p.windows.opened("TestLtN"));  // Reset does not go back to the test screen
}

TEST(ColourWindow, ChartScreensDrawInTheSavedColoursOnTheirOption) {
  // Saved colours reach the right-eye screen on option 1 and the left-eye screen on
  // option 2, and no other option.
  struct Case { ColourWindowKind kind; ChartEye eye; int option; bool saved; };
  // Each saved background red of 5 must appear on the matching screen only for its own option; for
  // the other option the pixel must differ.
  const Case cases[] = {{ColourWindowKind::RightEye, ChartEye::Right, 1, true},
                        {ColourWindowKind::RightEye, ChartEye::Right, 2, false},
                        {ColourWindowKind::LeftEye, ChartEye::Left, 2, true},
                        {ColourWindowKind::LeftEye, ChartEye::Left, 1, false}};
  for (const Case& c : cases) {
    WindowFixture f(c.kind);
    f.w->backSlider(0)->setValue(5);
    f.w->saveButton()->click();
    SharedState& s = f.p.state;
    s.ScreenHeightPx = 1080;
    (c.eye == ChartEye::Right ? s.RightColorOption : s.LeftColorOption) = c.option;
    s.ChartLinesHidden = -1;
    ChartTestScreen screen(f.p.ctx, c.eye);
    screen.show();
    const QColor back = screen.composeTestArea().pixelColor(3, 3);
    // Green and blue come from the window's current colours, so only the saved red decides the
    // match.
    EXPECT_EQ(back == QColor(5, f.w->backColour().green(), f.w->backColour().blue()), c.saved) << c.option;
    if (c.saved) {
      // On the saved option the scheme's fill takes the line colour and its ball the ball colour.
      EXPECT_EQ(screen.scheme().fill, f.w->lineColour());
      EXPECT_EQ(screen.scheme().ball, f.w->ballColour());
    }
  }
  // Untouched ColorLE and Save: the left-eye screen on option 2 draws in those texts.
  WindowFixture f(ColourWindowKind::LeftEye);
  f.w->saveButton()->click();
  f.p.state.LeftColorOption = 2;
  // chartScheme is asked directly with the state, with no screen built, and with unchanged sliders
  // it must return the left-eye defaults.
  const ChartScheme k = chartScheme(ChartEye::Left, 2, f.p.state);
  EXPECT_EQ(k.back, QColor(164, 85, 255));
  EXPECT_EQ(k.fill, QColor(255, 81, 0));
  EXPECT_EQ(k.ball, QColor(150, 217, 0));
}
