// The program's own boxes during an acuity run: drawn on the gray screen that covers the
// whole screen, where they answer their keys and clicks as a box does, shut out clicks on
// the gray and keys meant for the run while they wait, and give the keyboard back to the
// run afterwards. Each box is left open while the test looks at it and acts on the screen.
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "acuity_test/acuity_fixture.h"
#include "platform/qt_platform.h"
#include "support/box_watch.h"

namespace evu::test {
namespace {

class AcuityBoxes : public AcuityFixture {
 protected:
  void SetUp() override {
    AcuityFixture::SetUp();
    p.ctx.dialogs = &boxes;
  }
  void TearDown() override {
    // Windows left open close without a box waiting for an answer.
    p.ctx.dialogs = &p.dialogs;
    AcuityFixture::TearDown();
  }

  void withBoxOpen(const std::function<void()>& opening, const std::function<void(QMessageBox*)>& whileUp) {
    BoxWatcher watcher({whileUp});
    opening();
  }
  // The run started as the examiner starts it: its notice of the fine levels (1920 px on
  // 500 mm) answered with Enter.
  void startRunAnsweringTheNotice() {
    p.windows.open(QStringLiteral("pl1"));
    settle();
    ASSERT_NE(setup(), nullptr);
    withBoxOpen([&]() { setup()->startButton()->click(); },
                [&](QMessageBox* box) {
                  EXPECT_TRUE(setup()->isAncestorOf(box)) << "not drawn on the gray screen";
                  EXPECT_TRUE(box->text().contains(QStringLiteral("Level 11")));
                  EXPECT_EQ(setup()->geometry(), QRect(0, 0, 1920, 1080)) << "the gray screen fills the screen first";
                  QTest::keyClick(window(), Qt::Key_Return);
                });
    settle();
    ASSERT_NE(grating(), nullptr);
  }
  QWindow* window() const { return setup()->windowHandle(); }

  QtDialogs boxes{p.screen};
};

// The box of a run is drawn on the gray screen in a raised frame under its title, centred,
// with the keyboard on its first button; a click on the gray beside it and keys of the run
// do nothing while it waits.
TEST_F(AcuityBoxes, ABoxOnTheGrayScreenLooksLikeABoxAndShutsTheRunOut) {
  ASSERT_NO_FATAL_FAILURE(startRunAnsweringTheNotice());
  EXPECT_EQ(QApplication::focusWidget(), grating()) << "the grating has the keys back";
  const QString side = p.state.GratingSide;
  const int shows = p.windows.countOf(QStringLiteral("show"), QStringLiteral("pl2"));
  std::optional<MsgAnswer> answer;
  withBoxOpen([&]() { answer = p.ctx.dialogs->ask(QStringLiteral("Go on?"), MsgButtons::YesNoCancel, QStringLiteral("EVU - PL Test")); },
              [&](QMessageBox* box) {
                EXPECT_TRUE(setup()->isAncestorOf(box));
                QWidget* frame = box->parentWidget();
                ASSERT_NE(frame, nullptr);
                auto* title = frame->findChild<QLabel*>(QStringLiteral("BoxTitle"));
                ASSERT_NE(title, nullptr);
                EXPECT_EQ(title->text(), QStringLiteral("EVU - PL Test"));
                const QRect at(frame->mapTo(setup(), QPoint(0, 0)), frame->size());
                EXPECT_LE(std::abs(at.center().x() - 960), 1);
                EXPECT_LE(std::abs(at.center().y() - 540), 1);
                auto* yes = qobject_cast<QPushButton*>(box->button(QMessageBox::Yes));
                EXPECT_EQ(QApplication::focusWidget(), yes);
                EXPECT_TRUE(yes && yes->isDefault());
                // The gray beside it, the level's label, keys of the run: nothing.
                for (const QPoint& click : {QPoint(20, 900), setup()->levelLabel()->geometry().center()})
                  QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, click);
                EXPECT_EQ(QApplication::focusWidget(), yes);
                for (Qt::Key k : {Qt::Key_R, Qt::Key_F7, Qt::Key_F9, Qt::Key_PageDown}) QTest::keyClick(window(), k);
                EXPECT_TRUE(box->isVisible());
                QTest::keyClick(window(), Qt::Key_Return);
              });
  EXPECT_EQ(answer, MsgAnswer::Yes);
  EXPECT_EQ(p.windows.countOf(QStringLiteral("show"), QStringLiteral("pl2")), shows);
  EXPECT_EQ(p.state.GratingSide, side);
  EXPECT_EQ(p.state.GratingShape, QStringLiteral("C"));
  EXPECT_EQ(p.state.PLAttemptIndex, 1);
  EXPECT_TRUE(grating()->isVisible());
  EXPECT_EQ(setup()->findChildren<QMessageBox*>().size(), 0);
  // The run has the keys again.
  EXPECT_EQ(QApplication::focusWidget(), grating());
  QTest::keyClick(window(), p.state.GratingSide == QLatin1String("L") ? Qt::Key_Left : Qt::Key_Right);
  EXPECT_EQ(p.state.PLAttemptIndex, 2);
}

// Every way of answering a box, as on a box of its own.
TEST_F(AcuityBoxes, ABoxOnTheGrayScreenAnswersAsABoxDoes) {
  ASSERT_NO_FATAL_FAILURE(startRunAnsweringTheNotice());
  struct Case {
    const char* what;
    std::function<void(QMessageBox*)> act;
    MsgAnswer answer;
  };
  const auto key = [this](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return [this, k, m](QMessageBox*) { QTest::keyClick(window(), k, m); };
  };
  const auto click = [](QMessageBox::StandardButton b) {
    return [b](QMessageBox* box) { QTest::mouseClick(box->button(b), Qt::LeftButton); };
  };
  const auto tabThenEnter = [this](QMessageBox*) {
    QTest::keyClick(window(), Qt::Key_Tab);
    QTest::keyClick(window(), Qt::Key_Return);
  };
  const Case cases[] = {{"Enter", key(Qt::Key_Return), MsgAnswer::Yes},
                        {"Escape", key(Qt::Key_Escape), MsgAnswer::Cancel},
                        {"the access key", key(Qt::Key_N), MsgAnswer::No},
                        {"Alt and the access key", key(Qt::Key_N, Qt::AltModifier), MsgAnswer::No},
                        {"a click", click(QMessageBox::No), MsgAnswer::No},
                        {"Tab to the next button, Enter", tabThenEnter, MsgAnswer::No}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<MsgAnswer> answer;
    withBoxOpen([&]() { answer = p.ctx.dialogs->ask(QStringLiteral("Go on?"), MsgButtons::YesNoCancel); }, c.act);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(QApplication::focusWidget(), grating());
  }
  // A notice: Enter and Escape both give its only answer.
  for (Qt::Key k : {Qt::Key_Return, Qt::Key_Escape}) {
    std::optional<MsgAnswer> answer;
    withBoxOpen([&]() { answer = p.ctx.dialogs->notice(QStringLiteral("Noted")); }, key(k));
    EXPECT_EQ(answer, MsgAnswer::Ok);
  }
  // Tab goes round the box's own buttons, never to the gray screen's.
  withBoxOpen([&]() { p.ctx.dialogs->ask(QStringLiteral("Go on?"), MsgButtons::YesNo); },
              [&](QMessageBox* box) {
                for (int i = 0; i < 5; ++i) {
                  QTest::keyClick(window(), Qt::Key_Tab);
                  EXPECT_TRUE(box->isAncestorOf(QApplication::focusWidget())) << i;
                }
                box->button(QMessageBox::Yes)->click();
              });
}

// F6 during the run: its notice on the gray screen, then the run's new gray screen covers
// the screen before its own notice comes.
TEST_F(AcuityBoxes, TheDistanceNoticesStandOnAGrayScreenThatCoversTheScreen) {
  ASSERT_NO_FATAL_FAILURE(startRunAnsweringTheNotice());
  QStringList seen;
  {
    const auto look = [&](QMessageBox* box) {
      seen << box->text();
      EXPECT_TRUE(setup()->isAncestorOf(box));
      EXPECT_EQ(setup()->geometry(), QRect(0, 0, 1920, 1080)) << "not on a gray screen that covers the screen";
      EXPECT_FALSE(setup()->instructions()->isVisible());
      QTest::keyClick(window(), seen.size() == 1 ? Qt::Key_Return : Qt::Key_Escape);
    };
    BoxWatcher watcher({look, look});
    key(Qt::Key_F6);
  }
  ASSERT_EQ(seen.size(), 2);
  EXPECT_EQ(seen[0], QStringLiteral("Testing Distance changed to 50 cm; restarting test"));
  EXPECT_TRUE(seen[1].contains(QStringLiteral("50 cm")));
  ASSERT_NE(grating(), nullptr);
  EXPECT_EQ(QApplication::focusWidget(), grating());
}

// Over the result list the boxes are windows of their own, above it; each gives the list
// the keyboard back when it is answered (with no window manager, no one else would).
TEST_F(AcuityBoxes, ABoxOverTheResultListGivesItTheKeyboardBack) {
  ASSERT_NO_FATAL_FAILURE(startRunAnsweringTheNotice());
  for (int i = 0; i < 33 && grating(); ++i)
    key(p.state.GratingSide == QLatin1String("L") ? Qt::Key_Left : Qt::Key_Right);
  settle();
  QWidget* list = p.windows.find(QStringLiteral("VAList"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(QApplication::activeWindow(), list);
  // The box has the keyboard while it waits, as the window system gives it a new window.
  const auto escape = [&](QMessageBox* box) {
    EXPECT_TRUE(box->isWindow());
    box->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), box);
    QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
  };
  // Escape on the list: the print question, Escape: Cancel; the list stays, with the keys.
  withBoxOpen([&]() { QTest::keyClick(list->windowHandle(), Qt::Key_Escape); }, escape);
  settle();
  ASSERT_EQ(p.windows.find(QStringLiteral("VAList")), list);
  EXPECT_EQ(QApplication::activeWindow(), list);
  // Print Test without the test data: the notice; the keys back on the list's button.
  auto* print = list->findChild<QPushButton*>(QStringLiteral("CmdPrint"));
  ASSERT_NE(print, nullptr);
  withBoxOpen([&]() { QTest::keyClick(print, Qt::Key_Return); }, escape);
  settle();
  EXPECT_EQ(QApplication::activeWindow(), list);
  EXPECT_EQ(QApplication::focusWidget(), print);
}

// The window manager's close of the gray screen (Alt+F4) while a notice of the run is drawn
// on it answers the notice, as the close of a box of its own did, and the run goes on from
// there on a gray screen that is still up, the grating on it: every notice of Start Test and
// of both F6 restarts.
TEST_F(AcuityBoxes, TheWindowManagersCloseOnTheGrayScreenAnswersItsNotice) {
  const struct {
    const char* what;
    std::function<void()> before;  // the run as far as the notice
    std::function<void()> open;    // what brings the notice
    int notices;
  } cases[] = {
      {"Start Test", [] {}, [this] { setup()->startButton()->click(); }, 1},
      {"F6 on the instructions", [] {}, [this] { press(setup()->instructions(), Qt::Key_F6); }, 2},
      {"F6 during the run", [this] { startRunAnsweringTheNotice(); }, [this] { press(grating(), Qt::Key_F6); }, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    closeAll();
    p.state.PLDistanceCm = 100;
    p.state.PLFineLevelNoticeFor.clear();
    p.windows.open(QStringLiteral("pl1"));
    settle();
    ASSERT_NE(setup(), nullptr);
    ASSERT_NO_FATAL_FAILURE(c.before());
    QStringList answered;
    // Over the instructions, before the gray screen covers the screen, the notice stands
    // over it as a box of its own: the window behind it refuses the close, and the notice
    // waits on.
    const auto closeTheGrayScreen = [&](QMessageBox* box) {
      QWidget* gray = setup();
      ASSERT_NE(gray, nullptr);
      const bool drawn = gray->isAncestorOf(box);
      EXPECT_EQ(drawn, gray->property(kHostsBoxesProperty).toBool());
      EXPECT_FALSE(closeFromTheWindowSystem(gray));
      EXPECT_EQ(box->isVisible(), !drawn) << "answered or left waiting";
      answered << box->text().left(24);
      EXPECT_EQ(setup(), gray);
      EXPECT_TRUE(gray->isVisible());
      if (!drawn) box->button(QMessageBox::Ok)->click();
    };
    {
      BoxWatcher watch(QList<BoxWatcher::Handler>(c.notices, closeTheGrayScreen));
      c.open();
      settle();
    }
    EXPECT_EQ(answered.size(), c.notices);
    ASSERT_NE(setup(), nullptr);
    EXPECT_TRUE(setup()->isVisible());
    EXPECT_TRUE(setup()->testStarted());
    ASSERT_NE(grating(), nullptr);
    EXPECT_TRUE(grating()->isVisible());
    EXPECT_FALSE(grating()->isWindow()) << "a grating on its own";
    EXPECT_TRUE(setup()->isAncestorOf(grating()));
    EXPECT_EQ(QApplication::focusWidget(), grating());
  }
}

// With the result list up, the window manager's close of the gray screen is one of the
// list's ways out: its print question first; Cancel keeps both, No closes both.
TEST_F(AcuityBoxes, WithTheListUpTheGrayScreensCloseAsksThePrintQuestion) {
  ASSERT_NO_FATAL_FAILURE(startRunAnsweringTheNotice());
  for (int i = 0; i < 33 && grating(); ++i)
    key(p.state.GratingSide == QLatin1String("L") ? Qt::Key_Left : Qt::Key_Right);
  settle();
  QPointer<QWidget> list = p.windows.find(QStringLiteral("VAList"));
  QPointer<QWidget> gray = setup();
  ASSERT_FALSE(list.isNull());
  ASSERT_FALSE(gray.isNull());
  // The gray level kept as it is: no question of keeping another one after the print one.
  p.state.PLGrayStored = p.state.PLGrayLevel;
  const auto answer = [](QMessageBox::StandardButton b) {
    return [b](QMessageBox* box) {
      EXPECT_EQ(box->text(), QStringLiteral("Would you like to print this test, if not data will be lost "));
      box->button(b)->click();
    };
  };
  {
    BoxWatcher watch({answer(QMessageBox::Cancel)});
    EXPECT_FALSE(closeFromTheWindowSystem(gray));
    settle();
  }
  ASSERT_FALSE(gray.isNull());
  ASSERT_FALSE(list.isNull());
  EXPECT_TRUE(gray->isVisible());
  EXPECT_TRUE(list->isVisible());
  {
    BoxWatcher watch({answer(QMessageBox::No)});
    EXPECT_FALSE(closeFromTheWindowSystem(gray));
    settle();
  }
  EXPECT_TRUE(gray.isNull());
  EXPECT_TRUE(list.isNull());
  EXPECT_NE(p.windows.find(QStringLiteral("mainC")), nullptr);
}

// While a notice of the run waits, what would reload the gray screen or bring the grating
// back waits too: keys that reach the grating (F4, F6, answers), the gray screen's
// timers, the attention face running out. Once the notice is answered the run goes on
// from where it was, on the gray screen the notice was drawn on, which no part covers.
TEST_F(AcuityBoxes, NothingReloadsTheGrayScreenUnderItsNotice) {
  ASSERT_NO_FATAL_FAILURE(startRunAnsweringTheNotice());
  key(Qt::Key_F12);
  ASSERT_NE(p.windows.find(QStringLiteral("FaceCatch")), nullptr);
  ASSERT_EQ(grating(), nullptr);
  QPointer<AcuitySetupWindow> gray = setup();
  const int opens = p.windows.countOf(QStringLiteral("open"), QStringLiteral("pl1"));
  const int level = p.state.PLLevelIndex;
  withBoxOpen([&]() { p.ctx.dialogs->notice(QStringLiteral("Wait")); },
              [&](QMessageBox* box) {
                // The face would run out and bring a grating back over the notice.
                p.clock.advance(10 * 1000);
                p.app.runPosted();
                QApplication::processEvents();
                EXPECT_EQ(grating(), nullptr);
                QWidget* face = p.windows.find(QStringLiteral("FaceCatch"));
                ASSERT_NE(face, nullptr);
                QWidget* shield = box->parentWidget() ? box->parentWidget()->parentWidget() : nullptr;
                ASSERT_NE(shield, nullptr);
                QWidget* top = gray->childAt(box->mapTo(gray.data(), box->rect().center()));
                EXPECT_TRUE(top == shield || shield->isAncestorOf(top));
                // Keys that reach the parts of the gray screen, not the notice.
                for (int k : {Qt::Key_F4, Qt::Key_F6, Qt::Key_F9, Qt::Key_Escape}) {
                  press(face->findChild<QWidget*>(QStringLiteral("Picture1")), k);
                  press(gray, k);
                }
                QApplication::processEvents();
                EXPECT_EQ(setup(), gray.data());
                EXPECT_EQ(p.windows.find(QStringLiteral("FaceCatch")), face);
                EXPECT_EQ(p.state.PLDistanceCm, 100);
                QTest::keyClick(window(), Qt::Key_Return);
              });
  settle();
  EXPECT_EQ(setup(), gray.data());
  EXPECT_EQ(p.windows.countOf(QStringLiteral("open"), QStringLiteral("pl1")), opens);
  EXPECT_EQ(p.state.PLDistanceCm, 100);
  EXPECT_EQ(p.state.PLLevelIndex, level);
  // The face goes on after the notice and runs out: the grating comes back on the gray
  // screen.
  p.clock.advance(10 * 1000);
  settle();
  ASSERT_NE(grating(), nullptr);
  EXPECT_TRUE(gray->isAncestorOf(grating()));
}

// The grating and the face are parts of the gray screen: with none open, neither opens (a
// way out under way, a reload between its close and its open).
TEST_F(AcuityBoxes, NoGratingOrFaceOpensWithoutTheGrayScreen) {
  for (const char* name : {"pl2", "FaceCatch"}) {
    p.windows.open(QString::fromLatin1(name));
    settle();
    EXPECT_EQ(p.windows.find(QString::fromLatin1(name)), nullptr) << name;
  }
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << qPrintable(w->objectName());
}

}  // namespace
}  // namespace evu::test
