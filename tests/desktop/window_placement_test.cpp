// The program's windows under a real window manager: where the desktop shows them once the
// window manager has framed and placed them. The menus and dialogs centre themselves as
// whole windows (frame included) and stay whole on the screen, every time they open.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>

#include "desktop_fixture.h"

using namespace evu;
using namespace evu::test;

namespace {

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
    waitUntil([&] { return answers.answered() >= 3; });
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
  BoxAnswerer answers;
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
