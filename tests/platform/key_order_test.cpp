// Keys typed ahead act in the order typed, on what the command opened or brought forward:
// they wait for the command's steps however long they take, for a window shown or brought
// to the front until it has the keyboard, for a box until it is up, and behind a box's answer
// until the code that asked it has gone on; they reach a box of its own window although the
// window manager has yet to give it the keyboard; those waiting when a box is answered by a
// click go with it; a timer's work holds none. A minimised box still waits and answers at
// once once restored. The real boxes, clock and posting; keys come as the window system
// sends them, queued before the program has handled any where they are typed at once.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include "platform/box_wait.h"
#include "platform/form.h"
#include "platform/key_order.h"
#include "platform/qt_platform.h"
#include "platform/window_router.h"
#include "support/box_watch.h"
#include "support/fake_platform.h"

namespace evu::test {
namespace {

// Runs the program's events until `done` holds, four seconds at most.
bool runUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 200 && !done(); ++i) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  return done();
}

// Takes away a box still waiting after a few seconds (a failure), so that keys that went
// astray fail the test instead of leaving it waiting for ever.
class TakeAwayLeftBoxes : public QObject {
 public:
  TakeAwayLeftBoxes() {
    connect(&timer_, &QTimer::timeout, this, [] {
      for (QWidget* w : QApplication::allWidgets())
        if (auto* box = qobject_cast<QDialog*>(w); box && box->isVisible()) {
          ADD_FAILURE() << "a box was left waiting: " << qPrintable(box->windowTitle());
          box->reject();
        }
    });
    timer_.start(3000);
  }

 private:
  QTimer timer_;
};

using Keys = QList<QPair<Qt::Key, Qt::KeyboardModifiers>>;

// Keys typed at once, as the window system queues them for `window` before the program has
// handled any of them: they come in, in order, as the event loop runs.
void queueKeys(QWindow* window, const Keys& keys) {
  using W = QWindowSystemInterface;
  for (const auto& [key, mods] : keys) {
    const QString text = mods == Qt::NoModifier && key >= Qt::Key_0 && key <= Qt::Key_Z
                             ? QString(QChar(key)).toLower()
                             : QString();
    if (mods & Qt::AltModifier) W::handleKeyEvent<W::AsynchronousDelivery>(window, QEvent::KeyPress, Qt::Key_Alt, {});
    W::handleKeyEvent<W::AsynchronousDelivery>(window, QEvent::KeyPress, key, mods, text);
    W::handleKeyEvent<W::AsynchronousDelivery>(window, QEvent::KeyRelease, key, mods, text);
    if (mods & Qt::AltModifier)
      W::handleKeyEvent<W::AsynchronousDelivery>(window, QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
  }
}

// A window of the program with a field that takes what is typed, and buttons for commands.
class Window : public Form {
 public:
  Window(AppContext& ctx, const QString& name) : Form(ctx, name) {
    resize(400, 300);
    field = new QLineEdit(this);
    field->setObjectName(name + QStringLiteral("Field"));
    field->setGeometry(10, 10, 200, 25);
  }
  QPushButton* command(const QString& caption, std::function<void()> fn) {
    auto* b = new QPushButton(caption, this);
    b->setGeometry(10, 50 + 35 * static_cast<int>(findChildren<QPushButton*>().size()), 150, 30);
    b->setFocusPolicy(Qt::NoFocus);
    QObject::connect(b, &QPushButton::clicked, this, std::move(fn));
    return b;
  }
  void showWithTheKeyboard() {
    show();
    activateWindow();
    field->setFocus();
    letTheLoopRun();
  }
  QLineEdit* field;
};

struct KeyOrderTest : ::testing::Test {
  KeyOrderTest() {
    p.ctx.dialogs = &boxes;
    p.ctx.app = &app;
    p.ctx.clock = &clock;
  }
  ~KeyOrderTest() override {
    KeyOrder::useClock(nullptr);
    letTheLoopRun();
  }

  FakePlatform p;
  QtDialogs boxes{p.screen};
  QtClock clock;
  QtAppControl app;
};

// Alt+A, Alt+Y, 6, 2, Return typed at once into a window whose Accept asks a question and
// then an input box, each a box of its own: every key reaches the box it was typed for,
// though the window manager gives each box the keyboard only after the keys came.
TEST_F(KeyOrderTest, KeysTypedAtOnceBehindAnAccessKeyReachTheBoxesItAsks) {
  Window w(p.ctx, QStringLiteral("testData"));
  QStringList order;
  w.command(QStringLiteral("&Accept"), [&] {
    order << QStringLiteral("asked");
    if (boxes.ask(QStringLiteral("Is the test data correct?"), MsgButtons::YesNoCancel) != MsgAnswer::Yes) {
      order << QStringLiteral("not accepted");
      return;
    }
    const std::optional<QString> ipd = boxes.input({QStringLiteral("Please enter the IPD in mm: "), QString(), QString(), std::nullopt});
    order << QStringLiteral("ipd ") + ipd.value_or(QStringLiteral("cancelled"));
  });
  w.showWithTheKeyboard();
  const TakeAwayLeftBoxes takeAway;
  queueKeys(w.windowHandle(), {{Qt::Key_A, Qt::AltModifier},
                               {Qt::Key_Y, Qt::AltModifier},
                               {Qt::Key_6, Qt::NoModifier},
                               {Qt::Key_2, Qt::NoModifier},
                               {Qt::Key_Return, Qt::NoModifier}});
  EXPECT_TRUE(runUntil([&] { return order.size() >= 2; }));
  EXPECT_EQ(order, (QStringList{QStringLiteral("asked"), QStringLiteral("ipd 62")}));
  EXPECT_TRUE(w.field->text().isEmpty()) << "a key reached the window behind the box";
}

// A key typed behind the key that answers a box waits until the code that asked the box has
// gone on: here it moved the keyboard on to the next field, which takes the key.
TEST_F(KeyOrderTest, KeysBehindAnAnswerWaitForTheCodeThatAskedTheBox) {
  Window w(p.ctx, QStringLiteral("window"));
  auto* next = new QLineEdit(&w);
  next->setGeometry(220, 10, 150, 25);
  bool wentOn = false;
  w.command(QStringLiteral("&Go"), [&] {
    if (boxes.ask(QStringLiteral("Go on?"), MsgButtons::YesNo) != MsgAnswer::Yes) return;
    next->setFocus();
    wentOn = true;
  });
  w.showWithTheKeyboard();
  const TakeAwayLeftBoxes takeAway;
  queueKeys(w.windowHandle(), {{Qt::Key_G, Qt::AltModifier}, {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_X, Qt::NoModifier}});
  EXPECT_TRUE(runUntil([&] { return !next->text().isEmpty(); }));
  EXPECT_TRUE(wentOn);
  EXPECT_EQ(next->text(), QStringLiteral("x"));
  EXPECT_TRUE(w.field->text().isEmpty());
}

// Keys still waiting for a box when the examiner answers it with the mouse go with it: none
// acts after that answer, neither on the box nor on the window behind it.
TEST_F(KeyOrderTest, KeysWaitingWhenABoxIsAnsweredByAClickGoWithIt) {
  KeyOrder::useClock(&p.clock);
  Window w(p.ctx, QStringLiteral("window"));
  w.showWithTheKeyboard();
  BoxWatcher watch({[&](QMessageBox* box) {
    // Typed before the window manager has given the box the keyboard: they wait for it.
    typeAtOnce(w.windowHandle(), Qt::Key_Return);
    typeAtOnce(w.windowHandle(), Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    ASSERT_TRUE(box->isVisible()) << "a waiting key answered the box";
    QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
  }});
  EXPECT_EQ(boxes.ask(QStringLiteral("Go on?"), MsgButtons::YesNo), MsgAnswer::No);
  letTheLoopRun();
  p.clock.advance(10000);
  letTheLoopRun();
  EXPECT_TRUE(w.field->text().isEmpty()) << "a key typed before the click acted after it";
}

// A key typed right behind a command that shows a window, or brings an open one to the
// front, goes to that window once the window manager has given it the keyboard, never to the
// window the command left.
TEST_F(KeyOrderTest, KeysBehindACommandWaitForTheWindowItShowsOrBringsForward) {
  WindowFactoryTable table;
  table.add(QStringLiteral("screen"), [](AppContext& ctx) { return new Window(ctx, QStringLiteral("screen")); });
  QtWindowRouter router(p.ctx, table);
  for (const bool alreadyOpen : {false, true}) {
    SCOPED_TRACE(alreadyOpen ? "brought forward" : "shown");
    if (alreadyOpen) router.open(QStringLiteral("screen"));
    letTheLoopRun();
    Window menu(p.ctx, QStringLiteral("menu"));
    menu.command(QStringLiteral("&Run"), [&] { router.open(QStringLiteral("screen")); });
    menu.showWithTheKeyboard();
    ASSERT_EQ(QApplication::activeWindow(), &menu);
    typeAtOnce(menu.windowHandle(), Qt::Key_R, Qt::AltModifier);
    typeAtOnce(menu.windowHandle(), Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    auto* screen = dynamic_cast<Window*>(router.find(QStringLiteral("screen")));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(runUntil([&] { return !screen->field->text().isEmpty(); }));
    EXPECT_EQ(screen->field->text(), QStringLiteral("x"));
    EXPECT_TRUE(menu.field->text().isEmpty()) << "the key acted on the window the command left";
    router.close(QStringLiteral("screen"));
    letTheLoopRun();
  }
}

// A command's step that takes long (a busy computer: here a second and a half) holds the
// keys typed behind the command until it has run, and they go to the window it opened, not
// to the window it left.
TEST_F(KeyOrderTest, ACommandStepSlowerThanASecondNeverSendsKeysToTheWindowItLeft) {
  KeyOrder::useClock(&p.clock);
  Window menu(p.ctx, QStringLiteral("menu"));
  Window screen(p.ctx, QStringLiteral("screen"));
  menu.command(QStringLiteral("&Run"), [&] {
    app.post([&] {
      p.clock.advance(1500);
      screen.show();
      screen.activateWindow();
      screen.field->setFocus();
    });
  });
  menu.showWithTheKeyboard();
  typeAtOnce(menu.windowHandle(), Qt::Key_R, Qt::AltModifier);
  typeAtOnce(menu.windowHandle(), Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  EXPECT_TRUE(runUntil([&] { return !screen.field->text().isEmpty() || !menu.field->text().isEmpty(); }));
  EXPECT_EQ(screen.field->text(), QStringLiteral("x"));
  EXPECT_TRUE(menu.field->text().isEmpty());
}

// What a timer's call posts carries out no command of the examiner's: a key typed meanwhile
// acts at once, without waiting for it.
TEST_F(KeyOrderTest, WorkPostedByATimersCallHoldsNoKeys) {
  Window w(p.ctx, QStringLiteral("window"));
  w.showWithTheKeyboard();
  QStringList order;
  QObject::connect(w.field, &QLineEdit::textChanged, [&] { order << QStringLiteral("key"); });
  bool called = false;
  clock.callAt(clock.tickMs(), [&] {
    called = true;
    app.post([&] { order << QStringLiteral("posted by the timer"); });
    typeAtOnce(w.windowHandle(), Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  });
  EXPECT_TRUE(runUntil([&] { return order.size() >= 2; }));
  EXPECT_TRUE(called);
  EXPECT_EQ(order, (QStringList{QStringLiteral("key"), QStringLiteral("posted by the timer")}));
}

// A box minimised, or the window it is drawn on, is not answered: restored, it takes the
// next key at once.
TEST_F(KeyOrderTest, AMinimisedAndRestoredBoxAnswersTheNextKeyAtOnce) {
  KeyOrder::useClock(&p.clock);
  for (const bool drawn : {false, true}) {
    SCOPED_TRACE(drawn ? "drawn on a window" : "a window of its own");
    std::unique_ptr<Form> host;
    if (drawn) {
      host = std::make_unique<Form>(p.ctx, QStringLiteral("host"));
      host->setProperty(kHostsBoxesProperty, true);
      host->setGeometry(0, 0, 800, 600);
    } else {
      host = std::make_unique<Window>(p.ctx, QStringLiteral("window"));
    }
    host->show();
    host->activateWindow();
    letTheLoopRun();
    bool answeredAtOnce = false;
    BoxWatcher watch({[&](QMessageBox* box) {
      QWindow* minimised = box->window()->windowHandle();
      using W = QWindowSystemInterface;
      W::handleWindowStateChanged<W::SynchronousDelivery>(minimised, Qt::WindowMinimized);
      letTheLoopRun();
      ASSERT_TRUE(BoxWait::waiting()) << "minimising answered the box";
      W::handleWindowStateChanged<W::SynchronousDelivery>(minimised, Qt::WindowNoState);
      box->window()->activateWindow();
      letTheLoopRun();
      typeAtOnce(box->window()->windowHandle(), Qt::Key_Escape);
      letTheLoopRun(2);
      answeredAtOnce = !box->isVisible();
    }});
    EXPECT_EQ(boxes.ask(QStringLiteral("Go on?"), MsgButtons::YesNo), MsgAnswer::No);
    EXPECT_TRUE(answeredAtOnce);
  }
}

}  // namespace
}  // namespace evu::test
