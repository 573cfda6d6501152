// uffTestD: layout for each eye, the load's prompt and warning, the option keys, and the
// test as the examiner reaches it from the field-test menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "chart_results/examination_fixture.h"
#include "support/caption_check.h"
#include "support/fake_platform.h"
#include "ufof_test/uff_screen.h"

using namespace evu;
using namespace evu::test;

namespace {

struct ScreenFixture {
  FakePlatform p;
  std::unique_ptr<UffTestScreen> screen;
  std::optional<QColor> nextColour;

  // A 1024 x 768 screen 400 mm wide; IPD 60, ball 5. The shared width and pixels per mm
  // hold values the screen must neither use for full field nor overwrite.
  explicit ScreenFixture(const char* mode = "NC", const char* eye = "OD") {
    SharedState& s = p.state;
    p.screen.size = QSize(1024, 768);
    s.ScreenWidthMm = 400;
    s.ScreenHeightMm = 300;
    s.ScreenWidthPx = 1024;
    s.ScreenHeightPx = 768;
    s.PxPerMmX = 2.56;
    s.IPDMm = 60;
    s.BallSizePx = 5;
    s.TestCount = 1;
    s.LastTestIndex = 0;
    s.TestInfo.reset(1);
    s.UFOFMode = QString::fromLatin1(mode);
    s.UFOFEye = QString::fromLatin1(eye);
    open();
  }
  void open() {
    screen.reset();
    screen = std::make_unique<UffTestScreen>(p.ctx);
    screen->pickColour = [this](const QColor&, std::function<void(std::optional<QColor>)> done) { done(nextColour); };
    screen->show();
  }
  bool shown(QWidget* w) const { return w->isVisibleTo(screen.get()); }
  void optionKey(int k) { QTest::keyClick(screen->startButton(), static_cast<Qt::Key>(k)); }
  void courtKey(int k) { QTest::keyClick(screen->court(), static_cast<Qt::Key>(k)); }
  void pump(qint64 ms) {
    for (qint64 i = 0; i < ms; ++i) {
      p.clock.advance(1);
      p.app.runPosted();
    }
  }
};

TEST(UffTestScreen, LayoutForEachEye) {
  for (const char* mode : {"NC", "FF"}) {
    SCOPED_TRACE(mode);
    ScreenFixture r(mode, "OD");
    EXPECT_EQ(r.screen->windowTitle(), QStringLiteral("UFOF"));
    EXPECT_EQ(r.screen->court()->geometry(), QRect(211, 0, 768, 768));  // 128 + 83.2
    EXPECT_NEAR(r.screen->placement().left, 211.2, 1e-3);
    EXPECT_EQ(r.screen->startButton()->text(), QStringLiteral("Test OD"));
    EXPECT_EQ(r.screen->eyeLabel()->text(), QStringLiteral("OD"));
    EXPECT_LT(r.screen->startButton()->x(), 100);
    EXPECT_FALSE(r.shown(r.screen->pausedNotice()));
    EXPECT_FALSE(r.shown(r.screen->speedNotice()));
    EXPECT_FALSE(r.shown(r.screen->startNotice()));
    EXPECT_EQ(r.screen->ballRectPx(), QRect(379, 379, 11, 11));  // radius 5 on the centre
    EXPECT_EQ(r.screen->focusWidget(), r.screen->startButton());
    const QImage shown = r.screen->court()->composed();
    EXPECT_EQ(shown.pixelColor(384, 384), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(600, 384), kUffLineColour);  // meridian 0
    EXPECT_TRUE(r.p.dialogs.shown().isEmpty());
    // The shared screen geometry is read, never written.
    EXPECT_EQ(r.p.state.ScreenWidthPx, 1024.0f);
    EXPECT_EQ(r.p.state.PxPerMmX, 2.56);

    ScreenFixture l(mode, "OS");
    EXPECT_EQ(l.screen->court()->geometry(), QRect(45, 0, 768, 768));  // 128 - 83.2
    EXPECT_EQ(l.screen->startButton()->text(), QStringLiteral("Test OS"));
    EXPECT_EQ(l.screen->eyeLabel()->text(), QStringLiteral("OS"));
    for (QWidget* w : {static_cast<QWidget*>(l.screen->startButton()), static_cast<QWidget*>(l.screen->eyeLabel()),
                       static_cast<QWidget*>(l.screen->pausedNotice()), static_cast<QWidget*>(l.screen->speedNotice()),
                       static_cast<QWidget*>(l.screen->startNotice())})
      EXPECT_EQ(w->x() + w->width() + 2, 1024) << w->objectName().toStdString();
  }
}

TEST(UffTestScreen, LoadAsksTheIpdAndWarnsWhenTheCourtLeavesTheScreen) {
  FakePlatform p;
  SharedState& s = p.state;
  p.screen.size = QSize(1280, 1024);
  s.ScreenWidthMm = 376;
  s.ScreenHeightPx = 1024;
  s.BallSizePx = 10;
  s.TestCount = 1;
  s.LastTestIndex = 0;
  s.TestInfo.reset(1);
  s.UFOFMode = QStringLiteral("FF");
  p.dialogs.cancelInput();
  p.dialogs.type(QStringLiteral("85"));
  UffTestScreen screen(p.ctx);
  EXPECT_EQ(s.IPDMm, 85);
  EXPECT_EQ(s.TestInfo.Param2[0], QStringLiteral("85"));
  ASSERT_EQ(p.dialogs.shown().size(), 3);
  EXPECT_EQ(p.dialogs.last().title(), QStringLiteral("EVU - UFOF"));
  EXPECT_TRUE(p.dialogs.last().text().contains(QStringLiteral(" 33.7 pixels past the edge"))) << p.dialogs.last().text().toStdString();
  // The court is left where the distance puts it.
  EXPECT_EQ(screen.court()->geometry(), QRect(290, 0, 1024, 1024));
}

TEST(UffTestScreen, OptionKeysBeforeTheTest) {
  ScreenFixture f;
  SharedState& s = f.p.state;
  // F3: 7.5 gives 8 and reloads; an empty answer changes nothing.
  f.p.dialogs.type(QStringLiteral("11"));
  f.p.dialogs.type(QStringLiteral("7.5"));
  f.optionKey(Qt::Key_F3);
  EXPECT_EQ(s.BallSizePx, 8.0f);
  EXPECT_EQ(f.p.windows.countOf("reload", "uffTestD"), 1);
  f.open();
  f.p.dialogs.type(QString());
  f.optionKey(Qt::Key_F3);
  EXPECT_EQ(s.BallSizePx, 8.0f);
  EXPECT_EQ(f.p.windows.countOf("reload", "uffTestD"), 1);
  // F4: grey 197 is kept as 196 and recorded as the test's target colour.
  f.nextColour = QColor(197, 197, 197);
  f.optionKey(Qt::Key_F4);
  EXPECT_EQ(s.TestInfo.Param[0], QStringLiteral("12895428"));
  EXPECT_EQ(s.UfofScreen.BallColor, 0xC4C4C4u);
  EXPECT_EQ(f.p.windows.countOf("reload", "uffTestD"), 2);
  f.open();
  f.nextColour.reset();
  f.optionKey(Qt::Key_F4);
  f.optionKey(Qt::Key_F6);
  EXPECT_EQ(f.p.windows.countOf("reload", "uffTestD"), 2);
  f.nextColour = QColor(0, 0, 80);
  f.optionKey(Qt::Key_F6);
  EXPECT_EQ(s.UfofScreen.CourtBackColor, 0x000050u);
  f.open();
  EXPECT_EQ(f.screen->court()->composed().pixelColor(100, 700), QColor(0, 0, 80));
  EXPECT_EQ(f.screen->court()->composed().pixelColor(384, 384), QColor(196, 196, 196));
  // F10 hides the lines; F7 switches to full field; F8 asks the IPD again.
  f.optionKey(Qt::Key_F10);
  EXPECT_EQ(s.FieldLinesHidden, -1);
  f.open();
  f.optionKey(Qt::Key_F7);
  EXPECT_EQ(s.UFOFMode, QStringLiteral("FF"));
  EXPECT_EQ(s.EveryOtherMeridian, -1);
  f.open();
  f.p.dialogs.type(QStringLiteral("70"));
  f.optionKey(Qt::Key_F8);
  EXPECT_EQ(s.IPDMm, 70);
  const int reloads = f.p.windows.countOf("reload", "uffTestD");
  // F11 shows the ball pointer and takes it away, without a reload.
  f.open();
  f.optionKey(Qt::Key_F11);
  EXPECT_EQ(s.BallCursorOn, -1);
  f.optionKey(Qt::Key_F11);
  EXPECT_EQ(s.BallCursorOn, 0);
  // F1: the help; the menus stay shown.
  f.p.dialogs.clear();
  f.optionKey(Qt::Key_F1);
  EXPECT_EQ(f.p.dialogs.last().title(), QStringLiteral("Velmo EVU - UFOF Test"));
  EXPECT_TRUE(f.p.dialogs.last().text().endsWith(QStringLiteral("Press ESCAPE to exit")));
  EXPECT_EQ(f.p.windows.countOf("hide", "mainB"), 0);
  EXPECT_EQ(f.p.windows.countOf("hide", "mainC"), 0);
  EXPECT_EQ(f.p.windows.countOf("reload", "uffTestD"), reloads);
  // The left eye: F7 and F8 do nothing.
  s.UFOFEye = QStringLiteral("OS");
  f.open();
  f.optionKey(Qt::Key_F7);
  f.p.dialogs.type(QStringLiteral("50"));
  f.optionKey(Qt::Key_F8);
  EXPECT_EQ(s.UFOFMode, QStringLiteral("FF"));
  EXPECT_EQ(s.IPDMm, 70);
  EXPECT_EQ(f.p.windows.countOf("reload", "uffTestD"), reloads);
  // Escape leaves for the menu and resets the eye.
  f.optionKey(Qt::Key_Escape);
  EXPECT_EQ(s.UFOFEye, QStringLiteral("OD"));
}

TEST(UffTestScreen, KeysDuringTheTestAndThePausedNotice) {
  ScreenFixture f;
  f.screen->startButton()->click();
  EXPECT_FALSE(f.shown(f.screen->startButton()));
  EXPECT_EQ(f.screen->focusWidget(), f.screen->court());
  // F5 during the pause waits for the first step.
  f.courtKey(Qt::Key_F5);
  f.pump(BallPause::kUfofMs + 60);
  EXPECT_TRUE(f.shown(f.screen->pausedNotice()));
  f.courtKey(Qt::Key_F5);
  f.pump(60);
  EXPECT_FALSE(f.shown(f.screen->pausedNotice()));
  f.pump(BallPause::kUfofMs + 100);
  // The ball moves: only its old and new squares are repainted.
  const QRect before = f.screen->ballRectPx();
  f.pump(15 * 20);
  EXPECT_GT(f.screen->ballRectPx().x(), before.x());
  f.courtKey(Qt::Key_Up);
  EXPECT_TRUE(f.shown(f.screen->speedNotice()));
  f.pump(100);
  f.courtKey(Qt::Key_Return);
  EXPECT_EQ(f.p.windows.countOf("reload", "uffTestD"), 1);
  EXPECT_EQ(f.p.state.UfofScreen.TestStopped, -1);
  // The next load shows " Paused" until the start button is pressed.
  f.open();
  f.pump(60);
  EXPECT_TRUE(f.shown(f.screen->pausedNotice()));
  f.screen->startButton()->click();
  f.pump(60);
  EXPECT_FALSE(f.shown(f.screen->pausedNotice()));
}

// A speed-limit box on the first meridian holds the run while it stays open, however
// many steps' time passes: the ball stands, nothing is entered, no meridian follows; once
// answered, the run goes on from where the ball stood. The fake clock and posted work go
// on while the box waits, so it is the run's own hold that keeps it still.
TEST(UffTestScreen, ASpeedLimitBoxHoldsTheRunWhileItIsOpen) {
  const struct { float step; Qt::Key key; const char* text; } cases[] = {
      {3.0f, Qt::Key_Up, "This is as fast as it goes"},
      {0.1f, Qt::Key_Down, "This is as slow as it goes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ScreenFixture f("FF");  // meridian 0 runs to the right
    f.p.runDuringBoxes();
    f.p.state.BallStepPx = c.step;
    f.screen->startButton()->click();
    f.pump(BallPause::kUfofMs + 110);
    UffRun& run = f.screen->run();
    BallEngine& e = run.engine();
    ASSERT_EQ(e.state(), BallEngineState::Running);
    int steps = 0;
    e.onStep = [&steps](int, qint64) { ++steps; };
    const QRect ballAt = f.screen->ballRectPx();
    const float x = e.BallX;
    int opened = 0;
    f.p.dialogs.whileOpen = [&](const FakeDialogs::Shown&) {
      if (opened++ > 0) return;
      // Open for ten seconds: at 3.0 the ball would cross the court and the next
      // meridian would start in that time.
      f.pump(10000);
      EXPECT_EQ(steps, 0);
      EXPECT_EQ(f.screen->ballRectPx(), ballAt);
      EXPECT_EQ(e.BallX, x);
      EXPECT_EQ(e.MeridianIndex, 0);
      EXPECT_EQ(e.state(), BallEngineState::Running);
      EXPECT_EQ(run.entered(1), QPointF());
      EXPECT_FALSE(e.SpeedPhase);
    };
    f.courtKey(c.key);
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(f.p.dialogs.last().text(), QString::fromLatin1(c.text));
    EXPECT_FLOAT_EQ(f.p.state.BallStepPx, c.step);
    // Answered: the next step comes within one step period and goes on from there.
    f.pump(kBallStepPeriodMs);
    EXPECT_EQ(steps, 1);
    EXPECT_FLOAT_EQ(e.BallX, x + e.StepX);
    EXPECT_EQ(run.entered(1), QPointF());
    // Slot 1 is entered only when the ball reaches the court's edge.
    for (int i = 0; i < 300000 && run.entered(1) == QPointF(); ++i) f.pump(1);
    EXPECT_GT(run.entered(1).x(), 700);
    EXPECT_EQ(f.p.dialogs.shown().size(), 1);
  }
}

// After a reload (an option key, F12, the eye switch) " Paused" shows while the start
// button waits: beside it for either eye, never over it; the button's caption fits.
TEST(UffTestScreen, ThePausedNoticeNeverStandsOverTheStartButton) {
  for (const char* eye : {"OD", "OS"}) {
    SCOPED_TRACE(eye);
    ScreenFixture f("NC", eye);
    f.p.state.UfofScreen.TestStopped = -1;
    f.open();
    f.pump(60);
    QPushButton* button = f.screen->startButton();
    QLabel* paused = f.screen->pausedNotice();
    ASSERT_TRUE(f.shown(paused));
    ASSERT_TRUE(f.shown(button));
    EXPECT_FALSE(paused->geometry().intersects(button->geometry()));
    EXPECT_TRUE(captionFitsControl(button, button->text(), false));
    // Nor over the notice that follows the speed choice.
    EXPECT_FALSE(paused->geometry().intersects(f.screen->startNotice()->geometry()));
  }
}

class UffFlows : public ExaminationFixture {
 protected:
  void SetUp() override {
    ExaminationFixture::SetUp();
    SharedState& s = p.state;
    s.TestKind = QStringLiteral("UFF");
    p.screen.size = QSize(1024, 768);
    s.ScreenWidthMm = 400;
    s.ScreenHeightMm = 300;
    s.ScreenWidthPx = 1024;
    s.ScreenHeightPx = 768;
    s.PxPerMmX = 2.56;
    s.PatientName = QStringLiteral("Una Field");
    s.DateOfBirth = QStringLiteral("07-08-1965");
    s.Sex = QStringLiteral("F");
    s.FileNumber = QStringLiteral("UF100");
    s.PatientEntered = 1;
  }
  UffTestScreen* screen() { return qobject_cast<UffTestScreen*>(window("uffTestD")); }
  // Starts the eye and lets it run to its end, each ball to the court's limit.
  void runEyeToItsEnd() {
    ASSERT_NE(screen(), nullptr);
    click(screen()->startButton());
    UffTestScreen* running = screen();
    for (int i = 0; i < 400 && screen() == running; ++i) {
      pump(500);
      settle();
    }
  }
};

TEST_F(UffFlows, FromTheMenuThroughTheTestDataToAFinishedTest) {
  SharedState& s = p.state;
  s.BallStepPx = 3.0f;
  QWidget* td = typeTestDataFrom("mainB");
  ASSERT_NE(td, nullptr);
  p.dialogs.answer(MsgAnswer::Yes);
  p.dialogs.type(QStringLiteral("62.5"));  // the IPD asked as the screen loads
  click(td->findChild<QPushButton*>("Command1"));
  settle();
  ASSERT_NE(screen(), nullptr);
  EXPECT_TRUE(p.windows.opened(QStringLiteral("uffTestD")));
  EXPECT_FALSE(p.windows.openedModal(QStringLiteral("uffTestD")));
  EXPECT_EQ(s.IPDMm, 62);
  EXPECT_EQ(s.UFOFTestPending, -1);

  // Escape on the first meridian: back to the menu, nothing stored; the run option opens
  // the screen again.
  click(screen()->startButton());
  pump(BallPause::kUfofMs + 200);
  QTest::keyClick(screen()->court(), Qt::Key_Escape);
  settle();
  EXPECT_EQ(screen(), nullptr);
  ASSERT_NE(window("mainB"), nullptr);
  click(buttonByText(window("mainB"), QStringLiteral("Test &UFOF")));
  settle();
  ASSERT_NE(screen(), nullptr);

  // The right eye: the patient clicks on the first meridian after 50 steps; the others
  // run to the court's limit. Then the screen reloads for the left eye.
  click(screen()->startButton());
  pump(BallPause::kUfofMs + 50 * 15 + 2);
  QTest::mouseClick(screen()->court(), Qt::LeftButton);
  UffTestScreen* right = screen();
  for (int i = 0; i < 400 && screen() == right; ++i) {
    pump(500);
    settle();
  }
  ASSERT_NE(screen(), nullptr);
  EXPECT_EQ(s.UFOFEye, QStringLiteral("OS"));
  EXPECT_EQ(screen()->startButton()->text(), QStringLiteral("Test OS"));
  EXPECT_EQ(screen()->court()->geometry().x(), 42);  // 128 - (62 + 5) / 2 x 2.56
  // The left eye waits with " Paused" beside "Test OS", an extra Enter or not.
  QTest::keyClick(screen()->court(), Qt::Key_Return);
  pump(100);
  settle();
  EXPECT_TRUE(screen()->pausedNotice()->isVisible());
  EXPECT_TRUE(screen()->startButton()->isVisible());
  EXPECT_FALSE(screen()->pausedNotice()->geometry().intersects(screen()->startButton()->geometry()));
  runEyeToItsEnd();
  EXPECT_EQ(screen(), nullptr);
  EXPECT_TRUE(p.windows.openedModal(QStringLiteral("DUFOF")));
  // Slot 1 of the right eye: 50 steps of 3 from the centre, less half the ball.
  EXPECT_EQ(s.UFOFRightPoints.get(1, 1, 0), 150 - 2);  // 147.5 -> 148 (halves to even)
  EXPECT_EQ(s.UFOFRightPoints.get(1, 2, 0), 0);
  EXPECT_EQ(s.UFOFLeftPoints.get(4, 1, 0), -372);
  for (int slot = 1; slot <= 24; ++slot) EXPECT_EQ(s.UFOFLeftPoints.get(slot, 1, 0) != 0, slot <= 6) << slot;
  EXPECT_EQ(s.TestInfo.Mode[0], QStringLiteral("NC"));
  EXPECT_EQ(s.TestInfo.Param[0], QStringLiteral("255"));
  EXPECT_EQ(s.TestInfo.Param2[0], QStringLiteral("62.5"));
  EXPECT_EQ(s.UFOFTestPending, 0);
  EXPECT_EQ(s.FieldUnsaved, 1);
  EXPECT_EQ(s.UFOFEye, QString());
  // The results window is left without saving: the newest test is the shown one.
  s.ShownTestIndex = -5;
  p.dialogs.answer(MsgAnswer::No);
  p.windows.close(QStringLiteral("DUFOF"));
  settle();
  EXPECT_EQ(s.ShownTestIndex, 0);
}

TEST_F(UffFlows, TheIpdPromptComesBackSayingWhatItTakes) {
  SharedState& s = p.state;
  QWidget* td = typeTestDataFrom("mainB");
  ASSERT_NE(td, nullptr);
  p.dialogs.answer(MsgAnswer::Yes);
  // A child's 30 mm, an empty answer, Cancel, then 62.
  p.dialogs.type(QStringLiteral("30"));
  p.dialogs.type(QString());
  p.dialogs.cancelInput();
  p.dialogs.type(QStringLiteral("62"));
  // Each box stays open a while, the program's timers and posted work running meanwhile
  // (the fakes go on while a box waits: the prompt does not lean on them waiting); a box
  // that kept coming back past the script is answered, so a fault fails, not hangs.
  p.runDuringBoxes();
  int inputs = 0;
  p.dialogs.whileOpen = [&](const FakeDialogs::Shown& box) {
    if (!box.isInput) return;
    p.clock.advance(500);
    p.app.runPosted();
    if (++inputs > 8) p.dialogs.type(QStringLiteral("62"));
  };
  click(td->findChild<QPushButton*>("Command1"));
  settle();
  p.dialogs.whileOpen = nullptr;
  ASSERT_NE(screen(), nullptr);
  const QString plain = QStringLiteral("Please enter the IPD in mm: ");
  const QString repeat = QStringLiteral("The IPD must be a number from 45 to 85.\rPlease enter the IPD in mm: ");
  QStringList prompts;
  for (const auto& box : p.dialogs.shown())
    if (box.isInput) prompts << box.text();
  EXPECT_EQ(prompts, (QStringList{plain, repeat, repeat, repeat}));
  EXPECT_EQ(s.IPDMm, 62);
  EXPECT_EQ(s.TestInfo.Param2[0], QStringLiteral("62"));
  EXPECT_EQ(screen()->court()->geometry().x(), 128 + 86);  // (62 + 5) / 2 x 2.56 = 85.76

  // F8 on the screen: 90 is refused and the box says why; Cancel then keeps the distance.
  p.dialogs.clear();
  const int reloads = p.windows.countOf("reload", "uffTestD");
  p.dialogs.type(QStringLiteral("90"));
  p.dialogs.cancelInput();
  QTest::keyClick(screen()->startButton(), Qt::Key_F8);
  settle();
  EXPECT_EQ(p.dialogs.texts(), (QStringList{plain, repeat}));
  EXPECT_EQ(s.IPDMm, 62);
  EXPECT_EQ(p.windows.countOf("reload", "uffTestD"), reloads);
  QTest::keyClick(screen()->startButton(), Qt::Key_Escape);
  settle();
  EXPECT_EQ(screen(), nullptr);
}

TEST_F(UffFlows, FiftyReloadsInARow) {
  p.state.IPDMm = 60;
  p.state.TestCount = 1;
  p.state.TestInfo.reset(1);
  p.windows.open(QStringLiteral("uffTestD"));
  settle();
  for (int i = 0; i < 50; ++i) {
    ASSERT_NE(screen(), nullptr) << i;
    if (i % 2 == 0) {
      click(screen()->startButton());
      pump(BallPause::kUfofMs + 45);
      QTest::keyClick(screen()->court(), Qt::Key_F12);
    } else {
      QTest::keyClick(screen()->startButton(), i % 4 == 1 ? Qt::Key_F10 : Qt::Key_F7);
    }
    settle();
  }
  int screens = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<UffTestScreen*>(w)) ++screens;
  EXPECT_EQ(screens, 1);
  EXPECT_LE(p.clock.pendingJobs(), 3);
  QTest::keyClick(screen()->startButton(), Qt::Key_Escape);
  settle();
  EXPECT_EQ(screen(), nullptr);
  EXPECT_NE(window("mainB"), nullptr);
}

}  // namespace
