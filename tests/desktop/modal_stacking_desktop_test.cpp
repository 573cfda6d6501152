// A window that blocks others stands above them in the X server's stacking order, under
// every window manager, also once the examiner has clicked a window it blocks, which the
// window manager raises with whatever it keeps above it: a results window over the menu it
// was opened from, and the print window and a box over the results window. The results
// window of a field-of-BSV test is shown there as the test's end shows it after its help
// was read: with no other window of the program on the screen.
#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>

#include "common/shared_state.h"
#include "desktop_fixture.h"
#include "x_input.h"

using namespace evu;
using namespace evu::test;

namespace {

// One finished centre field test of a patient, as the test's end leaves it: the edge of
// binocular single vision 20 degrees out on every meridian of a 1920 x 1080 test screen.
void holdFinishedBsvTest(SharedState& s) {
  s.TestKind = QStringLiteral("BSV");
  s.PatientName = QStringLiteral("Ann Baker");
  s.DateOfBirth = QStringLiteral("03-04-1971");
  s.Sex = QStringLiteral("F");
  s.FileNumber = QStringLiteral("F-1234");
  s.PatientEntered = 1;
  s.TestCount = 1;
  s.TestInfo.reset(1);
  s.TestInfo.Number[0] = QStringLiteral("1");
  s.TestInfo.Date[0] = QStringLiteral("15 - 12 - 2026");
  s.TestInfo.Examiner[0] = QStringLiteral("RO");
  s.TestInfo.Minutes[0] = QStringLiteral("2.50");
  s.TestInfo.Param[0] = QStringLiteral("1");
  s.BSVPoints.redim({{{1, 48}, {1, 2}, {0, 0}}});
  for (int k = 0; k < 24; ++k) {
    const double a = 15 * k * 3.14159265358979 / 180;
    s.BSVPoints.set(static_cast<int>(std::lround(675 + 270 * std::cos(a))), k + 1, 1, 0);
    s.BSVPoints.set(static_cast<int>(std::lround(540 + 270 * std::sin(a))), k + 1, 2, 0);
  }
  s.BSVTestPending = 0;
  s.FieldUnsaved = 1;
  s.ShownTestIndex = 0;
}

// The check holds all through `ms`: long enough for the window manager to have restacked
// after a click.
::testing::AssertionResult throughout(const std::function<::testing::AssertionResult()>& check, int ms = 800) {
  QElapsedTimer t;
  t.start();
  for (;;) {
    ::testing::AssertionResult r = check();
    if (!r || t.elapsed() > ms) return r;
    QTest::qWait(20);
  }
}

QWidget* shown(QWidget* w) { return w && w->isVisible() ? w : nullptr; }

}  // namespace

// A window opened over another, and how the examiner comes to it.
struct Opened {
  const char* what;
  // The results window is up alone, as the test's end leaves it, before the window opens.
  bool overResultsAlone;
  const char* key;  // the key that opens it; none: the results window opens over the menu
  std::function<QWidget*(WindowRouter&)> find;
};

void PrintTo(const Opened& c, std::ostream* os) { *os << c.what; }

class ModalStacking : public ::testing::TestWithParam<Opened> {};

TEST_P(ModalStacking, StaysAboveTheWindowItBlocks) {
  const Opened& c = GetParam();
  XFrames x;
  XUserInput user;
  ASSERT_TRUE(x.connected());
  ASSERT_TRUE(user.connected()) << "the X server has no XTEST extension";
  ProgramFolder folder(true);
  Program program(folder.dir.path());
  ASSERT_TRUE(program.start());
  QPointer<QWidget> beneath = waitForWindow(program, QStringLiteral("mainC"));
  ASSERT_TRUE(beneath);
  ASSERT_TRUE(settled(x, beneath));
  WindowRouter& windows = *program.context().windows;
  holdFinishedBsvTest(*program.context().state);
  const QString results = QStringLiteral("BSVShow2");
  if (c.overResultsAlone) {
    // The test's help has hidden the menus, and its end opens the results window alone.
    windows.hide(QStringLiteral("mainC"));
    windows.open(results, ShowMode::Modal);
    beneath = windows.find(results);
    ASSERT_TRUE(waitUntil([&] { return hasKeyboard(beneath); })) << "the results window has not the keyboard";
    ASSERT_TRUE(settled(x, beneath));
  }

  // What opens may wait in a loop of its own, below the key: it is looked at from whichever
  // loop turns, and a box is answered once done with, so that its loop ends.
  QPointer<QWidget> over;
  const auto checks = [&] {
    ASSERT_TRUE(over->isWindow()) << c.what << " is drawn on " << qPrintable(nameOf(over->window()));
    ASSERT_TRUE(settled(x, over));
    EXPECT_TRUE(eventually([&] { return standsAbove(x, over, beneath); })) << c.what;
    // A click on the window beneath, beside it: refused, and it stays where the examiner
    // sees it.
    const std::optional<XFrame> b = x.frameOf(beneath->winId()), o = x.frameOf(over->winId());
    ASSERT_TRUE(b && o);
    const QPoint corners[] = {b->client.topLeft() + QPoint(8, 8), b->client.bottomLeft() + QPoint(8, -8),
                              b->client.topRight() + QPoint(-8, 8), b->client.bottomRight() - QPoint(8, 8)};
    const QPoint* beside = std::find_if(std::begin(corners), std::end(corners),
                                        [&](const QPoint& at) { return !o->frame.contains(at); });
    ASSERT_NE(beside, std::end(corners)) << c.what << " covers the window beneath: " << qPrintable(describe(*o));
    user.click(*beside);
    EXPECT_TRUE(throughout([&] { return standsAbove(x, over, beneath); }))
        << c.what << ", a click on " << qPrintable(nameOf(beneath));
  };
  bool came = false, done = false;
  QElapsedTimer since;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    over = c.find(windows);
    if (!over && since.elapsed() < kStateWaitMs) return;
    look.stop();
    came = over;
    if (over) checks();
    if (auto* box = qobject_cast<QDialog*>(over.data())) box->reject();
    done = true;
  });
  since.start();
  look.start(20);
  if (c.key) ASSERT_TRUE(user.tap(c.key));
  else windows.open(results, ShowMode::Modal);
  // The look's own wait and the checks' waits, each bounded.
  ASSERT_TRUE(waitUntil([&] { return done; }, 4 * kStateWaitMs));
  EXPECT_TRUE(came) << c.what << " did not come";
}

INSTANTIATE_TEST_SUITE_P(
    , ModalStacking,
    ::testing::Values(
        Opened{"the results window over the main menu", false, nullptr,
               [](WindowRouter& w) { return shown(w.find(QStringLiteral("BSVShow2"))); }},
        Opened{"F9's print window over the results window", true, "F9",
               [](WindowRouter& w) { return shown(w.find(QStringLiteral("SPrinter"))); }},
        Opened{"Escape's save question over the results window", true, "Escape",
               [](WindowRouter&) -> QWidget* { return shownBox(); }}),
    [](const ::testing::TestParamInfo<Opened>& i) {
      return std::string(!i.param.key ? "ResultsOverTheMenu" : i.param.key[0] == 'F' ? "PrintWindow" : "SaveQuestion");
    });
