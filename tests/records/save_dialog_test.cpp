// The save dialogs driven as the examiner drives them, with a recording writer.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "records/save_dialog.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"

using namespace evu;
using evu::test::FakePlatform;

namespace {

// Each test gets a fresh FakePlatform with a Quor patient, file number 1234 and one test. Both
// unsaved flags are -1, the value a successful save turns into 0 for its own kind.
class SaveDialogTest : public ::testing::Test {
 protected:
  SaveDialogTest() {
    SharedState& s = p.state;
    s.PatientName = "Ann Smith";
    s.DateOfBirth = "01/02/1990";
    s.Sex = "F";
    s.FileNumber = "1234";
    s.TestKind = "Quor";
    s.TestCount = 1;
    s.ChartUnsaved = -1;
    s.FieldUnsaved = -1;
  }

  // A writer that records the names it was given and puts a file there.
  TestFileWriter recordingWriter(bool succeed = true) {
    // Every name the writer is called with is recorded, including failed calls, so tests can see
    // exactly what the dialog asked to write. On failure it returns false and fills the error
    // text, which the dialog then shows as its message. On success it puts a real file under
    // Testfiles, so later existence checks and replace questions see it.
    return [this, succeed](AppContext& ctx, const QString& name, QString* error) {
      written << name;
      if (!succeed) {
        if (error) *error = "The disk is full.";
        return false;
      }
      QFile f(QDir(ctx.programFolder).filePath("Testfiles/" + name));
      if (!f.open(QIODevice::WriteOnly)) return false;
      f.write("tests");
      return true;
    };
  }

  // The caller owns the shown dialog. It uses the fixture's context and a recording writer that
  // succeeds or fails as asked.
  std::unique_ptr<SaveDialog> open(SaveKind kind, bool succeed = true) {
    auto d = std::make_unique<SaveDialog>(p.ctx, kind, recordingWriter(succeed));
    d->show();
    return d;
  }

  // Puts a file with other content into Testfiles, standing for an existing test file that belongs
  // to no marked patient.
  void touch(const QString& name) {
    QFile f(p.path("Testfiles/" + name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("other");
  }

  FakePlatform p;
  // Names in the order the writer received them. Tests that reuse the fixture clear it themselves.
  QStringList written;
};

// The proposal is the file number plus the Chart extension, fully selected. Opening the dialog
// copies the settings' test-file key into the state. Cancel closes without writing and leaves the
// held name, the unsaved flag and the chosen name empty.
TEST_F(SaveDialogTest, ProposesFileNumberAndKeepsItAfterCancel) {
  auto d = open(SaveKind::Chart);
  EXPECT_EQ(d->nameBox()->text(), "1234.evu");
  EXPECT_EQ(d->nameBox()->selectedText(), "1234.evu");  // typing replaces the proposal
  EXPECT_EQ(p.state.TestFileKey, p.settings.testFileKey);
  d->cancelButton()->click();
  EXPECT_TRUE(d->isClosing());
  EXPECT_TRUE(written.isEmpty());
  EXPECT_EQ(p.state.TestFileName, "");
  EXPECT_EQ(p.state.ChartUnsaved, -1);
  EXPECT_EQ(d->chosenFileName(), "");
}

// A held name that already ends in the kind's extension, in lower or upper case, is proposed
// unchanged. Otherwise the extension is appended, so smith.evu under Torsion becomes
// smith.evu.trn.
TEST_F(SaveDialogTest, HeldNameIsProposedWithTheKindsExtension) {
  p.state.TestFileName = "smith.EVU";
  EXPECT_EQ(open(SaveKind::Chart)->nameBox()->text(), "smith.EVU");
  p.state.TestFileName = "smith.evu";
  p.state.TestKind = "Torsion";
  EXPECT_EQ(open(SaveKind::Deviation)->nameBox()->text(), "smith.evu.trn");
}

// After a successful write the dialog shows "File is saved ", holds the file name and closes. Only
// the flag of its own kind drops to 0: Field sets FieldUnsaved, while Chart and Deviation set
// ChartUnsaved.
TEST_F(SaveDialogTest, TypedNameGetsTheExtensionAndIsRecordedAfterTheSave) {
  struct Case { SaveKind kind; const char* testKind; const char* typed; const char* file; };
  const Case cases[] = {
      {SaveKind::Chart, "Quor", "smith", "smith.evu"},
      {SaveKind::Chart, "Quor", "smith.trn", "smith.trn.evu"},
      {SaveKind::Chart, "Quor", "BROWN.EVU", "BROWN.EVU"},
      {SaveKind::Deviation, "Torsion", "jones", "jones.trn"},
      {SaveKind::Field, "BSV", "field", "field.bsv"},
      {SaveKind::Field, "UFF", "x.bsv", "x.bsv.uff"},
  };
  // The fixture is shared by all cases, so the recorder, the messages, the held name and both
  // flags are reset before each one.
  for (const Case& c : cases) {
    written.clear();
    p.dialogs.clear();
    p.state.TestKind = c.testKind;
    p.state.TestFileName.clear();
    p.state.ChartUnsaved = -1;
    p.state.FieldUnsaved = -1;
    auto d = open(c.kind);
    d->nameBox()->setText(c.typed);
    d->okButton()->click();
    EXPECT_EQ(written, QStringList{c.file}) << c.typed;
    EXPECT_EQ(p.dialogs.texts(), QStringList{"File is saved "}) << c.typed;
    EXPECT_EQ(p.state.TestFileName, c.file);
    EXPECT_TRUE(d->isClosing());
    const bool field = c.kind == SaveKind::Field;
    EXPECT_EQ(p.state.ChartUnsaved, field ? -1 : 0) << c.typed;
    EXPECT_EQ(p.state.FieldUnsaved, field ? 0 : -1) << c.typed;
    EXPECT_TRUE(QFile::exists(p.path(QString("Testfiles/") + c.file)));
  }
}

// Opening a Field dialog sets BSVPointCount to 48 whatever it held before, here 3, and proposes
// the BSV extension.
TEST_F(SaveDialogTest, FieldDialogSetsThePointCount) {
  p.state.TestKind = "BSV";
  p.state.BSVPointCount = 3;
  auto d = open(SaveKind::Field);
  EXPECT_EQ(p.state.BSVPointCount, 48);
  EXPECT_EQ(d->nameBox()->text(), "1234.bsv");
}

// Empty, extension-only, wildcard and leading-dot names are ignored both by the OK button and by
// Return in the name box. There is no write, no message, and the dialog stays open.
TEST_F(SaveDialogTest, IgnoredNamesDoNothingAndShowNothing) {
  auto d = open(SaveKind::Chart);
  for (const char* typed : {"", ".evu", "*.x", ".hidden"}) {
    d->nameBox()->setText(typed);
    d->okButton()->click();
    QTest::keyClick(d->nameBox(), Qt::Key_Return);
  }
  EXPECT_TRUE(written.isEmpty());
  EXPECT_TRUE(p.dialogs.shown().isEmpty());
  EXPECT_FALSE(d->isClosing());
  EXPECT_EQ(p.state.ChartUnsaved, -1);
}

// Names with a folder part, a drive colon or a control character (7) each get exactly one message
// and are never written. The folder listing afterwards shows that no file appeared above or beside
// Testfiles.
TEST_F(SaveDialogTest, NamesWithAFolderOrControlCharacterAreRefused) {
  auto d = open(SaveKind::Chart);
  for (const QString& typed : {QString("../x"), QString("a/b"), QString("a\\b"), QString("c:x"),
                               QString("a") + QChar(7) + "b"}) {
    p.dialogs.clear();
    d->nameBox()->setText(typed);
    d->okButton()->click();
    ASSERT_EQ(p.dialogs.shown().size(), 1) << typed.toStdString();
    EXPECT_TRUE(p.dialogs.last().text().contains("cannot be used as a file name")) << typed.toStdString();
    EXPECT_FALSE(d->isClosing());
  }
  EXPECT_TRUE(written.isEmpty());
  EXPECT_EQ(p.state.TestFileName, "");
  EXPECT_EQ(p.state.ChartUnsaved, -1);
  // Nothing appeared beside or above the test-file folder.
  EXPECT_EQ(QDir(p.path("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            (QStringList{"Testfiles", "work"}));
  EXPECT_TRUE(QDir(p.path("Testfiles")).isEmpty());
}

// An existing file of another name triggers a Yes/No question naming it, with No as the default.
// No keeps the file and the open dialog. A second OK answered Yes writes it and holds the name.
TEST_F(SaveDialogTest, ReplacingAnotherFileAsksFirst) {
  touch("jones.evu");
  auto d = open(SaveKind::Chart);
  d->nameBox()->setText("jones");
  p.dialogs.answer(MsgAnswer::No);
  d->okButton()->click();
  ASSERT_EQ(p.dialogs.shown().size(), 1);
  EXPECT_EQ(p.dialogs.last().message.title, "Velmo EVU");
  EXPECT_EQ(p.dialogs.last().message.buttons, MsgButtons::YesNo);
  // A Return that lands on the question keeps the other file.
  EXPECT_EQ(p.dialogs.last().message.defaultAnswer, std::optional<MsgAnswer>(MsgAnswer::No));
  EXPECT_TRUE(p.dialogs.last().text().contains("jones.evu"));
  EXPECT_TRUE(written.isEmpty());
  EXPECT_FALSE(d->isClosing());
  EXPECT_EQ(p.state.TestFileName, "");

  p.dialogs.clear();
  p.dialogs.answer(MsgAnswer::Yes);
  d->okButton()->click();
  EXPECT_EQ(written, QStringList{"jones.evu"});
  EXPECT_EQ(p.dialogs.texts().last(), "File is saved ");
  EXPECT_EQ(p.state.TestFileName, "jones.evu");
}

// The match ignores case, and the writer receives the spelling already on disk, so one entry
// remains.
TEST_F(SaveDialogTest, ReplacingAnotherFileMatchesNamesWithoutRegardToCase) {
  touch("JONES.EVU");
  auto d = open(SaveKind::Chart);
  d->nameBox()->setText("jones.evu");
  d->okButton()->click();  // Yes by default
  EXPECT_EQ(written, QStringList{"JONES.EVU"});  // the file there is replaced, no twin made
  EXPECT_EQ(QDir(p.path("Testfiles")).entryList(QDir::Files), QStringList{"JONES.EVU"});
}

// markOwnTestFile records the file as this patient's. Saving to it then shows only the success
// message, and so does a second dialog for the same patient.
TEST_F(SaveDialogTest, SavingOverThePatientsOwnFileIsSilent) {
  p.state.TestFileName = "1234.evu";
  touch("1234.evu");
  markOwnTestFile(p.state, "1234.evu");  // loaded from it, or saved to it before
  auto d = open(SaveKind::Chart);
  d->okButton()->click();
  EXPECT_EQ(written, QStringList{"1234.evu"});
  EXPECT_EQ(p.dialogs.texts(), QStringList{"File is saved "});

  // A second save of the same patient's tests replaces the file without a question.
  p.dialogs.clear();
  written.clear();
  p.state.ChartUnsaved = -1;
  auto again = open(SaveKind::Chart);
  again->okButton()->click();
  EXPECT_EQ(written, QStringList{"1234.evu"});
  EXPECT_EQ(p.dialogs.texts(), QStringList{"File is saved "});
}

// A held name equal to the proposal is not enough to skip the question; only the own-file mark is.
TEST_F(SaveDialogTest, ANewPatientsDefaultNameNeverReplacesAnExistingFileUnasked) {
  // The patient was entered anew (not loaded) with the file number of an existing file:
  // its earlier tests must not be lost without a word.
  p.state.TestFileName = "1234.evu";
  touch("1234.evu");
  auto d = open(SaveKind::Chart);
  p.dialogs.answer(MsgAnswer::No);
  d->okButton()->click();
  EXPECT_TRUE(written.isEmpty());
  ASSERT_EQ(p.dialogs.shown().size(), 1);
  EXPECT_TRUE(p.dialogs.last().text().contains("1234.evu"));

  // The own-file mark belongs to the patient it was made for.
  markOwnTestFile(p.state, "1234.evu");
  p.state.PatientName = "Someone Else";
  p.dialogs.clear();
  auto other = open(SaveKind::Chart);
  p.dialogs.answer(MsgAnswer::No);
  other->okButton()->click();
  EXPECT_TRUE(written.isEmpty());
  ASSERT_EQ(p.dialogs.shown().size(), 1);
  EXPECT_TRUE(p.dialogs.last().text().contains("1234.evu"));
}

// On a failed write the writer was still called with new.evu, and its error text is the only
// message shown. The dialog stays open, and the held name and flag keep their earlier values.
TEST_F(SaveDialogTest, AFailedSaveKeepsTheDialogNameAndFlags) {
  p.state.TestFileName = "old.evu";
  auto d = open(SaveKind::Chart, /*succeed=*/false);
  d->nameBox()->setText("new");
  d->okButton()->click();
  EXPECT_EQ(written, QStringList{"new.evu"});
  EXPECT_EQ(p.dialogs.texts(), QStringList{"The disk is full."});
  EXPECT_FALSE(p.dialogs.sawText("File is saved "));
  EXPECT_FALSE(d->isClosing());
  EXPECT_EQ(p.state.TestFileName, "old.evu");
  EXPECT_EQ(p.state.ChartUnsaved, -1);
}

// Right in the name box moves focus to OK, and Return in the box saves. Escape, whether in the box
// or on the dialog, closes without writing. Enter on the OK button saves.
TEST_F(SaveDialogTest, KeysOfTheNameBox) {
  auto d = open(SaveKind::Chart);
  d->activateWindow();
  QTest::keyClick(d->nameBox(), Qt::Key_Right);
  EXPECT_EQ(d->focusWidget(), d->okButton());
  d->nameBox()->setText("smith");
  QTest::keyClick(d->nameBox(), Qt::Key_Return);
  EXPECT_EQ(written, QStringList{"smith.evu"});

  auto e = open(SaveKind::Chart);
  QTest::keyClick(e->nameBox(), Qt::Key_Escape);
  EXPECT_TRUE(e->isClosing());
  EXPECT_EQ(written.size(), 1);

  auto g = open(SaveKind::Chart);
  QTest::keyClick(g.get(), Qt::Key_Escape);
  EXPECT_TRUE(g->isClosing());

  auto f = open(SaveKind::Chart);
  f->nameBox()->setText("brown");
  QTest::keyClick(f->okButton(), Qt::Key_Enter);
  EXPECT_EQ(written.last(), "brown.evu");
}

// The Deviation dialog lists only .trn files of Testfiles, matched without regard to case and
// sorted the same way (A.TRN before b.trn), so c.evu is left out. The proposal stays 1234.trn.
TEST_F(SaveDialogTest, DeviationListFillsTheNameAndSavesOnDoubleClickOrEnter) {
  p.state.TestKind = "Torsion";
  touch("b.trn");
  touch("A.TRN");
  touch("c.evu");
  auto d = open(SaveKind::Deviation);
  QListWidget* list = d->fileList();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text(), "A.TRN");
  EXPECT_EQ(list->item(1)->text(), "b.trn");
  EXPECT_EQ(d->nameBox()->text(), "1234.trn");

  // A click (or moving the selection) fills the name; nothing is written yet.
  list->setCurrentRow(1);
  EXPECT_EQ(d->nameBox()->text(), "b.trn");
  EXPECT_EQ(d->chosenFileName(), "b.trn");
  EXPECT_TRUE(written.isEmpty());

  // Enter in the list accepts the entry, after asking since it is not this patient's file.
  p.dialogs.answer(MsgAnswer::No);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(p.dialogs.last().message.buttons, MsgButtons::YesNo);
  EXPECT_TRUE(written.isEmpty());
  EXPECT_FALSE(d->isClosing());

  // A double click accepts it as well.
  p.dialogs.answer(MsgAnswer::Yes);
  // Item 0 is not this patient's file either, so the prepared Yes answers the question. A
  // Deviation save sets ChartUnsaved to 0.
  emit list->itemDoubleClicked(list->item(0));
  EXPECT_EQ(written, QStringList{"A.TRN"});
  EXPECT_TRUE(d->isClosing());
  EXPECT_EQ(p.state.TestFileName, "A.TRN");
  EXPECT_EQ(p.state.ChartUnsaved, 0);
}

// At OK time the dialog compares the state with what it opened on. Dropping TestCount to 0 gives
// one message and no write. A new load, even of the same patient, also stops the write. A larger
// TestCount for the same patient is accepted, so a new test is saved with the rest.
TEST_F(SaveDialogTest, DeviationDialogRefusesOnceThePatientWasClearedOrReplaced) {
  p.state.TestKind = "Torsion";
  {
    auto d = open(SaveKind::Deviation);
    p.state.TestCount = 0;  // the menu was left: the tests are gone
    d->okButton()->click();
    EXPECT_TRUE(written.isEmpty());
    EXPECT_EQ(p.dialogs.shown().size(), 1);
    EXPECT_FALSE(d->isClosing());
  }
  // Set before the following dialogs open, so this is the count they start from.
  p.state.TestCount = 2;
  {
    auto d = open(SaveKind::Deviation);
    p.state.PatientName = "Bob Other";  // another patient was loaded
    ++p.state.PatientLoadCount;
    d->okButton()->click();
    EXPECT_TRUE(written.isEmpty());
  }
  {
    auto d = open(SaveKind::Deviation);
    ++p.state.PatientLoadCount;  // even the same patient, read afresh from a file
    d->okButton()->click();
    EXPECT_TRUE(written.isEmpty());
  }
  {
    auto d = open(SaveKind::Deviation);
    p.state.TestCount = 3;  // a new test of the same patient is saved with the rest
    d->okButton()->click();
    EXPECT_EQ(written, QStringList{"1234.trn"});
  }
}

// Opening the registered window again, even with another show mode, returns the same widget
// without reloading it, so the typed text survives. It is closed at the end.
TEST_F(SaveDialogTest, DeviationDialogIsASingleWindow) {
  p.state.TestKind = "Torsion";
  WindowFactoryTable table;
  table.add("SaveTorsion", [this](AppContext& ctx) -> QWidget* {
    return new SaveDialog(ctx, SaveKind::Deviation, recordingWriter());
  });
  p.windows.useRealWindows(p.ctx, table);
  p.windows.open("SaveTorsion", ShowMode::Modeless);
  QWidget* first = p.windows.find("SaveTorsion");
  ASSERT_NE(first, nullptr);
  static_cast<SaveDialog*>(first)->nameBox()->setText("typed");
  p.windows.open("SaveTorsion", ShowMode::Modal);
  EXPECT_EQ(p.windows.find("SaveTorsion"), first);
  EXPECT_EQ(static_cast<SaveDialog*>(first)->nameBox()->text(), "typed");  // not reloaded
  p.windows.close("SaveTorsion");
}

}  // namespace
