#pragma once
// What the desktop tests share: a program folder as the installation lays it out, the
// waits for the program's windows to be on the screen as the X server has them, where a
// centred window belongs, and an examiner who answers the boxes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <xcb/xcb.h>

#include "app/program.h"
#include "platform/form.h"
#include "shell/settings_file.h"
#include "support/chart_samples.h"
#include "x_frames.h"
#include "x_input.h"

namespace evu::test {

inline QString describe(const XFrame& f) {
  return QStringLiteral("frame %1,%2 %3x%4, client %5,%6 %7x%8")
      .arg(f.frame.x())
      .arg(f.frame.y())
      .arg(f.frame.width())
      .arg(f.frame.height())
      .arg(f.client.x())
      .arg(f.client.y())
      .arg(f.client.width())
      .arg(f.client.height());
}

// The longest a desktop test waits for a state it needs by default: far longer than any
// takes on an idle desktop, so that on a machine busy with other work the program and the
// window manager still get there. Only a failure waits this long.
inline constexpr int kStateWaitMs = 20000;

// Runs the program's events until `done` holds or the time is up; whether it held.
inline bool waitUntil(const std::function<bool()>& done, int ms = kStateWaitMs) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QTest::qWait(10);
  }
  return true;
}

// `done` holds within `ms`; else a failure that says `what` and what the examiner has before
// them then (`report`).
inline ::testing::AssertionResult within(const std::function<bool()>& done, const char* what,
                                         const std::function<QString()>& report, int ms = kStateWaitMs) {
  if (waitUntil(done, ms)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << " (not within " << ms << " ms); " << qPrintable(report());
}

// `held` holds without a break for `ms` (within kStateWaitMs): the window manager is done
// with it.
inline ::testing::AssertionResult holdsFor(const std::function<bool()>& held, const char* what,
                                           const std::function<QString()>& report, int ms = 300) {
  QElapsedTimer since;
  const bool ok = waitUntil([&] {
    if (!held()) since.invalidate();
    else if (!since.isValid()) since.start();
    return since.isValid() && since.elapsed() >= ms;
  });
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << " (not for " << ms << " ms on end within " << kStateWaitMs
                                       << " ms); "
                                       << qPrintable(report());
}

// Waits, with the program's events running, until the client window `id` is on the
// screen and its frame has stayed where it is for a while: where the examiner finds it.
// `gone` says when to stop waiting for a window that has gone; while `placing` holds, the
// program is still moving the window, and it has not settled however long it stands still.
inline std::optional<XFrame> settledClient(XFrames& x, unsigned long id, const std::function<bool()>& gone,
                                           const std::function<bool()>& placing = nullptr) {
  QElapsedTimer t;
  t.start();
  std::optional<XFrame> last;
  qint64 stableSince = -1;
  while (!gone() && t.elapsed() < kStateWaitMs) {
    QTest::qWait(20);
    if (gone()) break;
    const std::optional<XFrame> f = x.frameOf(id);
    if (f && f->viewable && last && f->frame == last->frame && f->client == last->client && !(placing && placing())) {
      if (stableSince < 0) stableSince = t.elapsed();
      if (t.elapsed() - stableSince >= 400) return f;
    } else {
      stableSince = -1;
    }
    last = f;
  }
  return std::nullopt;
}

// The same for one of this program's windows, once the program is done placing it (on a
// busy machine its last move may come well after the window manager's).
inline std::optional<XFrame> settled(XFrames& x, QWidget* window) {
  QPointer<QWidget> w(window);
  if (!w) return std::nullopt;
  return settledClient(x, w->winId(), [w]() { return !w; }, [w]() {
    const auto* form = qobject_cast<const Form*>(w.data());
    return form && form->placementUnderWay();
  });
}

// The window's frame is centred on the program's screen (the primary monitor), and whole
// in the part of it that the desktop's panels leave free: moved in from an edge it would cover. A window larger than
// that part keeps its title bar and left border in it, at its top and left edges. Centred
// allows the halves of odd sizes; the free part's top edge allows nothing.
inline ::testing::AssertionResult centredWhole(const XFrame& f, const XFrames& x) {
  constexpr int kSlackPx = 2;
  const QRect screen = x.screenRect();
  const QRect free = x.freeArea();
  const auto want = [](int centred, int length, int low, int room) {
    return length >= room ? low : std::clamp(centred, low, low + room - length);
  };
  const int wantX =
      want(screen.x() + (screen.width() - f.frame.width()) / 2, f.frame.width(), free.x(), free.width());
  const int wantY =
      want(screen.y() + (screen.height() - f.frame.height()) / 2, f.frame.height(), free.y(), free.height());
  const bool fits = f.frame.width() <= free.width() && f.frame.height() <= free.height();
  const int slackY = f.frame.height() >= free.height() ? 0 : kSlackPx;
  if ((fits && !free.contains(f.frame)) || f.frame.y() < free.y() || f.frame.x() < free.x() ||
      std::abs(f.frame.x() - wantX) > kSlackPx || std::abs(f.frame.y() - wantY) > slackY)
    return ::testing::AssertionFailure() << "frame wanted at " << wantX << "," << wantY << " within the free area "
                                         << free.x() << "," << free.y() << " " << free.width() << "x" << free.height()
                                         << ": " << qPrintable(describe(f));
  return ::testing::AssertionSuccess();
}

// The box of the program shown now: a window of its own, or drawn as a part of a window
// that hosts the boxes (the acuity run's gray screen).
template <class Box = QMessageBox>
Box* shownBox() {
  for (QWidget* w : QApplication::allWidgets())
    if (auto* b = qobject_cast<Box*>(w); b && b->isVisible()) return b;
  return nullptr;
}

// Answers the program's boxes as an examiner would: the input boxes with the texts given,
// in order, and every other box with its default button.
class BoxAnswerer : public QObject {
 public:
  explicit BoxAnswerer(QStringList inputs = {}) : inputs_(std::move(inputs)) {
    connect(&timer_, &QTimer::timeout, this, &BoxAnswerer::look);
    timer_.start(30);
  }
  int answered() const { return answered_; }

 private:
  void look() {
    if (auto* in = shownBox<QInputDialog>()) {
      if (!inputs_.isEmpty()) in->setTextValue(inputs_.takeFirst());
      in->accept();
      ++answered_;
      return;
    }
    if (auto* box = shownBox<QMessageBox>()) {
      if (QAbstractButton* b = box->defaultButton()) b->click();
      else box->accept();
      ++answered_;
    }
  }
  QStringList inputs_;
  QTimer timer_;
  int answered_ = 0;
};

// A program folder as the installation lays it out, with the screen size entered.
struct ProgramFolder {
  explicit ProgramFolder(bool withScreenSize, int widthMm = 530, int heightMm = 300) {
    QDir d(dir.path());
    d.mkpath(QStringLiteral("Testfiles"));
    d.mkpath(QStringLiteral("work"));
    if (withScreenSize) {
      ShellState s;
      s.ScreenWidthMm = widthMm;
      s.ScreenHeightMm = heightMm;
      s.HospitalName = QStringLiteral("Eye Clinic");
      QFile f(d.filePath(QString::fromLatin1(kSettingsFileName)));
      if (f.open(QIODevice::WriteOnly)) f.write(settingsFileBytes(s));
    }
  }
  QTemporaryDir dir;
};

inline QWidget* waitForWindow(Program& p, const QString& name) {
  QWidget* found = nullptr;
  waitUntil([&] {
    found = p.context().windows->find(name);
    return found && found->isVisible();
  });
  return found && found->isVisible() ? found : nullptr;
}

inline QAbstractButton* buttonOf(QWidget* w, const char* name) {
  return w->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

// The window manager gave the keyboard to the window `w` is in, as the toolkit sees it, and
// `w` has it there: the window itself, or the control with the focus or one holding it.
inline bool hasKeyboard(const QWidget* w) {
  if (!w || !w->isVisible() || !w->window()->windowHandle() ||
      QGuiApplication::focusWindow() != w->window()->windowHandle())
    return false;
  const QWidget* f = QApplication::focusWidget();
  return w->isWindow() || (f && (f == w || w->isAncestorOf(f)));
}

// A widget named for the reports: a box by its text, another by its name or its class.
inline QString nameOf(const QWidget* w) {
  if (!w) return QStringLiteral("(none)");
  if (auto* b = qobject_cast<const QMessageBox*>(w)) return QStringLiteral("box \"%1\"").arg(b->text().left(40));
  return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The screen's windows bottom to top as the X server stacks them, the program's by name,
// with their places, for the reports.
inline QString stackText(const XFrames& x) {
  std::map<unsigned long, QString> ours;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->testAttribute(Qt::WA_WState_Created)) ours[x.topLevelOf(w->winId())] = nameOf(w);
  QStringList parts;
  for (const XTopLevel& t : x.stackingOrder()) {
    if (!t.viewable || t.inputOnly) continue;
    const auto it = ours.find(t.id);
    const QString who = it != ours.end() ? it->second : QStringLiteral("other \"%1\"").arg(t.name);
    parts << who + QStringLiteral(" %1,%2 %3x%4").arg(t.rect.x()).arg(t.rect.y()).arg(t.rect.width()).arg(t.rect.height());
  }
  return QStringLiteral("stacking, bottom to top: ") + parts.join(QStringLiteral(" | "));
}

// Where the examiner's pointer clicks `w` (a control, or a part of a window): its middle, in
// the X server's pixels, as the server has its window now; none while that is not shown.
inline std::optional<QPoint> middleOnScreen(const XFrames& x, const QWidget* w) {
  if (!w || !w->isVisible()) return std::nullopt;
  const std::optional<XFrame> f = x.frameOf(w->window()->winId());
  if (!f || !f->viewable) return std::nullopt;
  const double r = w->devicePixelRatioF();
  const QPoint in = w->mapTo(w->window(), QPoint(w->width() / 2, w->height() / 2));
  return f->client.topLeft() + QPoint(std::lround(in.x() * r), std::lround(in.y() * r));
}

// The X server shows the window `w` is in on top at `at`: a click there reaches it, not a
// window still going off the screen or one the window manager has yet to put under it.
inline bool onTopAt(const XFrames& x, const QWidget* w, const QPoint& at) {
  return w && x.topLevelAt(at) == x.topLevelOf(w->window()->winId());
}

// The X server no longer shows the window `id` (unmapped or destroyed): it takes no click.
inline bool offTheScreen(const XFrames& x, unsigned long id) {
  const std::optional<XFrame> f = x.frameOf(id);
  return !f || !f->viewable;
}

// A point on the title bar the window manager drew over the window: a click there gives the
// window the keyboard and reaches none of its controls. None when it has no title bar.
inline std::optional<QPoint> onTheTitleBar(const XFrames& x, const QWidget* window) {
  if (!window || !window->isVisible()) return std::nullopt;
  const std::optional<XFrame> f = x.frameOf(window->window()->winId());
  if (!f || !f->viewable || f->client.top() - f->frame.top() < 8) return std::nullopt;
  return QPoint(f->client.center().x(), (f->frame.top() + f->client.top()) / 2);
}

inline QAbstractButton* buttonByText(QWidget* w, const QString& text) {
  if (!w) return nullptr;
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

// On a test kind's menu, a new patient entered as the examiner enters it (the dialog's
// question is left to the caller's answerer): the test data dialog, or none.
inline QWidget* enterNewPatient(Program& p, QWidget* menu) {
  buttonByText(menu, QStringLiteral("&New Patient"))->click();
  QWidget* patient = waitForWindow(p, QStringLiteral("ptdata"));
  if (!patient) return nullptr;
  const char* const fields[] = {"Ann Baker", "030471", "f", "F-1234"};
  for (int n = 1; n <= 4; ++n)
    patient->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(n))->setText(QString::fromLatin1(fields[n - 1]));
  // Its question waits in a loop of its own: clicked from the event loop.
  QTimer::singleShot(0, patient->findChild<QPushButton*>(QStringLiteral("Command3")), &QAbstractButton::click);
  return waitForWindow(p, QStringLiteral("ttdata"));
}

// On a test kind's menu, a new patient and the test data entered as the examiner enters them
// (the dialogs' questions are left to the caller's answerer): the test's first screen comes.
inline void enterNewPatientAndTestData(Program& p, QWidget* menu) {
  QWidget* testData = enterNewPatient(p, menu);
  ASSERT_NE(testData, nullptr) << "no patient accepted, no test data dialog";
  testData->findChild<QLineEdit*>(QStringLiteral("Text7"))->setText(QStringLiteral("RO"));
  QTimer::singleShot(0, testData->findChild<QPushButton*>(QStringLiteral("Command1")), &QAbstractButton::click);
}

// A check of what the window manager does, which it does in its own time: passed once it
// holds, failed with the last word when it still does not after `ms`.
inline ::testing::AssertionResult eventually(const std::function<::testing::AssertionResult()>& check,
                                             int ms = kStateWaitMs) {
  QElapsedTimer t;
  t.start();
  for (;;) {
    ::testing::AssertionResult r = check();
    if (r || t.elapsed() > ms) return r;
    QTest::qWait(20);
  }
}

// The client window `upper` (of any program) stands above the client window `lower` in the X
// server's stacking order; the names are for the report.
inline ::testing::AssertionResult standsAbove(const XFrames& x, unsigned long upper, unsigned long lower,
                                              const QString& upperName, const QString& lowerName) {
  const unsigned long u = x.topLevelOf(upper), l = x.topLevelOf(lower);
  const std::vector<XTopLevel> order = x.stackingOrder();
  int iu = -1, il = -1;
  for (int i = 0; i < static_cast<int>(order.size()); ++i) {
    if (order[i].id == u) iu = i;
    if (order[i].id == l) il = i;
  }
  if (iu >= 0 && il >= 0 && iu > il) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << qPrintable(upperName) << " is not above " << qPrintable(lowerName) << "; "
                                       << qPrintable(stackText(x));
}

// `upper` stands above `lower` in the X server's stacking order; or, drawn as a part of
// `lower`, is shown inside it.
inline ::testing::AssertionResult standsAbove(const XFrames& x, QWidget* upper, QWidget* lower) {
  if (!upper || !lower) return ::testing::AssertionFailure() << "a window is gone";
  if (!upper->isWindow()) {
    if (upper->window() == lower && upper->isVisible()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << qPrintable(nameOf(upper)) << " is a part of "
                                         << qPrintable(nameOf(upper->window())) << ", not shown on "
                                         << qPrintable(nameOf(lower));
  }
  return standsAbove(x, upper->winId(), lower->winId(), nameOf(upper), nameOf(lower));
}

// Counts the keys the X server has handed to the program, as the program reads them from its
// connection and before it does anything with them: a key typed has reached the program once
// its release is counted. Whatever the program does with a key it holds back comes within
// its own bound from then on, however long the key took to get there.
class KeysTaken : public QAbstractNativeEventFilter {
 public:
  KeysTaken() { qApp->installNativeEventFilter(this); }
  ~KeysTaken() override { qApp->removeNativeEventFilter(this); }
  KeysTaken(const KeysTaken&) = delete;
  KeysTaken& operator=(const KeysTaken&) = delete;
  int letGo() const { return letGo_; }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type == "xcb_generic_event_t" &&
        (static_cast<const xcb_generic_event_t*>(message)->response_type & ~0x80) == XCB_KEY_RELEASE)
      ++letGo_;
    return false;
  }

 private:
  int letGo_ = 0;
};

// The examiner at the desktop: the program in its folder, the X server's view of the windows,
// and the keyboard and mouse through the X server. The reports say what the examiner has before
// them: who has the keyboard, the windows as stacked, and the boxes a test logs (boxesNow()).
class AtTheDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.connected());
    ASSERT_TRUE(user.connected()) << "the X server has no XTEST extension";
  }
  virtual QString boxesNow() const = 0;

  QWidget* find(const char* name) const { return program->context().windows->find(QString::fromLatin1(name)); }
  bool shownWindow(const char* name) const {
    QWidget* w = find(name);
    return w && w->isVisible();
  }
  // The keys typed now go to `w`: the program has given it the keyboard and the X server sends
  // the keys to its window. On a busy machine the two can part for a while, where the window
  // manager acts late on a request made before: a key typed then goes elsewhere.
  bool keysGoTo(const QWidget* w) const { return hasKeyboard(w) && x.hasTheKeyboard(w->window()->winId()); }
  // Every key the examiner typed at the program has reached it.
  ::testing::AssertionResult keysReachedTheProgram() const {
    return within([this] { return keysTaken.letGo() >= user.keysLetGo(); }, "the keys typed reach the program");
  }
  QString screenNow() const {
    const QWidget* active = QApplication::activeWindow();
    return QStringLiteral("keyboard on %1 (the X server sends keys to %2); %3; %4")
        .arg(active ? nameOf(active) : QStringLiteral("none of the program's windows"), user.focusName(),
             stackText(x), boxesNow());
  }
  std::function<QString()> report() const {
    return [this] { return screenNow(); };
  }
  ::testing::AssertionResult within(const std::function<bool()>& done, const char* what, int ms = kStateWaitMs) const {
    return evu::test::within(done, what, report(), ms);
  }
  ::testing::AssertionResult holdsFor(const std::function<bool()>& held, const char* what, int ms = 300) const {
    return evu::test::holdsFor(held, what, report(), ms);
  }

  ProgramFolder folder{true};
  XFrames x;
  XUserInput user;
  KeysTaken keysTaken;
  std::unique_ptr<Program> program;
};

}  // namespace evu::test
