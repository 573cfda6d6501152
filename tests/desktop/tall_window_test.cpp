// Windows taller than the part of the screen that the desktop's panels leave free, on a
// low screen: the first start's main menu at its design size and the chart graphs. Each
// keeps its whole title bar on the screen, at the top of the free part, every time it
// opens, whatever the window manager makes of the program's requests. On a screen they
// fit on, they are centred as any window.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QProcess>
#include <QPushButton>

#include "desktop_fixture.h"
#include "records/testfile_io.h"
#include "shell/clear_data.h"

using namespace evu;
using namespace evu::test;

namespace {

// How often a window opens: a fault of one opening in ten shows within a run.
int openings() {
  const int n = qEnvironmentVariableIntValue("EVU_TALL_OPENINGS");
  return n > 0 ? n : 12;
}

// A chart file of three complete tests in the program's Testfiles folder, as the save
// dialog writes it; the program then holds no patient again.
void writeChartFile(Program& program, const QString& name) {
  SharedState& s = *program.context().state;
  s.PatientName = QStringLiteral("Bob Baker");
  s.DateOfBirth = QStringLiteral("01-02-1960");
  s.Sex = QStringLiteral("M");
  s.FileNumber = QStringLiteral("BOB1");
  holdCompleteChartTests(s, 3);
  ASSERT_TRUE(saveTestFile(TestFileKind::Chart, program.context(), name).ok);
  ClearData(s);
}

}  // namespace

// The first start of the program on a fresh program folder: the main menu at its design
// size (a window 720 high), the first window the program shows, before the window manager
// has framed any of its windows. Each start is a program of its own.
TEST(TallWindows, TheFirstStartsMainMenuKeepsItsTitleBarOnALowScreen) {
  XFrames x;
  ASSERT_TRUE(x.connected());
  int misplaced = 0, tall = 0;
  for (int start = 0; start < openings() / 2; ++start) {
    ProgramFolder folder(false);
    const QString exe = folder.dir.filePath(QStringLiteral("velmo-evu"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(EVU_PROGRAM_PATH), exe));
    QProcess program;
    program.start(exe, {});
    ASSERT_TRUE(program.waitForStarted());
    unsigned long menu = 0;
    waitUntil([&] { return (menu = x.clientOf(program.processId(), QStringLiteral("Main Menu"))) != 0; }, 10000);
    ASSERT_NE(menu, 0u) << "no main menu shown";
    const std::optional<XFrame> f = settledClient(x, menu, [] { return false; });
    program.kill();
    program.waitForFinished();
    ASSERT_TRUE(f);
    tall += f->frame.height() >= x.freeArea().height() ? 1 : 0;
    const ::testing::AssertionResult r = centredWhole(*f, x);
    misplaced += r ? 0 : 1;
    EXPECT_TRUE(r) << "start " << start;
  }
  std::printf("first starts' main menus misplaced: %d of %d (%d taller than the free area)\n", misplaced,
              openings() / 2, tall);
}

// The graphs of a chart file loaded through Old Patients and shown from the results
// window, opened again and again.
TEST(TallWindows, TheGraphsKeepTheirTitleBarOnALowScreenEveryTime) {
  XFrames x;
  ASSERT_TRUE(x.connected());
  ProgramFolder folder(true);
  Program program(folder.dir.path());
  ASSERT_TRUE(program.start());
  QWidget* mainMenu = waitForWindow(program, QStringLiteral("mainC"));
  ASSERT_NE(mainMenu, nullptr);
  writeChartFile(program, QStringLiteral("BOB1.evu"));
  BoxAnswerer boxes;

  buttonOf(mainMenu, "Command3D3")->click();  // Plot Eye Movements
  QWidget* menu = waitForWindow(program, QStringLiteral("mainA"));
  ASSERT_NE(menu, nullptr);
  buttonOf(menu, "Command3D3")->click();  // Old Patients
  QWidget* files = waitForWindow(program, QStringLiteral("FileManager"));
  ASSERT_NE(files, nullptr);
  auto* list = files->findChild<QListWidget*>();
  ASSERT_NE(list, nullptr);
  const QList<QListWidgetItem*> found = list->findItems(QStringLiteral("BOB1.evu"), Qt::MatchFixedString);
  ASSERT_EQ(found.size(), 1);
  list->setCurrentItem(found.first());
  files->findChild<QPushButton*>(QStringLiteral("Command1"))->click();  // Load
  waitUntil([&] { return program.context().state->TestCount == 3; });
  ASSERT_EQ(program.context().state->TestCount, 3);
  buttonOf(menu, "Option3D1")->click();  // View Tests
  QWidget* results = waitForWindow(program, QStringLiteral("dou2"));
  ASSERT_NE(results, nullptr);

  int misplaced = 0;
  for (int opening = 0; opening < openings(); ++opening) {
    buttonOf(results, "Command2")->click();  // View Graphs
    QWidget* graphs = waitForWindow(program, QStringLiteral("graph3"));
    ASSERT_NE(graphs, nullptr);
    const std::optional<XFrame> f = settled(x, graphs);
    ASSERT_TRUE(f);
    const ::testing::AssertionResult r = centredWhole(*f, x);
    misplaced += r ? 0 : 1;
    EXPECT_TRUE(r) << "opening " << opening;
    graphs->close();
    waitUntil([&] { return !program.context().windows->find(QStringLiteral("graph3")); }, 5000);
  }
  std::printf("graphs misplaced: %d of %d\n", misplaced, openings());
}
