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
#include <QShowEvent>
#include <QMessageBox>
#include <memory>
#include <optional>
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

// A command's step that takes long (a busy computer) holds the keys typed behind the command
// until it has run, however long, up to five seconds: they then go to the window it opened,
// never to the window it left. Keys that waited longer are dropped. The step is still to run
// while the time passes and the program looks at the keys.
TEST_F(KeyOrderTest, KeysWaitFiveSecondsAtMostForASlowCommandStep) {
  KeyOrder::useClock(&p.clock);
  for (const qint64 stepMs : {3000, 6000}) {
    SCOPED_TRACE(stepMs);
    Window menu(p.ctx, QStringLiteral("menu"));
    Window screen(p.ctx, QStringLiteral("screen"));
    std::shared_ptr<KeyOrder::Step> underWay;
    menu.command(QStringLiteral("&Run"), [&] { underWay = std::make_shared<KeyOrder::Step>(); });
    menu.showWithTheKeyboard();
    typeAtOnce(menu.windowHandle(), Qt::Key_R, Qt::AltModifier);
    ASSERT_TRUE(underWay);
    typeAtOnce(menu.windowHandle(), Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    // The time passes in steps, the program looking at the keys after each.
    for (qint64 passed = 0; passed < stepMs; passed += 500) {
      p.clock.advance(500);
      letTheLoopRun();
      QTest::qWait(30);
    }
    EXPECT_TRUE(menu.field->text().isEmpty()) << "a key went to the window the command left";
    // The step runs at last.
    screen.showWithTheKeyboard();
    underWay.reset();
    runUntil([&] { return !screen.field->text().isEmpty(); });
    EXPECT_EQ(screen.field->text(), stepMs < 5000 ? QStringLiteral("x") : QString());
    EXPECT_TRUE(menu.field->text().isEmpty());
    screen.hide();
    menu.hide();
    letTheLoopRun();
  }
}

// Counts the presses of one key that reach a box, a shortcut or not: the toolkit offers each
// press to the control with the focus as a shortcut first.
class PressesAtTheBox : public QObject {
 public:
  explicit PressesAtTheBox(Qt::Key key) : key_(key) { qApp->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride && o->isWidgetType() && static_cast<QKeyEvent*>(e)->key() == key_ &&
        qobject_cast<QMessageBox*>(static_cast<QWidget*>(o)->window()))
      ++count;
    return false;
  }

 private:
  Qt::Key key_;
};

// A key the window system hands to a window a box shuts out goes to the box only when it was typed
// ahead of the box: before the box first has the keyboard, and within a second and a half of its
// asking. Otherwise it is dropped: later, also when the window manager never gave the box the
// keyboard, and at once after the box has had the keyboard (the examiner turned to the window).
TEST_F(KeyOrderTest, AKeyTypedAtAWindowABoxShutsOutReachesTheBoxOnlyTypedAheadOfIt) {
  KeyOrder::useClock(&p.clock);
  const struct {
    const char* label;
    qint64 afterAskingMs;
    bool boxHadTheKeyboard;
    bool reachesTheBox;  // Alt+Y answers Yes; dropped, Escape typed at the box answers No
  } cases[] = {
      {"at once, before the box has the keyboard", 0, false, true},
      {"1.4 s after the asking, before the box has the keyboard", 1400, false, true},
      {"1.5 s after the asking, the box never given the keyboard", 1500, false, false},
      {"at once, the box having had the keyboard", 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Window w(p.ctx, QStringLiteral("window"));
    w.showWithTheKeyboard();
    using W = QWindowSystemInterface;
    const PressesAtTheBox presses(Qt::Key_Y);
    const auto typeAtTheWindow = [&] {
      p.clock.advance(c.afterAskingMs);
      typeAtOnce(w.windowHandle(), Qt::Key_Y, Qt::AltModifier);
    };
    BoxSeen seen([&](QMessageBox* box) {
      // Typed as the box shows, before the window manager gives it the keyboard.
      if (!c.boxHadTheKeyboard) typeAtTheWindow();
      QTimer::singleShot(0, box, [&, box] {
        letTheLoopRun();
        if (c.boxHadTheKeyboard) {
          ASSERT_EQ(QApplication::activeWindow(), box);
          // The examiner turns to the window: typed before the box is back.
          W::handleWindowActivated<W::SynchronousDelivery>(w.windowHandle());
          typeAtTheWindow();
          letTheLoopRun();
        }
        if (box->isVisible()) typeAtTheBox(box, Qt::Key_Escape);
      });
    });
    EXPECT_EQ(boxes.ask(QStringLiteral("Go on?"), MsgButtons::YesNo), c.reachesTheBox ? MsgAnswer::Yes : MsgAnswer::No);
    letTheLoopRun();
    EXPECT_EQ(presses.count > 0, c.reachesTheBox) << presses.count << " presses reached the box";
    EXPECT_TRUE(w.field->text().isEmpty()) << "a key reached the window behind the box";
  }
}

// A window of the program restored by the window system (from the panel) is no command of
// the examiner's: a key typed meanwhile at the window with the keyboard acts there at once,
// and is not held for the restored window.
TEST_F(KeyOrderTest, AWindowRestoredByTheWindowSystemHoldsNoKeys) {
  KeyOrder::useClock(&p.clock);
  Window restored(p.ctx, QStringLiteral("restored"));
  restored.showWithTheKeyboard();
  Window w(p.ctx, QStringLiteral("window"));
  w.showWithTheKeyboard();
  ASSERT_EQ(QApplication::activeWindow(), &w);
  using W = QWindowSystemInterface;
  W::handleWindowStateChanged<W::SynchronousDelivery>(restored.windowHandle(), Qt::WindowMinimized);
  letTheLoopRun();
  W::handleWindowStateChanged<W::SynchronousDelivery>(restored.windowHandle(), Qt::WindowNoState);
  typeAtOnce(w.windowHandle(), Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  letTheLoopRun();
  EXPECT_EQ(w.field->text(), QStringLiteral("x"));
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

// A screen whose own code gives its court the keyboard each time it is shown, the window
// system's show after a restore too, as the test screens do.
class CourtScreen : public Form {
 public:
  explicit CourtScreen(AppContext& ctx) : Form(ctx, QStringLiteral("screen")) {
    setProperty(kHostsBoxesProperty, true);
    setGeometry(0, 0, 800, 600);
    court = new QWidget(this);
    court->setFocusPolicy(Qt::StrongFocus);
    court->setGeometry(rect());
  }
  QWidget* court;

 protected:
  void showEvent(QShowEvent* e) override {
    Form::showEvent(e);
    court->setFocus(Qt::OtherFocusReason);
  }
};

// A box minimised, or the window it is drawn on, is not answered: its wait goes on once the
// code looking at it has returned to its loop. Restored, it takes the next key at once, also
// on a screen that gives its court the keyboard as it is shown again.
TEST_F(KeyOrderTest, AMinimisedAndRestoredBoxAnswersTheNextKeyAtOnce) {
  KeyOrder::useClock(&p.clock);
  enum Host { OwnWindow, Drawn, DrawnOnAScreen };
  for (const Host where : {OwnWindow, Drawn, DrawnOnAScreen}) {
    SCOPED_TRACE(where == OwnWindow ? "a window of its own" : where == Drawn ? "drawn on a window" : "drawn on a screen");
    std::unique_ptr<Form> host;
    if (where == Drawn) {
      host = std::make_unique<Form>(p.ctx, QStringLiteral("host"));
      host->setProperty(kHostsBoxesProperty, true);
      host->setGeometry(0, 0, 800, 600);
    } else if (where == DrawnOnAScreen) {
      host = std::make_unique<CourtScreen>(p.ctx);
    } else {
      host = std::make_unique<Window>(p.ctx, QStringLiteral("window"));
    }
    host->show();
    host->activateWindow();
    letTheLoopRun();
    using W = QWindowSystemInterface;
    QPointer<QMessageBox> asked;
    bool answered = false;
    std::optional<bool> waitedOn, answeredAtOnce;
    BoxSeen seen([&](QMessageBox* box) {
      asked = box;
      QTimer::singleShot(0, box, [&] {
        W::handleWindowStateChanged<W::SynchronousDelivery>(asked->window()->windowHandle(), Qt::WindowMinimized);
      });
      // Looked at later, from the event loop the box waits in, if it still waits.
      QTimer::singleShot(100, box, [&] {
        waitedOn = !answered && asked && asked->isVisible() && BoxWait::waiting();
        W::handleWindowStateChanged<W::SynchronousDelivery>(asked->window()->windowHandle(), Qt::WindowNoState);
        asked->window()->activateWindow();
        letTheLoopRun();
        typeAtOnce(asked->window()->windowHandle(), Qt::Key_Escape);
        letTheLoopRun(2);
        answeredAtOnce = !asked || !asked->isVisible();
      });
    });
    EXPECT_EQ(boxes.ask(QStringLiteral("Go on?"), MsgButtons::YesNo), MsgAnswer::No);
    answered = true;
    runUntil([&] { return waitedOn.has_value(); });
    EXPECT_EQ(waitedOn, true) << "minimising answered the box";
    EXPECT_EQ(answeredAtOnce, true);
  }
}

// A test screen a command shows asks its first notice once it is up: the notice is drawn on the
// screen however long the window manager takes to give the screen the keyboard (a busy computer
// with no window manager takes seconds), not shown as a window of its own over it. Once the
// examiner has clicked another window meanwhile, or a later command has brought another window
// with the keyboard forward, a box asked belongs to that window instead.
TEST_F(KeyOrderTest, ABoxAskedWhileTheWindowShownWaitsForTheKeyboardIsDrawnOnIt) {
  KeyOrder::useClock(&p.clock);
  using W = QWindowSystemInterface;
  Window menu(p.ctx, QStringLiteral("menu"));
  menu.showWithTheKeyboard();
  // Meanwhile the examiner clicks the menu, or a later command brings the menu, which still has
  // the keyboard, back in front: either way the screen is no longer the window coming up.
  enum class Meanwhile { Nothing, MenuClicked, MenuBroughtForward };
  for (const Meanwhile meanwhile : {Meanwhile::Nothing, Meanwhile::MenuClicked, Meanwhile::MenuBroughtForward}) {
    SCOPED_TRACE(static_cast<int>(meanwhile));
    const bool elsewhere = meanwhile != Meanwhile::Nothing;
    CourtScreen screen(p.ctx);
    screen.show();
    letTheLoopRun();
    // The window manager has yet to give the screen the keyboard: the menu still has it.
    W::handleWindowActivated<W::SynchronousDelivery>(menu.windowHandle());
    letTheLoopRun();
    ASSERT_EQ(QApplication::activeWindow(), &menu);
    KeyOrder::awaitKeyboard(&screen);
    ASSERT_EQ(KeyOrder::windowComingUp(), &screen);
    p.clock.advance(3000);
    if (meanwhile == Meanwhile::MenuClicked) QTest::mouseClick(menu.windowHandle(), Qt::LeftButton, {}, QPoint(300, 250));
    if (meanwhile == Meanwhile::MenuBroughtForward) KeyOrder::awaitKeyboard(&menu);
    EXPECT_EQ(KeyOrder::windowComingUp(), elsewhere ? nullptr : &screen);
    BoxWatcher watch({[&](QMessageBox* box) {
      EXPECT_EQ(screen.isAncestorOf(box), !elsewhere);
      box->button(QMessageBox::Ok)->click();
    }});
    boxes.notice(QStringLiteral("Now testing the Right Eye"));
    screen.hide();
    W::handleWindowActivated<W::SynchronousDelivery>(menu.windowHandle());
    letTheLoopRun();
  }
}

}  // namespace
}  // namespace evu::test
