// While a box waits for its answer, nothing of the program runs but the box: the program's
// timers and posted work wait, no window is deleted, the window manager's close answers a
// box drawn on a window and is refused elsewhere, input for the program's other windows is
// shut out (the toolkit's popups in the box take theirs), a control held down is let go, and
// the wait costs nothing. Keys typed ahead act in the order typed. The real boxes, clock and
// posting; each box is answered from its own loop; input comes as the window system sends it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCompleter>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QInputMethodEvent>
#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>
#include <ctime>
#include <optional>

#include "platform/box_wait.h"
#include "platform/form.h"
#include "platform/qt_platform.h"
#include "support/box_watch.h"
#include "support/fake_platform.h"

namespace evu::test {
namespace {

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

// A window closed while a box it asked waits goes as the toolkit's deleteLater has it go:
// not while its own code still runs, even when that code turns the event loop after the
// answer (the print window does, to let the screen catch up before it captures a window).
TEST_F(BoxWaitTest, AWindowClosedUnderItsBoxGoesOnlyOnceItsOwnCodeHasReturned) {
  // Also when another box is asked and answered within that code's own turn of the loop.
  for (const bool secondBox : {false, true}) {
    SCOPED_TRACE(secondBox ? "another box answered meanwhile" : "no other box");
    auto* w = new Form(p.ctx, QStringLiteral("w"));
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    QPointer<Form> alive(w);
    std::optional<bool> aliveAfterItsLoopTurned;
    QMetaObject::invokeMethod(
        w,
        [&] {
          QList<BoxWatcher::Handler> answers{[&](QMessageBox* box) {
            EXPECT_TRUE(w->close());
            box->button(QMessageBox::Ok)->click();
          }};
          if (secondBox) answers << [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); };
          BoxWatcher watch(answers);
          boxes.notice(QStringLiteral("Wait"));
          if (secondBox) QTimer::singleShot(0, [&] { boxes.notice(QStringLiteral("Meanwhile")); });
          for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
          aliveAfterItsLoopTurned = !alive.isNull();
        },
        Qt::QueuedConnection);
    letTheLoopRun();
    EXPECT_EQ(aliveAfterItsLoopTurned, true);
    EXPECT_TRUE(alive.isNull()) << "never deleted";
  }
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

// A box is drawn on a window that hosts boxes only where the examiner sees it there and can
// answer it: never under a modal window standing over that window (a colour dialog over a
// test screen), nor while the keyboard is in another program (a panel's close of a menu);
// it then stands as a window of its own above them, and answers its keys.
TEST_F(BoxWaitTest, ABoxIsNeverDrawnWhereItCannotBeAnswered) {
  const std::unique_ptr<Form> host = hostWindow();
  // The screen's own control with the keyboard (its "Test OD"): it has it again afterwards.
  auto* start = new QPushButton(QStringLiteral("Test OD"), host.get());
  start->setGeometry(10, 10, 100, 30);
  start->show();
  start->setFocus();
  enum Case { DialogOver, DialogOverAndTheWindowActive, KeyboardElsewhere };
  for (const Case c : {DialogOver, DialogOverAndTheWindowActive, KeyboardElsewhere}) {
    SCOPED_TRACE(c == DialogOver                     ? "a window-modal dialog over the window"
                 : c == DialogOverAndTheWindowActive ? "the window given the keyboard under its dialog"
                                                     : "the keyboard in another program");
    std::unique_ptr<QDialog> dialog;
    if (c != KeyboardElsewhere) {
      dialog = std::make_unique<QDialog>(host.get());
      dialog->setWindowModality(Qt::WindowModal);
      dialog->show();
      dialog->activateWindow();
      // A click on the window beneath: the window manager gives it the keyboard.
      if (c == DialogOverAndTheWindowActive) {
        letTheLoopRun();
        QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
            host->windowHandle());
        ASSERT_EQ(QApplication::activeWindow(), host.get());
      }
    } else {
      host->activateWindow();
      letTheLoopRun();
      QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(nullptr);
    }
    letTheLoopRun();
    BoxWatcher watch({[&](QMessageBox* box) {
      EXPECT_TRUE(box->isWindow()) << "drawn on the window";
      EXPECT_FALSE(host->isAncestorOf(box));
      typeAtTheBox(box, Qt::Key_Escape);
    }});
    EXPECT_EQ(boxes.ask(QStringLiteral("Are you sure you want to cancel testing"), MsgButtons::YesNo), MsgAnswer::No);
    EXPECT_EQ(host->focusWidget(), start);
    // The dialog works again once the box is answered.
    if (dialog) {
      EXPECT_TRUE(dialog->isVisible());
      typeAtOnce(dialog->windowHandle(), Qt::Key_Escape);
      letTheLoopRun();
      EXPECT_FALSE(dialog->isVisible());
    }
  }
}

// A question that throws something away on Yes or OK (a test in progress, unsaved tests) has
// its keeping answer, No or Cancel, as its default: Return typed at it keeps, whether the box
// is drawn on a window or stands as a window of its own.
TEST_F(BoxWaitTest, ReturnAtAQuestionKeepingByDefaultKeeps) {
  const struct {
    MsgButtons buttons;
    MsgAnswer keeps;
  } kinds[] = {{MsgButtons::YesNo, MsgAnswer::No}, {MsgButtons::OkCancel, MsgAnswer::Cancel}};
  for (const auto& kind : kinds)
    for (const bool drawn : {true, false}) {
      SCOPED_TRACE(drawn ? "drawn on a window" : "a window of its own");
      SCOPED_TRACE(static_cast<int>(kind.buttons));
      const std::unique_ptr<Form> host = drawn ? hostWindow() : nullptr;
      BoxWatcher watch({[&](QMessageBox* box) {
        EXPECT_EQ(box->isWindow(), !drawn);
        typeAtTheBox(box, Qt::Key_Return, QStringLiteral("\r"));
      }});
      EXPECT_EQ(boxes.askKeepingByDefault(QStringLiteral("This will clear PEM test data"), QString(), kind.buttons),
                kind.keeps);
    }
}

// A control that counts what reaches it.
class Counting : public QPushButton {
 public:
  explicit Counting(QWidget* parent) : QPushButton(QStringLiteral("&New"), parent) {}
  int keys = 0;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    ++keys;
    QPushButton::keyPressEvent(e);
  }
};

// Clicks meant for another of the program's windows are shut out while a box waits, and keys
// the window system hands to that window once the box has been up with the keyboard are
// dropped: the examiner typed them where they looked, maybe with the box out of sight, and
// they answer nothing. A click there, or the window given the keyboard, brings the box back
// in front with the keyboard, which then answers its own keys. The same for a box drawn on a
// window. Input comes as the window system sends it.
TEST_F(BoxWaitTest, InputForOtherWindowsIsShutOutAndTurningToThemBringsTheBoxBack) {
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
  using W = QWindowSystemInterface;
  const struct {
    const char* label;
    std::function<void()> turnToTheOtherWindow;
  } ways[] = {
      {"a click on the other window",
       [&] {
         W::handleWindowActivated<W::SynchronousDelivery>(other.windowHandle());
         QTest::mouseClick(other.windowHandle(), Qt::LeftButton, {}, button->geometry().center());
       }},
      {"the other window given the keyboard (a panel's task button)",
       [&] { W::handleWindowActivated<W::SynchronousDelivery>(other.windowHandle()); }},
  };
  for (const bool drawn : {false, true}) {
    const std::unique_ptr<Form> host = drawn ? hostWindow() : nullptr;
    for (const auto& way : ways) {
      SCOPED_TRACE(std::string(way.label) + (drawn ? ", a box drawn on a window" : ", a box of its own"));
      BoxWatcher watch({[&](QMessageBox* box) {
        ASSERT_EQ(box->isWindow(), !drawn);
        QWidget* const boxWindow = box->window();
        letTheLoopRun();
        ASSERT_EQ(QApplication::activeWindow(), boxWindow);
        way.turnToTheOtherWindow();
        // Typed before the box is back: the other window has the keyboard.
        typeAtOnce(other.windowHandle(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        typeAtOnce(other.windowHandle(), Qt::Key_N, Qt::AltModifier);
        letTheLoopRun();
        EXPECT_FALSE(button->isDown());
        EXPECT_TRUE(box->isVisible()) << "a key typed at the other window answered the box";
        EXPECT_EQ(QApplication::activeWindow(), boxWindow) << "the box did not come back with the keyboard";
        typeAtTheBox(box, Qt::Key_Escape);
      }});
      EXPECT_EQ(boxes.ask(QStringLiteral("Go on?"), MsgButtons::YesNo), MsgAnswer::No);
      letTheLoopRun();
      EXPECT_EQ(clicks, 0) << "shut out, not put off";
      EXPECT_EQ(button->keys, 0);
    }
  }
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
}

// A box that is down (minimised), or whose window is, comes back in front with the keyboard when
// the examiner turns to a window it shuts out: a panel's task button or Alt+Tab giving that window
// the keyboard, a click on it, the window it stands over restored from the panel. Only the window
// manager's handing on of the keyboard as the box goes down (the first window given it then, or
// none) leaves it down; the box goes down with the keyboard in it, or in the window it stands over
// (metacity takes the box down with that window; xfwm4 on a busy computer hands the keyboard on
// before the box follows its window down). The window system's events as a window manager
// sends them.
TEST_F(BoxWaitTest, AMinimisedBoxComesBackWhenTheExaminerTurnsToAWindowItShutsOut) {
  using W = QWindowSystemInterface;
  struct Windows {
    QWidget* box;  // the box's window: its own, or the one it is drawn on
    QWidget* beneath;
    QWidget* menu;
    QWidget* mainMenu;
  };
  const auto minimise = [](QWidget* w) { W::handleWindowStateChanged<W::SynchronousDelivery>(w->windowHandle(), Qt::WindowMinimized); };
  const auto restore = [](QWidget* w) { W::handleWindowStateChanged<W::SynchronousDelivery>(w->windowHandle(), Qt::WindowNoState); };
  const auto giveTheKeyboard = [](QWidget* w) {
    W::handleWindowActivated<W::SynchronousDelivery>(w ? w->windowHandle() : nullptr);
  };
  const struct {
    const char* label;
    bool drawn;  // drawn on the window beneath, which hosts boxes; else a window of its own over it
    std::function<void(const Windows&)> goDown;
    std::function<void(const Windows&)> turn;
  } cases[] = {
      {"the box minimised and the keyboard handed to the window beneath; the main menu from the panel", false,
       [&](const Windows& w) {
         minimise(w.box);
         giveTheKeyboard(w.beneath);
       },
       [&](const Windows& w) { giveTheKeyboard(w.mainMenu); }},
      {"the box and the window beneath minimised together, the keyboard handed to the menu; the window beneath "
       "restored from the panel",
       false,
       [&](const Windows& w) {
         minimise(w.beneath);
         minimise(w.box);
         giveTheKeyboard(w.menu);
       },
       [&](const Windows& w) {
         restore(w.beneath);
         giveTheKeyboard(w.beneath);
       }},
      {"the window beneath minimised and the keyboard handed to the menu before the box goes down with it (a "
       "window manager on a busy computer); the window beneath restored from the panel",
       false,
       [&](const Windows& w) {
         minimise(w.beneath);
         giveTheKeyboard(w.menu);
         minimise(w.box);
       },
       [&](const Windows& w) {
         restore(w.beneath);
         giveTheKeyboard(w.beneath);
       }},
      {"the box minimised and the keyboard handed to no window of the program; the menu from the panel", false,
       [&](const Windows& w) {
         minimise(w.box);
         giveTheKeyboard(nullptr);
       },
       [&](const Windows& w) { giveTheKeyboard(w.menu); }},
      {"the box minimised with the keyboard in another program; the menu from the panel", false,
       [&](const Windows& w) {
         giveTheKeyboard(nullptr);
         minimise(w.box);
       },
       [&](const Windows& w) { giveTheKeyboard(w.menu); }},
      {"the box minimised and the keyboard handed to the window beneath; a click on that window", false,
       [&](const Windows& w) {
         minimise(w.box);
         giveTheKeyboard(w.beneath);
       },
       [&](const Windows& w) { QTest::mouseClick(w.beneath->windowHandle(), Qt::LeftButton, {}, QPoint(50, 50)); }},
      {"the window the box is drawn on minimised and the keyboard handed to the menu; Alt+Tab to the main menu", true,
       [&](const Windows& w) {
         minimise(w.box);
         giveTheKeyboard(w.menu);
       },
       [&](const Windows& w) { giveTheKeyboard(w.mainMenu); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Form mainMenu(p.ctx, QStringLiteral("mainMenu")), menu(p.ctx, QStringLiteral("menu"));
    for (Form* f : {&mainMenu, &menu}) {
      f->resize(300, 200);
      f->show();
    }
    std::unique_ptr<Form> beneath = c.drawn ? hostWindow() : std::make_unique<Form>(p.ctx, QStringLiteral("beneath"));
    if (!c.drawn) {
      beneath->resize(400, 300);
      beneath->show();
      beneath->activateWindow();
      letTheLoopRun();
    }
    ASSERT_EQ(QApplication::activeWindow(), beneath.get());
    BoxWatcher watch({[&](QMessageBox* box) {
      const Windows w{box->window(), beneath.get(), &menu, &mainMenu};
      ASSERT_EQ(w.box == beneath.get(), c.drawn);
      letTheLoopRun();
      ASSERT_EQ(QApplication::activeWindow(), w.box);
      c.goDown(w);
      letTheLoopRun();
      EXPECT_TRUE(w.box->isMinimized()) << "the box came back up when the keyboard was handed on";
      EXPECT_NE(QApplication::activeWindow(), w.box) << "the box asked for the keyboard back when it was handed on";
      c.turn(w);
      letTheLoopRun();
      EXPECT_FALSE(w.box->isMinimized()) << "the box stayed down";
      EXPECT_EQ(QApplication::activeWindow(), w.box) << "the box did not come back with the keyboard";
      typeAtTheBox(box, Qt::Key_Escape);
    }});
    EXPECT_EQ(boxes.ask(QStringLiteral("Go on?"), MsgButtons::YesNo), MsgAnswer::No);
    letTheLoopRun();
  }
}

// Only the innermost of two boxes takes input: a click on the outer box's button, a key typed
// at it and its window manager's close do nothing while the inner box waits, and the outer
// box is answered in its turn.
TEST_F(BoxWaitTest, OnlyTheInnermostOfTwoBoxesTakesInput) {
  QStringList answers;
  QPointer<QMessageBox> outer;
  BoxWatcher watch({[&](QMessageBox* box) {
                      outer = box;
                      answers << QStringLiteral("inner ") +
                                     (boxes.ask(QStringLiteral("Inner?"), MsgButtons::YesNo) == MsgAnswer::Yes
                                          ? QStringLiteral("Yes")
                                          : QStringLiteral("No"));
                      typeAtTheBox(box, Qt::Key_Escape);
                    },
                    [&](QMessageBox* inner) {
                      ASSERT_TRUE(outer);
                      letTheLoopRun();
                      ASSERT_EQ(QApplication::activeWindow(), inner);
                      QTest::mouseClick(outer->button(QMessageBox::Yes), Qt::LeftButton);
                      typeAtOnce(outer->windowHandle(), Qt::Key_Y, Qt::AltModifier);
                      EXPECT_FALSE(closeFromTheWindowSystem(outer));
                      letTheLoopRun();
                      EXPECT_TRUE(outer && outer->isVisible()) << "the outer box was answered";
                      EXPECT_TRUE(inner->isVisible());
                      inner->button(QMessageBox::Yes)->click();
                    }});
  EXPECT_EQ(boxes.ask(QStringLiteral("Outer?"), MsgButtons::YesNo), MsgAnswer::No);
  EXPECT_EQ(answers, QStringList{QStringLiteral("inner Yes")});
}

// Two questions drawn on one window, the second asked from within the first: only the
// innermost takes the keyboard back when the window's own code gives it elsewhere, so the two
// never take it from each other; each answers its keys in turn, and the outer one has the
// keyboard again once the inner one is answered.
TEST_F(BoxWaitTest, ASecondQuestionDrawnOnTheSameWindowTakesTheKeys) {
  const std::unique_ptr<Form> host = hostWindow();
  auto* court = new QPushButton(QStringLiteral("Court"), host.get());
  court->setGeometry(10, 10, 100, 30);
  court->show();
  court->setFocus();
  QStringList answers;
  BoxWatcher watch({[&](QMessageBox* outer) {
                      ASSERT_TRUE(host->isAncestorOf(outer)) << "not drawn on the window";
                      const MsgAnswer a = boxes.askKeepingByDefault(QStringLiteral("Inner?"));
                      answers << (a == MsgAnswer::Yes ? QStringLiteral("inner Yes") : QStringLiteral("inner No"));
                      letTheLoopRun();
                      EXPECT_TRUE(outer->isAncestorOf(QApplication::focusWidget())) << "the outer box lost the keyboard";
                      typeAtTheBox(outer, Qt::Key_Escape);
                    },
                    [&](QMessageBox* inner) {
                      ASSERT_TRUE(host->isAncestorOf(inner)) << "not drawn on the window";
                      letTheLoopRun();
                      ASSERT_TRUE(inner->isAncestorOf(QApplication::focusWidget()));
                      // The window's own code gives its court the keyboard, as a screen does
                      // each time it is shown again: the inner box keeps it.
                      court->setFocus(Qt::OtherFocusReason);
                      letTheLoopRun();
                      EXPECT_TRUE(inner->isAncestorOf(QApplication::focusWidget()));
                      typeAtTheBox(inner, Qt::Key_Return, QStringLiteral("\r"));
                    }});
  EXPECT_EQ(boxes.ask(QStringLiteral("Outer?"), MsgButtons::YesNo), MsgAnswer::No);
  EXPECT_EQ(answers, QStringList{QStringLiteral("inner No")});
  EXPECT_EQ(host->focusWidget(), court);
}

// What another program drops, and text an input method commits, change no field of a window
// behind a box; in the box itself, and with no box, they work as ever.
TEST_F(BoxWaitTest, DropsAndInputMethodTextAreShutOutBehindABox) {
  Form behind(p.ctx, QStringLiteral("behind"));
  behind.resize(300, 200);
  auto* field = new QLineEdit(&behind);
  field->setGeometry(10, 10, 200, 30);
  behind.show();
  behind.activateWindow();
  field->setFocus();
  letTheLoopRun();
  const auto drop = [](QWidget* target, const QString& text) {
    QMimeData data;
    data.setText(text);
    using W = QWindowSystemInterface;
    QWindow* win = target->window()->windowHandle();
    const QPoint at = target->mapTo(target->window(), target->rect().center());
    W::handleDrag(win, &data, at, Qt::CopyAction, Qt::LeftButton, {});
    const QPlatformDropQtResponse r = W::handleDrop(win, &data, at, Qt::CopyAction, Qt::LeftButton, {});
    W::handleDrag(win, nullptr, at, Qt::IgnoreAction, Qt::NoButton, {});
    return r.isAccepted();
  };
  const auto commit = [](QWidget* target, const QString& text) {
    QInputMethodEvent e;
    e.setCommitString(text);
    QCoreApplication::sendEvent(target, &e);
  };
  // With no box, the way in works.
  ASSERT_TRUE(drop(field, QStringLiteral("A")));
  commit(field, QStringLiteral("B"));
  ASSERT_EQ(field->text(), QStringLiteral("AB"));

  BoxWatcherOf<QInputDialog> watch({[&](QInputDialog* box) {
    auto* boxField = box->findChild<QLineEdit*>();
    ASSERT_TRUE(boxField);
    EXPECT_FALSE(drop(field, QStringLiteral("DROPPED")));
    commit(field, QStringLiteral("typed"));
    letTheLoopRun();
    EXPECT_EQ(field->text(), QStringLiteral("AB")) << "input from outside reached a window behind the box";
    boxField->clear();
    EXPECT_TRUE(drop(boxField, QStringLiteral("Dr ")));
    boxField->setFocus();
    commit(boxField, QStringLiteral("Who"));
    EXPECT_EQ(boxField->text(), QStringLiteral("Dr Who"));
    box->accept();
  }});
  EXPECT_EQ(boxes.input({QStringLiteral("Examiner?"), QString(), QString(), std::nullopt}), QStringLiteral("Dr Who"));
  EXPECT_EQ(field->text(), QStringLiteral("AB"));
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

// The toolkit's own popups inside a box (a completion list without a parent, a combo box's
// list) take their keys and clicks as ever: the list follows what is typed, Escape or a click
// beside it closes it, a second Escape answers the box. The keys come as the window system
// sends them, to the box's window.
TEST_F(BoxWaitTest, TheToolkitsPopupsInsideABoxTakeTheirInput) {
  QDialog dialog;
  auto* field = new QLineEdit(&dialog);
  auto* completer = new QCompleter(QStringList{QStringLiteral("/usr"), QStringLiteral("/var"),
                                               QStringLiteral("/var/log")}, &dialog);
  field->setCompleter(completer);
  auto* combo = new QComboBox(&dialog);
  combo->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(field);
  layout->addWidget(combo);
  QWindow* win = nullptr;
  const auto type = [&](Qt::Key k, const QString& text = QString()) {
    QTest::sendKeyEvent(QTest::KeyAction::Click, win, k, text, Qt::NoModifier);
    letTheLoopRun();
  };
  QTimer::singleShot(0, &dialog, [&] {
    win = dialog.windowHandle();
    ASSERT_NE(win, nullptr);
    field->setFocus();
    letTheLoopRun();
    type(Qt::Key_Slash, QStringLiteral("/"));
    ASSERT_TRUE(completer->popup()->isVisible()) << "no completion list";
    EXPECT_EQ(completer->popup()->parentWidget(), nullptr);
    type(Qt::Key_V, QStringLiteral("v"));
    EXPECT_EQ(field->text(), QStringLiteral("/v"));
    EXPECT_TRUE(completer->popup()->isVisible());
    type(Qt::Key_Escape);
    EXPECT_FALSE(completer->popup()->isVisible()) << "Escape did not close the list";
    EXPECT_TRUE(dialog.isVisible());
    // Again, closed with a click beside it.
    type(Qt::Key_Backspace);
    type(Qt::Key_U, QStringLiteral("u"));
    ASSERT_TRUE(completer->popup()->isVisible());
    QTest::mouseClick(win, Qt::LeftButton, {}, combo->geometry().bottomRight() + QPoint(2, 2));
    letTheLoopRun();
    EXPECT_FALSE(completer->popup()->isVisible()) << "a click beside it did not close the list";
    // The combo box's list: opened, moved in and chosen from with the keys.
    combo->setFocus();
    letTheLoopRun();
    QTest::sendKeyEvent(QTest::KeyAction::Click, win, Qt::Key_Down, QString(), Qt::AltModifier);
    letTheLoopRun();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the combo box's list did not open";
    type(Qt::Key_Down);
    type(Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(combo->currentIndex(), 1);
    type(Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible()) << "the second Escape did not answer the box";
    if (dialog.isVisible()) dialog.reject();
  });
  const BoxWait::Scope wait(&dialog);
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
}

// Counts the turns of the program's clock's timers that come in.
class TimerTurns : public QObject {
 public:
  explicit TimerTurns(const QObject* clock) : clock_(clock) { qApp->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Timer && o->parent() == clock_) ++count;
    return false;
  }

 private:
  const QObject* clock_;
};

// While a box waits the program does nothing: the toolkit's own work left over from just
// before (an item view laying out a list changed a moment ago) runs once, the program's
// repeating timers stand still (no turn of theirs comes in at all), and the waiting costs
// no processor.
TEST_F(BoxWaitTest, AWaitingBoxCostsNoProcessor) {
  Form window(p.ctx, QStringLiteral("w"));
  auto* list = new QListWidget(&window);
  list->setGeometry(0, 0, 200, 200);
  window.show();
  letTheLoopRun();
  int turns = 0;
  const int every = clock.every(5, [&] { ++turns; });
  double busyMs = -1;
  int turnsDuringTheWait = -1;
  int timerEventsDuringTheWait = -1;
  BoxWatcher watch({[&](QMessageBox* box) {
    letTheLoopRun();
    const int turnsBefore = turns;
    const TimerTurns timerEvents(&clock);
    timespec from{}, to{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &from);
    // A third of a second of the box waiting, in the box's own loop.
    QEventLoop wait;
    QTimer::singleShot(300, &wait, &QEventLoop::quit);
    wait.exec();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &to);
    busyMs = (to.tv_sec - from.tv_sec) * 1e3 + (to.tv_nsec - from.tv_nsec) / 1e6;
    turnsDuringTheWait = turns - turnsBefore;
    timerEventsDuringTheWait = timerEvents.count;
    box->button(QMessageBox::Ok)->click();
  }});
  list->addItem(QStringLiteral("a new entry"));
  boxes.notice(QStringLiteral("Wait"));
  EXPECT_EQ(turnsDuringTheWait, 0);
  // A 5 ms timer left running would come in some 60 times.
  EXPECT_LE(timerEventsDuringTheWait, 1);
  EXPECT_GE(busyMs, 0);
  EXPECT_LT(busyMs, 60) << "ms of processor time in 300 ms of waiting";
  RecordProperty("processorMs", std::to_string(busyMs));
  // The repeating timer goes on after the answer.
  QElapsedTimer t;
  t.start();
  while (turns == 0 && t.elapsed() < 2000) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_GT(turns, 0);
  clock.cancel(every);
}

// A scroll bar that repeats its step while its arrow is held.
class HeldScrollBar : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;
  using QScrollBar::repeatAction;
};

// A control held down on the window a box comes over, its release shut out while the box
// waits, is let go when the box comes, without its click: a repeating button stops and is up
// again, a scroll bar's arrow stops stepping; nothing goes on after the answer.
TEST_F(BoxWaitTest, AControlHeldWhenABoxComesIsLetGoWithoutItsClick) {
  const std::unique_ptr<Form> host = hostWindow();
  auto* repeating = new QPushButton(QStringLiteral("Step"), host.get());
  repeating->setAutoRepeat(true);
  repeating->setGeometry(10, 10, 100, 30);
  int clicks = 0;
  QObject::connect(repeating, &QPushButton::clicked, [&] { ++clicks; });
  auto* bar = new HeldScrollBar(Qt::Horizontal, host.get());
  bar->setRange(0, 100);
  bar->setGeometry(10, 60, 300, 20);
  repeating->show();
  bar->show();
  letTheLoopRun();
  const QPoint onButton = repeating->geometry().center();
  const QPoint onArrow = bar->geometry().topRight() + QPoint(-3, 10);
  for (const QPoint& at : {onButton, onArrow}) {
    SCOPED_TRACE(at == onButton ? "a repeating button" : "a scroll bar's arrow");
    const int valueBefore = bar->value();
    QTest::mousePress(host->windowHandle(), Qt::LeftButton, {}, at);
    letTheLoopRun();
    if (at == onButton) ASSERT_TRUE(repeating->isDown());
    else ASSERT_NE(bar->repeatAction(), QAbstractSlider::SliderNoAction);
    BoxWatcher watch({[&](QMessageBox* box) {
      EXPECT_FALSE(repeating->isDown());
      EXPECT_EQ(bar->repeatAction(), QAbstractSlider::SliderNoAction);
      QTest::mouseRelease(host->windowHandle(), Qt::LeftButton, {}, at);
      letTheLoopRun();
      box->button(QMessageBox::Ok)->click();
    }});
    boxes.notice(QStringLiteral("Over the window"));
    letTheLoopRun();
    EXPECT_FALSE(repeating->isDown());
    EXPECT_EQ(bar->repeatAction(), QAbstractSlider::SliderNoAction);
    EXPECT_EQ(clicks, 0);
    EXPECT_LE(bar->value(), valueBefore + 1) << "the arrow's first step only";
  }
}

// A test menu as the program has them: its run option (an access key) opens a screen, which
// asks its first notice once it is up; its Escape leaves the menu.
struct TypedAheadMenu {
  TypedAheadMenu(AppContext& ctx, AppControl& app) : menu(ctx, QStringLiteral("menu")) {
    menu.resize(300, 200);
    auto* run = new QPushButton(QStringLiteral("&Run"), &menu);
    run->setGeometry(10, 10, 100, 30);
    QObject::connect(run, &QPushButton::clicked, [this, &ctx, &app] {
      order << QStringLiteral("run");
      app.post([this, &ctx] {
        screen = std::make_unique<Form>(ctx, QStringLiteral("screen"));
        screen->setProperty(kHostsBoxesProperty, true);
        screen->setGeometry(0, 0, 640, 480);
        screen->show();
        screen->activateWindow();
        QPointer<Form> s(screen.get());
        ctx.app->post([this, &ctx, s] {
          if (!s) return;
          order << QStringLiteral("notice");
          ctx.dialogs->notice(QStringLiteral("Now testing"));
          order << QStringLiteral("answered");
        });
      });
    });
    menu.installEventFilter(&escape);
    escape.left = [this] { order << QStringLiteral("menu left"); };
    menu.show();
    menu.activateWindow();
  }
  struct Escape : QObject {
    std::function<void()> left;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape) return false;
      left();
      return true;
    }
  } escape;
  Form menu;
  std::unique_ptr<Form> screen;
  QStringList order;
};

// Keys typed behind a command act after it, on what it opened, in the order typed: Escape
// typed right behind the menu's access key answers the screen's first notice (it does not
// leave the menu first), and so does Return typed behind another key for the menu.
TEST_F(BoxWaitTest, KeysTypedBehindACommandActOnWhatItOpened) {
  p.ctx.app = &app;
  p.ctx.clock = &clock;
  const struct {
    const char* label;
    QList<QPair<Qt::Key, Qt::KeyboardModifiers>> keys;
  } cases[] = {
      {"Escape behind the access key", {{Qt::Key_R, Qt::AltModifier}, {Qt::Key_Escape, Qt::NoModifier}}},
      {"an access key and Return behind it",
       {{Qt::Key_R, Qt::AltModifier}, {Qt::Key_R, Qt::AltModifier}, {Qt::Key_Return, Qt::NoModifier}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TypedAheadMenu t(p.ctx, app);
    letTheLoopRun();
    // The notice is answered by the key typed ahead.
    int notices = 0;
    BoxSeen seen([&](QMessageBox*) { ++notices; });
    // Typed at once, as the window system hands them to the menu before the program has run
    // the command.
    for (const auto& [key, mods] : c.keys) typeAtOnce(t.menu.windowHandle(), key, mods);
    for (int i = 0; i < 200 && !t.order.contains(QStringLiteral("answered")); ++i)
      QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(t.order, (QStringList{QStringLiteral("run"), QStringLiteral("notice"), QStringLiteral("answered")}));
    letTheLoopRun();
  }
}

}  // namespace
}  // namespace evu::test
