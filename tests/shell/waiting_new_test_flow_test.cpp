// A new test whose screen was left before any eye ended waits to be run from the menu. It
// stays that new test whatever the examiner looks at before running it: cancelled after
// its right eye then, it is gone, the menus offer its test data again and the patient's
// file saves as it was before the test was entered.
#include <QPlainTextEdit>

#include "common/run_owner.h"
#include "records/testfile_io.h"
#include "shell/leave_rules.h"
#include "shell/run_flow_fixture.h"

namespace evu::test {
namespace {

// What happens between the leave and the run.
enum class Look {
  Nothing,
  ViewAndExit,              // View Tests, then the results window's Exit
  ViewPageUp,               // View Tests, Page Up to test 1, Exit
  AngleOnItsScreenAndView,  // deviation: F6, 30 degrees on the new test's screen; View Tests and Exit
  ViewRefused,              // UFOF: View Tests answers that test 2 is to be performed
  PatientDialog,            // the menu's New Patient: the patient held, Accept; again, Cancel
  FileManagerCancelled,     // the menu's Old Patients, the file manager's Cancel
  TestDataLookedAt,         // the patient's Edit Data and Accept turn Test Data on: its form opened, Cancel
};

struct WaitingCase {
  const char* label;
  const FlowSpec* flow;
  Look look;
  // The look changes something a run may change (the test shown, the gaze angle, whether
  // the tests came from a file), which the run option once took for another test.
  bool changesWhatTheRunFinds;
};

class WaitingTest : public RunFlowFixture {
 public:
  // The first test; the deviation test's at 25 degrees, so that a results window showing
  // it takes an angle of its own.
  QByteArray savedFirstTestOf(const FlowSpec& f, const char* number) {
    if (f.kind != FlowKind::Deviation) return savedFirstTest(f, number);
    return savedFirstTest(f, number, [&] {
      p.dialogs.type(QStringLiteral("25"));
      key(qobject_cast<RadialScreen*>(window("Radial9D"))->court(), Qt::Key_F6);
      ASSERT_EQ(p.state.GazeAngleDeg, 25.0f);
    });
  }

  // The new test's screen left with Escape before any eye ran.
  void leaveTheScreen(const FlowSpec& f) {
    switch (f.kind) {
      case FlowKind::Chart: QTest::keyClick(qobject_cast<ChartTestScreen*>(window("TestRtN"))->testArea(), Qt::Key_Escape); break;
      case FlowKind::Deviation: key(qobject_cast<RadialScreen*>(window("Radial9D"))->court(), Qt::Key_Escape); break;
      case FlowKind::Ufof: QTest::keyClick(qobject_cast<UffTestScreen*>(window("uffTestD"))->startButton(), Qt::Key_Escape); break;
      case FlowKind::Bsv: FAIL() << "a one-pass test has no eyes";
    }
    settle();
    ASSERT_EQ(window(f.screen), nullptr);
    ASSERT_FALSE(testInProgress(p.ctx));
    ASSERT_EQ(p.state.TestCount, 2);
  }

  void look(const FlowSpec& f, Look l) {
    switch (l) {
      case Look::Nothing:
      case Look::AngleOnItsScreenAndView:  // the angle is set before the leave
      case Look::ViewAndExit:
        if (l != Look::Nothing) {
          viewFromTheMenu(f);
          leaveTheResults(f);
        }
        break;
      case Look::ViewPageUp:
        viewFromTheMenu(f);
        QTest::keyClick(buttonByText(window(f.results), QStringLiteral("E&xit")), Qt::Key_PageUp);
        EXPECT_EQ(p.state.ShownTestIndex, 0);
        leaveTheResults(f);
        break;
      case Look::ViewRefused:
        p.dialogs.clear();
        click(buttonByText(menuOf(f), QStringLiteral("&View Tests")));
        settle();
        EXPECT_EQ(p.dialogs.texts(), QStringList{QStringLiteral("Please perform both eyes test no   2")});
        EXPECT_EQ(window(f.results), nullptr);
        break;
      case Look::PatientDialog:
        ASSERT_NO_FATAL_FAILURE(throughMenuDialog(f, "&New Patient", "ptdata", {"Command3"}));  // Accept
        throughMenuDialog(f, "&New Patient", "ptdata", {"BTN_Cancel"});
        break;
      case Look::FileManagerCancelled:
        throughMenuDialog(f, "&Old Patients", "FileManager", {"BTN_Cancel"});
        break;
      case Look::TestDataLookedAt:
        // Edit Data, Accept and Yes to "Is your data correct?"
        ASSERT_NO_FATAL_FAILURE(throughMenuDialog(f, "&New Patient", "ptdata", {"Command1", "Command3"}));
        ASSERT_TRUE(testDataButton(f)->isEnabled());
        throughMenuDialog(f, "&Test Data", "ttdata", {"BTN_Cancel"});
        break;
    }
  }

  // The patient's saved file loaded, test 2 entered and its screen left before any eye,
  // then `l`: the menu's run option runs test 2, which is cancelled after its right eye.
  void waitLookRunAndCancel(const FlowSpec& f, Look l, bool changesWhatTheRunFinds, const char* number) {
    ASSERT_NO_FATAL_FAILURE(loadTheSavedPatient(f, QString::fromLatin1(number)));
    testDataWasEnabled_ = testDataButton(f)->isEnabled();
    ASSERT_NO_FATAL_FAILURE(addTestData(f));
    float angleLeft = p.state.GazeAngleDeg;
    if (l == Look::AngleOnItsScreenAndView) {
      p.dialogs.type(QStringLiteral("30"));
      key(qobject_cast<RadialScreen*>(window("Radial9D"))->court(), Qt::Key_F6);
      ASSERT_EQ(p.state.GazeAngleDeg, 30.0f);
      angleLeft = 30;
    }
    ASSERT_NO_FATAL_FAILURE(leaveTheScreen(f));
    const RunTests left = testsOf(p.state);

    ASSERT_NO_FATAL_FAILURE(look(f, l));
    EXPECT_EQ(!(testsOf(p.state) == left), changesWhatTheRunFinds);

    p.dialogs.clear();
    click(buttonByText(menuOf(f), QString::fromLatin1(f.runOption)));
    settle();
    // Test 2 runs: no repeat of test 1 is offered.
    for (const QString& text : p.dialogs.texts()) EXPECT_FALSE(text.startsWith(QStringLiteral("Would you like to repeat")));
    ASSERT_NE(window(f.screen), nullptr);
    // It goes on as it was left, at its own angle rather than the one test 1 was run at.
    if (f.kind == FlowKind::Deviation) {
      EXPECT_EQ(p.state.GazeAngleDeg, angleLeft);
    }
    ASSERT_NO_FATAL_FAILURE(rightEye(f, 3));
    p.dialogs.answer(MsgAnswer::Yes);
    ASSERT_NO_FATAL_FAILURE(escapeOnTheLeftEye(f));
    ASSERT_FALSE(testInProgress(p.ctx));
  }

  bool testDataWasEnabled_ = false;
};

class WaitingNewTest : public WaitingTest, public ::testing::WithParamInterface<WaitingCase> {};

TEST_P(WaitingNewTest, CancelledAfterALookItIsGoneAndTheFileSavesAsBefore) {
  const WaitingCase& c = GetParam();
  const FlowSpec& f = *c.flow;
  const QByteArray saved = savedFirstTestOf(f, "4501");
  ASSERT_FALSE(saved.isEmpty());
  ASSERT_NO_FATAL_FAILURE(waitLookRunAndCancel(f, c.look, c.changesWhatTheRunFinds, "4501"));

  EXPECT_EQ(p.state.TestCount, 1);
  EXPECT_TRUE(testDataButton(f)->isEnabled());
  EXPECT_EQ(testDataButton(f)->isEnabled(), testDataWasEnabled_);
  p.dialogs.clear();
  viewFromTheMenu(f);
  saveFromTheResults(f, QStringLiteral("4501"));
  EXPECT_EQ(p.dialogs.texts(), QStringList{QStringLiteral("File is saved ")});
  EXPECT_EQ(fileBytes(f, QStringLiteral("4501")), saved);
}

const WaitingCase kWaitingCases[] = {
    {"ChartNoLook", &kChartFlow, Look::Nothing, false},
    {"ChartViewAndExit", &kChartFlow, Look::ViewAndExit, false},
    {"ChartViewPageUp", &kChartFlow, Look::ViewPageUp, false},
    {"ChartPatientDialog", &kChartFlow, Look::PatientDialog, true},
    {"ChartFileManagerCancelled", &kChartFlow, Look::FileManagerCancelled, false},
    {"ChartTestDataLookedAt", &kChartFlow, Look::TestDataLookedAt, true},
    {"DeviationNoLook", &kDeviationFlow, Look::Nothing, false},
    {"DeviationViewAndExit", &kDeviationFlow, Look::ViewAndExit, true},
    {"DeviationViewPageUp", &kDeviationFlow, Look::ViewPageUp, true},
    {"DeviationAngleOnItsScreenThenView", &kDeviationFlow, Look::AngleOnItsScreenAndView, true},
    {"DeviationPatientDialog", &kDeviationFlow, Look::PatientDialog, true},
    {"UfofNoLook", &kUfofFlow, Look::Nothing, false},
    {"UfofViewRefused", &kUfofFlow, Look::ViewRefused, false},
    {"UfofPatientDialog", &kUfofFlow, Look::PatientDialog, true},
    {"UfofFileManagerCancelled", &kUfofFlow, Look::FileManagerCancelled, false},
};

INSTANTIATE_TEST_SUITE_P(Looks, WaitingNewTest, ::testing::ValuesIn(kWaitingCases),
                         [](const ::testing::TestParamInfo<WaitingCase>& info) { return std::string(info.param.label); });

// A note typed on test 1 while test 2 waits is the examiner's own work: leaving the
// results keeps it, unsaved, and the cancel of test 2 takes test 2 and leaves the note,
// which the file then saves.
TEST_F(WaitingTest, ANoteTypedOnAnEarlierTestOutlastsTheCancel) {
  const FlowSpec& f = kChartFlow;
  ASSERT_FALSE(savedFirstTest(f, "4502").isEmpty());
  ASSERT_NO_FATAL_FAILURE(loadTheSavedPatient(f, QStringLiteral("4502")));
  ASSERT_NO_FATAL_FAILURE(addTestData(f));
  ASSERT_NO_FATAL_FAILURE(leaveTheScreen(f));

  viewFromTheMenu(f);
  QTest::keyClick(buttonByText(window(f.results), QStringLiteral("E&xit")), Qt::Key_PageUp);
  ASSERT_EQ(p.state.ShownTestIndex, 0);
  const QString note = QStringLiteral("Seen again while test 2 waits");
  window(f.results)->findChildren<QPlainTextEdit*>().value(0)->setPlainText(note);
  const TestInfoTable withNote = p.state.TestInfo;
  ASSERT_EQ(p.state.ChartUnsaved, 1);
  // Leaving warns that the note cannot be saved while test 2 waits, and the note stays.
  leaveTheResults(f);
  EXPECT_EQ(p.dialogs.last().text(),
            QStringLiteral("Test no  2 is not complete: the changes cannot be saved yet, but they stay with the "
                           "patient and can be saved once test no  2 is completed, or once it is gone"));
  EXPECT_EQ(p.state.ChartUnsaved, 1);
  EXPECT_EQ(p.state.TestInfo, withNote);

  click(buttonByText(menuOf(f), QString::fromLatin1(f.runOption)));
  settle();
  ASSERT_NO_FATAL_FAILURE(rightEye(f, 3));
  p.dialogs.answer(MsgAnswer::Yes);
  ASSERT_NO_FATAL_FAILURE(escapeOnTheLeftEye(f));
  EXPECT_EQ(p.state.TestCount, 1);
  EXPECT_EQ(p.state.ChartUnsaved, 1);  // still to be saved
  for (int field = 0; field < TestInfoTable::kFieldCount; ++field)
    EXPECT_EQ(p.state.TestInfo.get(*p.state.TestInfo.field(field), 0), withNote.get(*withNote.field(field), 0)) << field;

  viewFromTheMenu(f);
  saveFromTheResults(f, QStringLiteral("4502"));
  const SharedState read = readBack(TestFileKind::Chart, QStringLiteral("4502.evu"));
  EXPECT_EQ(read.TestCount, 1);
  EXPECT_TRUE(read.TestInfo.NoteA.value(0).contains(note) || read.TestInfo.NoteB.value(0).contains(note));
}

}  // namespace
}  // namespace evu::test
