// The program's windows under a real window manager: where the desktop shows them once the
// window manager has framed and placed them. The menus and dialogs centre themselves as
// whole windows (frame included) and stay whole on the screen, every time they open.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <algorithm>
#include <functional>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/program.h"
#include "shell/settings_file.h"
#include "x_frames.h"

using namespace evu;
using evu::test::XFrame;
using evu::test::XFrames;

namespace {

// How far from the exact centre a frame may sit: the halves of odd sizes.
constexpr int kSlackPx = 2;

QString describe(const XFrame& f) {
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

// Waits, with the program's events running, until the window is on the screen and its
// frame has stayed where it is for a while: where the examiner finds it.
std::optional<XFrame> settled(XFrames& x, QWidget* window) {
  QPointer<QWidget> w(window);
  QElapsedTimer t;
  t.start();
  std::optional<XFrame> last;
  qint64 stableSince = -1;
  while (w && t.elapsed() < 8000) {
    QTest::qWait(20);
    if (!w) break;
    const std::optional<XFrame> f = x.frameOf(w->winId());
    if (f && f->viewable && last && f->frame == last->frame && f->client == last->client) {
      if (stableSince < 0) stableSince = t.elapsed();
      if (t.elapsed() - stableSince >= 400) return f;
    } else {
      stableSince = -1;
    }
    last = f;
  }
  return std::nullopt;
}

// The window's frame is centred on the screen, and whole in the part of it that the
// desktop's panels leave free: moved in from an edge it would cover. A window larger than
// that part keeps its title bar and left border in it.
::testing::AssertionResult centredWhole(const XFrame& f, const XFrames& x) {
  const QSize screen = x.screenSize();
  const QRect free = x.freeArea();
  const auto want = [](int centred, int length, int low, int room) {
    return length >= room ? low : std::clamp(centred, low, low + room - length);
  };
  const int wantX = want((screen.width() - f.frame.width()) / 2, f.frame.width(), free.x(), free.width());
  const int wantY = want((screen.height() - f.frame.height()) / 2, f.frame.height(), free.y(), free.height());
  const bool fits = f.frame.width() <= free.width() && f.frame.height() <= free.height();
  if ((fits && !free.contains(f.frame)) || std::abs(f.frame.x() - wantX) > kSlackPx ||
      std::abs(f.frame.y() - wantY) > kSlackPx)
    return ::testing::AssertionFailure() << "frame wanted at " << wantX << "," << wantY << " within the free area "
                                         << free.x() << "," << free.y() << " " << free.width() << "x" << free.height()
                                         << ": " << qPrintable(describe(f));
  return ::testing::AssertionSuccess();
}

// Answers the program's boxes as an examiner would: the input boxes with the texts given,
// in order, and every other box with its default button.
class BoxAnswerer : public QObject {
 public:
  explicit BoxAnswerer(QStringList inputs) : inputs_(std::move(inputs)) {
    connect(&timer_, &QTimer::timeout, this, &BoxAnswerer::look);
    timer_.start(30);
  }
  int answered() const { return answered_; }

 private:
  void look() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      if (auto* in = qobject_cast<QInputDialog*>(w)) {
        if (!inputs_.isEmpty()) in->setTextValue(inputs_.takeFirst());
        in->accept();
        ++answered_;
        return;
      }
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        if (QAbstractButton* b = box->defaultButton()) b->click();
        else box->accept();
        ++answered_;
        return;
      }
    }
  }
  QStringList inputs_;
  QTimer timer_;
  int answered_ = 0;
};

// A program folder as the installation lays it out, with the screen size entered.
struct ProgramFolder {
  explicit ProgramFolder(bool withScreenSize) {
    QDir d(dir.path());
    d.mkpath(QStringLiteral("Testfiles"));
    d.mkpath(QStringLiteral("work"));
    if (withScreenSize) {
      ShellState s;
      s.ScreenWidthMm = 530;
      s.ScreenHeightMm = 300;
      s.HospitalName = QStringLiteral("Eye Clinic");
      QFile f(d.filePath(QString::fromLatin1(kSettingsFileName)));
      if (f.open(QIODevice::WriteOnly)) f.write(settingsFileBytes(s));
    }
  }
  QTemporaryDir dir;
};

QWidget* waitForWindow(Program& p, const QString& name) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 8000) {
    if (QWidget* w = p.context().windows->find(name); w && w->isVisible()) return w;
    QTest::qWait(10);
  }
  return nullptr;
}

// The named window once it is shown and has settled, and where: the window is null when
// it never was.
struct Placed {
  QWidget* window = nullptr;
  XFrame at;
};
Placed placed(XFrames& x, Program& p, const QString& name) {
  QWidget* w = waitForWindow(p, name);
  const std::optional<XFrame> f = w ? settled(x, w) : std::nullopt;
  return f ? Placed{w, *f} : Placed{};
}

QAbstractButton* buttonOf(QWidget* w, const char* name) {
  return w->findChild<QAbstractButton*>(QString::fromLatin1(name));
}

// How often each menu is opened: a fault of one opening in a dozen shows within a run.
int rounds() {
  const int n = qEnvironmentVariableIntValue("EVU_PLACEMENT_ROUNDS");
  return n > 0 ? n : 8;
}

const QString kMainMenu = QStringLiteral("mainC");

}  // namespace

// Every test-kind menu, opened from the main menu again and again, and the main menu each
// time it comes back.
TEST(WindowPlacement, TestKindMenusOpenCentredAndWholeEveryTime) {
  XFrames x;
  ASSERT_TRUE(x.connected());
  ProgramFolder folder(true);
  Program program(folder.dir.path());
  ASSERT_TRUE(program.start());
  Placed mainMenu = placed(x, program, kMainMenu);
  ASSERT_TRUE(mainMenu.window);
  EXPECT_TRUE(centredWhole(mainMenu.at, x)) << "main menu at start";

  struct Kind { const char* button; const char* menu; const char* exit; };
  const Kind kinds[] = {{"Command3D3", "mainA", "SSCommand4"},
                        {"SSCommand2", "mainA", "SSCommand4"},
                        {"Command3D1", "mainB", "SSCommand1"},
                        {"SSCommand4", "mainB", "SSCommand1"}};
  int misplaced = 0;
  for (int round = 0; round < rounds(); ++round) {
    for (const Kind& k : kinds) {
      buttonOf(mainMenu.window, k.button)->click();
      const Placed menu = placed(x, program, QString::fromLatin1(k.menu));
      ASSERT_TRUE(menu.window) << k.menu << " from " << k.button;
      const ::testing::AssertionResult r = centredWhole(menu.at, x);
      misplaced += r ? 0 : 1;
      EXPECT_TRUE(r) << k.menu << " from " << k.button << ", round " << round;
      buttonOf(menu.window, k.exit)->click();
      mainMenu = placed(x, program, kMainMenu);
      ASSERT_TRUE(mainMenu.window);
      EXPECT_TRUE(centredWhole(mainMenu.at, x)) << "main menu back from " << k.menu << ", round " << round;
    }
  }
  std::printf("menus misplaced: %d of %d\n", misplaced, rounds() * 4);
}

// The first start: the main menu at its design size, then sized to the screen the moment
// the screen size is entered.
TEST(WindowPlacement, TheFirstScreenSizeLeavesTheMainMenuCentredAndWhole) {
  XFrames x;
  ASSERT_TRUE(x.connected());
  int misplaced = 0;
  for (int round = 0; round < rounds(); ++round) {
    ProgramFolder folder(false);
    Program program(folder.dir.path());
    ASSERT_TRUE(program.start());
    const Placed design = placed(x, program, kMainMenu);
    ASSERT_TRUE(design.window);
    EXPECT_TRUE(centredWhole(design.at, x)) << "design size, round " << round;

    BoxAnswerer answers({QStringLiteral("530"), QStringLiteral("300")});
    QAction* screenSize = design.window->findChild<QAction*>(QStringLiteral("ESD"));
    ASSERT_NE(screenSize, nullptr);
    QTimer::singleShot(0, screenSize, &QAction::trigger);
    QElapsedTimer t;
    t.start();
    while (answers.answered() < 3 && t.elapsed() < 8000) QTest::qWait(10);
    ASSERT_EQ(answers.answered(), 3);  // the two sizes and "Sceen Dimensions Saved"
    const Placed sized = placed(x, program, kMainMenu);
    ASSERT_TRUE(sized.window);
    EXPECT_NE(sized.at.client.size(), design.at.client.size());
    const ::testing::AssertionResult r = centredWhole(sized.at, x);
    misplaced += r ? 0 : 1;
    EXPECT_TRUE(r) << "sized to the screen, round " << round;
  }
  std::printf("main menus misplaced: %d of %d\n", misplaced, rounds());
}

// The windows opened from the menus: the set-up help (taller than a 768-high screen at its
// design size), About, and a test menu's patient form and file manager.
TEST(WindowPlacement, HelpAboutAndTheMenusDialogsOpenCentredAndWhole) {
  XFrames x;
  ASSERT_TRUE(x.connected());
  ProgramFolder folder(true);
  Program program(folder.dir.path());
  ASSERT_TRUE(program.start());
  BoxAnswerer answers({});
  const auto check = [&](const QString& name, const std::function<void()>& open) {
    open();
    const Placed w = placed(x, program, name);
    ASSERT_TRUE(w.window) << qPrintable(name);
    EXPECT_TRUE(centredWhole(w.at, x)) << qPrintable(name);
    w.window->close();
  };
  for (int round = 0; round < 2; ++round) {
    QWidget* mainMenu = waitForWindow(program, kMainMenu);
    ASSERT_NE(mainMenu, nullptr);
    const auto entry = [mainMenu](const char* name) {
      return [a = mainMenu->findChild<QAction*>(QString::fromLatin1(name))]() { a->trigger(); };
    };
    check(QStringLiteral("HelpF"), entry("Setup"));
    check(QStringLiteral("About"), entry("aboutevu"));
    buttonOf(mainMenu, "Command3D3")->click();
    QWidget* menu = waitForWindow(program, QStringLiteral("mainA"));
    ASSERT_NE(menu, nullptr);
    check(QStringLiteral("ptdata"), [menu]() { buttonOf(menu, "Command3D1")->click(); });
    check(QStringLiteral("FileManager"), [menu]() { buttonOf(menu, "Command3D3")->click(); });
    buttonOf(menu, "SSCommand4")->click();
  }
}
