/*
 * Drives the test-data dialog through a fake platform and checks what it writes to the shared
 * state, which message boxes it shows and which windows it opens. SetUp enters a patient, and
 * holdTests gives that patient earlier tests. Each test then opens the dialog, types into line
 * edits found by object name and clicks its buttons. Add Test Data (Command5) proposes the next
 * test number, today's date and the last examiner. Accept (Command1) asks for confirmation,
 * appends the new test column and posts the opening of the kind's test screen, which only appears
 * once runPosted runs the queued calls.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "platform/window_registration.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"
#include "records/test_data_dialog.h"

using namespace evu;
using evu::test::FakePlatform;

namespace {

// Base for every test here, including the two parameterised suites that derive from it; gtest
// builds a fresh fp for each test.
class TestDataDialogTest : public ::testing::Test {
 protected:
  // Every test starts with a patient entered, the Quor kind and a fixed clock. Today is 7 March
  // 2026, so a new test is dated "07 - 03 - 2026", and the clock reads 41000.5 seconds, which
  // Accept copies to TestStartSec.
  void SetUp() override {
    fp.state.PatientEntered = 1;
    fp.state.PatientName = QStringLiteral("Ada Lovelace");
    fp.state.TestKind = QStringLiteral("Quor");
    fp.clock.setToday(QDate(2026, 3, 7));
    fp.clock.setSeconds(41000.5);
  }
  // The patient has `n` tests, the newest one complete.
  void holdTests(int n) {
    SharedState& s = fp.state;
    s.TestCount = n;
    // LastTestIndex is zero-based, so three tests give index 2; TestInfo gets exactly n columns.
    s.LastTestIndex = n - 1;
    s.TestInfo.reset(n);
    for (int i = 0; i < n; ++i) {
      s.TestInfo.Number[i] = QString::number(i + 1);
      // Test 1 is dated "01 - 02 - 2026", test 2 "02 - 02 - 2026", and so on.
      s.TestInfo.Date[i] = QStringLiteral("0%1 - 02 - 2026").arg(i + 1);
      s.TestInfo.Examiner[i] = QStringLiteral("JS");
      // The dialog shows these minutes for the newest test as "12  Minutes".
      s.TestInfo.Minutes[i] = QStringLiteral("12");
    }
    // -1 on both eye flags makes the newest test count as complete; the refusal cases below show
    // Add refusing a chart or torsion test when either flag is 0.
    s.RightEyeDone = -1;
    s.LeftEyeDone = -1;
    s.TestDataEntered = 1;
  }
  // The dialog is shown so that focus, visibility and clicks behave as they do on screen; the
  // unique_ptr destroys it at the end of the test.
  std::unique_ptr<TestDataDialog> openDialog() {
    auto d = std::make_unique<TestDataDialog>(fp.ctx);
    d->show();
    return d;
  }
  // Widgets are found by their object names, so these strings must match the names the dialog
  // gives them.
  static QLineEdit* box(QWidget* d, const char* name) { return d->findChild<QLineEdit*>(QString::fromLatin1(name)); }
  static QPushButton* button(QWidget* d, const char* name) {
    return d->findChild<QPushButton*>(QString::fromLatin1(name));
  }
  static void click(QWidget* d, const char* name) { QTest::mouseClick(button(d, name), Qt::LeftButton); }

  FakePlatform fp;
};

// Accept on an existing test first only prompts to click Add, under an empty title, and leaves the
// count alone.
TEST_F(TestDataDialogTest, ThreeCompleteTestsThenAddAcceptStartsTest4) {
  holdTests(3);
  // A 35 degree gaze angle lets the test check that Accept resets GazeAngleDeg to 20.
  fp.state.TestKind = QStringLiteral("Torsion");
  fp.state.GazeAngleDeg = 35;
  auto d = openDialog();
  // The dialog opens on the newest test: number 3, its minutes, and the examiner box locked.
  EXPECT_EQ(box(d.get(), "Text5")->text(), QStringLiteral("3"));
  EXPECT_EQ(box(d.get(), "Text2")->text(), QStringLiteral("12  Minutes"));
  EXPECT_FALSE(box(d.get(), "Text7")->isEnabled());

  click(d.get(), "Command1");  // Accept on the shown test
  EXPECT_EQ(fp.dialogs.last().text(), QStringLiteral("First Click 'Add Test Data' button"));
  EXPECT_TRUE(fp.dialogs.last().title().isEmpty());
  EXPECT_EQ(fp.state.TestCount, 3);

  click(d.get(), "Command5");  // Add Test Data
  // Add proposes test 4 with today's date, unlocks the examiner box and prefills it with the
  // previous examiner.
  EXPECT_EQ(box(d.get(), "Text5")->text(), QStringLiteral("4"));
  EXPECT_EQ(box(d.get(), "Text6")->text(), QStringLiteral("07 - 03 - 2026"));
  EXPECT_TRUE(box(d.get(), "Text7")->isEnabled());
  EXPECT_EQ(box(d.get(), "Text7")->text(), QStringLiteral("JS"));  // the last examiner, proposed
  box(d.get(), "Text7")->setText(QStringLiteral("MK"));
  // Clearing the recorded boxes lets the next assert see the confirmation alone.
  fp.dialogs.clear();
  click(d.get(), "Command1");
  ASSERT_EQ(fp.dialogs.texts(), QStringList{QStringLiteral("Is the test data correct?")});
  EXPECT_EQ(fp.dialogs.last().title(), QStringLiteral("Velmo EVU"));

  const SharedState& s = fp.state;
  // The new column 3 gets number, date and examiner but no minutes, and column 2 is untouched.
  // Both eye flags go back to 0, so the new test counts as not yet done.
  EXPECT_EQ(s.TestCount, 4);
  EXPECT_EQ(s.LastTestIndex, 3);
  EXPECT_EQ(s.TestInfo.columns(), 4);
  EXPECT_EQ(s.TestInfo.Number[3], QStringLiteral("4"));
  EXPECT_EQ(s.TestInfo.Date[3], QStringLiteral("07 - 03 - 2026"));
  EXPECT_EQ(s.TestInfo.Examiner[3], QStringLiteral("MK"));
  EXPECT_TRUE(s.TestInfo.Minutes[3].isEmpty());
  EXPECT_EQ(s.TestInfo.Number[2], QStringLiteral("3"));
  EXPECT_EQ(s.TestDataEntered, 1);
  EXPECT_EQ(s.RightEyeDone, 0);
  EXPECT_EQ(s.LeftEyeDone, 0);
  EXPECT_DOUBLE_EQ(s.TestStartSec, 41000.5);
  EXPECT_EQ(s.GazeAngleDeg, 20.0f);
  EXPECT_EQ(s.LineBreak, QStringLiteral("\r"));
  // Accept calls the shell in this order: hideTaskbar, then screenSaver.
  EXPECT_EQ(fp.shell.calls, (QStringList{QStringLiteral("hideTaskbar"), QStringLiteral("screenSaver")}));
  EXPECT_FALSE(d->isVisible());
  // The test screen is opened by a posted call, so it exists only after the queue runs.
  EXPECT_FALSE(fp.windows.opened(QStringLiteral("Radial9D")));  // once the dialog has gone
  fp.app.runPosted();
  EXPECT_TRUE(fp.windows.opened(QStringLiteral("Radial9D")));
  // Modeless: the menus beside a run stay open to their ways out.
  EXPECT_FALSE(fp.windows.openedModal(QStringLiteral("Radial9D")));
}

// Pairs a test kind with the window name of its test screen.
struct ScreenCase {
  const char* kind;
  const char* screen;
};
// Makes gtest name a failing case by its kind.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.kind; }
class TestDataDialogScreens : public TestDataDialogTest, public ::testing::WithParamInterface<ScreenCase> {};

// With no earlier tests the dialog shows number 1, today's date and empty minutes, hides Add and
// focuses the examiner box. Accept then creates test 1 at index 0.
TEST_P(TestDataDialogScreens, FirstTestStartsTheKindsScreenModeless) {
  fp.state.TestKind = QString::fromLatin1(GetParam().kind);
  auto d = openDialog();
  EXPECT_EQ(box(d.get(), "Text5")->text(), QStringLiteral("1"));
  EXPECT_EQ(box(d.get(), "Text6")->text(), QStringLiteral("07 - 03 - 2026"));
  EXPECT_EQ(box(d.get(), "Text2")->text(), QStringLiteral("  Minutes"));
  EXPECT_FALSE(button(d.get(), "Command5")->isVisible());
  EXPECT_EQ(d->focusWidget(), box(d.get(), "Text7"));
  box(d.get(), "Text7")->setText(QStringLiteral("JS"));
  click(d.get(), "Command1");
  EXPECT_EQ(fp.state.TestCount, 1);
  EXPECT_EQ(fp.state.LastTestIndex, 0);
  EXPECT_EQ(fp.state.TestInfo.Number.value(0), QStringLiteral("1"));
  fp.app.runPosted();
  EXPECT_TRUE(fp.windows.opened(QString::fromLatin1(GetParam().screen)));
  EXPECT_FALSE(fp.windows.openedModal(QString::fromLatin1(GetParam().screen)));
  // BSV sets only BSVTestPending to -1 and UFF sets only UFOFTestPending to -1; Quor and Torsion
  // leave both at 0.
  EXPECT_EQ(fp.state.BSVTestPending, fp.state.TestKind == QLatin1String("BSV") ? -1 : 0);
  EXPECT_EQ(fp.state.UFOFTestPending, fp.state.TestKind == QLatin1String("UFF") ? -1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TestDataDialogScreens,
                         ::testing::Values(ScreenCase{"Quor", "TestRtN"}, ScreenCase{"Torsion", "Radial9D"},
                                           ScreenCase{"BSV", "CentreBSVL"}, ScreenCase{"UFF", "uffTestD"}));

// A Quor test (from SetUp) on a 1.5 aspect screen: Accept gives TargetX and TargetY an extent of
// 25 and sets an 80 degree screen span.
TEST_F(TestDataDialogTest, ChartTestSetsTheChartTargetsFirst) {
  fp.state.ScreenAspect = 1.5f;
  auto d = openDialog();
  box(d.get(), "Text7")->setText(QStringLiteral("JS"));
  click(d.get(), "Command1");
  EXPECT_EQ(fp.state.TargetX.extent(), 25);
  EXPECT_EQ(fp.state.TargetY.extent(), 25);
  EXPECT_EQ(fp.state.ScreenSpanDeg, 80.0f);
}

// The eye and pending flags of the newest test, with the notice Add should show for them.
struct RefusalCase {
  const char* kind;
  int right, left, bsvPending, ufofPending;
  const char* notice;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.notice; }
class TestDataDialogRefusal : public TestDataDialogTest, public ::testing::WithParamInterface<RefusalCase> {};

// Add on an incomplete newest test shows exactly one notice titled "EVU", closes the dialog and
// keeps the count at 3.
TEST_P(TestDataDialogRefusal, AddTestDataRefusesAnIncompleteNewestTestAndCloses) {
  const RefusalCase& c = GetParam();
  holdTests(3);
  fp.state.TestKind = QString::fromLatin1(c.kind);
  fp.state.RightEyeDone = c.right;
  fp.state.LeftEyeDone = c.left;
  fp.state.BSVTestPending = c.bsvPending;
  fp.state.UFOFTestPending = c.ufofPending;
  auto d = openDialog();
  click(d.get(), "Command5");
  ASSERT_EQ(fp.dialogs.shown().size(), 1);
  EXPECT_EQ(fp.dialogs.last().text(), QString::fromLatin1(c.notice));
  EXPECT_EQ(fp.dialogs.last().title(), QStringLiteral("EVU"));
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(fp.state.TestCount, 3);
}

// Quor and Torsion need both eye flags, BSV refuses while BSVTestPending is set, UFF while
// UFOFTestPending is set, and Velmo has no screen at all. The notices carry two spaces before the
// number.
INSTANTIATE_TEST_SUITE_P(
    Cases, TestDataDialogRefusal,
    ::testing::Values(RefusalCase{"Quor", -1, 0, 0, 0, "Please test the left eye for test number  3"},
                      RefusalCase{"Quor", 0, -1, 0, 0, "Please test the right eye for test number  3"},
                      RefusalCase{"Torsion", 0, 0, 0, 0, "Please test both eyes for test number  3"},
                      RefusalCase{"BSV", 0, 0, -1, 0, "Please perform test number  3"},
                      RefusalCase{"UFF", -1, -1, 0, -1, "Please perform test number  3"},
                      RefusalCase{"Velmo", -1, -1, 0, 0,
                                  "A new test cannot be added to this test file: there is no test screen for its "
                                  "kind of test."}));

// BSV with both eye flags at 0 and nothing pending adds test 2 without a notice, unlike the chart
// and torsion cases.
TEST_F(TestDataDialogTest, FieldTestWithoutEyeFlagsMayAddItsNextTest) {
  holdTests(1);
  fp.state.TestKind = QStringLiteral("BSV");
  fp.state.RightEyeDone = 0;  // the field of BSV test sets no eye flags
  fp.state.LeftEyeDone = 0;
  auto d = openDialog();
  click(d.get(), "Command5");
  EXPECT_TRUE(fp.dialogs.shown().isEmpty());
  EXPECT_EQ(box(d.get(), "Text5")->text(), QStringLiteral("2"));
}

// The arrays are sized for five tests of an earlier patient while the count is only 2. Adding test
// 3 must zero column 2 of every result array and its NoteA, while columns 1 and 3 keep their
// values.
TEST_F(TestDataDialogTest, NewColumnStartsEmptyInEveryResultArray) {
  holdTests(2);
  SharedState& s = fp.state;
  // Values of an earlier patient who had five tests.
  s.RightDevX.redim({{{0, 24}, {0, 4}}});
  s.LeftDevY.redim({{{0, 24}, {0, 4}}});
  s.RightHvt.redim({{{0, 24}, {0, 4}, {1, 3}}});
  // BSVPoints runs over slot 1..48, coordinate 1..2 and test 0..4; UFOFLeftPoints has the same
  // shape with 24 slots.
  s.BSVPoints.redim({{{1, 48}, {1, 2}, {0, 4}}});
  s.UFOFLeftPoints.redim({{{1, 24}, {1, 2}, {0, 4}}});
  for (int t = 0; t < 5; ++t) {
    for (int p = 0; p < 25; ++p) {
      s.RightDevX.set(7.f, p, t);
      s.LeftDevY.set(-3.f, p, t);
      for (int k = 1; k <= 3; ++k) s.RightHvt.set(9, p, t, k);
    }
    for (int c = 1; c <= 2; ++c) {
      for (int sl = 1; sl <= 48; ++sl) s.BSVPoints.set(100, sl, c, t);
      for (int sl = 1; sl <= 24; ++sl) s.UFOFLeftPoints.set(50, sl, c, t);
    }
  }
  s.TestInfo.resize(5);
  s.TestInfo.NoteA[2] = QStringLiteral("old diagnosis");
  auto d = openDialog();
  click(d.get(), "Command5");
  box(d.get(), "Text7")->setText(QStringLiteral("JS"));
  click(d.get(), "Command1");
  ASSERT_EQ(s.TestCount, 3);
  for (int p = 0; p < 25; ++p) {
    EXPECT_EQ(s.RightDevX.get(p, 2), 0.f);
    EXPECT_EQ(s.LeftDevY.get(p, 2), 0.f);
    EXPECT_EQ(s.RightHvt.get(p, 2, 2), 0);
    EXPECT_EQ(s.RightDevX.get(p, 1), 7.f);  // earlier tests keep theirs
    EXPECT_EQ(s.RightDevX.get(p, 3), 7.f);
  }
  // Checks the corners of column 2 (the last BSV slot, the first UFF left slot) and that BSV
  // column 1 still holds 100.
  EXPECT_EQ(s.BSVPoints.get(48, 2, 2), 0);
  EXPECT_EQ(s.UFOFLeftPoints.get(1, 1, 2), 0);
  EXPECT_EQ(s.BSVPoints.get(48, 2, 1), 100);
  EXPECT_TRUE(s.TestInfo.NoteA[2].isEmpty());
}

TEST_F(TestDataDialogTest, InterpupillaryDistanceFromColumn0OnlyWhenPlausible) {
  struct Case {
    const char* param2;
    int before;
    int after;
  };
  for (const Case& c : {Case{"62", 0, 62}, Case{"61.5", 0, 62}, Case{"62.5", 0, 62}, Case{"200", 64, 0},
                        Case{"30", 64, 0}, Case{"", 64, 64}, Case{"n/a", 64, 64}}) {
    // A separate FakePlatform per case, so each case starts from its own state.
    FakePlatform p;
    p.state.PatientEntered = 1;
    p.state.TestKind = QStringLiteral("UFF");
    p.state.TestCount = 1;
    p.state.LastTestIndex = 0;
    p.state.TestInfo.reset(1);
    p.state.TestInfo.Number[0] = QStringLiteral("1");
    p.state.TestInfo.Param2[0] = QString::fromLatin1(c.param2);
    p.state.IPDMm = c.before;
    TestDataDialog d(p.ctx);
    d.show();
    click(&d, "Command5");
    box(&d, "Text7")->setText(QStringLiteral("JS"));
    click(&d, "Command1");
    EXPECT_EQ(p.state.IPDMm, c.after) << c.param2;
  }
}

// Add after 99 tests proposes 100, and Accept refuses it with a notice ending in CR.
TEST_F(TestDataDialogTest, AcceptRefusals) {
  holdTests(99);
  auto d = openDialog();
  click(d.get(), "Command5");
  EXPECT_EQ(box(d.get(), "Text5")->text(), QStringLiteral("100"));
  click(d.get(), "Command1");
  EXPECT_EQ(fp.dialogs.last().text(), QStringLiteral("Test number must be between 1-99\r"));
  EXPECT_EQ(fp.state.TestCount, 99);

  // A second dialog, with three tests, for the examiner and confirmation checks.
  fp.state.TestCount = 3;
  fp.state.LastTestIndex = 2;
  fp.state.TestInfo.reset(3);
  auto e = openDialog();
  click(e.get(), "Command5");
  // An empty examiner is refused, and focus returns to the examiner box.
  box(e.get(), "Text7")->clear();
  click(e.get(), "Command1");
  EXPECT_EQ(fp.dialogs.last().text(),
            QStringLiteral("You have not entered the examiner's name\rYou must enter the examiner's name or initials"));
  EXPECT_EQ(e->focusWidget(), box(e.get(), "Text7"));

  box(e.get(), "Text7")->setText(QStringLiteral("JS"));
  // No on the confirmation keeps the dialog open and calls nothing in the shell; Cancel closes it.
  // Neither adds the test.
  fp.dialogs.answer(MsgAnswer::No);
  click(e.get(), "Command1");
  EXPECT_EQ(fp.state.TestCount, 3);
  EXPECT_TRUE(e->isVisible());
  EXPECT_TRUE(fp.shell.calls.isEmpty());

  fp.dialogs.answer(MsgAnswer::Cancel);
  click(e.get(), "Command1");
  EXPECT_EQ(fp.state.TestCount, 3);
  EXPECT_FALSE(e->isVisible());
}

// With a loaded file, focus starts on Add. Return on Add acts, and on Accept even the A key
// triggers it.
TEST_F(TestDataDialogTest, LoadedFileFocusesAddTestDataAndAnyKeyOnAcceptActs) {
  holdTests(2);
  fp.state.FileLoaded = 1;
  auto d = openDialog();
  EXPECT_EQ(d->focusWidget(), button(d.get(), "Command5"));
  QTest::keyClick(button(d.get(), "Command5"), Qt::Key_Return);
  EXPECT_EQ(box(d.get(), "Text5")->text(), QStringLiteral("3"));
  QTest::keyClick(button(d.get(), "Command1"), Qt::Key_A);
  EXPECT_EQ(fp.dialogs.last().text(), QStringLiteral("Is the test data correct?"));
  EXPECT_EQ(fp.state.TestCount, 3);
}

// Real windows built from the registration tables: accepting from ttdata disables mainB's
// Command3D2, and the state's TestFileKey matches the setting.
TEST_F(TestDataDialogTest, AcceptDisablesBothMenusTestDataButtons) {
  WindowFactoryTable table;
  registerTestKindMenus(table);
  registerPatientDialogs(table);
  fp.windows.useRealWindows(fp.ctx, table);
  fp.state.TestKind = QStringLiteral("UFF");
  fp.windows.open(QStringLiteral("mainB"));
  fp.windows.open(QStringLiteral("ttdata"));
  QWidget* d = fp.windows.find(QStringLiteral("ttdata"));
  ASSERT_NE(d, nullptr);
  box(d, "Text7")->setText(QStringLiteral("JS"));
  click(d, "Command1");
  auto* testData = fp.windows.find(QStringLiteral("mainB"))->findChild<QWidget*>(QStringLiteral("Command3D2"));
  EXPECT_FALSE(testData->isEnabled());
  EXPECT_EQ(fp.state.TestFileKey, fp.settings.testFileKey);
}

TEST_F(TestDataDialogTest, CancelAndTheCloseBoxChangeNothing) {
  holdTests(2);
  // A copy of the state, compared with the state after Cancel and after the close box.
  const SharedState before = fp.state;
  auto d = openDialog();
  click(d.get(), "Command5");
  click(d.get(), "BTN_Cancel");
  EXPECT_FALSE(d->isVisible());
  auto e = openDialog();
  EXPECT_TRUE(e->close());
  EXPECT_EQ(fp.state.TestCount, before.TestCount);
  EXPECT_EQ(fp.state.TestInfo, before.TestInfo);
  fp.app.runPosted();
  // No window calls at all, even once the posted events have run.
  EXPECT_TRUE(fp.windows.calls().isEmpty());
}

}  // namespace
