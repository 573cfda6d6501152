// The set-up window and the grating window behind the real router: the Caps Lock flash,
// the outline, the stripes, placement, the keys, the gray level and the ways out.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

#include "acuity_test/acuity_fixture.h"
#include "shell/password_file.h"

namespace evu::test {
namespace {

using Acuity = AcuityFixture;

TEST_F(Acuity, SetUpWindowLoadsTheRunAndLeavesTheSharedScreenGeometryAlone) {
  SharedState& s = p.state;
  s.ScreenWidthPx = 1234;
  s.ScreenHeightPx = 777;
  s.PxPerMmX = 2.5;
  s.PxPerMmY = 2.75;
  s.PLTestDone = -1;
  p.windows.open(QStringLiteral("pl1"));
  settle();
  ASSERT_NE(setup(), nullptr);
  EXPECT_EQ(s.PLDistanceCm, 100);
  EXPECT_EQ(setup()->distanceLabel()->text(), QStringLiteral("Testing Distance: 100 cm"));
  EXPECT_EQ(s.GratingFrequencies.get(1), 0.56);
  EXPECT_EQ(s.AcuityLabels.get(1, 1), QStringLiteral("6/320"));
  EXPECT_EQ(s.PLLevelIndex, 1);
  EXPECT_EQ(s.PLTestDone, 0);
  EXPECT_DOUBLE_EQ(s.GratingPxPerMm, 3.84);
  EXPECT_EQ(s.GratingLeftXTwips, 1152);
  EXPECT_EQ(s.GratingRightXTwips, 21600);
  EXPECT_EQ(s.PLBackColor, QColor(192, 192, 192));
  EXPECT_TRUE(setup()->instructions()->isVisible());
  EXPECT_TRUE(setup()->instructions()->toPlainText().startsWith(
      QStringLiteral("How to Perform Preferential Looking Cards Test\n* F3 - ")));
  EXPECT_FALSE(setup()->grayScrollBar()->isVisible());
  // The main menu's geometry stays as the menu computed it.
  EXPECT_EQ(s.ScreenWidthPx, 1234);
  EXPECT_EQ(s.ScreenHeightPx, 777);
  EXPECT_EQ(s.PxPerMmX, 2.5);
  EXPECT_EQ(s.PxPerMmY, 2.75);

  setup()->startButton()->click();
  settle();
  ASSERT_NE(grating(), nullptr);
  EXPECT_EQ(s.ScreenWidthPx, 1234);
  EXPECT_EQ(s.PxPerMmX, 2.5);
  EXPECT_EQ(setup()->geometry(), QRect(0, 0, 1920, 1080));
  EXPECT_FALSE(setup()->instructions()->isVisible());
  EXPECT_FALSE(setup()->startButton()->isVisible());
  EXPECT_EQ(setup()->levelLabel()->text(), QStringLiteral("6/320"));
  // 1920 px / 500 mm at 100 cm: level 11 repeats level 10's stripes; said before testing.
  ASSERT_TRUE(p.dialogs.last().text().contains(QStringLiteral("Level 11 (6/5.5)")));
  EXPECT_EQ(p.dialogs.last().title(), QStringLiteral("EVU - PL Test"));
}

TEST_F(Acuity, NoNoticeWhereEveryLevelHasItsOwnWidth) {
  p.screen.size = QSize(3840, 2160);
  p.state.ScreenWidthMm = 384;
  p.state.ScreenHeightMm = 256;
  startRun();
  EXPECT_TRUE(p.dialogs.shown().isEmpty());
}

TEST_F(Acuity, EachGratingFlashesCapsLockThreeTimesAndGivesItBack) {
  for (bool examinerHadItOn : {false, true}) {
    p.lights = FakeKeyboardLights{};
    p.lights.on = examinerHadItOn;
    startRun();
    for (int i = 0; i < 3; ++i) {
      p.clock.advance(100);
      EXPECT_EQ(p.lights.on, i % 2 == 0 ? !examinerHadItOn : examinerHadItOn);
    }
    p.clock.advance(1000);
    EXPECT_EQ(p.lights.toggles, 6);
    EXPECT_EQ(p.lights.on, examinerHadItOn);
    EXPECT_FALSE(grating()->flash().running());

    // The next display flashes again; one answered mid-flash starts afresh from the
    // examiner's state, and one left mid-flash puts the light back.
    key(Qt::Key_L, QStringLiteral("l"));
    p.clock.advance(100);
    EXPECT_EQ(p.lights.on, !examinerHadItOn);
    key(Qt::Key_L, QStringLiteral("l"));
    EXPECT_EQ(p.lights.on, examinerHadItOn);
    p.clock.advance(300);
    EXPECT_EQ(p.lights.on, !examinerHadItOn);
    // A box that comes mid-flash stops the program's timers until it is answered: the light
    // is put back at once, not left flipped while the box waits.
    std::optional<bool> onWhileTheBoxWaits;
    p.dialogs.whileOpen = [&](const FakeDialogs::Shown&) { onWhileTheBoxWaits = p.lights.on; };
    p.dialogs.notice(QStringLiteral("A notice mid-flash"));
    p.dialogs.whileOpen = nullptr;
    EXPECT_EQ(onWhileTheBoxWaits, examinerHadItOn);
    key(Qt::Key_L, QStringLiteral("l"));
    p.clock.advance(300);
    EXPECT_EQ(p.lights.on, !examinerHadItOn);
    key(Qt::Key_F9);
    EXPECT_EQ(grating(), nullptr);
    EXPECT_EQ(p.lights.on, examinerHadItOn);
    const int toggles = p.lights.toggles;
    p.clock.advance(1000);
    EXPECT_EQ(p.lights.toggles, toggles);
    p.windows.close(QStringLiteral("pl1"));
    settle();
  }
}

TEST_F(Acuity, RoundAndSquareOutlinesAreMasksAndPaintingStaysBounded) {
  startRun();
  GratingWindow* g = grating();
  // A third of the screen height in mm: 16200 / 3 twips high, 281 / 3 mm across.
  EXPECT_EQ(g->size(), QSize(g->pxX(281.0 / 3 * 28800 / 500), 360));
  EXPECT_EQ(g->mask(), QRegion(0, 0, g->width(), g->height(), QRegion::Ellipse));
  g->show();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  const int afterShow = g->paintCount();
  EXPECT_LE(afterShow, 3);
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  EXPECT_EQ(g->paintCount(), afterShow);  // nothing paints itself again

  key(Qt::Key_F7);
  EXPECT_EQ(p.state.GratingShape, QStringLiteral("S"));
  EXPECT_EQ(g->mask(), QRegion(10, 10, g->width() - 10, g->height() - 10));
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  EXPECT_LE(g->paintCount(), afterShow + 3);
  key(Qt::Key_F7);
  EXPECT_EQ(g->mask(), QRegion(0, 0, g->width(), g->height(), QRegion::Ellipse));
}

TEST_F(Acuity, StripesOfTheLevelInTheStoredGray) {
  // The level kept in the password file counts from the start of the test.
  ASSERT_TRUE(savePLGrayLevel(p.ctx, 150));
  startRun();
  EXPECT_EQ(p.state.PLGrayStored, 150);
  EXPECT_EQ(p.state.PLGrayLevel, 150);
  const QImage& img = grating()->canvas().image();
  // Level 1: 34-pixel stripes, a dark one centred on the left edge.
  EXPECT_EQ(p.state.StripeWidthPx, 34);
  EXPECT_EQ(img.pixelColor(0, 50), QColor(150, 150, 150));
  EXPECT_EQ(img.pixelColor(16, 50), QColor(150, 150, 150));
  EXPECT_EQ(img.pixelColor(17, 50), QColor(225, 225, 225));
  EXPECT_EQ(img.pixelColor(50, 50), QColor(225, 225, 225));
  EXPECT_EQ(img.pixelColor(51, 50), QColor(150, 150, 150));
  // End: 1-pixel stripes; the digit 9 draws level 9 on the same side.
  const QString side = p.state.GratingSide;
  key(Qt::Key_End);
  EXPECT_EQ(p.state.StripeWidthPx, 1);
  EXPECT_EQ(img.pixelColor(0, 5), QColor(150, 150, 150));
  EXPECT_EQ(img.pixelColor(1, 5), QColor(225, 225, 225));
  EXPECT_EQ(setup()->levelLabel()->text(), QStringLiteral("6/5.5"));
  p.random.setFixed(0.0);  // a new display would go right
  key(Qt::Key_9, QStringLiteral("9"));
  EXPECT_EQ(p.state.StripeWidthPx, 2);
  EXPECT_EQ(p.state.GratingSide, side);
  EXPECT_EQ(p.state.PLSingleLevelMode, -1);
  // F5: the feet notation.
  key(Qt::Key_F5);
  EXPECT_EQ(setup()->levelLabel()->text(), QStringLiteral("20/70"));
}

TEST_F(Acuity, PlacesAndKeypadMoves) {
  p.random.setFixed(0.5);  // left
  startRun();
  GratingWindow* g = grating();
  EXPECT_EQ(p.state.GratingSide, QStringLiteral("L"));
  EXPECT_EQ(g->pos(), QPoint(77, 386));  // 1152 and 5786 twips
  for (int i = 0; i < 60; ++i) key(Qt::Key_Plus, QStringLiteral("+"), Qt::KeypadModifier);
  EXPECT_EQ(p.state.HeldLeftXTwips, 5852);
  EXPECT_EQ(g->x(), g->pxX(5852));
  for (int i = 0; i < 60; ++i) key(Qt::Key_Minus, QStringLiteral("-"), Qt::KeypadModifier);
  EXPECT_EQ(p.state.HeldLeftXTwips, 1152);

  p.random.setFixed(0.0);  // right
  key(Qt::Key_Space);
  EXPECT_EQ(p.state.GratingSide, QStringLiteral("R"));
  EXPECT_EQ(g->x(), 1440);
  for (int i = 0; i < 60; ++i) key(Qt::Key_Minus, QStringLiteral("-"), Qt::KeypadModifier);
  EXPECT_EQ(p.state.HeldRightXTwips, 17200);
  EXPECT_EQ(p.state.GratingRightXTwips, 17200);
  // The next right display starts where the examiner moved it.
  key(Qt::Key_Space);
  EXPECT_EQ(g->x(), g->pxX(17200));

  // Up/down placement: the middle column, and the keypad does nothing.
  key(Qt::Key_F3);
  EXPECT_EQ(p.state.GratingSide, QStringLiteral("D"));
  EXPECT_EQ(g->pos(), QPoint(768, 694));  // 11520 and 10414 twips
  key(Qt::Key_Plus, QStringLiteral("+"), Qt::KeypadModifier);
  EXPECT_EQ(g->pos(), QPoint(768, 694));
  // Answers of the other axis do nothing; Down counts.
  key(Qt::Key_Right);
  EXPECT_EQ(p.state.PLAttemptIndex, 1);
  EXPECT_EQ(p.app.beeps, 0);
  key(Qt::Key_Down);
  EXPECT_EQ(p.state.PLAttemptIndex, 2);
  EXPECT_EQ(p.app.beeps, 1);
}

TEST_F(Acuity, ThirtyThreeAnswersGiveThirtyTwoBeepsAndTheResultList) {
  startRun();
  for (int i = 0; i < 33; ++i) {
    p.random.setFixed(i % 3 == 0 ? 0.0 : 0.5);
    key(i % 2 ? Qt::Key_Left : Qt::Key_Right);
  }
  EXPECT_EQ(p.app.beeps, 32);
  EXPECT_EQ(p.state.PLTestDone, -1);
  EXPECT_EQ(grating(), nullptr);
  EXPECT_TRUE(p.windows.opened("VAList"));
  ASSERT_NE(setup(), nullptr);  // still behind the list
  EXPECT_EQ(p.state.PLAnswers.get(11, 3, 2), QStringLiteral("R"));
}

TEST_F(Acuity, TheDigitFiveThenTenAnswersEndOneLevelMode) {
  startRun();
  key(Qt::Key_R);
  key(Qt::Key_5, QStringLiteral("5"));
  EXPECT_EQ(p.state.PLLevelIndex, 5);
  for (int i = 0; i < 9; ++i) key(Qt::Key_L);
  EXPECT_EQ(p.app.beeps, 10);  // the ninth still beeps
  EXPECT_NE(grating(), nullptr);
  key(Qt::Key_L);
  EXPECT_EQ(p.app.beeps, 10);
  EXPECT_EQ(p.state.PLTestDone, -1);
  EXPECT_TRUE(p.windows.opened("VAList"));
}

TEST_F(Acuity, EscapeFromTheGratingReturnsToTheMainMenuWithTheKeptGray) {
  p.state.PLGrayStored = 0;
  startRun();
  p.state.PLGrayLevel = 160;
  key(Qt::Key_Escape);
  EXPECT_EQ(setup(), nullptr);
  EXPECT_EQ(grating(), nullptr);
  EXPECT_EQ(p.state.PLTestDone, 0);
  EXPECT_EQ(p.state.PLGrayLevel, 0);
  EXPECT_TRUE(p.windows.opened("mainC"));
  EXPECT_FALSE(p.windows.opened("VAList"));
}

TEST_F(Acuity, DistanceToggles) {
  p.windows.open(QStringLiteral("pl1"));
  settle();
  // F6 on the instructions: the 50 cm table and the run starts at once.
  QTest::keyClick(setup()->instructions(), Qt::Key_F6);
  settle();
  EXPECT_TRUE(p.dialogs.sawText(QStringLiteral("Testing Distance changed to 50 cm")));
  EXPECT_EQ(p.state.PLDistanceCm, 50);
  ASSERT_NE(setup(), nullptr);
  EXPECT_EQ(setup()->distanceLabel()->text(), QStringLiteral("Testing Distance: 50 cm"));
  EXPECT_EQ(p.state.GratingFrequencies.get(1), 0.38);
  ASSERT_NE(grating(), nullptr);
  EXPECT_EQ(setup()->levelLabel()->text(), QStringLiteral("6/478"));

  // F6 in the grating window: back to 100 cm, restarting.
  key(Qt::Key_Right);
  key(Qt::Key_F6);
  EXPECT_TRUE(p.dialogs.sawText(QStringLiteral("Testing Distance changed to 100 cm; restarting test")));
  ASSERT_NE(grating(), nullptr);
  EXPECT_EQ(p.state.PLDistanceCm, 100);
  EXPECT_EQ(p.state.PLAttemptIndex, 1);
  EXPECT_TRUE(p.state.PLAnswers.get(1, 1, 1).isEmpty());

  // F6 on "&Start Test": the other table, the instructions stay.
  p.windows.close(QStringLiteral("pl1"));
  settle();
  p.windows.open(QStringLiteral("pl1"));
  settle();
  QTest::keyClick(setup()->startButton(), Qt::Key_F6);
  settle();
  EXPECT_EQ(p.state.PLDistanceCm, 50);
  EXPECT_EQ(grating(), nullptr);
  EXPECT_TRUE(setup()->instructions()->isVisible());
}

TEST_F(Acuity, GrayAdjustmentRestartsTheRunWithTheNewGray) {
  startRun();
  key(Qt::Key_PageDown);
  key(Qt::Key_PageDown);
  key(Qt::Key_F7);
  key(Qt::Key_F4);
  EXPECT_EQ(p.state.PLGrayAdjusting, -1);
  ASSERT_NE(setup(), nullptr);
  ASSERT_NE(grating(), nullptr);
  QScrollBar* bar = setup()->grayScrollBar();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_TRUE(setup()->grayFinishButton()->isVisible());
  EXPECT_EQ(bar->value(), 127);
  EXPECT_EQ(p.state.PLLevelIndex, 1);  // the run set up afresh
  bar->setValue(300);
  EXPECT_EQ(bar->value(), 180);
  bar->setValue(150);
  EXPECT_EQ(p.state.PLGrayLevel, 150);
  EXPECT_EQ(setup()->grayFinishButton()->text(),
            QStringLiteral("Gray Scale:  150 / click R or L arrow on the scroll bar to change value\n"
                           "Double click this button when finished"));
  EXPECT_EQ(grating()->canvas().image().pixelColor(0, 10), QColor(150, 150, 150));
  // F4 again while adjusting does nothing.
  key(Qt::Key_F4);
  EXPECT_TRUE(setup()->grayScrollBar()->isVisible());

  setup()->grayFinishButton()->click();
  settle();
  EXPECT_EQ(p.state.PLGrayAdjusting, 0);
  ASSERT_NE(setup(), nullptr);
  ASSERT_NE(grating(), nullptr);
  EXPECT_FALSE(setup()->grayScrollBar()->isVisible());
  EXPECT_EQ(p.state.PLGrayLevel, 150);
  EXPECT_EQ(p.state.GratingShape, QStringLiteral("C"));
  EXPECT_EQ(p.state.PLLevelIndex, 1);
  // Leaving the test without saving gives the kept level back.
  key(Qt::Key_Escape);
  EXPECT_EQ(p.state.PLGrayLevel, 0);
}

TEST_F(Acuity, GrayBarKeysStepTheWayItsArrowsPoint) {
  startRun();
  key(Qt::Key_F4);
  QScrollBar* bar = setup()->grayScrollBar();
  ASSERT_TRUE(bar->isVisible());
  ASSERT_EQ(bar->value(), 127);
  struct Step { Qt::Key key; int level; };
  const Step steps[] = {{Qt::Key_Right, 128}, {Qt::Key_Right, 129}, {Qt::Key_Left, 128}, {Qt::Key_Left, 127}, {Qt::Key_Left, 126}};
  for (const Step& st : steps) {
    QTest::keyClick(bar, st.key);
    settle();
    expectGrayShown(st.level);
  }
  // The bar's own right arrow raises the level as the Right key does.
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(p.state.PLGrayLevel, 127);
}

// Each step of the gray redraws the grating, which comes forward with the keyboard, and
// F4 loads both windows again from the event loop: presses landing meanwhile, on a
// window on its way out, on the set-up window before its bar is up or on the grating,
// each count as one step, never as an answer.
TEST_F(Acuity, GrayPressesDuringTheRedrawAreAllApplied) {
  SharedState& s = p.state;
  startRun();
  QPointer<GratingWindow> oldGrating = grating();
  QPointer<AcuitySetupWindow> oldSetup = setup();
  press(oldGrating, Qt::Key_F4);
  ASSERT_TRUE(oldGrating && oldGrating->isClosing());
  ASSERT_FALSE(p.app.posted.empty());  // the reload waits for the event loop
  press(oldGrating, Qt::Key_Right);
  press(oldSetup, Qt::Key_Right);
  // The set-up window opens; its run and bar start from the event loop in turn.
  auto reopen = std::move(p.app.posted.front());
  p.app.posted.pop_front();
  reopen();
  ASSERT_NE(setup(), nullptr);
  ASSERT_NE(setup(), oldSetup.data());
  ASSERT_FALSE(setup()->grayBarUp());
  press(setup()->focusWidget() ? setup()->focusWidget() : setup(), Qt::Key_Right);
  settle();
  expectGrayShown(130);
  EXPECT_TRUE(s.PLGrayStepsWaiting.isEmpty());

  // With the bar up: one press on the bar, two more on the grating its redraw brought
  // forward, before anything else runs.
  QScrollBar* bar = setup()->grayScrollBar();
  press(bar, Qt::Key_Right);
  press(grating(), Qt::Key_Right);
  press(grating(), Qt::Key_Left);
  press(grating(), Qt::Key_Right);
  settle();
  expectGrayShown(132);
  // No answer was taken: the run stands where it started.
  EXPECT_EQ(s.PLLevelIndex, 1);
  EXPECT_EQ(s.PLAttemptIndex, 1);
  EXPECT_EQ(s.PLAnswers.get(1, 1, 2), QString());
  EXPECT_EQ(setup()->levelLabel()->text(), QStringLiteral("6/320"));
  EXPECT_FALSE(p.windows.opened(QStringLiteral("VAList")));

  // Finished: the arrows are the grating's answers again.
  setup()->grayFinishButton()->click();
  settle();
  key(Qt::Key_Right);
  EXPECT_EQ(s.PLGrayLevel, 132);
  EXPECT_EQ(s.PLAttemptIndex, 2);
}

// Presses half a second apart, each delivered where the keyboard is at that moment.
TEST_F(Acuity, GrayPressesHalfASecondApartEachMoveOneStep) {
  startRun();
  key(Qt::Key_F4);
  ASSERT_NE(setup(), nullptr);
  ASSERT_TRUE(setup()->grayBarUp());
  expectGrayShown(127);
  struct Step { Qt::Key key; int level; };
  const Step steps[] = {{Qt::Key_Right, 128}, {Qt::Key_Right, 129}, {Qt::Key_Left, 128},
                        {Qt::Key_Right, 129}, {Qt::Key_Left, 128},  {Qt::Key_Left, 127}, {Qt::Key_Left, 126}};
  for (const Step& st : steps) {
    SCOPED_TRACE(st.level);
    p.clock.advance(500);
    settle();
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    press(target, st.key);
    settle();
    expectGrayShown(st.level);
  }
  EXPECT_EQ(p.state.PLAttemptIndex, 1);
  EXPECT_EQ(p.state.PLLevelIndex, 1);
}

TEST_F(Acuity, AStoredGrayOutsideTheBarsRangeIsTakenAtItsNearestEnd) {
  const std::pair<int, int> cases[] = {{100, 120}, {0, 120}, {200, 180}, {255, 180}, {150, 150}};
  for (const auto& [stored, kept] : cases) {
    p.state.PLGrayLevel = 0;
    p.state.PLGrayStored = 0;
    ASSERT_TRUE(savePLGrayLevel(p.ctx, stored));  // as a hand-made file would hold it
    startRun();
    EXPECT_EQ(p.state.PLGrayStored, kept) << stored;
    EXPECT_EQ(p.state.PLGrayLevel, kept) << stored;
    key(Qt::Key_F4);
    ASSERT_NE(setup(), nullptr);
    EXPECT_EQ(setup()->grayScrollBar()->value(), kept) << stored;
    EXPECT_TRUE(setup()->grayFinishButton()->text().startsWith(QStringLiteral("Gray Scale:  %1 /").arg(kept))) << stored;
    EXPECT_EQ(grating()->canvas().image().pixelColor(0, 10), QColor(kept, kept, kept)) << stored;
    setup()->grayFinishButton()->click();
    settle();
    key(Qt::Key_Escape);
  }
}

TEST_F(Acuity, F9ShowsAndHidesTheGratingFromTheSetUpWindow) {
  startRun();
  key(Qt::Key_R);
  key(Qt::Key_F9);
  EXPECT_EQ(grating(), nullptr);
  QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
  QApplication::sendEvent(setup(), &f9);
  settle();
  ASSERT_NE(grating(), nullptr);
  EXPECT_EQ(p.state.PLAttemptIndex, 1);
  // F8 hides the level label through the set-up window's timer.
  key(Qt::Key_F8);
  p.clock.advance(10);
  EXPECT_FALSE(setup()->levelLabel()->isVisibleTo(setup()));
  key(Qt::Key_F8);
  p.clock.advance(10);
  EXPECT_TRUE(setup()->levelLabel()->isVisibleTo(setup()));
  // Escape on the set-up window leaves the test.
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(setup(), &esc);
  settle();
  EXPECT_EQ(setup(), nullptr);
  EXPECT_TRUE(p.windows.opened("mainC"));
}

// Wherever the examiner clicks on the gray screen during a run, the keys go on to what is
// shown on it: a shown grating answers them, also a key that reaches the gray screen
// itself; with none shown, the gray screen's own keys. A click on the face leaves the keys
// with the face.
TEST_F(Acuity, AClickOnTheGrayScreenLeavesTheKeysWithTheGrating) {
  startRun();
  QWindow* gray = setup()->windowHandle();
  ASSERT_NE(gray, nullptr);
  const auto answersGiven = [this]() { return (p.state.PLLevelIndex - 1) * 3 + p.state.PLAttemptIndex - 1; };
  const auto answerKey = [this]() { return p.state.GratingSide == QLatin1String("L") ? Qt::Key_Left : Qt::Key_Right; };
  const struct {
    const char* what;
    QPoint at;
  } clicks[] = {{"the gray", QPoint(960, 100)}, {"the level's label", setup()->levelLabel()->geometry().center()}};
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.what);
    const int before = answersGiven();
    QTest::mouseClick(gray, Qt::LeftButton, Qt::NoModifier, click.at);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), grating());
    QTest::keyClick(gray, answerKey());
    settle();
    EXPECT_EQ(answersGiven(), before + 1);
  }
  // A key on the gray screen itself (the pointer over it, no window manager to give the
  // keyboard anywhere else) goes on to the grating too.
  press(setup(), Qt::Key_F7);
  settle();
  EXPECT_EQ(p.state.GratingShape, QStringLiteral("S"));
  const int before = answersGiven();
  press(setup(), answerKey());
  settle();
  EXPECT_EQ(answersGiven(), before + 1);

  // No grating shown: the gray screen's own keys.
  key(Qt::Key_F9);
  ASSERT_EQ(grating(), nullptr);
  QTest::keyClick(gray, Qt::Key_F9);
  settle();
  ASSERT_NE(grating(), nullptr);
  EXPECT_EQ(QApplication::focusWidget(), grating());

  // The face: a click on its window beside the face leaves it the keys; a key ends it.
  key(Qt::Key_F12);
  QWidget* face = p.windows.find(QStringLiteral("FaceCatch"));
  ASSERT_NE(face, nullptr);
  QTest::mouseClick(gray, Qt::LeftButton, Qt::NoModifier, face->mapTo(setup(), QPoint(5, 5)));
  settle();
  EXPECT_EQ(grating(), nullptr);
  ASSERT_NE(p.windows.find(QStringLiteral("FaceCatch")), nullptr);
  QTest::keyClick(gray, Qt::Key_Space);
  settle();
  EXPECT_EQ(p.windows.find(QStringLiteral("FaceCatch")), nullptr);
  EXPECT_EQ(grating(), nullptr);
}

// During a gray adjustment a click on the gray bar steps it and leaves the keys with the
// grating, which passes the bar's arrows on to it.
TEST_F(Acuity, AClickOnTheGrayBarLeavesTheKeysWithTheGrating) {
  startRun();
  key(Qt::Key_F4);
  ASSERT_NE(setup(), nullptr);
  ASSERT_TRUE(setup()->grayBarUp());
  QScrollBar* bar = setup()->grayScrollBar();
  const int level = p.state.PLGrayLevel;
  // The bar's right arrow.
  QTest::mouseClick(setup()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    bar->mapTo(setup(), QPoint(bar->width() - 3, bar->height() / 2)));
  settle();
  expectGrayShown(level + 1);
  EXPECT_EQ(QApplication::focusWidget(), grating());
  QTest::keyClick(setup()->windowHandle(), Qt::Key_Right);
  settle();
  expectGrayShown(level + 2);
  EXPECT_EQ(p.state.PLAttemptIndex, 1);
}

// The run's boxes, held open: the gray screen they stand on covers the whole screen and
// draws them on itself, the new gray screen of an F6 restart before its notice comes.
TEST_F(Acuity, TheRunsBoxesStandOnAGrayScreenThatCoversTheScreen) {
  startRun();
  QStringList seen;
  p.dialogs.whileOpen = [&](const FakeDialogs::Shown& box) {
    seen << box.text();
    ASSERT_NE(setup(), nullptr);
    EXPECT_EQ(setup()->geometry(), QRect(0, 0, 1920, 1080)) << qPrintable(box.text());
    EXPECT_TRUE(setup()->property(kHostsBoxesProperty).toBool()) << qPrintable(box.text());
    // Time passes while the box waits: nothing of the run moves on. The Caps Lock flash stops
    // as the box comes (its own hold); the run's windows keep still because the program's
    // clock and posted work wait for the answer (the fakes wait as the platform does).
    const int flashed = grating() ? grating()->flash().ticks() : -1;
    const int toggles = p.lights.toggles;
    const auto requests = p.windows.calls().size();
    p.clock.advance(2000);
    p.app.runPosted();
    EXPECT_EQ(grating() ? grating()->flash().ticks() : -1, flashed) << qPrintable(box.text());
    EXPECT_EQ(p.lights.toggles, toggles) << qPrintable(box.text());
    EXPECT_EQ(p.windows.calls().size(), requests) << qPrintable(box.text());
    EXPECT_EQ(p.state.PLAttemptIndex, 1) << qPrintable(box.text());
  };
  key(Qt::Key_F6);
  p.dialogs.whileOpen = nullptr;
  ASSERT_EQ(seen.size(), 2);
  EXPECT_EQ(seen[0], QStringLiteral("Testing Distance changed to 50 cm; restarting test"));
  EXPECT_TRUE(seen[1].contains(QStringLiteral("50 cm")));
  ASSERT_NE(grating(), nullptr);
  EXPECT_EQ(p.state.PLAttemptIndex, 1);
}

}  // namespace
}  // namespace evu::test
