// The test screens as a clinic's computer shows them: on the desktop's primary monitor
// (the test screen) when the examiner's monitor stands beside it, and in the monitor's own
// pixels when the desktop is scaled. What is on the screen is read back from the X server,
// which counts the monitor's own pixels.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <functional>
#include <map>

#include "acuity_test/acuity_levels.h"
#include "chart_test/chart_screen.h"
#include "common/shared_state.h"
#include "desktop_fixture.h"
#include "support/qt_printers.h"

using namespace evu;
using namespace evu::test;

namespace {

const QRgb kGray = qRgb(192, 192, 192);

// On a desktop of several monitors the pointer rests on one that is not the program's, as
// the examiner's hand on the examiner's monitor: a window placed by the pointer goes there.
void pointerOffTheProgramsMonitor(const XFrames& x) {
  const QRect primary = x.screenRect();
  const QSize all = x.screenSize();
  QPoint at(primary.center());
  if (primary.left() > 0) at = QPoint(primary.left() / 2, all.height() / 4);
  else if (primary.right() < all.width() - 1) at = QPoint((primary.right() + all.width()) / 2, all.height() / 4);
  x.movePointer(at);
}

// Where each box of the program stood, looked at once it had settled, then answered Yes
// (or OK). Runs from the event loop while the box waits for its answer.
class BoxPlaces : public QObject {
 public:
  explicit BoxPlaces(XFrames& x) : x_(x) {
    connect(&timer_, &QTimer::timeout, this, &BoxPlaces::look);
    timer_.start(30);
  }
  struct Seen {
    QString text;
    std::optional<XFrame> at;
  };
  const QList<Seen>& seen() const { return seen_; }

 private:
  void look() {
    if (busy_) return;
    // A box of a test screen may be drawn on it, as a part of it.
    QMessageBox* box = shownBox();
    if (!box) return;
    busy_ = true;
    QPointer<QMessageBox> alive(box);
    seen_.append({box->text(), placeOf(box)});
    if (alive) {
      if (QAbstractButton* b = alive->button(QMessageBox::Yes)) b->click();
      else if (QAbstractButton* ok = alive->button(QMessageBox::Ok)) ok->click();
      else alive->accept();
    }
    busy_ = false;
  }
  // Where the box stands on the screen: its window's frame, or, drawn on a window, its
  // own rectangle there (in the monitor's pixels).
  std::optional<XFrame> placeOf(QMessageBox* box) {
    if (box->isWindow()) return settled(x_, box);
    std::optional<XFrame> f = settled(x_, box->window());
    if (!f) return f;
    const double r = box->devicePixelRatioF();
    const QPoint in = box->mapTo(box->window(), QPoint(0, 0));
    const QRect at(f->client.topLeft() + QPoint(std::lround(in.x() * r), std::lround(in.y() * r)),
                   QSize(std::lround(box->width() * r), std::lround(box->height() * r)));
    f->frame = f->client = at;
    return f;
  }

  XFrames& x_;
  QTimer timer_;
  QList<Seen> seen_;
  bool busy_ = false;
};

::testing::AssertionResult onTheProgramsMonitor(const BoxPlaces::Seen& box, const XFrames& x) {
  if (!box.at) return ::testing::AssertionFailure() << "the box \"" << qPrintable(box.text) << "\" never settled";
  if (x.screenRect().contains(box.at->frame)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the box \"" << qPrintable(box.text.left(50)) << "\" at "
                                       << qPrintable(describe(*box.at)) << ", not within the program's monitor "
                                       << x.screenRect().x() << "," << x.screenRect().y() << " "
                                       << x.screenRect().width() << "x" << x.screenRect().height();
}

// The share of the part's pixels (within its outline) that the screen shows as the part
// draws them: whether the examiner sees it where it stands. A pixel off the screen is one
// not shown.
double shownOnScreen(const XFrames& x, QWidget* part) {
  const std::optional<XFrame> f = x.frameOf(part->window()->winId());
  if (!f || !f->viewable) return 0;
  const double r = part->devicePixelRatioF();
  const QImage own = part->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint inWindow = part->mapTo(part->window(), QPoint(0, 0));
  const QRect at(f->client.topLeft() + QPoint(std::lround(inWindow.x() * r), std::lround(inWindow.y() * r)), own.size());
  const QRect onScreen = at.intersected(QRect(QPoint(0, 0), x.screenSize()));
  const QImage screen = x.screenImage(onScreen);
  const QRegion outline = part->mask();
  int same = 0, all = 0;
  for (int y = 0; y < own.height(); ++y)
    for (int xx = 0; xx < own.width(); ++xx) {
      const QPoint local(xx, y);
      if (!outline.isEmpty() && !outline.contains(QPoint(std::lround(xx / r), std::lround(y / r)))) continue;
      ++all;
      const QPoint there = at.topLeft() + local;
      if (!screen.isNull() && onScreen.contains(there))
        same += own.pixel(local) == screen.pixel(there - onScreen.topLeft()) ? 1 : 0;
    }
  return all ? double(same) / all : 0;
}

class TestScreens : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(x.connected()); }

  // The program started on `folder`, its main menu settled, the pointer resting off the
  // program's monitor.
  void start(ProgramFolder& folder) {
    program = std::make_unique<Program>(folder.dir.path());
    ASSERT_TRUE(program->start());
    pointerOffTheProgramsMonitor(x);
    QWidget* menu = waitForWindow(*program, QStringLiteral("mainC"));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(settled(x, menu));
    EXPECT_TRUE(centredWhole(*settled(x, menu), x)) << "the main menu";
  }
  QWidget* find(const char* name) { return program->context().windows->find(QString::fromLatin1(name)); }
  QWidget* shownWindow(const char* name) {
    QWidget* w = find(name);
    return w && w->isVisible() ? w : nullptr;
  }
  SharedState& state() { return *program->context().state; }

  // "Plot Eye Movements", a new patient and the test data entered as the examiner enters
  // them: the right eye's chart test screen, once it covers the program's monitor whole.
  void startChartTest(QWidget*& screen) {
    buttonOf(find("mainC"), "Command3D3")->click();  // Plot Eye Movements
    QWidget* menu = waitForWindow(*program, QStringLiteral("mainA"));
    ASSERT_NE(menu, nullptr);
    ASSERT_NO_FATAL_FAILURE(enterNewPatientAndTestData(*program, menu));
    screen = waitForWindow(*program, QStringLiteral("TestRtN"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(coversTheProgramsMonitor(screen, "the right eye's chart screen"));
  }

  // The window as the X server has it covers the program's monitor exactly, frame and all.
  ::testing::AssertionResult coversTheProgramsMonitor(QWidget* w, const char* what) {
    std::optional<XFrame> f;
    waitUntil([&]() {
      f = x.frameOf(w->winId());
      return f && f->viewable && f->client == x.screenRect() && f->frame == x.screenRect();
    });
    if (f && f->viewable && f->client == x.screenRect() && f->frame == x.screenRect())
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " is at " << (f ? qPrintable(describe(*f)) : "nowhere")
                                         << ", not on the whole monitor " << x.screenRect().x() << ","
                                         << x.screenRect().y() << " " << x.screenRect().width() << "x"
                                         << x.screenRect().height();
  }

  // "Preferential Looking", "Start Test": the grating up with the keyboard.
  void startAcuityRun() {
    buttonOf(waitForWindow(*program, QStringLiteral("mainC")), "SSCommand5")->click();
    QWidget* setup = waitForWindow(*program, QStringLiteral("pl1"));
    ASSERT_NE(setup, nullptr);
    QTimer::singleShot(0, buttonOf(setup, "Command1"), &QAbstractButton::click);
    ASSERT_TRUE(waitUntil([&]() { return hasKeyboard(shownWindow("pl2")); })) << "the grating has not the keyboard";
  }
  void pressOnGrating(Qt::Key key) {
    QWidget* grating = nullptr;
    ASSERT_TRUE(waitUntil([&]() { return hasKeyboard(grating = shownWindow("pl2")); }));
    QTest::keyClick(grating->window()->windowHandle(), key);
  }

  // The gray screen as the X server has it, once it covers the program's whole monitor.
  ::testing::AssertionResult grayScreenCoversTheMonitor() {
    QWidget* setup = find("pl1");
    if (!setup) return ::testing::AssertionFailure() << "no gray screen";
    std::optional<XFrame> f;
    waitUntil([&]() {
      f = x.frameOf(setup->winId());
      return f && f->viewable && f->client == x.screenRect();
    });
    if (f && f->client == x.screenRect()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the gray screen is at " << (f ? qPrintable(describe(*f)) : "nowhere")
                                         << ", not on the whole monitor " << x.screenRect().x() << ","
                                         << x.screenRect().y() << " " << x.screenRect().width() << "x"
                                         << x.screenRect().height();
  }

  XFrames x;
  std::unique_ptr<Program> program;
};

}  // namespace

// A chart test started as the examiner starts one: its boxes open on the program's monitor
// and its screen covers that monitor whole, wherever the pointer rests.
TEST_F(TestScreens, TheChartScreenCoversTheProgramsMonitorAndItsBoxesOpenOnIt) {
  ProgramFolder folder(true);
  ASSERT_NO_FATAL_FAILURE(start(folder));
  BoxPlaces boxes(x);
  QWidget* screen = nullptr;
  ASSERT_NO_FATAL_FAILURE(startChartTest(screen));
  ASSERT_GE(boxes.seen().size(), 2);  // the patient's and the test data's questions
  for (const BoxPlaces::Seen& b : boxes.seen()) EXPECT_TRUE(onTheProgramsMonitor(b, x));
}

// The chart test screen as the monitor shows it, whatever the desktop's scaling: the test
// area where the monitor's own pixels put it, its picture there pixel for pixel as the X
// server has it, and the pointer, put on a pixel of the monitor as the examiner's hand puts
// it, brings the ball's corner to that very pixel.
TEST_F(TestScreens, TheChartAreaIsShownInTheMonitorsOwnPixelsWithTheBallOnThePointersPixel) {
  ProgramFolder folder(true);
  ASSERT_NO_FATAL_FAILURE(start(folder));
  BoxPlaces boxes(x);
  QWidget* w = nullptr;
  ASSERT_NO_FATAL_FAILURE(startChartTest(w));
  auto* screen = qobject_cast<ChartTestScreen*>(w);
  ASSERT_NE(screen, nullptr);
  const QRect monitor = x.screenRect();
  const QRect area = ChartTestScreen::testAreaRect(monitor.size());
  EXPECT_EQ(screen->testAreaDeviceRect(), area);
  // Pixels of the area, odd and even, none a multiple of 3, 5 or 7.
  for (const QPoint at : {QPoint(301, 217), QPoint(302, 218), QPoint(599, 403)}) {
    // The pointer moves over the screen once it is on top there: a window still above it
    // (going, or yet to be restacked) would take the move.
    const QPoint onScreen = monitor.topLeft() + area.topLeft() + at;
    ASSERT_TRUE(waitUntil([&]() { return onTopAt(x, screen, onScreen); }))
        << "the test screen is not on top at " << onScreen.x() << "," << onScreen.y();
    x.movePointer(onScreen);
    EXPECT_TRUE(waitUntil([&]() { return screen->ballRectPx().topLeft() == at; }))
        << "the pointer on " << at.x() << "," << at.y() << " of the test area, the ball's corner on "
        << screen->ballRectPx().x() << "," << screen->ballRectPx().y();
  }
  int differing = -1;
  QSize drawn;
  waitUntil([&]() {
    const QImage shown = x.screenImage(area.translated(monitor.topLeft()));
    const QImage want = screen->composeTestArea().convertToFormat(QImage::Format_RGB32);
    drawn = want.size();
    if (shown.size() != want.size()) return false;
    differing = 0;
    for (int y = 0; y < want.height(); ++y)
      for (int i = 0; i < want.width(); ++i)
        differing += (shown.pixel(i, y) & 0xffffff) != (want.pixel(i, y) & 0xffffff);
    return differing == 0;
  });
  EXPECT_EQ(differing, 0) << "pixels of the test area that the screen shows otherwise than the area draws them (-1: "
                          << "the area drawn " << drawn.width() << "x" << drawn.height() << ")";
}

// Both eyes of a chart test run to their ends as the examiner runs them, the points entered
// with Enter: each eye's one-eye view covers the program's monitor exactly, as the test
// screen before it did, with its Accept, Repeat and Cancel buttons on that monitor.
TEST_F(TestScreens, EachOneEyeViewCoversTheProgramsMonitorWithItsButtonsOnIt) {
  ProgramFolder folder(true);
  ASSERT_NO_FATAL_FAILURE(start(folder));
  BoxPlaces boxes(x);
  QWidget* screen = nullptr;
  ASSERT_NO_FATAL_FAILURE(startChartTest(screen));
  for (const char* view : {"dod2", "dos2"}) {
    SCOPED_TRACE(view);
    for (int point = 0; point < 25; ++point) QTest::keyClick(screen->windowHandle(), Qt::Key_Return);
    QWidget* v = waitForWindow(*program, QString::fromLatin1(view));
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(coversTheProgramsMonitor(v, view));
    const std::optional<XFrame> f = x.frameOf(v->winId());
    ASSERT_TRUE(f);
    const double r = v->devicePixelRatioF();
    for (const char* name : {"SSCommand1", "SSCommand2", "SSCommand3"}) {
      QAbstractButton* b = buttonOf(v, name);
      ASSERT_NE(b, nullptr);
      const QPoint in = b->mapTo(v, QPoint(0, 0));
      const QRect at(f->client.topLeft() + QPoint(std::lround(in.x() * r), std::lround(in.y() * r)),
                     QSize(std::lround(b->width() * r), std::lround(b->height() * r)));
      EXPECT_TRUE(b->isVisible() && x.screenRect().contains(at))
          << qPrintable(b->text()) << " at " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
    }
    if (QString::fromLatin1(view) == QLatin1String("dos2")) break;
    QTimer::singleShot(0, buttonOf(v, "SSCommand1"), &QAbstractButton::click);  // Accept Test
    screen = waitForWindow(*program, QStringLiteral("TestLtN"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(coversTheProgramsMonitor(screen, "the left eye's chart screen"));
  }
  for (const BoxPlaces::Seen& b : boxes.seen()) EXPECT_TRUE(onTheProgramsMonitor(b, x));
}

// The window manager's close of the test menu (its close box, Alt+F4, `wmctrl -c`) while the
// chart test runs on its screen: the menu asks first, the question standing where the
// examiner sees it, over the full-screen test screen; No leaves the test running on its
// screen with its point, and the menu open.
TEST_F(TestScreens, TheWindowManagersCloseOfTheTestMenuAsksFirstAndNoKeepsTheRun) {
  ProgramFolder folder(true);
  ASSERT_NO_FATAL_FAILURE(start(folder));
  QWidget* w = nullptr;
  {
    BoxPlaces boxes(x);
    ASSERT_NO_FATAL_FAILURE(startChartTest(w));
  }
  auto* screen = qobject_cast<ChartTestScreen*>(w);
  ASSERT_NE(screen, nullptr);
  QTest::keyClick(screen->windowHandle(), Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&]() { return screen->run().pointCount() == 1; }));
  QPointer<QWidget> menu = shownWindow("mainA");
  ASSERT_TRUE(menu);

  // The question, looked at once it has settled, then answered No.
  QString asked;
  double shown = 0;
  bool busy = false;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&]() {
    QMessageBox* box = shownBox();
    if (busy || !box || !asked.isEmpty()) return;
    busy = true;
    QPointer<QMessageBox> alive(box);
    const std::optional<XFrame> at = settled(x, box);
    if (alive) {
      asked = alive->windowTitle() + QStringLiteral(": ") + alive->text();
      shown = at ? shownOnScreen(x, alive) : 0;
      alive->button(QMessageBox::No)->click();
    }
    busy = false;
  });
  look.start(30);
  x.askToClose(menu->winId());
  EXPECT_TRUE(waitUntil([&]() { return !asked.isEmpty() && !shownBox(); }))
      << "the window manager's close of the test menu asked nothing";
  look.stop();
  EXPECT_EQ(asked, QStringLiteral("EVU - PEM: Are you sure you want to cancel testing"));
  EXPECT_GT(shown, 0.95) << "the share of the question the screen showed";
  ASSERT_EQ(find("TestRtN"), screen);
  EXPECT_TRUE(screen->isVisible());
  EXPECT_EQ(screen->run().pointCount(), 1);
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->isVisible());
}

// The acuity test: the gray screen covers the program's monitor whole and the gratings
// show on both of its sides; the notice of the levels this screen cannot show opens on it.
TEST_F(TestScreens, TheAcuityGrayScreenCoversTheProgramsMonitorWithGratingsOnBothSides) {
  ProgramFolder folder(true);
  ASSERT_NO_FATAL_FAILURE(start(folder));
  BoxPlaces boxes(x);
  ASSERT_NO_FATAL_FAILURE(startAcuityRun());
  EXPECT_TRUE(grayScreenCoversTheMonitor());
  std::map<QString, int> sides;
  for (int display = 0; display < 40 && sides.size() < 2; ++display) {
    QWidget* grating = shownWindow("pl2");
    ASSERT_NE(grating, nullptr);
    const QString side = state().GratingSide;
    double share = 0;
    waitUntil([&]() { return (share = shownOnScreen(x, grating)) >= 0.95; });
    EXPECT_GE(share, 0.95) << "the grating on the side " << qPrintable(side) << " is not on the screen";
    ++sides[side];
    ASSERT_NO_FATAL_FAILURE(pressOnGrating(Qt::Key_Space));  // a new display at the same level
    QTest::qWait(50);
  }
  EXPECT_EQ(sides.size(), 2u) << "one side only in 40 displays";
  for (const BoxPlaces::Seen& b : boxes.seen()) EXPECT_TRUE(onTheProgramsMonitor(b, x));
}

// Every level's stripes as the monitor shows them, read from the X server's pixels across
// the grating: dark and light stripes alike as wide as the level asks on this monitor, in
// its own pixels, whatever the desktop's scaling. The notice at the run's start names the
// levels that come out no finer than the level before, counted in the same pixels.
TEST_F(TestScreens, EveryLevelsStripesAreAsWideAsTheLevelAsksInTheMonitorsOwnPixels) {
  constexpr int kWidthMm = 600, kHeightMm = 340;
  ProgramFolder folder(true, kWidthMm, kHeightMm);
  ASSERT_NO_FATAL_FAILURE(start(folder));
  BoxPlaces boxes(x);
  ASSERT_NO_FATAL_FAILURE(startAcuityRun());
  ASSERT_TRUE(grayScreenCoversTheMonitor());
  const QRect monitor = x.screenRect();
  const double pxPerMm = double(monitor.width()) / kWidthMm;
  const auto& table = acuityLevelTable(100);

  ASSERT_NO_FATAL_FAILURE(pressOnGrating(Qt::Key_Home));
  for (int level = 1; level <= kAcuityLevelCount; ++level) {
    if (level > 1) {
      ASSERT_NO_FATAL_FAILURE(pressOnGrating(Qt::Key_PageDown));
    }
    const int wanted = stripeWidthPx(pxPerMm, table[level - 1].frequency);
    // A row through the grating in its left or right place: a third of the screen high,
    // its top 1/2.8 of the screen down.
    const QRect row(monitor.left(), monitor.top() + monitor.height() * 52 / 100, monitor.width(), 1);
    QList<int> runs;
    const bool drawn = waitUntil([&]() {
      QTest::qWait(30);
      if (state().PLLevelIndex != level) return false;
      const QImage img = x.screenImage(row);
      runs.clear();
      QRgb last = kGray;
      for (int i = 0; i < img.width(); ++i) {
        const QRgb p = img.pixel(i, 0) | 0xff000000;
        if (p == kGray) {
          last = kGray;
          continue;
        }
        if (p == last && !runs.isEmpty()) ++runs.last();
        else runs.append(1);
        last = p;
      }
      if (runs.size() < 4) return false;
      // The outline cuts the stripes at both ends.
      runs = runs.mid(1, runs.size() - 2);
      return std::all_of(runs.begin(), runs.end(), [&](int n) { return n == wanted; });
    });
    EXPECT_TRUE(drawn) << "level " << level << ": stripes " << wanted << " px wide wanted, the screen shows "
                       << qPrintable([&] {
                            QStringList l;
                            for (int n : runs.mid(0, 16)) l << QString::number(n);
                            if (runs.size() > 16) l << QStringLiteral("...");
                            return l.join(QLatin1Char(' '));
                          }());
  }
  const QString notice = fineLevelNotice(pxPerMm, 100);
  bool told = notice.isEmpty();
  for (const BoxPlaces::Seen& b : boxes.seen()) told = told || b.text == QString(notice).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  EXPECT_TRUE(told) << "the notice of the levels, in the monitor's pixels: " << qPrintable(notice);
}
