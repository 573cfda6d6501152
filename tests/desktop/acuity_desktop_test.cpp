// The preferential-looking acuity test under a real window manager. During a run the gray
// set-up window covers the whole screen, the desktop's panels included, so that nothing
// but the grating stands out for the child, also while a box is up over it; whatever the
// test shows over it (the grating, the attention face and the run's boxes drawn on it, the
// result list and what the list opens) is seen where it stands and has the keyboard, and
// a click on the gray leaves the keys where they belong.
// What is on the screen is read back from the X server: its stacking order and its pixels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <map>
#include <set>

#include "common/shared_state.h"
#include "desktop_fixture.h"

using namespace evu;
using namespace evu::test;

namespace {

const QRgb kSetupGray = qRgb(192, 192, 192);

QString keyboardHolder() {
  const QWidget* f = QApplication::focusWidget();
  if (!QGuiApplication::focusWindow() || !f) return QStringLiteral("none of the program's windows");
  return QStringLiteral("%1 in %2").arg(nameOf(f), nameOf(f->window()));
}

// How much of the window the screen shows as the window draws itself: the share of its
// pixels within its outline (those on the screen) that the screen shows the same. A part
// of a window (no window of its own) is looked for where it stands in its window.
double shownShare(const XFrames& x, QWidget* w) {
  const std::optional<XFrame> f = x.frameOf(w->window()->winId());
  if (!f || !f->viewable) return 0;
  const QRect at(f->client.topLeft() + w->mapTo(w->window(), QPoint(0, 0)), w->size());
  const QImage own = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRect onScreen = at.intersected(QRect(QPoint(0, 0), x.screenSize()));
  const QImage screen = x.screenImage(onScreen);
  if (screen.isNull()) return 0;
  const QRegion outline = w->mask().isEmpty() ? QRegion(w->rect()) : w->mask();
  int same = 0, all = 0;
  for (int y = onScreen.top(); y <= onScreen.bottom(); ++y)
    for (int xx = onScreen.left(); xx <= onScreen.right(); ++xx) {
      const QPoint local = QPoint(xx, y) - at.topLeft();
      if (!own.rect().contains(local) || !outline.contains(local)) continue;
      ++all;
      same += own.pixel(local) == screen.pixel(QPoint(xx, y) - onScreen.topLeft()) ? 1 : 0;
    }
  return all ? double(same) / all : 0;
}

::testing::AssertionResult shown(const XFrames& x, QWidget* w) {
  if (!w) return ::testing::AssertionFailure() << "the window is gone";
  const double share = shownShare(x, w);
  if (share >= 0.95) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << qPrintable(nameOf(w)) << ": the screen shows " << share * 100
                                       << "% of it; " << qPrintable(stackText(x));
}

// The gray screen covers the whole screen: its window is the screen's size, no window but
// the program's own stands over it, and the screen's top and bottom edges, where panels
// stand, show its plain gray. Every fault found is told.
::testing::AssertionResult coversScreen(const XFrames& x, QWidget* setup) {
  if (!setup) return ::testing::AssertionFailure() << "the gray screen is gone";
  const QRect whole(QPoint(0, 0), x.screenSize());
  const std::optional<XFrame> f = x.frameOf(setup->winId());
  if (!f || !f->viewable) return ::testing::AssertionFailure() << "the gray screen is not on the screen";
  QStringList faults;
  if (f->client != whole)
    faults << QStringLiteral("it is at %1, not the whole %2x%3 screen")
                  .arg(describe(*f))
                  .arg(whole.width())
                  .arg(whole.height());
  std::set<unsigned long> ours;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->testAttribute(Qt::WA_WState_Created)) ours.insert(x.topLevelOf(w->winId()));
  const unsigned long mine = x.topLevelOf(setup->winId());
  bool above = false;
  for (const XTopLevel& t : x.stackingOrder()) {
    if (t.id == mine) above = true;
    else if (above && t.viewable && !t.inputOnly && !ours.count(t.id) && t.rect.intersects(whole))
      faults << QStringLiteral("\"%1\" at %2,%3 %4x%5 stands over it")
                    .arg(t.name)
                    .arg(t.rect.x())
                    .arg(t.rect.y())
                    .arg(t.rect.width())
                    .arg(t.rect.height());
  }
  for (const QRect& band : {QRect(0, 0, whole.width(), 12), QRect(0, whole.height() - 40, whole.width(), 40)}) {
    const QImage img = x.screenImage(band);
    int other = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int xx = 0; xx < img.width(); ++xx) other += img.pixel(xx, y) == kSetupGray ? 0 : 1;
    if (img.isNull() || other > 0)
      faults << QStringLiteral("%1 of the %2 pixels of the screen's rows %3 to %4 are not its gray")
                    .arg(other)
                    .arg(band.width() * band.height())
                    .arg(band.top())
                    .arg(band.bottom());
  }
  if (faults.isEmpty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the gray screen: " << qPrintable(faults.join(QStringLiteral("; ")));
}

// The window manager leaves the gray screen off the taskbar: its state says so, or it is
// of a kind taskbars leave out.
::testing::AssertionResult offTaskbar(const XFrames& x, QWidget* setup) {
  if (!setup) return ::testing::AssertionFailure() << "the gray screen is gone";
  const QStringList state = x.atomsOf(setup->winId(), "_NET_WM_STATE");
  const QStringList type = x.atomsOf(setup->winId(), "_NET_WM_WINDOW_TYPE");
  if (state.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")) ||
      type.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_UTILITY")))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "state " << qPrintable(state.join(QLatin1Char(' '))) << ", type "
                                       << qPrintable(type.join(QLatin1Char(' ')));
}

// Looks at the program's boxes where they stand while they wait for the examiner, then
// answers them. It runs from the event loop: a box waits for its answer in a loop of its
// own, above the test's steps, which go on only once it is answered.
//
// The boxes are expected in order, each above the windows named with it, and those of a
// run with the gray screen whole beneath them, over the panels as without the box. The
// notice of the levels a screen draws too fine, which comes at a run's start on most
// screens, is looked at over the whole gray screen whenever it comes. Any other box is a
// failure; it gets its default answer so that the test goes on.
class BoxLooker : public QObject {
 public:
  BoxLooker(XFrames& x, Program& program) : x_(x), program_(program) {
    connect(&timer_, &QTimer::timeout, this, &BoxLooker::look);
    timer_.start(30);
  }
  enum Over { AnyScreen, WholeGrayScreen };
  void expect(const char* saying, QStringList beneath, QMessageBox::StandardButton answer, Over over = AnyScreen) {
    pending_.append({QString::fromLatin1(saying), std::move(beneath), answer, over, Qt::Key_unknown});
  }
  // The same, answered with a key pressed where the keyboard is (the box must have it).
  void expectKey(const char* saying, QStringList beneath, Qt::Key key, Over over = AnyScreen) {
    pending_.append({QString::fromLatin1(saying), std::move(beneath), QMessageBox::NoButton, over, key});
  }
  // The same, answered by the window manager's close of the window beneath it that it is
  // drawn on (Alt+F4, `wmctrl -c`): as the close of a box of its own, its cancelling answer.
  void expectClosedByTheWindowManager(const char* saying, const char* drawnOn) {
    pending_.append({QString::fromLatin1(saying), {QString::fromLatin1(drawnOn)}, QMessageBox::NoButton,
                     WholeGrayScreen, Qt::Key_unknown, true});
  }
  bool done() const { return pending_.isEmpty(); }
  int startNotices() const { return startNotices_; }

 private:
  struct Expected {
    QString saying;
    QStringList beneath;
    QMessageBox::StandardButton answer;
    Over over;
    Qt::Key key;
    bool closeBeneath = false;
  };

  void look() {
    if (busy_) return;
    QMessageBox* box = shownBox();
    if (!box) return;
    busy_ = true;
    QPointer<QMessageBox> alive(box);
    if (!pending_.isEmpty() && box->text().contains(pending_.first().saying)) {
      const Expected e = pending_.takeFirst();
      if (e.closeBeneath) closeBeneath(box, e.saying, e.beneath.value(0));
      else lookAt(box, e.saying, e.beneath, e.answer, e.over, e.key);
    } else if (box->text().contains(QStringLiteral("cannot show"))) {
      ++startNotices_;
      lookAt(box, QStringLiteral("the fine levels' notice"), {QStringLiteral("pl1")}, QMessageBox::Ok, WholeGrayScreen, Qt::Key_unknown);
    } else {
      ADD_FAILURE() << "a box not expected: " << qPrintable(box->text());
      if (QAbstractButton* b = box->defaultButton()) b->click();
      else box->reject();
    }
    waitUntil([&]() { return !alive || !alive->isVisible(); });
    busy_ = false;
  }

  void lookAt(QMessageBox* box, const QString& what, const QStringList& beneath, QMessageBox::StandardButton answer,
              Over over, Qt::Key key) {
    // A box drawn on a window stands where that window stands.
    EXPECT_TRUE(settled(x_, box->window())) << qPrintable(what);
    for (const QString& name : beneath) {
      QWidget* w = program_.context().windows->find(name);
      if (!w) {
        ADD_FAILURE() << qPrintable(what) << ": no " << qPrintable(name) << " beneath it";
        continue;
      }
      EXPECT_TRUE(eventually([&]() { return standsAbove(x_, box, w); })) << qPrintable(what);
    }
    EXPECT_TRUE(eventually([&]() { return shown(x_, box); })) << qPrintable(what);
    if (over == WholeGrayScreen) {
      EXPECT_TRUE(eventually([&]() { return coversScreen(x_, program_.context().windows->find(QStringLiteral("pl1"))); }))
          << qPrintable(what) << " is up";
    }
    if (key != Qt::Key_unknown) {
      QPointer<QMessageBox> alive(box);
      EXPECT_TRUE(waitUntil([&]() { return hasKeyboard(alive); }))
          << qPrintable(what) << " does not have the keyboard: " << qPrintable(keyboardHolder());
      if (QWindow* w = QGuiApplication::focusWindow()) QTest::keyClick(w, key);
      if (!waitUntil([&]() { return !alive || !alive->isVisible(); })) {
        ADD_FAILURE() << qPrintable(what) << ": the key did not answer it";
        if (alive) alive->reject();
      }
      return;
    }
    if (QAbstractButton* b = box->button(answer)) b->click();
    else {
      ADD_FAILURE() << qPrintable(what) << ": no such button";
      box->reject();
    }
  }

  void closeBeneath(QMessageBox* box, const QString& what, const QString& beneath) {
    QPointer<QWidget> window = program_.context().windows->find(beneath);
    ASSERT_TRUE(window) << qPrintable(what) << ": no " << qPrintable(beneath) << " beneath it";
    EXPECT_EQ(box->window(), window.data()) << qPrintable(what) << " is not drawn on " << qPrintable(beneath);
    EXPECT_TRUE(eventually([&]() { return shown(x_, box); })) << qPrintable(what);
    QPointer<QMessageBox> alive(box);
    x_.askToClose(window->winId());
    if (!waitUntil([&]() { return !alive || !alive->isVisible(); })) {
      ADD_FAILURE() << qPrintable(what) << ": the window manager's close did not answer it";
      if (alive) alive->reject();
    }
    EXPECT_TRUE(window && window->isVisible()) << qPrintable(beneath) << " closed under its box";
  }

  XFrames& x_;
  Program& program_;
  QTimer timer_;
  QList<Expected> pending_;
  bool busy_ = false;
  int startNotices_ = 0;
};

class AcuityDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.connected());
    ASSERT_TRUE(program.start());
  }

  QWidget* find(const char* name) { return program.context().windows->find(QString::fromLatin1(name)); }
  QWidget* shownWindow(const char* name) {
    QWidget* w = find(name);
    return w && w->isVisible() ? w : nullptr;
  }
  SharedState& state() { return *program.context().state; }

  // A key pressed as the examiner presses it: to the window that has the keyboard, which
  // must be `to`. From the event loop, so that a box it brings up waits for its answer
  // while the test looks at it.
  void pressLater(QWidget* to, Qt::Key key) {
    QPointer<QWidget> target(to);
    ASSERT_TRUE(waitUntil([&]() { return hasKeyboard(target); }))
        << (target ? qPrintable(nameOf(target)) : "the window (gone meanwhile)")
        << " does not have the keyboard: " << qPrintable(keyboardHolder());
    QTimer::singleShot(0, [target, key]() {
      if (target) QTest::keyClick(target->window()->windowHandle(), key);
    });
  }
  void press(QWidget* to, Qt::Key key) {
    ASSERT_NO_FATAL_FAILURE(pressLater(to, key));
    QTest::qWait(0);
  }

  // From the main menu to the first grating: "Preferential Looking", "Start Test".
  void startRun() {
    QWidget* menu = waitForWindow(program, QStringLiteral("mainC"));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(settled(x, menu));
    buttonOf(menu, "SSCommand5")->click();
    QWidget* setup = waitForWindow(program, QStringLiteral("pl1"));
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(settled(x, setup));
    EXPECT_TRUE(offTaskbar(x, setup));
    QTimer::singleShot(0, buttonOf(setup, "Command1"), &QAbstractButton::click);
    ASSERT_NO_FATAL_FAILURE(waitForGrating());
  }

  // A key pressed as the examiner presses it, wherever the keyboard is now: the window the
  // window manager gave it to, to the control there that has it.
  void pressWhereTheKeyboardIs(Qt::Key key) {
    ASSERT_TRUE(waitUntil([]() { return QGuiApplication::focusWindow() != nullptr; }))
        << "no window of the program has the keyboard";
    QTest::keyClick(QGuiApplication::focusWindow(), key);
  }
  void pressWhereTheKeyboardIsLater(Qt::Key key) {
    QTimer::singleShot(0, [key]() {
      if (QWindow* w = QGuiApplication::focusWindow()) QTest::keyClick(w, key);
      else ADD_FAILURE() << "no window of the program has the keyboard";
    });
  }

  // A click of the examiner's on a window at `at` (its own pixels): the window manager
  // makes the window clicked the active one, as it does for a click, and the click
  // reaches it.
  void clickOn(QWidget* window, QPoint at) {
    ASSERT_NE(window, nullptr);
    window->windowHandle()->requestActivate();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
  }

  // Until the grating is up with the keyboard (the looker sees to the notices on the way).
  void waitForGrating() {
    ASSERT_TRUE(waitUntil([&]() { return hasKeyboard(shownWindow("pl2")); }))
        << "the grating does not have the keyboard: " << qPrintable(keyboardHolder());
  }

  // Answers (the child looked right) until the run is complete; how many it took.
  int answerToTheEnd() {
    int answers = 0;
    while (state().PLTestDone != -1 && answers < 40) {
      QWidget* grating = nullptr;
      if (!waitUntil([&]() { return hasKeyboard(grating = shownWindow("pl2")); })) {
        ADD_FAILURE() << "answer " << answers + 1 << ": the grating does not have the keyboard: "
                      << qPrintable(keyboardHolder());
        break;
      }
      QTest::keyClick(grating->window()->windowHandle(), Qt::Key_Right);
      ++answers;
    }
    return answers;
  }

  // Until the boxes expected have come and been answered.
  void waitForBoxes() {
    EXPECT_TRUE(waitUntil([&]() { return boxes.done(); })) << "a box expected did not come";
  }

  XFrames x;
  ProgramFolder folder{true};
  Program program{folder.dir.path()};
  BoxLooker boxes{x, program};
};

}  // namespace

// A run from its start to Escape: the gray screen covers the whole screen with the grating
// on it, with the attention face on it, and again after a distance change, whose notice
// stands over it.
TEST_F(AcuityDesktop, TheGrayScreenCoversTheWholeScreenThroughTheRun) {
  ASSERT_NO_FATAL_FAILURE(startRun());
  QPointer<QWidget> setup = find("pl1");
  QPointer<QWidget> grating = find("pl2");
  ASSERT_TRUE(setup && grating);
  EXPECT_TRUE(eventually([&]() { return coversScreen(x, setup); })) << "first display";
  EXPECT_TRUE(eventually([&]() { return standsAbove(x, grating, setup); }));
  EXPECT_TRUE(eventually([&]() { return shown(x, grating); }));
  EXPECT_TRUE(offTaskbar(x, setup)) << "during the run";
  for (int i = 0; i < 4; ++i) ASSERT_NO_FATAL_FAILURE(press(grating, Qt::Key_Right));
  EXPECT_TRUE(eventually([&]() { return coversScreen(x, setup); })) << "fifth display";

  // The attention face on the gray screen; a key ends it and leaves the grating away, F9
  // on the gray screen brings it back.
  ASSERT_NO_FATAL_FAILURE(press(grating, Qt::Key_F12));
  QPointer<QWidget> face = waitForWindow(program, QStringLiteral("FaceCatch"));
  ASSERT_NE(face, nullptr);
  EXPECT_TRUE(waitUntil([&]() { return hasKeyboard(face); })) << "the face: " << qPrintable(keyboardHolder());
  EXPECT_TRUE(eventually([&]() { return standsAbove(x, face, setup); }));
  EXPECT_TRUE(eventually([&]() { return shown(x, face); }));
  EXPECT_TRUE(eventually([&]() { return coversScreen(x, setup); })) << "with the face";
  ASSERT_NO_FATAL_FAILURE(press(face, Qt::Key_Space));
  ASSERT_TRUE(waitUntil([&]() { return find("FaceCatch") == nullptr; }));
  EXPECT_EQ(find("pl2"), nullptr);
  EXPECT_TRUE(eventually([&]() { return coversScreen(x, setup); })) << "after the face";
  ASSERT_NO_FATAL_FAILURE(press(setup, Qt::Key_F9));
  ASSERT_TRUE(waitUntil([&]() { return shownWindow("pl2") != nullptr; }));
  grating = find("pl2");
  EXPECT_TRUE(waitUntil([&]() { return hasKeyboard(grating); })) << "back: " << qPrintable(keyboardHolder());
  EXPECT_TRUE(eventually([&]() { return standsAbove(x, grating, setup); })) << "back";

  // F6: the notice of the new distance over the gray screen, then the run starts again on
  // a new gray screen.
  boxes.expect("Testing Distance changed to 50 cm", {QStringLiteral("pl1")}, QMessageBox::Ok, BoxLooker::WholeGrayScreen);
  ASSERT_NO_FATAL_FAILURE(pressLater(grating, Qt::Key_F6));
  waitForBoxes();
  ASSERT_NO_FATAL_FAILURE(waitForGrating());
  setup = find("pl1");
  grating = find("pl2");
  ASSERT_TRUE(setup && grating);
  EXPECT_TRUE(eventually([&]() { return coversScreen(x, setup); })) << "at 50 cm";
  EXPECT_TRUE(eventually([&]() { return standsAbove(x, grating, setup); })) << "at 50 cm";

  // Escape leaves for the main menu, which is on the screen with the keyboard.
  ASSERT_NO_FATAL_FAILURE(press(grating, Qt::Key_Escape));
  QPointer<QWidget> menu = waitForWindow(program, QStringLiteral("mainC"));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(settled(x, menu));
  EXPECT_EQ(find("pl1"), nullptr);
  EXPECT_TRUE(waitUntil([&]() { return hasKeyboard(menu); })) << qPrintable(keyboardHolder());
}

// A whole run: the result list opens above the gray screen with the keyboard, and its boxes
// and the print window stand above both, until the list is left for the main menu.
TEST_F(AcuityDesktop, TheResultListAndWhatItOpensStandAboveTheGrayScreen) {
  ASSERT_NO_FATAL_FAILURE(startRun());
  EXPECT_EQ(answerToTheEnd(), 33);
  QPointer<QWidget> list = waitForWindow(program, QStringLiteral("VAList"));
  ASSERT_NE(list, nullptr);
  QPointer<QWidget> setup = find("pl1");
  ASSERT_NE(setup, nullptr);  // beneath the list
  ASSERT_TRUE(settled(x, list));
  EXPECT_TRUE(eventually([&]() { return standsAbove(x, list, setup); }));
  EXPECT_TRUE(eventually([&]() { return shown(x, list); }));
  EXPECT_TRUE(waitUntil([&]() { return hasKeyboard(list); })) << qPrintable(keyboardHolder());

  // Escape: the print question; Yes with no test data typed: the notice asking for them.
  const QStringList listAndSetup = {QStringLiteral("VAList"), QStringLiteral("pl1")};
  boxes.expect("Would you like to print this test", listAndSetup, QMessageBox::Yes);
  boxes.expect("Please enter test data", listAndSetup, QMessageBox::Ok);
  ASSERT_NO_FATAL_FAILURE(pressLater(list, Qt::Key_Escape));
  waitForBoxes();

  // The data typed, Print Test: the print window over the list, then cancelled.
  const char* const data[] = {"Ann Baker", "01/02/2025", "F-1234", "J Smith", "12/03/2026"};
  for (int n = 1; n <= 5; ++n) {
    auto* box = list->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(n));
    ASSERT_NE(box, nullptr);
    box->setText(QString::fromLatin1(data[n - 1]));
  }
  buttonOf(list, "CmdPrint")->click();
  QPointer<QWidget> printer = waitForWindow(program, QStringLiteral("SPrinter"));
  ASSERT_NE(printer, nullptr);
  ASSERT_TRUE(settled(x, printer));
  EXPECT_TRUE(eventually([&]() { return standsAbove(x, printer, list); }));
  EXPECT_TRUE(eventually([&]() { return standsAbove(x, printer, setup); }));
  EXPECT_TRUE(eventually([&]() { return shown(x, printer); }));
  EXPECT_TRUE(waitUntil([&]() { return hasKeyboard(printer); })) << qPrintable(keyboardHolder());
  buttonOf(printer, "Command1")->click();
  // The print over: the list's buttons, hidden for the page, are back.
  ASSERT_TRUE(waitUntil([&]() { return buttonOf(list, "ExitButton")->isVisible(); }));
  EXPECT_TRUE(eventually([&]() { return shown(x, list); })) << "after the print window";

  // Exit: the print question again (nothing was printed), No; the changed gray level's
  // question, No; the main menu.
  boxes.expect("Would you like to print this test", listAndSetup, QMessageBox::No);
  boxes.expect("gray scale has been changed", listAndSetup, QMessageBox::No);
  QTimer::singleShot(0, buttonOf(list, "ExitButton"), &QAbstractButton::click);
  waitForBoxes();
  QPointer<QWidget> menu = waitForWindow(program, QStringLiteral("mainC"));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(settled(x, menu));
  EXPECT_EQ(find("pl1"), nullptr);
  EXPECT_EQ(find("VAList"), nullptr);
}

// A click on the gray screen during a run, away from the grating or on the level's label,
// makes a new display as ever; the keys the examiner presses next answer it and change it,
// with no second click.
TEST_F(AcuityDesktop, AfterAClickOnTheGrayTheKeysGoOnWorking) {
  ASSERT_NO_FATAL_FAILURE(startRun());
  QPointer<QWidget> setup = find("pl1");
  ASSERT_TRUE(setup);
  EXPECT_TRUE(eventually([&]() { return coversScreen(x, setup); }));
  QWidget* label = setup->findChild<QWidget*>(QStringLiteral("Label1"));
  ASSERT_NE(label, nullptr);
  const auto answersGiven = [&]() { return (state().PLLevelIndex - 1) * 3 + state().PLAttemptIndex - 1; };
  const struct {
    const char* what;
    QPoint at;
  } clicks[] = {{"the gray", QPoint(setup->width() / 2, setup->height() / 8)},
                {"the level's label", label->geometry().center()}};
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.what);
    const int before = answersGiven();
    ASSERT_NO_FATAL_FAILURE(clickOn(setup, click.at));
    EXPECT_TRUE(waitUntil([&]() { return hasKeyboard(shownWindow("pl2")); }))
        << "the grating does not have the keyboard: " << qPrintable(keyboardHolder());
    ASSERT_NO_FATAL_FAILURE(pressWhereTheKeyboardIs(Qt::Key_Right));
    EXPECT_TRUE(waitUntil([&]() { return answersGiven() == before + 1; }))
        << "the answer did not count: " << qPrintable(keyboardHolder());
  }
  // F7 after a click: the square grating, on the screen.
  const QString shape = state().GratingShape;
  ASSERT_NO_FATAL_FAILURE(clickOn(setup, clicks[0].at));
  ASSERT_NO_FATAL_FAILURE(pressWhereTheKeyboardIs(Qt::Key_F7));
  EXPECT_TRUE(waitUntil([&]() { return state().GratingShape != shape; }))
      << "F7 did not change the display: " << qPrintable(keyboardHolder());
  QPointer<QWidget> grating = find("pl2");
  EXPECT_TRUE(eventually([&]() { return shown(x, grating); }));
  EXPECT_TRUE(eventually([&]() { return coversScreen(x, setup); }));
}

// The result list up over the gray screen: a click on the gray beside it starts nothing
// and leaves the list the keyboard; Escape then asks the print question, and leaving
// leaves no list on the screen.
TEST_F(AcuityDesktop, AClickOnTheGrayBesideTheListLosesNoResults) {
  ASSERT_NO_FATAL_FAILURE(startRun());
  EXPECT_EQ(answerToTheEnd(), 33);
  QPointer<QWidget> list = waitForWindow(program, QStringLiteral("VAList"));
  ASSERT_NE(list, nullptr);
  QPointer<QWidget> setup = find("pl1");
  ASSERT_NE(setup, nullptr);
  ASSERT_TRUE(settled(x, list));
  const unsigned long listWindow = list->winId();
  EXPECT_TRUE(waitUntil([&]() { return hasKeyboard(list); })) << qPrintable(keyboardHolder());

  ASSERT_NO_FATAL_FAILURE(clickOn(setup, QPoint(8, setup->height() / 2)));
  EXPECT_TRUE(waitUntil([&]() { return hasKeyboard(list); }))
      << "the list does not have the keyboard back: " << qPrintable(keyboardHolder());
  EXPECT_EQ(find("pl2"), nullptr) << "a new display over the finished run";
  EXPECT_TRUE(eventually([&]() { return standsAbove(x, list, setup); }));

  const QStringList listAndSetup = {QStringLiteral("VAList"), QStringLiteral("pl1")};
  boxes.expect("Would you like to print this test", listAndSetup, QMessageBox::No);
  boxes.expect("gray scale has been changed", listAndSetup, QMessageBox::No);
  pressWhereTheKeyboardIsLater(Qt::Key_Escape);
  waitForBoxes();
  QPointer<QWidget> menu = waitForWindow(program, QStringLiteral("mainC"));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(settled(x, menu));
  EXPECT_EQ(find("VAList"), nullptr);
  EXPECT_EQ(find("pl1"), nullptr);
  EXPECT_TRUE(waitUntil([&]() {
    const std::optional<XFrame> f = x.frameOf(listWindow);
    return !f || !f->viewable;
  })) << "the list is still on the screen; " << qPrintable(stackText(x));
}

// The boxes of a run (the fine levels' notice at its start, the distance notice of F6 and
// the new run's notice) stand on the gray screen, which covers the whole screen and its
// panels while they are up; each takes the keyboard and answers its keys as a box does,
// and the run has the keys again once it is answered.
TEST_F(AcuityDesktop, TheRunsBoxesLeaveTheGrayScreenWhole) {
  ASSERT_NO_FATAL_FAILURE(startRun());
  for (const auto& [saying, key] : {std::pair{"Testing Distance changed to 50 cm", Qt::Key_Return},
                                    std::pair{"Testing Distance changed to 100 cm", Qt::Key_Escape}}) {
    SCOPED_TRACE(saying);
    QPointer<QWidget> grating = find("pl2");
    ASSERT_TRUE(grating);
    boxes.expectKey(saying, {QStringLiteral("pl1")}, key, BoxLooker::WholeGrayScreen);
    ASSERT_NO_FATAL_FAILURE(pressLater(grating, Qt::Key_F6));
    waitForBoxes();
    ASSERT_NO_FATAL_FAILURE(waitForGrating());
    EXPECT_TRUE(eventually([&]() { return coversScreen(x, find("pl1")); }));
    const int attempt = state().PLAttemptIndex;
    ASSERT_NO_FATAL_FAILURE(pressWhereTheKeyboardIs(Qt::Key_Right));
    EXPECT_TRUE(waitUntil([&]() { return state().PLAttemptIndex == attempt + 1; }))
        << qPrintable(keyboardHolder());
  }
  EXPECT_GE(boxes.startNotices(), 1);
}

// The window manager's close of the gray screen (Alt+F4, `wmctrl -c`) while a run's notice is
// drawn on it answers the notice, as it answered a box of its own: the gray screen stays, and
// the run goes on on it with the keyboard.
TEST_F(AcuityDesktop, TheWindowManagersCloseOfTheGrayScreenAnswersItsNotice) {
  ASSERT_NO_FATAL_FAILURE(startRun());
  boxes.expectClosedByTheWindowManager("Testing Distance changed to 50 cm", "pl1");
  ASSERT_NO_FATAL_FAILURE(pressLater(find("pl2"), Qt::Key_F6));
  waitForBoxes();
  ASSERT_NO_FATAL_FAILURE(waitForGrating());
  EXPECT_EQ(state().PLDistanceCm, 50);
  EXPECT_TRUE(eventually([&]() { return coversScreen(x, find("pl1")); }));
  const int attempt = state().PLAttemptIndex;
  ASSERT_NO_FATAL_FAILURE(pressWhereTheKeyboardIs(Qt::Key_Right));
  EXPECT_TRUE(waitUntil([&]() { return state().PLAttemptIndex == attempt + 1; })) << qPrintable(keyboardHolder());
}
