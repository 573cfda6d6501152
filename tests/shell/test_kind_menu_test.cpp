/*
 * Tests the test-kind menu in its chart and field forms against a fake platform. Each test presses
 * buttons found by object name and then checks three things: the message boxes the fake recorded,
 * the windows it was asked to open (by name, and whether modal), and the fields changed in the
 * shared state. Some tests register the real window factories, so the router builds real windows;
 * they follow a full patient flow or compare widget grabs pixel by pixel. The free rule functions
 * for the speed file and the shown test index are checked directly, without a widget.
 */
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

#include "platform/window_registration.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"
#include "shell/test_kind_menu.h"
#include "shell/test_kind_menu_rules.h"

using namespace evu;
using evu::test::FakePlatform;

namespace {

// Fixture owning a fake platform whose state, dialogs, windows and shell stand in for the
// application's; every helper works on that one instance.
class TestKindMenuTest : public ::testing::Test {
 protected:
  // Each test starts with kind "Quor" unless it sets another kind before opening a menu, since the
  // menu reads the kind when it is built.
  void SetUp() override { fp.state.TestKind = QStringLiteral("Quor"); }
  // Builds the menu directly from a spec rather than through the router; it is shown so mouse and
  // key events reach its children. The test owns it, so it is destroyed at the end of the test.
  std::unique_ptr<TestKindMenu> openMenu(bool field) {
    auto m = std::make_unique<TestKindMenu>(fp.ctx, field ? TestKindMenuSpec::forField() : TestKindMenuSpec::forChart());
    m->show();
    return m;
  }
  // The chart menu as the router opens it, a real window over the fakes.
  QWidget* openRealChartMenu() {
    // Registers into the member table, not a local one, because the real windows keep using it
    // after this call returns.
    registerTestKindMenus(table_);
    fp.windows.useRealWindows(fp.ctx, table_);
    fp.windows.open(QStringLiteral("mainA"));
    return fp.windows.find(QStringLiteral("mainA"));
  }
  // Writes under the fake platform's folder; on failure the ASSERT ends only this helper, not the
  // calling test.
  void writeFile(const QString& relative, const QByteArray& bytes) {
    QFile f(fp.path(relative));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  template <typename T = QAbstractButton>
  static T* entry(QWidget* m, const char* name) {
    return m->findChild<T*>(QString::fromLatin1(name));
  }
  static void click(QWidget* m, const char* name) { QTest::mouseClick(entry(m, name), Qt::LeftButton); }
  // A patient with `n` tests, the newest complete and not saved.
  void holdTests(int n) {
    // Sets the entered flags so the menu's patient and test-data checks pass. With n = 3,
    // LastTestIndex is 2 and test numbers are "1", "2", "3", so the newest test shows as number 3.
    // Both eye-done flags are -1, the value the tests treat as done.
    SharedState& s = fp.state;
    s.PatientName = QStringLiteral("Ada Lovelace");
    s.PatientEntered = 1;
    s.TestDataEntered = 1;
    s.TestCount = n;
    s.LastTestIndex = n - 1;
    s.TestInfo.reset(n);
    for (int i = 0; i < n; ++i) s.TestInfo.Number[i] = QString::number(i + 1);
    s.RightEyeDone = -1;
    s.LeftEyeDone = -1;
    s.RightTested = QStringLiteral("OD");
    s.LeftTested = QStringLiteral("OS");
    s.ChartUnsaved = 1;
  }

  WindowFactoryTable table_;  // outlives the real windows made from it
  // Declared after the table, so it is destroyed first and its real windows go before the
  // factories that built them.
  FakePlatform fp;
};

// The run option checks the patient before the test data, and it opens no window while either is
// missing.
TEST_F(TestKindMenuTest, RunOptionRemindsOfPatientAndTestData) {
  auto m = openMenu(false);
  click(m.get(), "Option3D4");
  EXPECT_EQ(fp.dialogs.last().text(), QStringLiteral("Enter patient data first"));
  EXPECT_EQ(fp.dialogs.last().title(), QStringLiteral("EVU"));
  fp.state.PatientEntered = 1;
  click(m.get(), "Option3D4");
  EXPECT_EQ(fp.dialogs.last().text(), QStringLiteral("Enter test data first"));
  EXPECT_EQ(fp.dialogs.last().title(), QStringLiteral("EVU"));
  EXPECT_TRUE(fp.windows.calls().isEmpty());
}

// The newest test is complete, so running asks whether to repeat it, numbered from
// TestInfo.Number[2]. The first answer is No and opens nothing; the second click, answered Yes as
// marked, opens the test window once, not modal.
TEST_F(TestKindMenuTest, ChartMenuAsksBeforeRepeatingACompleteTest) {
  holdTests(3);
  auto m = openMenu(false);
  fp.dialogs.answer(MsgAnswer::No);
  click(m.get(), "Option3D4");
  EXPECT_EQ(fp.dialogs.last().text(), QStringLiteral("Would you like to repeat test no:  3"));
  EXPECT_EQ(fp.dialogs.last().title(), QStringLiteral("Velmo EVU"));
  EXPECT_EQ(fp.dialogs.last().message.icon, MsgIcon::None);
  EXPECT_EQ(fp.dialogs.last().message.buttons, MsgButtons::YesNoCancel);
  EXPECT_FALSE(fp.windows.opened(QStringLiteral("TestRtN")));
  click(m.get(), "Option3D4");  // Yes
  EXPECT_EQ(fp.windows.countOf(QStringLiteral("open"), QStringLiteral("TestRtN")), 1);
  EXPECT_FALSE(fp.windows.openedModal(QStringLiteral("TestRtN")));
}

// LeftEyeDone = 0 leaves the newest test incomplete, so no repeat question comes and the Torsion
// window opens at once. The Return key checks the option and acts once. A click on the already
// checked option acts again, so each press counts, not each change of the checked state.
TEST_F(TestKindMenuTest, EnterOnTheRunOptionActsAsAClickOncePerPress) {
  holdTests(1);
  fp.state.TestKind = QStringLiteral("Torsion");
  fp.state.LeftEyeDone = 0;
  auto m = openMenu(false);
  auto* run = entry(m.get(), "Option3D4");
  QTest::keyClick(run, Qt::Key_Return);
  EXPECT_TRUE(run->isChecked());
  EXPECT_EQ(fp.windows.countOf(QStringLiteral("open"), QStringLiteral("Radial9D")), 1);
  click(m.get(), "Option3D4");  // a click on the chosen option acts once more
  EXPECT_EQ(fp.windows.countOf(QStringLiteral("open"), QStringLiteral("Radial9D")), 2);
  EXPECT_FALSE(entry(m.get(), "Option3D1")->isChecked());
}

// The results window opens modal on every click. The eye checks run before it opens: with only the
// left eye untested, the message names the left eye; with neither eye tested, both. Neither case
// adds an open.
TEST_F(TestKindMenuTest, ViewOptionOpensTheResultsOncePerClick) {
  holdTests(2);
  auto m = openMenu(false);
  click(m.get(), "Option3D1");
  EXPECT_EQ(fp.windows.countOf(QStringLiteral("open"), QStringLiteral("dou2")), 1);
  EXPECT_TRUE(fp.windows.openedModal(QStringLiteral("dou2")));
  EXPECT_FALSE(entry(m.get(), "Option3D4")->isChecked());

  // A loaded radial chart shows in the same results window.
  fp.state.TestKind = QStringLiteral("Velmo");
  click(m.get(), "Option3D1");
  EXPECT_EQ(fp.windows.countOf(QStringLiteral("open"), QStringLiteral("dou2")), 2);

  fp.state.LeftTested.clear();
  click(m.get(), "Option3D1");
  EXPECT_EQ(fp.dialogs.last().text(), QStringLiteral("Test left eye first"));
  fp.state.RightTested.clear();
  click(m.get(), "Option3D1");
  EXPECT_EQ(fp.dialogs.last().text(), QStringLiteral("Test both eyes first"));
  EXPECT_EQ(fp.windows.countOf(QStringLiteral("open"), QStringLiteral("dou2")), 2);
}

// The field view option works down its reminders in turn. No tests at all gives "First perform
// test". A pending test with neither eye done asks for both eyes, and one with only the right eye
// done asks for the left. In both, the test number comes from TestCount (2). Only once nothing is
// pending and both eyes are done does DUFOF open, modal.
TEST_F(TestKindMenuTest, FieldMenuViewOptionReminders) {
  fp.state.TestKind = QStringLiteral("UFF");
  auto m = openMenu(true);
  click(m.get(), "Option3D5");
  EXPECT_EQ(fp.dialogs.last().text(), QStringLiteral("First perform test"));
  EXPECT_EQ(fp.dialogs.last().title(), QStringLiteral("Velmo EVU"));
  fp.state.TestCount = 2;
  fp.state.UFOFTestPending = -1;
  fp.state.RightEyeDone = 0;
  fp.state.LeftEyeDone = 0;
  click(m.get(), "Option3D5");
  EXPECT_EQ(fp.dialogs.last().text(), QStringLiteral("Please perform both eyes test no   2"));
  EXPECT_EQ(fp.dialogs.last().title(), QStringLiteral("EVU - UFOF"));
  fp.state.RightEyeDone = -1;
  click(m.get(), "Option3D5");
  EXPECT_EQ(fp.dialogs.last().text(), QStringLiteral("Please perform left test no   2"));
  EXPECT_TRUE(fp.windows.calls().isEmpty());
  fp.state.UFOFTestPending = 0;
  fp.state.LeftEyeDone = -1;
  click(m.get(), "Option3D5");
  EXPECT_EQ(fp.windows.countOf(QStringLiteral("open"), QStringLiteral("DUFOF")), 1);
  EXPECT_TRUE(fp.windows.openedModal(QStringLiteral("DUFOF")));
}

// Test data needs a patient first; once PatientEntered is set, the test-data window opens
// modeless.
TEST_F(TestKindMenuTest, TestDataAskForAPatientFirst) {
  auto m = openMenu(false);
  click(m.get(), "Command3D2");
  EXPECT_EQ(fp.dialogs.last().text(), QStringLiteral("Please enter the patient data first"));
  EXPECT_EQ(fp.dialogs.last().title(), QStringLiteral("EVU"));
  fp.state.PatientEntered = 1;
  click(m.get(), "Command3D2");
  EXPECT_TRUE(fp.windows.opened(QStringLiteral("ttdata")));
  EXPECT_FALSE(fp.windows.openedModal(QStringLiteral("ttdata")));
}

// Both the buttons and the menu-bar actions are found by object name. The backup action only shows
// a refusal: it records no window call.
TEST_F(TestKindMenuTest, EntriesOpenTheirWindowsByName) {
  auto m = openMenu(true);
  click(m.get(), "Command3D1");
  EXPECT_TRUE(fp.windows.opened(QStringLiteral("ptdata")));
  click(m.get(), "Command3D3");
  EXPECT_TRUE(fp.windows.openedModal(QStringLiteral("FileManager")));
  auto* bar = m->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QAction* backup = m->findChild<QAction*>(QStringLiteral("BackFiles"));
  QAction* about = m->findChild<QAction*>(QStringLiteral("aboutevu"));
  ASSERT_TRUE(backup && about);
  EXPECT_EQ(backup->text(), QStringLiteral("&Back-up Files"));
  // Counting calls before the trigger shows that the backup adds none.
  const int before = static_cast<int>(fp.windows.calls().size());
  backup->trigger();
  EXPECT_EQ(fp.dialogs.last().text(), QStringLiteral("No external backup allowed"));
  EXPECT_TRUE(fp.dialogs.last().title().isEmpty());  // the application title
  EXPECT_EQ(fp.windows.calls().size(), before);      // nothing copied, nothing opened
  about->trigger();
  EXPECT_TRUE(fp.windows.opened(QStringLiteral("About")));
}

// Opening the field menu reads speed.dat and takes its last number (0.8), then sets the meridian,
// hatch and icon-folder defaults. It also hides the taskbar and sets the screen saver through the
// shell. The kind name (BSV) goes into the first option's caption.
TEST_F(TestKindMenuTest, FieldMenuOpeningReadsSpeedFileLastNumberWins) {
  writeFile(QStringLiteral("speed.dat"), "0.5,1.5\r\n0.8\r\n");
  fp.state.TestKind = QStringLiteral("BSV");
  auto m = openMenu(true);
  EXPECT_FLOAT_EQ(fp.state.BallStepPx, 0.8f);
  EXPECT_EQ(fp.state.EveryOtherMeridian, -1);
  EXPECT_EQ(fp.state.ReverseHatchedArea, 0);
  EXPECT_EQ(fp.state.IconFolder, fp.ctx.programFolder + QLatin1Char('/'));
  EXPECT_EQ(entry(m.get(), "Option3D1")->text(), QStringLiteral("Test Field of &BSV"));
  EXPECT_TRUE(fp.shell.taskbarHidden);
  EXPECT_TRUE(fp.shell.screenSaverSet);
}

// before is the step already held: it is kept only when the content holds no number at all (empty,
// "fast"). Words after a number are skipped, so "0.9,fast" gives 0.9. An unusable last number
// gives 0.2 even when earlier ones were good. "0.7,3.1" keeps 3.1 and "0.7,3.2" falls back, so the
// upper limit lies between them.
TEST(TestKindMenuRules, SpeedFileGuard) {
  struct Case {
    const char* content;
    float before;
    float after;
  };
  // The last number wins; one that is no usable step (beyond what the speed keys reach,
  // 0, negative, not finite) gives the default 0.2.
  for (const Case& c : {Case{"0.5,1.5\n0.8\n", 0, 0.8f}, Case{"", 0.3f, 0.3f}, Case{"0.4 0.6", 0, 0.6f},
                        Case{"0.7\n-1\n", 0, 0.2f}, Case{"0.7,0", 0, 0.2f}, Case{"0.7,nan", 0, 0.2f},
                        Case{"0.7,inf", 0, 0.2f}, Case{"0.7,1e9", 0, 0.2f}, Case{"0.7,51", 0, 0.2f},
                        Case{"0.7,50", 0, 0.2f}, Case{"0.7,3.1", 0, 3.1f}, Case{"0.7,3.2", 0.5f, 0.2f},
                        Case{"fast", 0.3f, 0.3f}, Case{"0.9,fast", 0, 0.9f}})
    EXPECT_FLOAT_EQ(ballStepFromSpeedFile(QByteArray(c.content), c.before), c.after) << c.content;
  // A folder with no readable speed file returns the passed step unchanged.
  EXPECT_FLOAT_EQ(readSpeedFile(QStringLiteral("/nonexistent-folder"), 0.25f), 0.25f);
}

// For the field kind with a pending test, 3 tests show index 1, 1 test shows 0, and none shows -1.
// Any other kind returns the given index (7) untouched.
TEST(TestKindMenuRules, FieldMenuStartsOnTheNewestTestRun) {
  SharedState s;
  s.TestKind = QStringLiteral("UFF");
  s.TestCount = 3;
  s.UFOFTestPending = -1;
  EXPECT_EQ(fieldMenuShownTestIndex(s, 7), 1);
  s.TestCount = 1;
  EXPECT_EQ(fieldMenuShownTestIndex(s, 7), 0);
  s.TestCount = 0;
  EXPECT_EQ(fieldMenuShownTestIndex(s, 7), -1);
  s.TestKind = QStringLiteral("Quor");
  EXPECT_EQ(fieldMenuShownTestIndex(s, 7), 7);
}

// The window title, the header button and the run option all take their captions from the kind.
// Opening the Torsion chart menu also sets DeviationViewInPd to -1.
TEST_F(TestKindMenuTest, CaptionsFollowTheKind) {
  fp.state.TestKind = QStringLiteral("Torsion");
  auto m = openMenu(false);
  EXPECT_EQ(m->windowTitle(), QStringLiteral("Velmo EVU - Measure Deviation - Velmo Test"));
  EXPECT_EQ(entry(m.get(), "SSCommand3")->text(), QStringLiteral("EVU - Measure Deviation"));
  EXPECT_EQ(entry(m.get(), "Option3D4")->text(), QStringLiteral("&Measure Deviation"));
  EXPECT_EQ(fp.state.DeviationViewInPd, -1);
  fp.state.TestKind = QStringLiteral("UFF");
  auto f = openMenu(true);
  EXPECT_EQ(f->windowTitle(), QStringLiteral("Velmo EVU - Uniocular Field of Fixation (UFOF) Test"));
  EXPECT_EQ(entry(f.get(), "Option3D1")->text(), QStringLiteral("Test &UFOF"));
}

// The twips per mm are chosen so the screen is 1920 by 1080 pixels at 15 twips a pixel. The width
// is 60% of 1920 = 1152, and the height 87% of 1080 = 939.6, which rounds to 940. The aspect is
// taken from the millimetre sizes.
TEST_F(TestKindMenuTest, SizedTo60By87PercentOfTheScreen) {
  SharedState& s = fp.state;
  s.ScreenWidthMm = 500;
  s.ScreenHeightMm = 300;
  s.TwipsPerMmX = 1920.0 * 15 / 500;
  s.TwipsPerMmY = 1080.0 * 15 / 300;
  auto m = openMenu(false);
  EXPECT_EQ(m->width(), 1152);
  EXPECT_EQ(m->height(), 940);
  EXPECT_FLOAT_EQ(s.ScreenAspect, 500.f / 300.f);
}

TEST_F(TestKindMenuTest, LeavingWithUnsavedTestsAsksAndCancelChangesNothing) {
  holdTests(2);
  fp.state.LeftEyeDone = 0;  // a new test was started: the complete test 1 is still unsaved
  writeFile(QStringLiteral("work/temp.evu"), "scratch");
  auto m = openMenu(false);
  // A copy of the state taken before leaving lets the test prove that Cancel changed nothing.
  const SharedState before = fp.state;
  fp.dialogs.answer(MsgAnswer::Cancel);
  click(m.get(), "SSCommand4");
  EXPECT_EQ(fp.dialogs.last().text(), QStringLiteral("This will clear PEM test data"));
  EXPECT_EQ(fp.dialogs.last().message.icon, MsgIcon::None);
  EXPECT_EQ(fp.dialogs.last().title(), QStringLiteral("Velmo EVU"));
  EXPECT_EQ(fp.dialogs.last().message.buttons, MsgButtons::OkCancel);
  // OK throws the unsaved tests away: Return keeps them.
  EXPECT_EQ(fp.dialogs.last().message.defaultAnswer, std::optional<MsgAnswer>(MsgAnswer::Cancel));
  EXPECT_TRUE(m->isVisible());
  EXPECT_TRUE(QFile::exists(fp.path(QStringLiteral("work/temp.evu"))));
  EXPECT_EQ(fp.state.TestCount, before.TestCount);
  EXPECT_EQ(fp.state.TestInfo, before.TestInfo);
  // Running posted tasks after Cancel shows that no return to the main window was queued.
  fp.app.runPosted();
  EXPECT_FALSE(fp.windows.opened(QStringLiteral("mainC")));

  // OK hides the menu, deletes the scratch file but keeps its folder, and empties the tests while
  // keeping the patient. TestInfo keeps its two columns with every cell emptied. The main window
  // opens only once posted tasks run, so the switch is deferred.
  click(m.get(), "SSCommand4");  // OK
  EXPECT_FALSE(m->isVisible());
  EXPECT_FALSE(QFile::exists(fp.path(QStringLiteral("work/temp.evu"))));
  EXPECT_TRUE(QDir(fp.path(QStringLiteral("work"))).exists());
  EXPECT_EQ(fp.state.TestCount, 0);
  EXPECT_EQ(fp.state.PatientEntered, 1);
  EXPECT_EQ(fp.state.PatientName, QStringLiteral("Ada Lovelace"));
  EXPECT_EQ(fp.state.ChartUnsaved, 0);
  EXPECT_EQ(fp.state.TestInfo.columns(), 2);
  for (int f = 0; f < TestInfoTable::kFieldCount; ++f)
    for (const QString& v : *fp.state.TestInfo.field(f)) EXPECT_TRUE(v.isEmpty());
  fp.app.runPosted();
  EXPECT_TRUE(fp.windows.opened(QStringLiteral("mainC")));
}

// Closing goes through the same question as Exit: with Cancel, close() returns false and the menu
// stays. Escape on any child button asks again, for two dialogs in all. With OK, close() succeeds
// and the tests are cleared.
TEST_F(TestKindMenuTest, CloseBoxAndEscapeLeaveLikeExit) {
  holdTests(1);
  auto m = openMenu(false);
  fp.dialogs.answer(MsgAnswer::Cancel);
  EXPECT_FALSE(m->close());  // Cancel keeps the menu open
  EXPECT_TRUE(m->isVisible());
  EXPECT_EQ(fp.state.TestCount, 1);
  fp.dialogs.answer(MsgAnswer::Cancel);
  QTest::keyClick(entry(m.get(), "Command3D1"), Qt::Key_Escape);
  EXPECT_EQ(fp.dialogs.shown().size(), 2);
  EXPECT_TRUE(m->isVisible());
  EXPECT_TRUE(m->close());  // OK
  EXPECT_EQ(fp.state.TestCount, 0);
  fp.app.runPosted();
  EXPECT_TRUE(fp.windows.opened(QStringLiteral("mainC")));
}

// The unsaved flag alone raises no question when no test is held. Leaving still resets the kind to
// "Quor" and clears the IPD, the UFOF eye and the flag.
TEST_F(TestKindMenuTest, FieldMenuLeavesWithoutQuestionWhenNothingIsUnsaved) {
  fp.state.TestKind = QStringLiteral("UFF");
  fp.state.FieldUnsaved = 1;  // but no test held
  fp.state.IPDMm = 62;
  fp.state.UFOFEye = QStringLiteral("OS");
  auto m = openMenu(true);
  click(m.get(), "SSCommand1");
  EXPECT_TRUE(fp.dialogs.shown().isEmpty());
  EXPECT_EQ(fp.state.TestKind, QStringLiteral("Quor"));
  EXPECT_EQ(fp.state.IPDMm, 0);
  EXPECT_TRUE(fp.state.UFOFEye.isEmpty());
  EXPECT_EQ(fp.state.FieldUnsaved, 0);
}

// Follows a new patient from the menu to the first test with real windows. runPosted is needed
// twice because each step to the next window is posted. The file name comes from the Text4 entry
// plus ".evu". Once a test runs, the test-data button is switched off and looks different.
TEST_F(TestKindMenuTest, NewPatientToTheFirstTestThroughTheRealWindows) {
  WindowFactoryTable table;
  registerTestKindMenus(table);
  registerPatientDialogs(table);
  fp.windows.useRealWindows(fp.ctx, table);
  fp.state.HospitalName = QStringLiteral("Corvane Ltd.");
  fp.windows.open(QStringLiteral("mainA"));
  QWidget* menu = fp.windows.find(QStringLiteral("mainA"));
  ASSERT_NE(menu, nullptr);
  // A grab taken while the button is on, kept to compare with its look once it is switched off.
  const QImage testDataOn = entry(menu, "Command3D2")->grab().toImage();
  click(menu, "Command3D1");
  QWidget* pt = fp.windows.find(QStringLiteral("ptdata"));
  ASSERT_NE(pt, nullptr);
  const char* fields[][2] = {{"Text1", "Ada Lovelace"}, {"Text2", "101215"}, {"Text3", "f"}, {"Text4", "77001"}};
  for (const auto& f : fields) pt->findChild<QLineEdit*>(QString::fromLatin1(f[0]))->setText(QString::fromLatin1(f[1]));
  click(pt, "Command3");
  fp.app.runPosted();
  QWidget* tt = fp.windows.find(QStringLiteral("ttdata"));
  ASSERT_NE(tt, nullptr);
  EXPECT_EQ(fp.windows.find(QStringLiteral("ptdata")), nullptr);
  tt->findChild<QLineEdit*>(QStringLiteral("Text7"))->setText(QStringLiteral("JS"));
  click(tt, "Command1");
  fp.app.runPosted();
  EXPECT_TRUE(fp.windows.opened(QStringLiteral("TestRtN")));
  EXPECT_FALSE(fp.windows.openedModal(QStringLiteral("TestRtN")));
  EXPECT_EQ(fp.state.TestCount, 1);
  EXPECT_EQ(fp.state.TestFileName, QStringLiteral("77001.evu"));
  EXPECT_FALSE(entry(menu, "Command3D2")->isEnabled());
  EXPECT_NE(entry(menu, "Command3D2")->grab().toImage(), testDataOn);  // and it shows
  EXPECT_NE(fp.windows.find(QStringLiteral("mainA")), nullptr);  // the menu stays beneath
}

// The smallest rectangle holding every pixel in which two grabs of a widget differ.
QRect differingPixels(const QImage& a, const QImage& b) {
  // Only the area the two images share is compared. QRect uniting treats the empty start box as
  // nothing, so identical grabs give an empty box.
  QRect box;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y)
    for (int x = 0; x < std::min(a.width(), b.width()); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
  return box;
}

// HSL lightness runs from 0 to 255. The search starts at 255, so an empty box returns 255.
int darkestLightness(const QImage& image, const QRect& box) {
  int darkest = 255;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x) darkest = std::min(darkest, QColor(image.pixel(x, y)).lightness());
  return darkest;
}

// Switched off, a 3-D button or an option shows it as the platform's controls do: its
// caption greys, and nothing else of it changes (picture, bevel, frame and dot).
TEST_F(TestKindMenuTest, ASwitchedOffButtonOrOptionGreysItsCaptionOnly) {
  QWidget* menu = openRealChartMenu();
  ASSERT_NE(menu, nullptr);
  for (const char* name : {"Command3D2", "SSCommand4", "Option3D4", "Option3D1"}) {
    SCOPED_TRACE(name);
    QAbstractButton* b = entry(menu, name);
    ASSERT_NE(b, nullptr);
    // Without focus no focus frame is drawn, so the grabs differ only in what the test changes.
    b->clearFocus();
    const QImage on = b->grab().toImage();
    // Where the caption is drawn: what differs from the same control without one.
    const QString caption = b->text();
    b->setText(QString());
    // Widened by one pixel for anti-aliased edges, then clipped to the image.
    const QRect captionBox = differingPixels(on, b->grab().toImage()).adjusted(-1, -1, 1, 1) & on.rect();
    b->setText(caption);
    ASSERT_FALSE(captionBox.isEmpty());
    b->setEnabled(false);
    const QImage off = b->grab().toImage();
    b->setEnabled(true);

    const QRect changed = differingPixels(on, off);
    ASSERT_FALSE(changed.isEmpty()) << "a switched-off control looks as when it is on";
    EXPECT_TRUE(captionBox.contains(changed)) << "changed " << changed.x() << "," << changed.y() << " "
                                              << changed.width() << "x" << changed.height();
    EXPECT_GT(darkestLightness(off, captionBox), darkestLightness(on, captionBox) + 40) << "the caption is not greyed";
  }
  // The 3-D buttons take their grey from the platform's palette.
  QAbstractButton* testData = entry(menu, "Command3D2");
  testData->setEnabled(false);
  // Converted to RGB32 so each pixel has full alpha and compares equal to the palette colour's
  // rgb().
  const QImage off = testData->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb grey = testData->palette().color(QPalette::Disabled, QPalette::ButtonText).rgb();
  bool greyFound = false;
  for (int y = 0; y < off.height() && !greyFound; ++y)
    for (int x = 0; x < off.width() && !greyFound; ++x) greyFound = off.pixel(x, y) == grey;
  EXPECT_TRUE(greyFound);
}

// Opening "mainA" again returns the same widget and refreshes every caption and the title from the
// kind held now.
TEST_F(TestKindMenuTest, AMenuShownAgainShowsTheCaptionsOfTheKindHeldNow) {
  QWidget* menu = openRealChartMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entry(menu, "Option3D4")->text(), QStringLiteral("&Plot Eye Movements (PEM)"));
  fp.state.TestKind = QStringLiteral("Torsion");
  fp.windows.open(QStringLiteral("mainA"));
  ASSERT_EQ(fp.windows.find(QStringLiteral("mainA")), menu);
  EXPECT_EQ(entry(menu, "Option3D4")->text(), QStringLiteral("&Measure Deviation"));
  EXPECT_EQ(entry(menu, "SSCommand3")->text(), QStringLiteral("EVU - Measure Deviation"));
  EXPECT_EQ(menu->windowTitle(), QStringLiteral("Velmo EVU - Measure Deviation - Velmo Test"));
}

}  // namespace
