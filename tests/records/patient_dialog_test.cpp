/*
 * Tests the patient-data dialog through a FakePlatform, whose shared state, recorded message boxes
 * and window calls are checked after each click or key. The fixture sets a hospital name and a
 * test kind, opens a shown dialog and fills its four boxes, Text1 to Text4, found by object name.
 * holdPatient and loadPatient preset the state as an accepted or a loaded patient, so the same
 * dialog can be driven as a new entry, an edit or a loaded file. Answers queued with
 * fp.dialogs.answer go to the message boxes the dialog shows, and windows opened by acceptance
 * appear only after fp.app.runPosted runs the posted events.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "platform/window_registration.h"
#include "support/caption_check.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"
#include "records/patient_dialog.h"
#include "records/patient_rules.h"

using namespace evu;
using evu::test::FakePlatform;

namespace {

class PatientDialogTest : public ::testing::Test {
 protected:
  // A hospital name is set because without one no patient is accepted, and the kind "Quor" names
  // the test file with ".evu".
  void SetUp() override {
    fp.state.HospitalName = QStringLiteral("Corvane Ltd.");
    fp.state.TestKind = QStringLiteral("Quor");
  }
  // The dialog is shown before it is returned, since the visibility and focus checks only mean
  // something for a shown widget.
  std::unique_ptr<PatientDialog> openDialog() {
    auto d = std::make_unique<PatientDialog>(fp.ctx);
    d->show();
    return d;
  }
  // Controls are found by object name; a name the dialog lacks gives a null pointer, which the
  // ASSERT_NE in the caption test catches.
  static QLineEdit* box(QWidget* d, const char* name) { return d->findChild<QLineEdit*>(QString::fromLatin1(name)); }
  static QPushButton* button(QWidget* d, const char* name) {
    return d->findChild<QPushButton*>(QString::fromLatin1(name));
  }
  static void click(QWidget* d, const char* name) { QTest::mouseClick(button(d, name), Qt::LeftButton); }
  // The arguments go in form order: name, date of birth, sex, file number, into Text1 to Text4.
  static void fill(QWidget* d, const char* name, const char* dob, const char* sex, const char* fileNumber) {
    box(d, "Text1")->setText(QString::fromUtf8(name));
    box(d, "Text2")->setText(QString::fromLatin1(dob));
    box(d, "Text3")->setText(QString::fromLatin1(sex));
    box(d, "Text4")->setText(QString::fromLatin1(fileNumber));
  }
  // A patient held in memory as an accepted one.
  void holdPatient() {
    fp.state.PatientName = QStringLiteral("Ada Lovelace");
    // The date is held in the stored dd-mm-yyyy form, the form acceptance writes when 101215 is
    // typed.
    fp.state.DateOfBirth = QStringLiteral("10-12-2015");
    fp.state.Sex = QStringLiteral("F");
    fp.state.FileNumber = QStringLiteral("77001");
    fp.state.PatientEntered = 1;
  }

  FakePlatform fp;
};

// One refused entry: the four typed values, the exact notice expected, and the object name of the
// control that must hold the focus once the notice has gone.
struct RefusalCase {
  const char* what;
  const char* name;
  const char* dob;
  const char* sex;
  const char* fileNumber;
  const char* notice;
  const char* focus;  // control with the focus afterwards
};
// Lets gtest print a case by its description rather than as raw bytes in test names and failure
// output.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.what; }

class PatientDialogRefusal : public PatientDialogTest, public ::testing::WithParamInterface<RefusalCase> {};

// Command3 is the accept button; a refusal must show one notice, store no patient, keep the window
// and move the focus to the field at fault.
TEST_P(PatientDialogRefusal, ShowsTheNoticeStoresNothingAndKeepsTheWindow) {
  const RefusalCase& c = GetParam();
  auto d = openDialog();
  fill(d.get(), c.name, c.dob, c.sex, c.fileNumber);
  click(d.get(), "Command3");
  ASSERT_EQ(fp.dialogs.shown().size(), 1) << c.what;
  EXPECT_EQ(fp.dialogs.last().text(), QString::fromUtf8(c.notice)) << c.what;
  EXPECT_TRUE(fp.dialogs.last().title().isEmpty()) << c.what;  // the application title
  EXPECT_EQ(fp.state.PatientEntered, 0);
  EXPECT_TRUE(fp.state.PatientName.isEmpty());
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->focusWidget(), d->findChild<QWidget*>(QString::fromLatin1(c.focus))) << c.what;
  // Acceptance opens the test-data window through a posted event, so the posted events must run
  // before its absence proves anything.
  fp.app.runPosted();
  EXPECT_FALSE(fp.windows.opened(QStringLiteral("ttdata")));
}

const char* const kFormat = "You should enter the date as follows: e.g. 010600 or 01062000 for 01-06-2000";
const char* const kDigits = "Only numbers allowed in the date as follows: e.g. 010600 for 01-06-2000";
const char* const kDay = "Day date should be less than 31: e.g. 310600 for 31-06-2000";
const char* const kMonth = "Month date should be between 01-12: e.g. 010600 for 01-06-2000";

// The day notice also covers a day past its month's length, as in 31 June and 30 February, and
// eight-digit dates such as 30022016 are checked like six-digit ones. A dashed date is refused for
// a new patient with the format notice and the focus left on Command3, while the edit test below
// shows the dashed form taken when editing.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatientDialogRefusal,
    ::testing::Values(
        RefusalCase{"day 32", "Ada Lovelace", "320600", "f", "77001", kDay, "Text2"},
        RefusalCase{"month 13", "Ada Lovelace", "011300", "f", "77001", kMonth, "Text2"},
        RefusalCase{"dashes for a new patient", "Ada Lovelace", "01-06-2000", "f", "77001", kFormat, "Command3"},
        RefusalCase{"seven digits", "Ada Lovelace", "0106200", "f", "77001", kFormat, "Text2"},
        RefusalCase{"letters", "Ada Lovelace", "01a600", "f", "77001", kDigits, "Text2"},
        RefusalCase{"31 June", "Ada Lovelace", "310600", "f", "77001", kDay, "Text2"},
        RefusalCase{"30 February", "Ada Lovelace", "30022016", "f", "77001", kDay, "Text2"},
        RefusalCase{"month 00", "Ada Lovelace", "010016", "f", "77001", kMonth, "Text2"},
        RefusalCase{"sex as a word", "Ada Lovelace", "101215", "male", "77001", "Sex should be m(M) or f(F)", "Text3"},
        RefusalCase{"short file number", "Ada Lovelace", "101215", "f", "123",
                    "The minimum file number length is 4 characters", "Text4"},
        RefusalCase{"file number with a path", "Ada Lovelace", "101215", "f", "../77001",
                    "The file number becomes the name of the test file: it cannot begin with \".\" nor hold any of "
                    "the characters / \\ : * ? \" < > | or control characters",
                    "Text4"},
        RefusalCase{"name outside Latin-1", "\xC5\x81ukasz Nowak", "101215", "m", "77001",
                    "The patient name holds characters that a test file cannot keep.\r\nPlease use plain letters, "
                    "digits and punctuation.",
                    "Text1"}));

// An empty name gets a Retry/Cancel question under the application title rather than a notice;
// Retry keeps the form and puts the focus on the name.
TEST_F(PatientDialogTest, IncompleteFormAsksToTryAgain) {
  auto d = openDialog();
  fill(d.get(), "", "101215", "f", "77001");
  fp.dialogs.answer(MsgAnswer::Retry);
  click(d.get(), "Command3");
  ASSERT_EQ(fp.dialogs.shown().size(), 1);
  EXPECT_EQ(fp.dialogs.last().text(), QStringLiteral("The patient data is incomplete. \r\nWould you like to try again?"));
  EXPECT_EQ(fp.dialogs.last().title(), QStringLiteral("Velmo EVU"));
  EXPECT_EQ(fp.dialogs.last().message.buttons, MsgButtons::RetryCancel);
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->focusWidget(), box(d.get(), "Text1"));

  // An empty date gets the same question, never a date notice; Cancel closes.
  fill(d.get(), "Ada Lovelace", "", "f", "77001");
  fp.dialogs.answer(MsgAnswer::Cancel);
  click(d.get(), "Command3");
  EXPECT_EQ(fp.dialogs.last().text(), QStringLiteral("The patient data is incomplete. \r\nWould you like to try again?"));
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(fp.state.PatientEntered, 0);
}

// With the hospital name cleared, a complete form still gets the Retry/Cancel question, and Cancel
// leaves no patient accepted.
TEST_F(PatientDialogTest, WithoutAHospitalNoPatientIsAccepted) {
  fp.state.HospitalName.clear();
  auto d = openDialog();
  fill(d.get(), "Ada Lovelace", "101215", "f", "77001");
  fp.dialogs.answer(MsgAnswer::Cancel);
  click(d.get(), "Command3");
  EXPECT_EQ(fp.dialogs.last().message.buttons, MsgButtons::RetryCancel);
  EXPECT_EQ(fp.state.PatientEntered, 0);
}

// A test kind and the file name acceptance must give: the file number 77001 with the kind's
// extension.
struct KindCase {
  const char* kind;
  const char* fileName;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.kind; }
class PatientDialogAccept : public PatientDialogTest, public ::testing::WithParamInterface<KindCase> {};

// Acceptance asks "Is your data correct?" with Yes/No/Cancel, stores 101215 as 10-12-2015 and "f"
// as "F", hides the dialog, and opens the test-data window non-modally only after the posted
// events run.
TEST_P(PatientDialogAccept, StoresThePatientNamesTheFileAfterTheKindAndOpensTestData) {
  fp.state.TestKind = QString::fromLatin1(GetParam().kind);
  auto d = openDialog();
  fill(d.get(), "Ada Lovelace", "101215", "f", "77001");
  click(d.get(), "Command3");
  ASSERT_EQ(fp.dialogs.texts(), QStringList{QStringLiteral("Is your data correct?")});
  EXPECT_EQ(fp.dialogs.last().title(), QStringLiteral("Velmo EVU"));
  EXPECT_EQ(fp.dialogs.last().message.buttons, MsgButtons::YesNoCancel);
  EXPECT_EQ(fp.state.PatientName, QStringLiteral("Ada Lovelace"));
  EXPECT_EQ(fp.state.DateOfBirth, QStringLiteral("10-12-2015"));
  EXPECT_EQ(fp.state.Sex, QStringLiteral("F"));
  EXPECT_EQ(fp.state.FileNumber, QStringLiteral("77001"));
  EXPECT_EQ(fp.state.PatientEntered, 1);
  EXPECT_EQ(fp.state.TestFileName, QString::fromLatin1(GetParam().fileName));
  EXPECT_FALSE(d->isVisible());
  EXPECT_FALSE(fp.windows.opened(QStringLiteral("ttdata")));  // only once the dialog has gone
  fp.app.runPosted();
  EXPECT_TRUE(fp.windows.opened(QStringLiteral("ttdata")));
  EXPECT_FALSE(fp.windows.openedModal(QStringLiteral("ttdata")));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PatientDialogAccept,
                         ::testing::Values(KindCase{"Quor", "77001.evu"}, KindCase{"Torsion", "77001.trn"},
                                           KindCase{"BSV", "77001.bsv"}, KindCase{"UFF", "77001.uff"}));

// Each round builds its own FakePlatform and dialog, so the Return round starts from fresh state;
// either way the six-digit 010620 is stored with the year 2020.
TEST_F(PatientDialogTest, SixDigitDateGetsOneStoredFormByClickAndByEnter) {
  for (bool byEnter : {false, true}) {
    FakePlatform p;
    p.state.HospitalName = QStringLiteral("Corvane Ltd.");
    p.state.TestKind = QStringLiteral("UFF");
    PatientDialog d(p.ctx);
    d.show();
    fill(&d, "Child", "010620", "m", "90210");
    if (byEnter) {
      button(&d, "Command3")->setFocus();
      QTest::keyClick(button(&d, "Command3"), Qt::Key_Return);
    } else {
      click(&d, "Command3");
    }
    EXPECT_EQ(p.state.DateOfBirth, QStringLiteral("01-06-2020")) << byEnter;  // not 1920
    EXPECT_EQ(p.state.Sex, QStringLiteral("M"));
  }
}

// Answering No stores nothing, keeps the dialog open and returns the focus to the name.
TEST_F(PatientDialogTest, NoToTheQuestionStoresNothingAndKeepsTheForm) {
  auto d = openDialog();
  fill(d.get(), "Ada Lovelace", "101215", "f", "77001");
  fp.dialogs.answer(MsgAnswer::No);
  click(d.get(), "Command3");
  EXPECT_EQ(fp.state.PatientEntered, 0);
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->focusWidget(), box(d.get(), "Text1"));
}

// With an accepted patient held and not loaded from a file, the fields show the stored values but
// are disabled; Edit Data and New Patient are offered, View Test is not, and accepting asks
// nothing and opens no window.
TEST_F(PatientDialogTest, AnAcceptedPatientIsShownReadOnlyAndAcceptOnlyCloses) {
  holdPatient();
  fp.state.TestFileName = QStringLiteral("kept.evu");
  auto d = openDialog();
  EXPECT_EQ(box(d.get(), "Text1")->text(), QStringLiteral("Ada Lovelace"));
  EXPECT_EQ(box(d.get(), "Text5")->text(), QStringLiteral("Corvane Ltd."));
  EXPECT_FALSE(box(d.get(), "Text1")->isEnabled());
  EXPECT_TRUE(button(d.get(), "Command1")->isVisible());  // Edit Data
  EXPECT_TRUE(button(d.get(), "Command2")->isVisible());  // New Patient
  EXPECT_FALSE(button(d.get(), "Command4")->isVisible());  // View Test
  click(d.get(), "Command3");
  EXPECT_TRUE(fp.dialogs.shown().isEmpty());
  EXPECT_FALSE(d->isVisible());
  fp.app.runPosted();
  EXPECT_TRUE(fp.windows.calls().isEmpty());
}

// Edit Data enables the fields and sets PatientDialogEditMode to 1. The dashed 31-06-2015 is taken
// as a date here and refused only for its day, and the fields stay enabled for the correction. The
// file number is checked again, and a clean edit clears the edit mode but keeps the test file name
// already set.
TEST_F(PatientDialogTest, EditingChecksTheStoredFormAndTheFileNumber) {
  holdPatient();
  fp.state.TestFileName = QStringLiteral("77001.evu");
  auto d = openDialog();
  click(d.get(), "Command1");  // Edit Data
  EXPECT_TRUE(box(d.get(), "Text2")->isEnabled());
  EXPECT_EQ(fp.state.PatientDialogEditMode, 1);

  box(d.get(), "Text2")->setText(QStringLiteral("31-06-2015"));
  click(d.get(), "Command3");
  EXPECT_EQ(fp.dialogs.last().text(), QString::fromLatin1(kDay));
  // The fields stay open so that the date can be corrected.
  EXPECT_TRUE(box(d.get(), "Text2")->isEnabled());

  box(d.get(), "Text2")->setText(QStringLiteral("10-12-2015"));
  box(d.get(), "Text4")->setText(QStringLiteral("770"));
  click(d.get(), "Command3");
  EXPECT_EQ(fp.dialogs.last().text(), QStringLiteral("The minimum file number length is 4 characters"));

  box(d.get(), "Text4")->setText(QStringLiteral("77002"));
  box(d.get(), "Text1")->setText(QStringLiteral("Ada King"));
  click(d.get(), "Command3");
  EXPECT_EQ(fp.dialogs.last().text(), QStringLiteral("Is your data correct?"));
  EXPECT_EQ(fp.state.PatientName, QStringLiteral("Ada King"));
  EXPECT_EQ(fp.state.DateOfBirth, QStringLiteral("10-12-2015"));
  EXPECT_EQ(fp.state.FileNumber, QStringLiteral("77002"));
  EXPECT_EQ(fp.state.TestFileName, QStringLiteral("77001.evu"));  // a name already set stays
  EXPECT_EQ(fp.state.PatientDialogEditMode, 0);
  fp.app.runPosted();
  EXPECT_FALSE(fp.windows.opened(QStringLiteral("ttdata")));  // an edit does not start a test
}

// The loader's bookkeeping for a patient read from a test file.
void loadPatient(SharedState& s) {
  // The two-digit-year date "01-06-00" would not pass the checks for a typed patient, so it shows
  // that a loaded patient bypasses them. Two tests with a two-column TestInfo let the cancel and
  // new-patient tests see the table cleared or resized.
  s.PatientName = QStringLiteral("Loaded Patient");
  s.DateOfBirth = QStringLiteral("01-06-00");
  s.Sex = QStringLiteral("M");
  s.FileNumber = QStringLiteral("55501");
  s.TestFileName = QStringLiteral("55501.evu");
  s.TestCount = 2;
  s.LastTestIndex = 1;
  s.TestInfo.reset(2);
  s.PatientEntered = 1;
  s.FileLoaded = 1;
  s.OpenedFromFile = 1;
}

// For a loaded patient, View Test is shown and Edit Data disabled; accepting asks nothing, keeps
// the date as stored, sets LoadedPatientAccepted, clears OpenedFromFile and opens test data after
// the posted events.
TEST_F(PatientDialogTest, LoadedPatientIsAcceptedAsItStands) {
  loadPatient(fp.state);
  auto d = openDialog();
  EXPECT_TRUE(button(d.get(), "Command4")->isVisible());
  EXPECT_FALSE(button(d.get(), "Command1")->isEnabled());
  click(d.get(), "Command3");
  EXPECT_TRUE(fp.dialogs.shown().isEmpty());  // no checks, no question
  EXPECT_EQ(fp.state.DateOfBirth, QStringLiteral("01-06-00"));  // read as it was stored
  EXPECT_EQ(fp.state.LoadedPatientAccepted, 1);
  EXPECT_EQ(fp.state.OpenedFromFile, 0);
  fp.app.runPosted();
  EXPECT_TRUE(fp.windows.opened(QStringLiteral("ttdata")));
}

// LoadedPatientAccepted starts at 1 to show that an acceptance earlier in the run does not spare
// the loaded data: Cancel empties the patient, the test count and flags, shrinks TestInfo to one
// column and returns to the mainA window.
TEST_F(PatientDialogTest, CancelDiscardsALoadedPatientEvenAfterAnEarlierOneWasAccepted) {
  fp.state.LoadedPatientAccepted = 1;  // a patient loaded and accepted earlier in the run
  loadPatient(fp.state);
  auto d = openDialog();
  click(d.get(), "BTN_Cancel");
  EXPECT_TRUE(fp.state.PatientName.isEmpty());
  EXPECT_EQ(fp.state.PatientEntered, 0);
  EXPECT_EQ(fp.state.TestCount, 0);
  EXPECT_EQ(fp.state.FileLoaded, 0);
  EXPECT_EQ(fp.state.OpenedFromFile, 0);
  EXPECT_EQ(fp.state.TestInfo.columns(), 1);
  fp.app.runPosted();
  EXPECT_TRUE(fp.windows.opened(QStringLiteral("mainA")));
}

// With the kind BSV, closing returns to mainB instead of mainA, so the menu window reopened
// depends on the kind. In edit mode the close box only ends the edit, and the accepted patient
// remains.
TEST_F(PatientDialogTest, CloseBoxActsAsCancel) {
  loadPatient(fp.state);
  fp.state.TestKind = QStringLiteral("BSV");
  auto d = openDialog();
  EXPECT_TRUE(d->close());
  EXPECT_EQ(fp.state.PatientEntered, 0);
  EXPECT_EQ(fp.state.FileLoaded, 0);
  fp.app.runPosted();
  EXPECT_TRUE(fp.windows.opened(QStringLiteral("mainB")));

  // While editing, the close box ends the edit like Cancel.
  holdPatient();
  auto e = openDialog();
  click(e.get(), "Command1");
  EXPECT_TRUE(e->close());
  EXPECT_EQ(fp.state.PatientDialogEditMode, 0);
  EXPECT_EQ(fp.state.PatientEntered, 1);
}

// Each of the five kinds gets its own FakePlatform; View Test marks the loaded patient accepted
// and opens the kind's results window modally once the posted events run.
TEST_F(PatientDialogTest, ViewTestOpensTheResultsOfTheKindModally) {
  for (const char* kind : {"Quor", "Velmo", "Torsion", "BSV", "UFF"}) {
    FakePlatform p;
    loadPatient(p.state);
    p.state.TestKind = QString::fromLatin1(kind);
    PatientDialog d(p.ctx);
    d.show();
    click(&d, "Command4");
    EXPECT_EQ(p.state.LoadedPatientAccepted, 1);
    EXPECT_EQ(p.state.PatientEntered, 1);
    p.app.runPosted();
    EXPECT_TRUE(p.windows.openedModal(viewWindowForKind(p.state.TestKind))) << kind;
  }
}

// The first click uses the queued Yes and Cancel, so the patient survives and the first two
// recorded boxes belong to it; the second click's boxes are at indices 2 and 3.
TEST_F(PatientDialogTest, NewPatientDataClearsEverythingAfterTwoQuestions) {
  loadPatient(fp.state);
  auto d = openDialog();
  fp.dialogs.answer(MsgAnswer::Yes);
  fp.dialogs.answer(MsgAnswer::Cancel);
  click(d.get(), "Command2");
  EXPECT_EQ(fp.state.PatientName, QStringLiteral("Loaded Patient"));  // Cancel on the second
  click(d.get(), "Command2");
  ASSERT_EQ(fp.dialogs.shown().size(), 4);
  EXPECT_EQ(fp.dialogs.shown()[2].text(),
            QStringLiteral("Are you sure you want to enter a new patient data?\rYou will lose all your previous "
                           "patient and tests data.\rYou should exit and save your data if you have not done so."));
  // One stray Return never starts clearing the patient: the first question keeps by default.
  EXPECT_EQ(fp.dialogs.shown()[2].message.defaultAnswer, std::optional<MsgAnswer>(MsgAnswer::No));
  EXPECT_EQ(fp.dialogs.shown()[3].text(), QStringLiteral("Confirm OK to enter a new patient data"));
  // Nor a second one: the confirmation keeps by default too.
  EXPECT_EQ(fp.dialogs.shown()[3].message.buttons, MsgButtons::OkCancel);
  EXPECT_EQ(fp.dialogs.shown()[3].message.defaultAnswer, std::optional<MsgAnswer>(MsgAnswer::Cancel));
  // After both questions the state is emptied, yet TestInfo keeps its two columns; the form is
  // cleared and enabled, and View Test is hidden.
  EXPECT_TRUE(fp.state.PatientName.isEmpty());
  EXPECT_EQ(fp.state.TestCount, 0);
  EXPECT_EQ(fp.state.TestInfo.columns(), 2);  // the table keeps its size, emptied
  EXPECT_TRUE(box(d.get(), "Text1")->text().isEmpty());
  EXPECT_TRUE(box(d.get(), "Text1")->isEnabled());
  EXPECT_FALSE(button(d.get(), "Command4")->isVisible());

  // What is typed now is a new patient: it is checked, not taken as loaded.
  fill(d.get(), "New One", "320600", "f", "12345");
  click(d.get(), "Command3");
  EXPECT_EQ(fp.dialogs.last().text(), QString::fromLatin1(kDay));
}

// Real windows are built from the factory table, so the main menu's Command3D2 button can be
// disabled first and then seen re-enabled after the patient is accepted with Return.
TEST_F(PatientDialogTest, AcceptAndViewTestEnableTheMenusTestDataButton) {
  WindowFactoryTable table;
  registerTestKindMenus(table);
  registerPatientDialogs(table);
  fp.windows.useRealWindows(fp.ctx, table);
  fp.windows.open(QStringLiteral("mainA"));
  QWidget* menu = fp.windows.find(QStringLiteral("mainA"));
  ASSERT_NE(menu, nullptr);
  auto* testData = menu->findChild<QWidget*>(QStringLiteral("Command3D2"));
  testData->setEnabled(false);
  fp.windows.open(QStringLiteral("ptdata"));
  auto* d = fp.windows.find(QStringLiteral("ptdata"));
  ASSERT_NE(d, nullptr);
  fill(d, "Ada Lovelace", "101215", "f", "77001");
  button(d, "Command3")->setFocus();
  QTest::keyClick(button(d, "Command3"), Qt::Key_Return);
  EXPECT_TRUE(testData->isEnabled());
}

// Return and Down move to the next field and Up to the previous one; Return in the file-number box
// moves the focus to Command3 without accepting, and Escape there closes the dialog.
TEST_F(PatientDialogTest, KeysMoveAmongTheFields) {
  auto d = openDialog();
  d->activateWindow();
  auto* t1 = box(d.get(), "Text1");
  t1->setFocus();
  QTest::keyClick(t1, Qt::Key_Return);
  EXPECT_EQ(d->focusWidget(), box(d.get(), "Text2"));
  QTest::keyClick(box(d.get(), "Text2"), Qt::Key_Down);
  EXPECT_EQ(d->focusWidget(), box(d.get(), "Text3"));
  QTest::keyClick(box(d.get(), "Text3"), Qt::Key_Up);
  EXPECT_EQ(d->focusWidget(), box(d.get(), "Text2"));
  box(d.get(), "Text4")->setFocus();
  QTest::keyClick(box(d.get(), "Text4"), Qt::Key_Return);
  EXPECT_EQ(d->focusWidget(), button(d.get(), "Command3"));
  EXPECT_TRUE(fp.dialogs.shown().isEmpty());  // Enter in the last field moves, it does not accept
  QTest::keyClick(button(d.get(), "Command3"), Qt::Key_Escape);
  EXPECT_FALSE(d->isVisible());
}

}  // namespace

namespace {

// Every button's caption fits its button in the fonts the program ships; a button that
// had to grow did so about its design centre, inside the window.
TEST_F(PatientDialogTest, ButtonCaptionsFitTheirButtons) {
  fp.state.OpenedFromFile = 1;  // "&View Test" is offered for a loaded patient
  holdPatient();
  auto d = openDialog();
  // Each button's design rectangle is in twips and goes through rectFromTwips, so the check uses
  // the same scaling as the dialog's layout.
  struct Case { const char* name; QRect designTwips; };
  const Case cases[] = {{"Command3", {6240, 960, 1095, 495}},   {"Command4", {6240, 1680, 1095, 615}},
                        {"BTN_Cancel", {6255, 2520, 1128, 492}}, {"Command2", {360, 3960, 3135, 492}},
                        {"Command1", {5880, 3960, 1455, 495}}};
  for (const Case& c : cases) {
    QPushButton* b = button(d.get(), c.name);
    ASSERT_NE(b, nullptr) << c.name;
    EXPECT_TRUE(evu::test::captionFitsControl(b, b->text(), false));
    const QRect design = d->rectFromTwips(c.designTwips.x(), c.designTwips.y(), c.designTwips.width(),
                                          c.designTwips.height());
    // A widened button must keep its design centre within one pixel horizontally and its design
    // top exactly, with both edges inside the dialog.
    EXPECT_NEAR(b->geometry().center().x(), design.center().x(), 1) << c.name;
    EXPECT_EQ(b->y(), design.y()) << c.name;
    EXPECT_GE(b->x(), 0) << c.name;
    EXPECT_LE(b->geometry().right(), d->width() - 1) << c.name;
  }
  EXPECT_TRUE(button(d.get(), "Command4")->isVisible());
  EXPECT_EQ(button(d.get(), "Command4")->text(), QStringLiteral("&View Test"));
}

}  // namespace
