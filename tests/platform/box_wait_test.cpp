// While a box waits for its answer, nothing of the program runs but the box: the program's
// timers and posted work wait, no window is deleted, the window manager's close answers a
// box drawn on a window and is refused elsewhere, and input for anything but the box is
// shut out. The real boxes, clock and posting; each box is answered from its own loop.
#include <gtest/gtest.h>

#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimerEvent>

#include "platform/form.h"
#include "platform/qt_platform.h"
#include "support/box_watch.h"
#include "support/fake_platform.h"

namespace evu::test {
namespace {

void letTheLoopRun(int passes = 5) {
  for (int i = 0; i < passes; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
}

struct BoxWaitTest : ::testing::Test {
  BoxWaitTest() { p.ctx.dialogs = &boxes; }
  ~BoxWaitTest() override { letTheLoopRun(); }

  // A window the boxes are drawn on, shown with the keyboard.
  std::unique_ptr<Form> hostWindow() {
    auto host = std::make_unique<Form>(p.ctx, QStringLiteral("host"));
    host->setProperty(kHostsBoxesProperty, true);
    host->setGeometry(0, 0, 800, 600);
    host->show();
    host->activateWindow();
    letTheLoopRun();
    return host;
  }

  FakePlatform p;
  QtDialogs boxes{p.screen};
  QtClock clock;
  QtAppControl app;
};

// A timer's call and posted work that come due while the box waits, and a repeating
// timer's turns: none runs until the box is answered and the code that asked it has gone on;
// then the calls run in the order they came, and the repeating timer goes on.
TEST_F(BoxWaitTest, TheProgramsTimersAndPostedWorkWaitForTheAnswer) {
  QStringList ran;
  app.post([&] { ran << QStringLiteral("posted before"); });
  int turns = 0;
  const int every = clock.every(0, [&] { ++turns; });
  {
    BoxWatcher watch({[&](QMessageBox* box) {
      clock.callAt(clock.tickMs(), [&] { ran << QStringLiteral("timer"); });
      app.post([&] { ran << QStringLiteral("posted during"); });
      const int turnsThen = turns;
      letTheLoopRun();
      EXPECT_TRUE(ran.isEmpty()) << qPrintable(ran.join(QLatin1Char(',')));
      EXPECT_EQ(turns, turnsThen);
      box->button(QMessageBox::Ok)->click();
    }});
    EXPECT_EQ(boxes.notice(QStringLiteral("Wait")), MsgAnswer::Ok);
    EXPECT_TRUE(ran.isEmpty()) << "before the code that asked goes on";
  }
  const int turnsAfter = turns;
  letTheLoopRun();
  ASSERT_EQ(ran.size(), 3) << qPrintable(ran.join(QLatin1Char(',')));
  EXPECT_LT(ran.indexOf(QStringLiteral("posted before")), ran.indexOf(QStringLiteral("posted during")));
  EXPECT_TRUE(ran.contains(QStringLiteral("timer")));
  EXPECT_GT(turns, turnsAfter);
  clock.cancel(every);
}

// A timer's call cancelled while it waited for the answer never comes.
TEST_F(BoxWaitTest, ACallCancelledWhileTheBoxWaitsNeverComes) {
  bool called = false;
  BoxWatcher watch({[&](QMessageBox* box) {
    const int id = clock.callAt(clock.tickMs(), [&] { called = true; });
    letTheLoopRun();
    clock.cancel(id);
    box->button(QMessageBox::Ok)->click();
  }});
  boxes.notice(QStringLiteral("Wait"));
  letTheLoopRun();
  EXPECT_FALSE(called);
}

// A window closed while a box waits goes only once the box is answered and the code that
// asked it has gone on, which still finds it (closed).
TEST_F(BoxWaitTest, NoWindowIsDeletedWhileABoxWaits) {
  auto* w = new Form(p.ctx, QStringLiteral("w"));
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  QPointer<Form> alive(w);
  BoxWatcher watch({[&](QMessageBox* box) {
    EXPECT_TRUE(w->close());
    letTheLoopRun();
    EXPECT_FALSE(alive.isNull());
    box->button(QMessageBox::Ok)->click();
  }});
  boxes.notice(QStringLiteral("Wait"));
  ASSERT_FALSE(alive.isNull());
  EXPECT_TRUE(alive->isClosing());
  letTheLoopRun();
  EXPECT_TRUE(alive.isNull());
}

// The window manager's close of any window of the program while a box of its own waits is
// refused, as the toolkit refuses it for windows behind a box; the box goes on waiting.
TEST_F(BoxWaitTest, TheWindowManagersCloseIsRefusedWhileABoxWaits) {
  Form other(p.ctx, QStringLiteral("other"));
  other.show();
  letTheLoopRun();
  BoxWatcher watch({[&](QMessageBox* box) {
    EXPECT_FALSE(closeFromTheWindowSystem(&other));
    letTheLoopRun();
    EXPECT_TRUE(other.isVisible());
    EXPECT_FALSE(other.isClosing());
    EXPECT_TRUE(box->isVisible());
    box->button(QMessageBox::No)->click();
  }});
  EXPECT_EQ(boxes.ask(QStringLiteral("Go on?"), MsgButtons::YesNo), MsgAnswer::No);
  EXPECT_TRUE(other.isVisible());
}

// On a box drawn on a window, the window manager's close of that window answers the box as
// the close of a box of its own would, with its cancelling answer; the window stays.
TEST_F(BoxWaitTest, TheWindowManagersCloseOfTheWindowABoxIsDrawnOnAnswersTheBox) {
  const std::unique_ptr<Form> host = hostWindow();
  const struct {
    MsgButtons buttons;
    MsgAnswer answer;
  } cases[] = {{MsgButtons::Ok, MsgAnswer::Ok},
               {MsgButtons::OkCancel, MsgAnswer::Cancel},
               {MsgButtons::YesNo, MsgAnswer::No},
               {MsgButtons::YesNoCancel, MsgAnswer::Cancel},
               {MsgButtons::RetryCancel, MsgAnswer::Cancel}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.buttons));
    BoxWatcher watch({[&](QMessageBox* box) {
      EXPECT_TRUE(host->isAncestorOf(box)) << "not drawn on the window";
      EXPECT_FALSE(closeFromTheWindowSystem(host.get()));
    }});
    EXPECT_EQ(boxes.ask(QStringLiteral("Go on?"), c.buttons), c.answer);
    EXPECT_TRUE(host->isVisible());
    EXPECT_FALSE(host->isClosing());
  }
  BoxWatcherOf<QInputDialog> watch({[&](QInputDialog*) { EXPECT_FALSE(closeFromTheWindowSystem(host.get())); }});
  EXPECT_EQ(boxes.input({QStringLiteral("Name?"), QString(), QStringLiteral("Bob"), std::nullopt}), std::nullopt);
  EXPECT_TRUE(host->isVisible());
}

// A control that counts what reaches it.
class Counting : public QPushButton {
 public:
  explicit Counting(QWidget* parent) : QPushButton(QStringLiteral("&New"), parent) {}
  int keys = 0, timers = 0;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    ++keys;
    QPushButton::keyPressEvent(e);
  }
  void timerEvent(QTimerEvent* e) override {
    ++timers;
    QPushButton::timerEvent(e);
  }
};

// Keys, access keys, clicks and a control's own timer meant for another window are shut out
// while a box waits, as a box of its own shuts them out, whichever window the window system
// gave them to; the box itself answers its keys.
TEST_F(BoxWaitTest, InputForOtherWindowsIsShutOut) {
  Form other(p.ctx, QStringLiteral("other"));
  other.resize(300, 200);
  auto* button = new Counting(&other);
  button->setGeometry(10, 10, 100, 30);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  other.show();
  other.activateWindow();
  button->setFocus();
  letTheLoopRun();
  BoxWatcher watch({[&](QMessageBox* box) {
    QTest::keyClick(other.windowHandle(), Qt::Key_N, Qt::AltModifier);
    QTest::keyClick(button, Qt::Key_Space);
    QTest::mouseClick(button, Qt::LeftButton);
    QTimerEvent tick(12345);
    QApplication::sendEvent(button, &tick);
    letTheLoopRun();
    EXPECT_EQ(button->keys, 0);
    EXPECT_EQ(button->timers, 0);
    EXPECT_FALSE(button->isDown());
    QTest::keyClick(box, Qt::Key_Return);
  }});
  EXPECT_EQ(boxes.ask(QStringLiteral("Go on?"), MsgButtons::YesNo), MsgAnswer::Yes);
  letTheLoopRun();
  EXPECT_EQ(clicks, 0) << "shut out, not put off";
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

// A part raised or added on the window a box is drawn on while the box waits stands beneath
// the box and its shield: it takes no click and covers nothing of the box.
TEST_F(BoxWaitTest, APartRaisedOnTheWindowABoxIsDrawnOnStaysBeneathIt) {
  const std::unique_ptr<Form> host = hostWindow();
  auto* before = new QWidget(host.get());
  before->setGeometry(host->rect());
  before->show();
  BoxWatcher watch({[&](QMessageBox* box) {
    before->raise();
    auto* added = new QWidget(host.get());
    added->setGeometry(host->rect());
    added->show();
    for (const QPoint& at : {QPoint(5, 5), host->rect().center()}) {
      QWidget* top = host->childAt(at);
      ASSERT_NE(top, nullptr);
      EXPECT_FALSE(top == before || before->isAncestorOf(top) || top == added || added->isAncestorOf(top));
    }
    box->button(QMessageBox::Ok)->click();
  }});
  boxes.notice(QStringLiteral("On top"));
}

// A repeating timer cancelled from within its own call, while a box that call opened waits,
// is stopped at once and deleted only once its call has returned to it.
TEST_F(BoxWaitTest, ATimerCancelledUnderItsOwnCallIsKeptUntilTheCallReturns) {
  int id = -1;
  int calls = 0;
  qsizetype timersWhileTheBoxWaited = -1;
  id = clock.every(0, [&] {
    if (calls++ > 0) return;
    BoxWatcher watch({[&](QMessageBox* box) {
      clock.cancel(id);
      letTheLoopRun();
      timersWhileTheBoxWaited = clock.findChildren<QTimer*>().size();
      box->button(QMessageBox::Ok)->click();
    }});
    boxes.notice(QStringLiteral("From a timer"));
  });
  for (int i = 0; i < 50 && timersWhileTheBoxWaited < 0; ++i) QApplication::processEvents();
  EXPECT_EQ(timersWhileTheBoxWaited, 1);
  letTheLoopRun();
  EXPECT_EQ(clock.findChildren<QTimer*>().size(), 0);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace evu::test
