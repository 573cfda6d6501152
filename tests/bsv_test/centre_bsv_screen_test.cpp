#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "bsv_test/centre_bsv_screen.h"
#include "bsv_test/field_help.h"
#include "chart_results/examination_fixture.h"
#include "support/caption_check.h"
#include "support/fake_platform.h"

using namespace evu;
using namespace evu::test;

namespace {

struct ScreenFixture {
  FakePlatform p;
  std::unique_ptr<CentreBsvScreen> screen;
  std::optional<QColor> nextColour;

  ScreenFixture() {
    p.state.ScreenWidthPx = 1920;
    p.state.ScreenHeightPx = 1080;
    p.state.EveryOtherMeridian = -1;
    p.state.TestCount = 1;
    p.state.TestInfo.reset(1);
    open();
  }
  void open() {
    screen = std::make_unique<CentreBsvScreen>(p.ctx);
    screen->pickColour = [this](const QColor&, std::function<void(std::optional<QColor>)> done) { done(nextColour); };
    screen->show();
  }
  void optionKey(int k) { QTest::keyClick(screen->startButton(), static_cast<Qt::Key>(k)); }
  void courtKey(int k) { QTest::keyClick(screen->court(), static_cast<Qt::Key>(k)); }
  void pump(qint64 ms) {
    for (qint64 i = 0; i < ms; ++i) {
      p.clock.advance(1);
      p.app.runPosted();
    }
  }
};

TEST(CentreBsvScreen, LayoutBeforeTheTest) {
  ScreenFixture f;
  EXPECT_EQ(f.screen->court()->geometry(), QRect(285, 0, 1350, 1080));
  EXPECT_TRUE(f.screen->startButton()->isVisibleTo(f.screen.get()));
  EXPECT_EQ(f.screen->startButton()->text(), QStringLiteral("&Start Test"));
  EXPECT_TRUE(f.screen->everyOtherNotice()->isVisibleTo(f.screen.get()));
  EXPECT_EQ(f.screen->ballRectPx(), QRect(670, 535, 11, 11));  // radius 5 on the centre
  EXPECT_FLOAT_EQ(f.p.state.BallStepPx, 0.2f);                // the default when none was read
  EXPECT_EQ(f.screen->focusWidget(), f.screen->startButton());
  // The grid is in the kept picture; the ball is white on the dark court.
  const QImage shown = f.screen->court()->composed();
  EXPECT_EQ(shown.pixelColor(675, 540), QColor(Qt::white));
  EXPECT_EQ(shown.pixelColor(900, 540), kFieldGridColour);  // meridian 0's line
  EXPECT_EQ(shown.pixelColor(900, 700), QColor(0x33, 0x33, 0x33));
}

TEST(CentreBsvScreen, OptionKeysBeforeTheTest) {
  ScreenFixture f;
  SharedState& s = f.p.state;
  // F8 twice: every other meridian off and on, "SMO" with it, no reload.
  f.optionKey(Qt::Key_F8);
  EXPECT_EQ(s.EveryOtherMeridian, 0);
  EXPECT_FALSE(f.screen->everyOtherNotice()->isVisibleTo(f.screen.get()));
  f.optionKey(Qt::Key_F8);
  EXPECT_EQ(s.EveryOtherMeridian, -1);
  EXPECT_TRUE(f.screen->everyOtherNotice()->isVisibleTo(f.screen.get()));
  EXPECT_EQ(f.p.windows.countOf("reload", "CentreBSVL"), 0);

  // F4 choosing RGB(197, 197, 197) gives a ball of RGB(196, 196, 196) after the reload.
  f.nextColour = QColor(197, 197, 197);
  f.optionKey(Qt::Key_F4);
  EXPECT_EQ(s.CentreBsvScreen.BallColor, 0xC4C4C4u);
  EXPECT_EQ(f.p.windows.countOf("reload", "CentreBSVL"), 1);
  f.open();
  EXPECT_EQ(f.screen->court()->composed().pixelColor(675, 540), QColor(196, 196, 196));
  // A cancelled dialog changes nothing and does not reload.
  f.nextColour.reset();
  f.optionKey(Qt::Key_F6);
  EXPECT_EQ(f.p.windows.countOf("reload", "CentreBSVL"), 1);
  // Black as the background gives the default background at the next load.
  f.nextColour = QColor(0, 0, 0);
  f.optionKey(Qt::Key_F6);
  f.open();
  EXPECT_EQ(s.CentreBsvScreen.CourtBackColor, 0x333333u);

  // F3: 10.4 and 4 are asked again, 7.5 gives 8.
  f.p.dialogs.type(QStringLiteral("10.4"));
  f.p.dialogs.type(QStringLiteral("4"));
  f.p.dialogs.type(QStringLiteral("7.5"));
  f.optionKey(Qt::Key_F3);
  EXPECT_EQ(f.p.dialogs.shown().size(), 3);
  EXPECT_EQ(f.p.dialogs.last().text(), QStringLiteral("Please Enter ball diameter (Value between 5 and 10)"));
  EXPECT_FLOAT_EQ(s.BallSizePx, 8);
  f.open();
  EXPECT_EQ(f.screen->ballRectPx(), QRect(667, 532, 17, 17));  // radius 8
  f.p.dialogs.cancelInput();
  f.optionKey(Qt::Key_F3);
  EXPECT_FLOAT_EQ(s.BallSizePx, 8);

  // F10 hides the grid; F1 shows the help and leaves both menus shown.
  f.optionKey(Qt::Key_F10);
  EXPECT_EQ(s.FieldLinesHidden, -1);
  f.open();
  EXPECT_EQ(f.screen->court()->composed().pixelColor(900, 540), QColor(0x33, 0x33, 0x33));
  f.p.dialogs.clear();
  f.optionKey(Qt::Key_F1);
  EXPECT_EQ(f.p.windows.countOf("hide", "mainC"), 0);
  EXPECT_EQ(f.p.windows.countOf("hide", "mainB"), 0);
  EXPECT_EQ(f.p.dialogs.last().title(), QStringLiteral("Velmo EVU - Field of BSV Test: Centre BSV"));
  EXPECT_EQ(f.p.dialogs.last().text(), centreBsvHelpText(s.LineBreak));
  EXPECT_EQ(f.p.dialogs.last().text().split(s.LineBreak).size(), 23);
}

TEST(CentreBsvScreen, TheBallRepaintsOnlyWhereItWasAndIs) {
  ScreenFixture f;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.screen.get()));
  f.p.state.BallStepPx = 3.0f;
  f.screen->startButton()->click();
  f.pump(BallPause::kCentreMs + 30);
  QApplication::processEvents();
  for (int i = 0; i < 3; ++i) {
    const QRect before = f.screen->ballRectPx();
    f.pump(15);
    const QRect after = f.screen->ballRectPx();
    ASSERT_NE(before, after);
    QApplication::processEvents();
    EXPECT_EQ(f.screen->court()->lastPaintRegion(), QRegion(before).united(after));
  }
}

TEST(CentreBsvScreen, KeysDuringTheTestGoToTheRunAndRestartIsADirectReload) {
  ScreenFixture f;
  f.screen->startButton()->click();
  EXPECT_FALSE(f.screen->startButton()->isVisibleTo(f.screen.get()));
  EXPECT_FALSE(f.screen->diplopiaButton()->isVisibleTo(f.screen.get()));
  EXPECT_EQ(f.screen->focusWidget(), f.screen->court());
  // A key during the pause waits for the first step.
  f.courtKey(Qt::Key_F5);
  EXPECT_FALSE(f.screen->pausedNotice()->isVisibleTo(f.screen.get()));
  f.pump(BallPause::kCentreMs + 1);
  EXPECT_TRUE(f.screen->pausedNotice()->isVisibleTo(f.screen.get()));
  f.courtKey(Qt::Key_F5);
  EXPECT_FALSE(f.screen->pausedNotice()->isVisibleTo(f.screen.get()));
  f.pump(BallPause::kCentreMs + 100);
  f.courtKey(Qt::Key_Up);
  EXPECT_TRUE(f.screen->speedNotice()->isVisibleTo(f.screen.get()));
  f.pump(100);
  f.courtKey(Qt::Key_Return);
  EXPECT_FALSE(f.screen->speedNotice()->isVisibleTo(f.screen.get()));
  EXPECT_TRUE(f.screen->startNotice()->isVisibleTo(f.screen.get()));
  EXPECT_EQ(f.screen->startNotice()->text(), QStringLiteral("Press F12 to Start Test"));
  f.pump(30);
  f.courtKey(Qt::Key_F12);
  EXPECT_EQ(f.p.windows.countOf("reload", "CentreBSVL"), 1);
  EXPECT_EQ(f.p.state.CentreBsvScreen.TestStopped, -1);
  EXPECT_TRUE(f.p.dialogs.shown().isEmpty());
}

// A box shown during the run holds it while it stays open, however many steps' time
// passes: the ball stands, nothing is entered, no meridian follows; once answered, the
// run goes on from where the ball stood. The same on both screens. The fake clock and
// posted work go on while the box waits, so it is the run's own hold that keeps it still.
TEST(FieldTestScreens, ABoxShownDuringTheRunHoldsItWhileItIsOpen) {
  const struct { bool diplopia; float step; Qt::Key key; const char* text; } cases[] = {
      {false, 3.0f, Qt::Key_Up, "This is as fast as it goes"},
      {false, 0.1f, Qt::Key_Down, "This is as slow as it goes"},
      {true, 3.0f, Qt::Key_Up, "This is as fast as it goes"},
      {true, 0.1f, Qt::Key_Down, "This is as slow as it goes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.diplopia ? "CentreDipD " : "CentreBSVL ") + c.text);
    FakePlatform p;
    p.runDuringBoxes();
    p.state.ScreenWidthPx = 1920;
    p.state.ScreenHeightPx = 1080;
    p.state.TestCount = 1;
    p.state.TestInfo.reset(1);
    p.state.BallStepPx = c.step;
    std::unique_ptr<FieldTestScreen> screen;
    if (c.diplopia) screen = std::make_unique<DiplopiaScreen>(p.ctx);
    else screen = std::make_unique<CentreBsvScreen>(p.ctx);
    screen->show();
    auto pump = [&p](qint64 ms) {
      for (qint64 i = 0; i < ms; ++i) {
        p.clock.advance(1);
        p.app.runPosted();
      }
    };
    screen->startButton()->click();
    pump(BallPause::kCentreMs + 110);
    BallEngine& e = screen->fieldRun().engine();
    ASSERT_EQ(e.state(), BallEngineState::Running);
    int steps = 0;
    e.onStep = [&steps](int, qint64) { ++steps; };
    const QRect ballAt = screen->ballRectPx();
    const float x = e.BallX, y = e.BallY;
    int opened = 0;
    p.dialogs.whileOpen = [&](const FakeDialogs::Shown&) {
      if (opened++ > 0) return;
      pump(10000);
      EXPECT_EQ(steps, 0);
      EXPECT_EQ(screen->ballRectPx(), ballAt);
      EXPECT_EQ(e.MeridianIndex, 0);
      EXPECT_FALSE(e.PointEntered);
      EXPECT_EQ(e.state(), BallEngineState::Running);
    };
    QTest::keyClick(screen->court(), c.key);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(p.dialogs.last().text(), QString::fromLatin1(c.text));
    pump(kBallStepPeriodMs);
    EXPECT_EQ(steps, 1);
    EXPECT_FLOAT_EQ(e.BallX, x + e.StepX);
    EXPECT_FLOAT_EQ(e.BallY, y + e.StepY);
    EXPECT_EQ(e.MeridianIndex, 0);
  }
}

// The diplopia screen's help during the pause before a meridian: the pause does not run
// out while the box is open, and what was left of it runs once it is answered. The pause's
// timer would fire meanwhile (the fakes go on while the box waits): the run holds it itself.
TEST(FieldTestScreens, DiplopiaHelpDuringThePauseHoldsThePause) {
  FakePlatform p;
  p.runDuringBoxes();
  p.state.ScreenWidthPx = 1920;
  p.state.ScreenHeightPx = 1080;
  p.state.TestCount = 1;
  p.state.TestInfo.reset(1);
  DiplopiaScreen screen(p.ctx);
  screen.show();
  auto pump = [&p](qint64 ms) {
    for (qint64 i = 0; i < ms; ++i) {
      p.clock.advance(1);
      p.app.runPosted();
    }
  };
  screen.startButton()->click();
  BallEngine& e = screen.fieldRun().engine();
  pump(100);
  ASSERT_EQ(e.state(), BallEngineState::Pause);
  p.dialogs.whileOpen = [&](const FakeDialogs::Shown&) {
    pump(5000);
    EXPECT_EQ(e.state(), BallEngineState::Pause);
  };
  QTest::keyClick(screen.court(), Qt::Key_F1);
  ASSERT_EQ(p.dialogs.shown().size(), 1);
  p.dialogs.whileOpen = nullptr;
  pump(BallPause::kDiplopiaMs - 100 - 1);
  EXPECT_EQ(e.state(), BallEngineState::Pause);
  pump(2);
  EXPECT_EQ(e.state(), BallEngineState::Running);
}

// The buttons' captions fit their buttons in the fonts the program ships, wrapped as the
// designs' buttons wrap; a button that had to grow did so about its design centre.
TEST(FieldTestScreens, ButtonCaptionsFitTheirButtons) {
  FakePlatform p;
  p.state.ScreenWidthPx = 1920;
  p.state.ScreenHeightPx = 1080;
  p.state.TestCount = 1;
  p.state.TestInfo.reset(1);
  CentreBsvScreen centre(p.ctx);
  DiplopiaScreen diplopia(p.ctx);
  struct Case { FieldTestScreen* screen; QPushButton* button; QRect designTwips; };
  const Case cases[] = {
      {&centre, centre.startButton(), {315, 450, 1425, 540}},
      {&centre, centre.diplopiaButton(), {315, 1215, 1425, 855}},
      {&diplopia, diplopia.startButton(), {270, 330, 1590, 705}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button->text().toStdString());
    // Wrapped only where the button draws its caption wrapped.
    EXPECT_TRUE(captionFitsControl(c.button, c.button->text(), c.button->property("wordWrap").toBool()));
    const QRect design =
        c.screen->rectFromTwips(c.designTwips.x(), c.designTwips.y(), c.designTwips.width(), c.designTwips.height());
    EXPECT_NEAR(c.button->geometry().center().x(), design.center().x(), 1);
    EXPECT_EQ(c.button->y(), design.y());
    EXPECT_EQ(c.button->height(), design.height());
    EXPECT_GE(c.button->x(), 0);
  }
  EXPECT_EQ(diplopia.startButton()->text(), QStringLiteral("&Start Test (Diplopia in PP)"));
}

class CentreBsvFlows : public ExaminationFixture {
 protected:
  void SetUp() override {
    ExaminationFixture::SetUp();
    SharedState& s = p.state;
    s.TestKind = QStringLiteral("BSV");
    s.ScreenWidthPx = 1920;
    s.ScreenHeightPx = 1080;
    s.PatientName = QStringLiteral("Ann Example");
    s.DateOfBirth = QStringLiteral("03-04-1971");
    s.Sex = QStringLiteral("F");
    s.FileNumber = QStringLiteral("A1234");
    s.PatientEntered = 1;
  }
  void pumpUntilGone(const char* name, qint64 limitMs) {
    for (qint64 i = 0; i < limitMs && window(name); i += 500) {
      pump(500);
      settle();
    }
  }
};

TEST_F(CentreBsvFlows, FromTheMenuThroughTheTestDataToAFinishedTest) {
  SharedState& s = p.state;
  QWidget* td = typeTestDataFrom("mainB");
  ASSERT_NE(td, nullptr);
  click(td->findChild<QPushButton*>("Command1"));  // Accept, Yes to the question
  settle();
  auto* screen = qobject_cast<CentreBsvScreen*>(window("CentreBSVL"));
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(p.windows.opened(QStringLiteral("CentreBSVL")));
  EXPECT_FALSE(p.windows.openedModal(QStringLiteral("CentreBSVL")));
  EXPECT_EQ(s.BSVTestPending, -1);
  EXPECT_EQ(s.EveryOtherMeridian, -1);  // the menu's choice: 12 meridians

  s.BallStepPx = 2.0f;
  click(screen->startButton());
  // Meridian 0: the patient clicks after 100 steps; the others run to the court's limit.
  pump(BallPause::kCentreMs + 100 * 15 + 2);
  QTest::mouseClick(screen->court(), Qt::LeftButton);
  p.dialogs.clear();
  pumpUntilGone("CentreBSVL", 12 * 8000);
  ASSERT_EQ(window("CentreBSVL"), nullptr);
  EXPECT_TRUE(p.windows.openedModal(QStringLiteral("BSVShow2")));
  EXPECT_EQ(s.BSVPoints.get(1, 1, 0), 675 + 200);
  EXPECT_EQ(s.BSVPoints.get(1, 2, 0), 540);
  for (int slot = 1; slot <= 48; ++slot)
    EXPECT_EQ(s.BSVPoints.get(slot, 1, 0) != 0, slot <= 23 && slot % 2 == 1) << slot;
  EXPECT_EQ(s.TestInfo.Param.value(0), QStringLiteral("1"));
  EXPECT_EQ(s.FieldUnsaved, 1);
  EXPECT_EQ(s.BSVTestPending, 0);
  EXPECT_EQ(s.ShownTestIndex, 0);

  // The run option asks before the finished test is run again; No keeps it.
  p.dialogs.clear();
  p.dialogs.answer(MsgAnswer::No);
  click(buttonByText(window("mainB"), QStringLiteral("Test Field of &BSV")));
  settle();
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Would you like to repeat test no:  1"));
  EXPECT_EQ(window("CentreBSVL"), nullptr);
  p.dialogs.answer(MsgAnswer::Yes);
  click(buttonByText(window("mainB"), QStringLiteral("Test Field of &BSV")));
  settle();
  EXPECT_NE(window("CentreBSVL"), nullptr);
}

TEST_F(CentreBsvFlows, DiplopiaInPrimaryPositionEndedEarlyWithF9IsStoredAsADiplopiaTest) {
  SharedState& s = p.state;
  QWidget* td = typeTestDataFrom("mainB");
  ASSERT_NE(td, nullptr);
  click(td->findChild<QPushButton*>("Command1"));
  settle();
  auto* centre = qobject_cast<CentreBsvScreen*>(window("CentreBSVL"));
  ASSERT_NE(centre, nullptr);

  // The patient sees double in the primary position: the twin screen takes over.
  click(centre->diplopiaButton());
  settle();
  EXPECT_EQ(window("CentreBSVL"), nullptr);
  auto* screen = qobject_cast<DiplopiaScreen*>(window("CentreDipD"));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->startButton()->text(), QStringLiteral("&Start Test (Diplopia in PP)"));
  EXPECT_EQ(screen->diplopiaButton(), nullptr);
  EXPECT_EQ(screen->ballRectPx(), QRect(670, 535, 11, 11));  // on the start point

  // Every other meridian (the menu's choice). Meridian 0: seen single after 50 steps,
  // never double again, so its stop point at the court's limit is the second entry.
  s.BallStepPx = 2.0f;
  click(screen->startButton());
  pump(BallPause::kDiplopiaMs + 50 * 15 + 2);
  QTest::keyClick(screen->court(), Qt::Key_Return);
  EXPECT_TRUE(screen->firstPointNotice()->isVisibleTo(screen));
  // F9 is refused on meridian 2 and taken on meridian 4, which gets no entry.
  for (int i = 0; i < 400 && screen->run().engine().MeridianIndex < 2; ++i) pump(50);
  ASSERT_EQ(screen->run().engine().MeridianIndex, 2);
  EXPECT_FALSE(screen->firstPointNotice()->isVisibleTo(screen));
  QTest::keyClick(screen->court(), Qt::Key_F9);
  EXPECT_FALSE(screen->run().ConcludeRequested);
  for (int i = 0; i < 400 && screen->run().engine().MeridianIndex < 4; ++i) pump(50);
  ASSERT_EQ(screen->run().engine().MeridianIndex, 4);
  pump(BallPause::kDiplopiaMs + 100);
  QTest::keyClick(screen->court(), Qt::Key_F9);
  pumpUntilGone("CentreDipD", 4000);

  ASSERT_EQ(window("CentreDipD"), nullptr);
  EXPECT_EQ(window("CentreBSVL"), nullptr);
  EXPECT_TRUE(p.windows.openedModal(QStringLiteral("BSVShow2")));
  EXPECT_NE(window("BSVShow2"), nullptr);
  EXPECT_EQ(s.TestInfo.Param.value(0), QStringLiteral("2"));
  EXPECT_EQ(s.FieldUnsaved, 1);
  EXPECT_EQ(s.BSVTestPending, 0);
  EXPECT_EQ(s.ShownTestIndex, 0);
  // Meridian 0: first entry (seen single) in slot 48, the stop point in slot 1.
  EXPECT_EQ(s.BSVPoints.get(48, 1, 0), 775);  // 674.6 + 50 steps of 2, made whole
  EXPECT_EQ(s.BSVPoints.get(48, 2, 0), 540);
  EXPECT_GT(s.BSVPoints.get(1, 1, 0), 1200);
  for (int slot = 2; slot <= 47; ++slot) EXPECT_EQ(s.BSVPoints.get(slot, 1, 0), 0) << slot;
}

// Nothing opens a second field screen beside a run any more; should one still be open
// when the other's test ends, that end leaves it and its entry alone.
TEST_F(CentreBsvFlows, AFieldTestsEndLeavesTheTwinScreensRunAlone) {
  SharedState& s = p.state;
  s.TestCount = 1;
  s.TestInfo.reset(1);
  s.BallStepPx = 2.0f;
  s.EveryOtherMeridian = -1;
  p.windows.open(QStringLiteral("CentreDipD"));
  settle();
  auto* diplopia = qobject_cast<DiplopiaScreen*>(window("CentreDipD"));
  ASSERT_NE(diplopia, nullptr);
  click(diplopia->startButton());
  pump(BallPause::kDiplopiaMs + 50 * 15 + 2);
  QTest::keyClick(diplopia->court(), Qt::Key_Return);
  QTest::keyClick(diplopia->court(), Qt::Key_F5);  // paused: it waits for the examiner
  const QPointF entered = diplopia->run().points()[48];
  ASSERT_FALSE(entered.isNull());

  p.windows.open(QStringLiteral("CentreBSVL"));
  settle();
  auto* centre = qobject_cast<CentreBsvScreen*>(window("CentreBSVL"));
  ASSERT_NE(centre, nullptr);
  click(centre->startButton());
  pumpUntilGone("CentreBSVL", 12 * 8000);
  ASSERT_EQ(window("CentreBSVL"), nullptr);
  EXPECT_NE(window("BSVShow2"), nullptr);
  ASSERT_EQ(window("CentreDipD"), diplopia);
  EXPECT_EQ(diplopia->run().points()[48], entered);
}

TEST_F(CentreBsvFlows, FiftyRestartsAndOptionReloadsInARow) {
  p.screen.size = QSize(640, 480);
  p.state.ScreenWidthPx = 640;
  p.state.ScreenHeightPx = 480;
  p.windows.open(QStringLiteral("CentreBSVL"));
  settle();
  for (int i = 0; i < 50; ++i) {
    auto* screen = qobject_cast<CentreBsvScreen*>(window("CentreBSVL"));
    ASSERT_NE(screen, nullptr) << i;
    if (i % 2 == 0) {
      click(screen->startButton());
      pump(BallPause::kCentreMs + 45);
      QTest::keyClick(screen->court(), Qt::Key_F12);
    } else {
      QTest::keyClick(screen->startButton(), Qt::Key_F10);
    }
    settle();
  }
  int screens = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<CentreBsvScreen*>(w)) ++screens;
  EXPECT_EQ(screens, 1);
  EXPECT_LE(p.clock.pendingJobs(), 2);
  // Escape leaves to the field menu; nothing is stored.
  QTest::keyClick(qobject_cast<CentreBsvScreen*>(window("CentreBSVL"))->startButton(), Qt::Key_Escape);
  settle();
  EXPECT_EQ(window("CentreBSVL"), nullptr);
  EXPECT_NE(window("mainB"), nullptr);
  EXPECT_TRUE(p.state.BSVPoints.empty());
}

}  // namespace
