// Clinic flows through the real windows: a file loaded while the patient or test dialog
// is open, the main menu reached while a test-kind menu holds unsaved tests, and notes
// typed on a test before it was complete.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "chart_results/examination_fixture.h"
#include "records/testfile_io.h"
#include "shell/clear_data.h"

namespace evu::test {
namespace {

class ClinicFlows : public ExaminationFixture {
 protected:
  // Bob's file with three complete tests; the state then holds no patient, kind "Quor".
  void writeBobsFile() {
    ASSERT_NO_FATAL_FAILURE(ExaminationFixture::writeBobsFile(3));
    p.state.TestKind = QStringLiteral("Quor");
  }
  SharedState readBack(const QString& name) { return ExaminationFixture::readBack(TestFileKind::Chart, name); }
  void loadThroughFileManager(const QString& name) {
    click(buttonByText(window("mainA"), QStringLiteral("&Old Patients")));
    settle();
    loadInFileManager(name);
  }

  // New Patient with `typed` in its form (or nothing), then Bob's file loaded while the
  // form is still open, Accept, the results and F10: Bob's file keeps Bob's identity.
  void loadWhileNewPatientFormOpen(bool typed) {
    writeBobsFile();
    p.windows.open(QStringLiteral("mainA"));
    settle();
    click(buttonByText(window("mainA"), QStringLiteral("&New Patient")));
    settle();
    QWidget* pt = window("ptdata");
    ASSERT_NE(pt, nullptr);
    if (typed) typePatient(pt, "John Smith", "050580", "m", "SMI9");

    loadThroughFileManager(QStringLiteral("BOB1.evu"));
    ASSERT_EQ(window("ptdata"), pt);  // the dialog left open is the one raised
    EXPECT_EQ(pt->findChild<QLineEdit*>("Text1")->text(), QStringLiteral("Bob Baker"));
    EXPECT_EQ(pt->findChild<QLineEdit*>("Text4")->text(), QStringLiteral("BOB1"));
    click(pt->findChild<QPushButton*>("Command3"));  // Accept
    settle();
    const SharedState& s = p.state;
    EXPECT_EQ(s.PatientName, QStringLiteral("Bob Baker"));
    EXPECT_EQ(s.FileNumber, QStringLiteral("BOB1"));
    ASSERT_NE(window("ttdata"), nullptr);
    click(window("ttdata")->findChild<QPushButton*>("BTN_Cancel"));
    settle();

    click(window("mainA")->findChild<QAbstractButton*>("Option3D1"));  // View Tests
    settle();
    saveFromResults();
    const SharedState file = readBack(QStringLiteral("BOB1.evu"));
    EXPECT_EQ(file.PatientName, QStringLiteral("Bob Baker"));
    EXPECT_EQ(file.DateOfBirth, QStringLiteral("01-02-1960"));
    EXPECT_EQ(file.Sex, QStringLiteral("M"));
    EXPECT_EQ(file.FileNumber, QStringLiteral("BOB1"));
    EXPECT_EQ(file.TestCount, 3);
  }
};

TEST_F(ClinicFlows, ALoadOverATypedNewPatientKeepsTheLoadedIdentityInTheFile) { loadWhileNewPatientFormOpen(true); }

TEST_F(ClinicFlows, ALoadOverAnEmptyNewPatientFormKeepsTheLoadedIdentityInTheFile) {
  loadWhileNewPatientFormOpen(false);
}

TEST_F(ClinicFlows, ATestDialogLeftOpenAcrossALoadProposesTheLoadedPatientsNextTest) {
  writeBobsFile();
  p.windows.open(QStringLiteral("mainA"));
  settle();
  click(buttonByText(window("mainA"), QStringLiteral("&New Patient")));
  settle();
  typePatient(window("ptdata"), "John Smith", "050580", "m", "SMI9");
  click(window("ptdata")->findChild<QPushButton*>("Command3"));
  settle();
  QWidget* td = window("ttdata");
  ASSERT_NE(td, nullptr);
  auto* number = td->findChild<QLineEdit*>("Text5");
  EXPECT_EQ(number->text(), QStringLiteral("1"));

  // The dialog stays open while Bob's file is loaded: it shows Bob's newest test at once.
  loadThroughFileManager(QStringLiteral("BOB1.evu"));
  ASSERT_EQ(window("ttdata"), td);
  EXPECT_EQ(number->text(), QStringLiteral("3"));
  click(window("ptdata")->findChild<QPushButton*>("Command3"));  // Accept raises it
  settle();
  ASSERT_EQ(window("ttdata"), td);
  click(td->findChild<QPushButton*>("Command5"));  // Add Test Data
  EXPECT_EQ(number->text(), QStringLiteral("4"));
  td->findChild<QLineEdit*>("Text7")->setText(QStringLiteral("RO"));
  click(td->findChild<QPushButton*>("Command1"));
  settle();
  const SharedState& s = p.state;
  EXPECT_EQ(s.TestCount, 4);
  EXPECT_EQ(s.TestInfo.Number.value(3), QStringLiteral("4"));
  EXPECT_EQ(s.PatientName, QStringLiteral("Bob Baker"));
}

TEST_F(ClinicFlows, TheMainMenuAsksBeforeAnotherTestClearsUnsavedTests) {
  writeClinicSettings();
  p.windows.open(QStringLiteral("mainC"));
  settle();
  QWidget* mainC = window("mainC");
  ASSERT_NE(mainC, nullptr);
  click(mainC->findChild<QAbstractButton*>("Command3D3"));  // Plot Eye Movements
  settle();
  ASSERT_NE(window("mainA"), nullptr);

  // Chart test 1 done and not saved; the main menu is brought forward.
  SharedState& s = p.state;
  s.PatientName = QStringLiteral("Ann Example");
  s.PatientEntered = 1;
  completeTests(1);
  s.ChartUnsaved = 1;

  p.dialogs.clear();
  p.dialogs.answer(MsgAnswer::Cancel);
  click(mainC->findChild<QAbstractButton*>("Command3D1"));  // Field of BSV
  settle();
  ASSERT_EQ(p.dialogs.shown().size(), 1);
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("This will clear PEM test data"));
  EXPECT_EQ(p.dialogs.last().title(), QStringLiteral("Velmo EVU"));
  EXPECT_EQ(p.dialogs.last().message.icon, MsgIcon::None);
  EXPECT_NE(window("mainA"), nullptr);
  EXPECT_EQ(window("mainB"), nullptr);
  EXPECT_EQ(s.TestKind, QStringLiteral("Quor"));
  EXPECT_EQ(s.TestCount, 1);
  EXPECT_EQ(s.ChartUnsaved, 1);
  EXPECT_EQ(s.PatientName, QStringLiteral("Ann Example"));

  p.dialogs.answer(MsgAnswer::Ok);
  click(mainC->findChild<QAbstractButton*>("SSCommand2"));  // Measure Deviation
  settle();
  EXPECT_EQ(s.TestKind, QStringLiteral("Torsion"));
  EXPECT_EQ(s.TestCount, 0);
  EXPECT_TRUE(s.PatientName.isEmpty());
  QWidget* menu = window("mainA");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->windowTitle(), QStringLiteral("Velmo EVU - Measure Deviation - Velmo Test"));
  EXPECT_EQ(menu->findChild<QAbstractButton*>("Option3D4")->text(), QStringLiteral("&Measure Deviation"));
  EXPECT_EQ(menu->findChild<QAbstractButton*>("SSCommand3")->text(), QStringLiteral("EVU - Measure Deviation"));
}

TEST_F(ClinicFlows, NotesTypedOnAnIncompleteTestAreSavedOnceItIsCompleted) {
  SharedState& s = p.state;
  holdPatient("Ann Example", "03-04-1971", "F", "A1234");
  completeTests(1);
  s.PatientEntered = 1;
  s.TestFileName = QStringLiteral("A1234.evu");
  p.windows.open(QStringLiteral("mainA"));
  settle();

  // Test 2 entered, its screen left before any point: the test waits, incomplete.
  click(buttonByText(window("mainA"), QStringLiteral("&Test Data")));
  settle();
  ASSERT_NO_FATAL_FAILURE(addTestDataInTheOpenForm());
  ASSERT_EQ(s.TestCount, 2);
  if (!window("TestRtN")) GTEST_SKIP() << "the chart test screens are not in this build";
  QTest::keyClick(window("TestRtN")->findChild<QWidget*>("Testpic"), Qt::Key_Escape);
  settle();
  ASSERT_EQ(window("TestRtN"), nullptr);
  ASSERT_EQ(s.TestCount, 2);
  ASSERT_EQ(s.LeftEyeDone, 0);

  // The incomplete test 2 shown (Insert) and a note typed on it.
  click(window("mainA")->findChild<QAbstractButton*>("Option3D1"));
  settle();
  QWidget* results = window("dou2");
  ASSERT_NE(results, nullptr);
  p.dialogs.type(QStringLiteral("2"));
  QTest::keyClick(results->findChild<QPushButton*>("Command3D1"), Qt::Key_Insert);
  settle();
  results = window("dou2");
  ASSERT_NE(results, nullptr);
  ASSERT_EQ(s.ShownTestIndex, 1);
  results->findChild<QPlainTextEdit*>("Text1")->setPlainText(QStringLiteral("Left gaze restricted"));
  p.dialogs.answer(MsgAnswer::Ok);  // the changes go unless the test is completed and saved
  QTest::keyClick(results->findChild<QPushButton*>("Command3D1"), Qt::Key_Escape);
  settle();
  ASSERT_EQ(window("dou2"), nullptr);

  // Test 2 completed and saved.
  click(window("mainA")->findChild<QAbstractButton*>("Option3D4"));
  settle();
  runEye("TestRtN", 3);
  click(window("dod2")->findChild<QPushButton*>("SSCommand1"));
  settle();
  runEye("TestLtN", 6);
  click(window("dos2")->findChild<QPushButton*>("SSCommand1"));
  settle();
  saveFromResults();
  const SharedState file = readBack(QStringLiteral("A1234.evu"));
  EXPECT_EQ(file.TestCount, 2);
  EXPECT_EQ(file.TestInfo.NoteA.value(1), QStringLiteral("Left gaze restricted"));
}

}  // namespace
}  // namespace evu::test
