/*
 * Drives the main menu through a fake platform. Each fixture test registers the menu's window
 * factory, opens the menu by name and checks what clicks, key presses and menu entries do to the
 * shared state, the dialogs shown, the windows opened and the settings file on disk. Typed input
 * and dialog answers are queued on the fake dialogs before the action that asks for them, and the
 * shown dialogs are read back afterwards. Reloads and unloads run as posted or deferred work, so
 * the tests call settle() before looking at the result. A last test checks ClearData on a bare
 * state.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include "common/text_codec.h"
#include "platform/window_registration.h"
#include "shell/clear_data.h"
#include "shell/main_menu.h"
#include "shell/picture_button.h"
#include "shell/settings_file.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"

using namespace evu;
using evu::test::FakePlatform;

namespace evu {
}

namespace {

// The four test-kind buttons plus SSCommand5, which opens pl1 in a later test; with no screen size
// held, each must give the same refusal.
const char* const kTestButtons[] = {"Command3D3", "Command3D1", "SSCommand2", "SSCommand4", "SSCommand5"};

// Each test gets its own FakePlatform (state, dialogs, windows, app, shell) and its own factory
// table, so nothing carries over between tests.
struct MainMenuFixture : ::testing::Test {
  FakePlatform p;
  WindowFactoryTable table;

  void SetUp() override {
    // The main menu and the two test-kind menus go into the table before useRealWindows is called,
    // so every name the tests open is present when it is handed over.
    registerMainMenu(table);
    // Stand-ins for the test-kind menus, so that "loaded" can be asked.
    for (const char* name : {"mainA", "mainB"})
      table.add(QString::fromLatin1(name), [](AppContext&) -> QWidget* { return new QWidget; });
    p.windows.useRealWindows(p.ctx, table);
  }
  // Runs any posted work and deferred deletes left by the test before the platform members are
  // destroyed.
  void TearDown() override { settle(); }

  // Looks the menu up afresh on each call because a reload replaces the widget; the result is null
  // when no menu is loaded or the window found is not a MainMenu.
  MainMenu* menu() const { return qobject_cast<MainMenu*>(p.windows.find("mainC")); }
  MainMenu* load() {
    p.windows.open("mainC");
    return menu();
  }
  // Lets posted work and deferred deletes run (never sleeps).
  void settle() {
    // Three rounds, because work run in one round can post more events or deferred deletes for the
    // next one.
    for (int i = 0; i < 3; ++i) {
      p.app.runPosted();
      QCoreApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  // Writes a settings file as an earlier run would have, so load() finds a stored size and name;
  // only AppFolder, the two sizes and the name are set, and the rest of ShellState keeps its
  // defaults. The ASSERT ends only this helper, not the calling test.
  void writeSettings(int w, int h, const QString& name = "Clinic") {
    ShellState s;
    s.AppFolder = p.state.AppFolder;
    s.ScreenWidthMm = w;
    s.ScreenHeightMm = h;
    s.HospitalName = name;
    ASSERT_FALSE(WriteSettingsFile(s).has_value());
  }
  // Fires a menu entry by its name; a missing entry fails with that name streamed into the message
  // instead of dereferencing null.
  void trigger(const char* entry) {
    QAction* a = menu()->menuEntry(QString::fromLatin1(entry));
    ASSERT_NE(a, nullptr) << entry;
    a->trigger();
  }
};

}  // namespace

TEST_F(MainMenuFixture, FirstStartWithoutSettingsFile) {
  MainMenu* m = load();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->isVisible());
  EXPECT_EQ(m->windowTitle(), "Velmo Linvara (EVU) - Main Menu");
  // Design size, centred on the 1920 x 1080 screen.
  EXPECT_EQ(m->size(), QSize(866, 720));
  // The frame's centre, title bar included, must lie within 2 pixels (summed over x and y) of the
  // centre of the 1920 x 1080 screen.
  EXPECT_LE((m->frameGeometry().center() - QPoint(960, 540)).manhattanLength(), 2);
  EXPECT_EQ(p.state.ScreenSizeEntered, 0);

  // Clearing before each click lets the assertion count exactly one refusal per button.
  for (const char* b : kTestButtons) {
    p.dialogs.clear();
    QTest::mouseClick(m->button(b), Qt::LeftButton);
    ASSERT_EQ(p.dialogs.shown().size(), 1) << b;
    EXPECT_EQ(p.dialogs.last().text(), "You must enter the screen size first");
    EXPECT_EQ(p.dialogs.last().title(), "");
  }
  for (const char* e : {"Tdist", "HPL"}) {
    p.dialogs.clear();
    trigger(e);
    ASSERT_EQ(p.dialogs.shown().size(), 1) << e;
    EXPECT_EQ(p.dialogs.last().text(), "Please first enter testing screen dimensions in mm");
  }
  EXPECT_FALSE(p.windows.opened("mainA"));
  EXPECT_FALSE(p.windows.opened("mainB"));
  EXPECT_FALSE(p.windows.opened("pl1"));
  // The refusals must not create the settings file as a side effect.
  EXPECT_FALSE(QFile::exists(settingsFilePath(p.state)));
}

TEST_F(MainMenuFixture, StartUpDefaults) {
  // These values are set before the load so the checks below show which ones loading overwrites
  // and which it leaves alone.
  p.state.IPDMm = 62;
  p.state.ChartViewMode = 0;
  p.state.LeftColorOption = p.state.RightColorOption = 2;
  p.state.PatientName = "Kept";
  MainMenu* m = load();
  EXPECT_EQ(p.state.IPDMm, 0);
  EXPECT_EQ(p.state.ChartViewMode, -1);
  EXPECT_EQ(p.state.PLMetricLabels, -1);
  EXPECT_EQ(p.state.LeftColorOption, 1);
  EXPECT_EQ(p.state.RightColorOption, 1);
  EXPECT_EQ(p.state.MergeNotPenMode, 12);
  EXPECT_EQ(p.state.CopyPenMode, 13);
  EXPECT_EQ(p.state.MergePenMode, 15);
  EXPECT_NE(p.state.FillerBase, 0);
  EXPECT_EQ(p.state.EncodedAboutTexts.size(), 5);
  // Shrink returns an empty optional for text it cannot read, so each encoded text must be
  // readable.
  for (const QString& t : p.state.EncodedAboutTexts) EXPECT_TRUE(Shrink(t).has_value());
  EXPECT_TRUE(Shrink(p.state.EncodedViewLabel).has_value());
  EXPECT_EQ(p.state.TitleCaption, *Shrink(p.state.EncodedTitle));
  EXPECT_EQ(m->button("SSCommand1")->text(), p.state.TitleCaption);
  EXPECT_EQ(m->button("SSCommand3")->text(), *Shrink(p.state.EncodedSubtitle));
  EXPECT_TRUE(p.state.AppFolder.endsWith('/'));
  EXPECT_EQ(p.state.PatientName, "Kept");  // loading clears nothing else
}

TEST_F(MainMenuFixture, ScreenSizeBelowMinimumWritesNothing) {
  load();
  // Two answers are queued, width first and then height.
  p.dialogs.type("249");
  p.dialogs.type("300");
  trigger("ESD");
  EXPECT_EQ(p.dialogs.last().text(), "minimum screen dimensions required are 250mm x 250mm");
  // Width prompt, height prompt and the limit message; with no size held there is no "current
  // dimensions" question before them.
  EXPECT_EQ(p.dialogs.shown().size(), 3);  // no question first: no size held
  EXPECT_FALSE(QFile::exists(settingsFilePath(p.state)));
  EXPECT_EQ(p.state.ScreenSizeEntered, 0);

  p.dialogs.clear();
  p.dialogs.type("300");
  p.dialogs.type("40000");
  trigger("ESD");
  EXPECT_EQ(p.dialogs.last().text(), "maximum screen dimensions allowed are 32767mm x 32767mm");
  EXPECT_FALSE(QFile::exists(settingsFilePath(p.state)));

  // A width of zero, an empty answer or non-numeric text ends the entry after its single prompt,
  // with no message and no reload.
  for (const char* silent : {"0", "", "abc"}) {
    p.dialogs.clear();
    p.dialogs.type(silent);
    trigger("ESD");
    EXPECT_EQ(p.dialogs.shown().size(), 1) << silent;
  }
  EXPECT_EQ(p.windows.countOf("reload", "mainC"), 0);
}

TEST_F(MainMenuFixture, ScreenSizeIsStoredRoundedAndTheMenuReloadsAtSixtyByEightySeven) {
  load();
  // 300.5 is stored as 300, and the leading blank in " 250" is accepted.
  p.dialogs.type("300.5");
  p.dialogs.type(" 250");
  trigger("ESD");
  EXPECT_EQ(p.dialogs.last().text(), "Sceen Dimensions Saved");
  EXPECT_EQ(p.state.ScreenWidthMm, 300);
  EXPECT_EQ(p.state.ScreenHeightMm, 250);
  EXPECT_EQ(p.state.ScreenSizeEntered, -1);
  EXPECT_EQ(p.windows.countOf("reload", "mainC"), 1);
  settle();

  MainMenu* m = menu();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->isVisible());
  // 0.60 x 1920 = 1152 and 0.87 x 1080 = 939.6, which comes out as 940.
  EXPECT_EQ(m->size(), QSize(1152, 940));  // 60% of 1920, 87% of 1080
  EXPECT_LE((m->frameGeometry().center() - QPoint(960, 540)).manhattanLength(), 2);
  // Controls and fonts follow the width ratio.
  const double rx = 1152.0 / 866.0;
  PictureButton* chart = m->button("Command3D3");
  EXPECT_NEAR(chart->x(), 120 * rx, 1.0);
  // 14.25 x 1152 x 15 / 12990 is about 18.96 points.
  EXPECT_NEAR(chart->font().pointSizeF(), 14.25 * 1152 * 15 / 12990, 0.01);

  // The file holds the rounded size; a second entry asks first.
  SharedState check;
  check.AppFolder = p.state.AppFolder;
  ReadHN(check);
  EXPECT_EQ(check.ScreenWidthMm, 300);
  EXPECT_EQ(check.ScreenHeightMm, 250);

  p.dialogs.clear();
  // Answering No to the question ends the entry, so that question is the only dialog shown.
  p.dialogs.answer(MsgAnswer::No);
  trigger("ESD");
  ASSERT_EQ(p.dialogs.shown().size(), 1);
  EXPECT_EQ(p.dialogs.last().text(),
            "The current screen dimensions are:  300mm horizontal &  250mm vertical.\r\n\r\n"
            "Do you want to enter new screen dimensions?\r\n");
  EXPECT_EQ(p.dialogs.last().title(), "Velmo EVU");
}

TEST_F(MainMenuFixture, SavedSizeReloadsCentredAtStart) {
  // The menu keeps the same size as after an entry; 1107 / 622 is about 1.780, which is the aspect
  // taken from the stored size.
  writeSettings(1107, 622, "Eye Unit");
  MainMenu* m = load();
  EXPECT_EQ(p.state.ScreenSizeEntered, -1);
  EXPECT_EQ(p.state.HospitalName, "Eye Unit");
  EXPECT_EQ(m->size(), QSize(1152, 940));
  EXPECT_NEAR(p.state.ScreenAspect, 1.78, 0.005);
}

TEST_F(MainMenuFixture, ScreenSizeThatCannotBeSavedIsKeptAndReported) {
  load();
  // The settings file's place is taken by a folder: it cannot be replaced.
  ASSERT_TRUE(QDir(p.state.AppFolder).mkdir("Hospital.dat"));
  p.dialogs.type("400");
  p.dialogs.type("300");
  trigger("ESD");
  EXPECT_FALSE(p.dialogs.sawText("Sceen Dimensions Saved"));
  EXPECT_TRUE(p.dialogs.last().text().contains("Hospital.dat"));
  EXPECT_EQ(p.state.ScreenWidthMm, 400);
  EXPECT_EQ(p.state.ScreenSizeEntered, -1);
  EXPECT_EQ(p.windows.countOf("reload", "mainC"), 0);
  EXPECT_EQ(menu()->size(), QSize(1152, 940));  // sized in place for this run

  // A hospital name that cannot be written is still taken for this run.
  p.dialogs.clear();
  p.dialogs.type("New Name");
  trigger("HPL");
  EXPECT_FALSE(p.dialogs.sawText("Hospital Name Saved"));
  EXPECT_EQ(p.state.HospitalName, "New Name");
}

TEST_F(MainMenuFixture, HospitalNameEntry) {
  writeSettings(400, 300, "");
  load();
  EXPECT_EQ(p.state.HospitalName, "");
  // No answer is queued, so the input box is cancelled; the state takes the name shown in the
  // prompt while the file keeps its empty name.
  trigger("HPL");  // cancelled
  EXPECT_EQ(p.state.HospitalName, "Corvane Ltd.");
  EXPECT_EQ(p.dialogs.last().text(), "Current Hospital Name:\rCorvane Ltd.\r\rPlease Enter Hospital Name:");
  EXPECT_EQ(p.dialogs.last().input.proposed, "");
  SharedState file;
  file.AppFolder = p.state.AppFolder;
  ReadHN(file);
  EXPECT_EQ(file.HospitalName, "");  // nothing written

  // The name is rejected and the message quotes the offending character; the held name stays as it
  // was.
  p.dialogs.type("Bad*Name");
  trigger("HPL");
  EXPECT_TRUE(p.dialogs.last().text().contains("\"*\""));
  EXPECT_EQ(p.state.HospitalName, "Corvane Ltd.");

  // Surrounding blanks are trimmed before the name is stored and written, and the stored screen
  // width stays in the file next to it.
  p.dialogs.type("  North Eye Unit ");
  trigger("HPL");
  EXPECT_EQ(p.dialogs.last().text(), "Hospital Name Saved");
  EXPECT_EQ(p.dialogs.last().title(), "Velmo EVU");
  ReadHN(file);
  EXPECT_EQ(file.HospitalName, "North Eye Unit");
  EXPECT_EQ(file.ScreenWidthMm, 400);

  // Blanks only are an answer: the name becomes empty and is saved so.
  p.dialogs.type("   ");
  trigger("HPL");
  EXPECT_EQ(p.dialogs.last().text(), "Hospital Name Saved");
  EXPECT_EQ(p.state.HospitalName, "");
  ReadHN(file);
  EXPECT_EQ(file.HospitalName, "");
  EXPECT_EQ(file.ScreenWidthMm, 400);
}

TEST_F(MainMenuFixture, TestButtonsOpenTheirMenus) {
  writeSettings(400, 300);
  MainMenu* m = load();
  struct Case { const char* button; const char* kind; const char* menu; } cases[] = {
      {"Command3D3", "Quor", "mainA"}, {"SSCommand2", "Torsion", "mainA"},
      {"Command3D1", "BSV", "mainB"},  {"SSCommand4", "UFF", "mainB"}};
  for (const auto& c : cases) {
    p.windows.clear();
    // Reset on every pass, so each click is judged on its own effect on the patient, test data and
    // the two click-only settings.
    p.state.PatientEntered = 1;
    p.state.PatientName = "Held";
    p.state.LastTestIndex = 2;
    p.state.DeviationLineVertical = -1;
    p.state.UFOFEye = "OS";
    QTest::mouseClick(m->button(c.button), Qt::LeftButton);
    EXPECT_EQ(p.state.TestKind, c.kind);
    EXPECT_TRUE(p.windows.opened(c.menu)) << c.button;
    EXPECT_FALSE(p.windows.openedModal(c.menu));
    EXPECT_EQ(p.state.PatientName, "");  // the held patient was cleared
    EXPECT_EQ(p.state.TestInfo.columns(), 3);
    EXPECT_TRUE(m->isVisible());  // stays open beneath
  }
  // Each pass resets both values, so only the last click (SSCommand4, the UFF kind) shows here: it
  // leaves DeviationLineVertical at -1 and sets UFOFEye to OD.
  EXPECT_EQ(p.state.DeviationLineVertical, -1);  // set only for the deviation click
  EXPECT_EQ(p.state.UFOFEye, "OD");

  // A key press on the button acts without the click's extra settings.
  p.state.DeviationLineVertical = -1;
  p.state.UFOFEye = "OS";
  m->button("SSCommand2")->setFocus();
  // Return on the focused button and the U key on SSCommand4 pick the test kind just as a click
  // does.
  QTest::keyClick(m->button("SSCommand2"), Qt::Key_Return);
  EXPECT_EQ(p.state.TestKind, "Torsion");
  EXPECT_EQ(p.state.DeviationLineVertical, -1);
  QTest::keyClick(m->button("SSCommand4"), Qt::Key_U);
  EXPECT_EQ(p.state.TestKind, "UFF");
  EXPECT_EQ(p.state.UFOFEye, "OS");
}

TEST_F(MainMenuFixture, AcuityButtonUnloadsTheMenuAndKeepsThePatient) {
  writeSettings(400, 300);
  MainMenu* m = load();
  p.state.PatientEntered = 1;
  p.state.PatientName = "Held";
  p.state.TestKind = "BSV";
  QTest::mouseClick(m->button("SSCommand5"), Qt::LeftButton);
  // The acuity button asks nothing, even with a held patient, and the patient and test kind
  // survive the unload.
  EXPECT_TRUE(p.dialogs.shown().isEmpty());
  settle();
  EXPECT_TRUE(p.windows.opened("pl1"));
  EXPECT_EQ(p.state.PatientName, "Held");
  EXPECT_EQ(p.state.TestKind, "BSV");
  EXPECT_EQ(p.app.quitCount, 0);
  // The acuity set-up is not in this build: the menu comes back instead of no window.
  EXPECT_NE(menu(), nullptr);
}

TEST_F(MainMenuFixture, OtherEntries) {
  load();
  // Setup and aboutevu show no message; they only open the help and about windows.
  trigger("CPW");
  EXPECT_EQ(p.dialogs.last().text(), "You have no authority to use this program");
  trigger("Setup");
  trigger("aboutevu");
  EXPECT_TRUE(p.windows.opened("HelpF"));
  EXPECT_TRUE(p.windows.opened("About"));
}

TEST_F(MainMenuFixture, ExitEmptiesWorkAndAsksAboutColours) {
  writeSettings(400, 300);
  load();
  // Plain files in the work folder are removed on exit, while subfolders such as keep stay.
  QFile(p.path("work/temp.evu")).open(QIODevice::WriteOnly);
  QDir(p.path("work")).mkdir("keep");
  p.state.ColorsChanged = -1;
  // With ColorsChanged at -1 and the answer Yes, exit asks the colour question, saves the colours
  // to the settings file and then reports the save.
  p.state.RightBallColor = " 1, 2, 3";
  p.dialogs.answer(MsgAnswer::Yes);
  trigger("Exit");
  ASSERT_GE(p.dialogs.shown().size(), 2);
  EXPECT_EQ(p.dialogs.shown()[0].text(), "Before exiting would you like to save changed test screen colors");
  EXPECT_EQ(p.dialogs.shown()[0].title(), "Velmo EVU");
  EXPECT_EQ(p.dialogs.shown()[0].message.buttons, MsgButtons::YesNo);
  EXPECT_EQ(p.dialogs.shown()[1].text(), "New test screen colors saved");
  EXPECT_FALSE(QFile::exists(p.path("work/temp.evu")));
  EXPECT_TRUE(QDir(p.path("work/keep")).exists());
  EXPECT_EQ(p.app.quitCount, 1);
  // The fake shell records the taskbar and restore calls made on the way out, in this order.
  EXPECT_EQ(p.shell.calls, QStringList({"showTaskbar", "showTaskbar", "restore"}));
  SharedState file;
  file.AppFolder = p.state.AppFolder;
  ReadHN(file);
  EXPECT_EQ(file.RightBallColor, " 1, 2, 3");
}

TEST_F(MainMenuFixture, ExitButtonAndCloseBoxRunTheSameSteps) {
  MainMenu* m = load();
  // Exit still finishes when the work folder does not exist at all.
  QDir(p.path("work")).removeRecursively();  // a missing folder is no obstacle
  p.state.ColorsChanged = -1;
  // Answering No to the colour question means it is the only dialog, and the quit still happens.
  p.dialogs.answer(MsgAnswer::No);
  QTest::mouseClick(m->button("Command3D4"), Qt::LeftButton);
  EXPECT_EQ(p.dialogs.shown().size(), 1);
  EXPECT_EQ(p.app.quitCount, 1);

  // A second platform gives a fresh menu, so the close box can be tested apart from the menu
  // already quit above.
  FakePlatform q;
  WindowFactoryTable t2;
  registerMainMenu(t2);
  q.windows.useRealWindows(q.ctx, t2);
  q.windows.open("mainC");
  QFile(q.path("work/a.tmp")).open(QIODevice::WriteOnly);
  // close() returns true, which means the close was accepted and ran the same steps as Exit: one
  // quit and the work file removed.
  EXPECT_TRUE(q.windows.find("mainC")->close());
  EXPECT_EQ(q.app.quitCount, 1);
  EXPECT_FALSE(QFile::exists(q.path("work/a.tmp")));
  // Drains q's posted work and deferred deletes before q goes out of scope.
  q.app.runPosted();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(MainMenuFixture, ExitAsksAboutUnsavedTestsOfAnOpenTestMenu) {
  writeSettings(400, 300);
  MainMenu* m = load();
  QTest::mouseClick(m->button("Command3D3"), Qt::LeftButton);
  ASSERT_TRUE(p.windows.isLoaded("mainA"));
  p.state.TestCount = 1;
  p.state.ChartUnsaved = 1;
  QFile(p.path("work/temp.evu")).open(QIODevice::WriteOnly);

  p.dialogs.answer(MsgAnswer::Cancel);
  // The close box is refused, with no quit and nothing deleted.
  EXPECT_FALSE(m->close());  // close box: Cancel keeps the program running
  EXPECT_EQ(p.dialogs.last().text(), "This will clear PEM test data");
  EXPECT_EQ(p.dialogs.last().title(), "Velmo EVU");
  EXPECT_EQ(p.dialogs.last().message.buttons, MsgButtons::OkCancel);
  // OK throws the unsaved tests away: Return keeps them.
  EXPECT_EQ(p.dialogs.last().message.defaultAnswer, std::optional<MsgAnswer>(MsgAnswer::Cancel));
  EXPECT_EQ(p.app.quitCount, 0);
  EXPECT_TRUE(QFile::exists(p.path("work/temp.evu")));
  EXPECT_TRUE(m->isVisible());

  // Ok clears the unsaved tests, and the exit runs to its end.
  p.dialogs.answer(MsgAnswer::Ok);
  trigger("Exit");
  EXPECT_EQ(p.app.quitCount, 1);
  EXPECT_FALSE(QFile::exists(p.path("work/temp.evu")));
}

TEST(ClearData, EmptiesThePatientAndKeepsResultsAndSettings) {
  SharedState s;
  s.PatientName = "A";
  s.FileNumber = "1234";
  s.TestKind = "Quor";
  s.LastTestIndex = 3;
  // Two columns here; after ClearData the test info has four, so the reset size comes from
  // ClearData and not from the old state.
  s.TestInfo.reset(2);
  s.TestInfo.Number[0] = "1";
  s.TestCount = 2;
  s.PatientEntered = 1;
  s.ChartUnsaved = 1;
  s.FieldUnsaved = 1;
  s.BallStepPx = 0.8f;
  s.IPDMm = 60;
  s.UFOFEye = "OS";
  s.HospitalName = "H";
  s.RightBallColor = "c";
  ClearData(s);
  EXPECT_EQ(s.PatientName, "");
  EXPECT_EQ(s.FileNumber, "");
  EXPECT_EQ(s.TestKind, "");
  EXPECT_EQ(s.TestInfo.columns(), 4);
  EXPECT_EQ(s.TestInfo.Number[0], "");
  EXPECT_EQ(s.TestCount, 0);
  EXPECT_EQ(s.LastTestIndex, 0);
  EXPECT_EQ(s.PatientEntered, 0);
  EXPECT_EQ(s.ChartUnsaved, 0);
  EXPECT_EQ(s.BallStepPx, 0.0f);
  // FieldUnsaved, IPD, eye, hospital name and colours come through untouched, while the patient,
  // the test data and the chart flag are cleared.
  EXPECT_EQ(s.FieldUnsaved, 1);
  EXPECT_EQ(s.IPDMm, 60);
  EXPECT_EQ(s.UFOFEye, "OS");
  EXPECT_EQ(s.HospitalName, "H");
  EXPECT_EQ(s.RightBallColor, "c");
}
