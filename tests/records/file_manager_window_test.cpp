// The file manager driven as the examiner drives it, with a simple stand-in reader.
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "common/chart_geometry.h"
#include "records/file_manager.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"

using namespace evu;
using evu::test::FakePlatform;

namespace {

// Stand-in files: "patient,<name>,<tests>[,<kind>]"; anything else is not a test file.
TestFileReader standInReader(QStringList* read) {
  // The name is recorded before opening, so read lists every attempt, failed ones included.
  // Unreadable or wrongly shaped content returns false before any state is touched. Otherwise the
  // name, count and TestInfo are set, and the kind only when a fourth field is present.
  return [read](AppContext& ctx, const QString& path, QString*) {
    if (read) *read << QFileInfo(path).fileName();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QStringList parts = QString::fromLatin1(f.readAll()).split(',');
    if (parts.size() < 3 || parts[0] != "patient") return false;
    ctx.state->PatientName = parts[1];
    ctx.state->TestCount = parts[2].toInt();
    ctx.state->TestInfo.reset(ctx.state->TestCount);
    if (parts.size() > 3) ctx.state->TestKind = parts[3];
    return true;
  };
}

class FileManagerTest : public ::testing::Test {
 protected:
  // A held patient and file, so each test can see whether a load replaced them.
  FileManagerTest() {
    p.state.TestKind = "BSV";
    p.state.PatientName = "Held Patient";
    p.state.FileNumber = "9999";
    p.state.TestCount = 1;
    p.state.TestFileName = "9999.bsv";
    p.state.FieldUnsaved = 0;
  }

  // The default content is a valid three-test file for Ann.
  void put(const QString& name, const QByteArray& content = "patient,Ann,3") {
    QFile f(p.path("Testfiles/" + name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }

  std::unique_ptr<FileManager> open() {
    auto m = std::make_unique<FileManager>(p.ctx, standInReader(&read));
    // Shown so that focus and key tests reach the window.
    m->show();
    return m;
  }

  QStringList names(const FileManager& m) const {
    QStringList l;
    for (int i = 0; i < m.fileList()->count(); ++i) l << m.fileList()->item(i)->text();
    return l;
  }

  void choose(FileManager& m, const QString& name) {
    // The match is exact, and the name must be listed just once.
    const auto found = m.fileList()->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    m.fileList()->setCurrentItem(found.first());
  }

  QStringList testFiles() const {
    // Only plain files, sorted by name, so a folder with a test extension is left out.
    return QDir(p.path("Testfiles")).entryList(QDir::Files, QDir::Name);
  }

  FakePlatform p;
  QStringList read;
};

TEST_F(FileManagerTest, ListsOnlyTheKindsFilesWithoutRegardToCase) {
  for (const char* n : {"b.evu", "A.EVU", "c.trn", "d.bsv", "E.Bsv", "f.uff", "notes.txt"}) put(n);
  struct Case { const char* kind; QStringList listed; } cases[] = {
      {"Quor", {"A.EVU", "b.evu"}},
      {"Velmo", {"A.EVU", "b.evu"}},
      {"Torsion", {"c.trn"}},
      {"BSV", {"d.bsv", "E.Bsv"}},
      {"UFF", {"f.uff"}},
  };
  for (const auto& c : cases) {
    p.state.TestKind = c.kind;
    auto m = open();
    EXPECT_EQ(names(*m), c.listed) << c.kind;
    EXPECT_EQ(m->windowTitle(), "EVU- Load File");
  }
  // Opening copies the settings' test file key into the shared state.
  EXPECT_EQ(p.state.TestFileKey, p.settings.testFileKey);
}

TEST_F(FileManagerTest, NothingChosenDoesNothing) {
  put("x.bsv");
  auto m = open();
  // With no entry chosen, OK, Return on the button or list, and rename read nothing and show
  // nothing.
  m->okButton()->click();
  QTest::keyClick(m->okButton(), Qt::Key_Return);
  QTest::keyClick(m->fileList(), Qt::Key_Return);
  m->renameButton()->click();
  EXPECT_TRUE(read.isEmpty());
  EXPECT_TRUE(p.dialogs.shown().isEmpty());
  EXPECT_FALSE(m->isClosing());
  EXPECT_EQ(p.state.PatientName, "Held Patient");
}

TEST_F(FileManagerTest, LoadingSetsTheBookkeepingAndOpensThePatientDialog) {
  put("x.bsv");
  p.state.ChartUnsaved = -1;
  p.state.BSVTestPending = -1;
  p.state.TestDataEntered = 1;
  auto m = open();
  choose(*m, "x.bsv");
  m->okButton()->click();
  EXPECT_EQ(read, QStringList{"x.bsv"});
  EXPECT_TRUE(p.dialogs.shown().isEmpty());
  EXPECT_EQ(p.state.PatientName, "Ann");
  EXPECT_EQ(p.state.ShownTestIndex, 2);
  EXPECT_EQ(p.state.LastTestIndex, 2);
  EXPECT_EQ(p.state.RightEyeDone, -1);
  EXPECT_EQ(p.state.LeftEyeDone, -1);
  EXPECT_EQ(p.state.RightTested, "OD");
  EXPECT_EQ(p.state.LeftTested, "OS");
  EXPECT_EQ(p.state.OpenedFromFile, 1);
  EXPECT_EQ(p.state.PatientEntered, 1);
  EXPECT_EQ(p.state.FileLoaded, 1);
  EXPECT_EQ(p.state.TestDataEntered, 0);
  EXPECT_EQ(p.state.ChartUnsaved, 0);
  EXPECT_EQ(p.state.BSVTestPending, 0);
  EXPECT_EQ(p.state.TestKind, "BSV");
  EXPECT_EQ(p.state.TestFileName, "x.bsv");
  // The manager closes itself after a good load.
  EXPECT_TRUE(m->isClosing());
  // The patient dialog opens once the file manager has gone.
  EXPECT_FALSE(p.windows.opened("ptdata"));
  // The patient dialog opens modeless, only once posted events have run.
  p.app.runPosted();
  EXPECT_TRUE(p.windows.opened("ptdata"));
  EXPECT_FALSE(p.windows.openedModal("ptdata"));
}

TEST_F(FileManagerTest, DoubleClickAndEnterLoadToo) {
  put("x.bsv");
  {
    auto m = open();
    choose(*m, "x.bsv");
    // A double click and Return on the list each load the chosen file once, which gives two reads.
    emit m->fileList()->itemDoubleClicked(m->fileList()->currentItem());
    EXPECT_TRUE(m->isClosing());
  }
  {
    auto m = open();
    choose(*m, "x.bsv");
    QTest::keyClick(m->fileList(), Qt::Key_Return);
    EXPECT_TRUE(m->isClosing());
  }
  EXPECT_EQ(read.size(), 2);
}

// The list's keys choose the entry they stand on, also when they cannot move it, and
// Enter then loads it.
TEST_F(FileManagerTest, ListKeysChooseTheEntryTheyStandOn) {
  struct Case { QStringList files; QList<Qt::Key> keys; const char* loaded; };
  // One file with Down, Up or two Downs still chooses that file although it cannot move. With
  // three files, PageDown goes to the last entry and PageUp from the end goes to the first.
  const Case cases[] = {
      {{"x.bsv"}, {Qt::Key_Down}, "x.bsv"},
      {{"x.bsv"}, {Qt::Key_Up}, "x.bsv"},
      {{"x.bsv"}, {Qt::Key_Down, Qt::Key_Down}, "x.bsv"},
      {{"a.bsv", "b.bsv"}, {Qt::Key_Home}, "a.bsv"},
      {{"a.bsv", "b.bsv"}, {Qt::Key_Down}, "b.bsv"},
      {{"a.bsv", "b.bsv"}, {Qt::Key_Home, Qt::Key_Down, Qt::Key_Down}, "b.bsv"},
      {{"a.bsv", "b.bsv"}, {Qt::Key_End}, "b.bsv"},
      {{"a.bsv", "b.bsv"}, {Qt::Key_End, Qt::Key_Up, Qt::Key_Up}, "a.bsv"},
      {{"a.bsv", "b.bsv", "c.bsv"}, {Qt::Key_PageDown}, "c.bsv"},
      {{"a.bsv", "b.bsv", "c.bsv"}, {Qt::Key_End, Qt::Key_PageUp}, "a.bsv"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh folder holding only its own files.
    QDir(p.path("Testfiles")).removeRecursively();
    QDir().mkpath(p.path("Testfiles"));
    for (const QString& f : c.files) put(f);
    read.clear();
    auto m = open();
    // As the examiner finds it: the window active, the list focused on its first entry,
    // which is not chosen yet.
    m->activateWindow();
    // The test waits for activation so that the key clicks go to the focused list.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m.get()));
    ASSERT_TRUE(m->fileList()->hasFocus());
    ASSERT_EQ(m->fileList()->currentRow(), 0);
    // Focus on the first row does not choose it: the chosen name is still empty.
    ASSERT_EQ(m->currentFileName(), QString());
    for (Qt::Key k : c.keys) QTest::keyClick(m->fileList(), k);
    EXPECT_EQ(m->currentFileName(), QString::fromLatin1(c.loaded));
    QTest::keyClick(m->fileList(), Qt::Key_Return);
    EXPECT_EQ(read, QStringList{QString::fromLatin1(c.loaded)}) << c.files.join(' ').toStdString() << " " << c.keys.size();
    EXPECT_TRUE(m->isClosing());
  }
}

// A file that is not a test file gives one message naming it. The window stays open, the state
// keeps its old values, and no patient dialog follows.
TEST_F(FileManagerTest, AFileThatIsNoTestFileChangesNothing) {
  put("letter.bsv", "Dear colleague, this is not a test file.");
  p.state.FileLoaded = 0;
  p.state.OpenedFromFile = 0;
  p.state.ShownTestIndex = 0;
  const SharedState before = p.state;
  auto m = open();
  choose(*m, "letter.bsv");
  m->okButton()->click();
  ASSERT_EQ(p.dialogs.shown().size(), 1);
  EXPECT_TRUE(p.dialogs.last().text().contains("letter.bsv"));
  EXPECT_FALSE(m->isClosing());
  EXPECT_EQ(p.state.PatientName, before.PatientName);
  EXPECT_EQ(p.state.TestCount, before.TestCount);
  EXPECT_EQ(p.state.TestFileName, "9999.bsv");
  EXPECT_EQ(p.state.FileLoaded, 0);
  EXPECT_EQ(p.state.OpenedFromFile, 0);
  EXPECT_EQ(p.state.PatientLoadCount, before.PatientLoadCount);
  p.app.runPosted();
  EXPECT_FALSE(p.windows.opened("ptdata"));
}

TEST_F(FileManagerTest, UnsavedTestsAreNotDroppedWithoutAsking) {
  put("x.bsv");
  // -1 marks field tests not yet saved, so loading must ask first.
  p.state.FieldUnsaved = -1;
  auto m = open();
  choose(*m, "x.bsv");
  // Answers are queued before the click that shows the box.
  p.dialogs.answer(MsgAnswer::Cancel);
  m->okButton()->click();
  ASSERT_EQ(p.dialogs.shown().size(), 1);
  EXPECT_EQ(p.dialogs.last().text(), "This will clear BSV field test data");
  EXPECT_EQ(p.dialogs.last().message.buttons, MsgButtons::OkCancel);
  // OK throws the unsaved tests away: Return keeps them.
  EXPECT_EQ(p.dialogs.last().message.defaultAnswer, std::optional<MsgAnswer>(MsgAnswer::Cancel));
  EXPECT_TRUE(read.isEmpty());
  EXPECT_EQ(p.state.PatientName, "Held Patient");
  EXPECT_EQ(p.state.FieldUnsaved, -1);
  EXPECT_FALSE(m->isClosing());

  // After OK the file is read and the flag clears.
  p.dialogs.answer(MsgAnswer::Ok);
  m->okButton()->click();
  EXPECT_EQ(p.state.PatientName, "Ann");
  EXPECT_EQ(p.state.FieldUnsaved, 0);  // what is held is what the file holds
}

TEST_F(FileManagerTest, ChartFilesSetTheTargetsAndRadialFilesTheRadialOnes) {
  put("q.evu", "patient,Ann,1,Quor");
  put("v.evu", "patient,Vic,2,Velmo");
  SharedState tangent, radial;
  // Reference targets are computed on fresh states. The tangent state gets CQpoints only, while
  // the radial state gets CQpoints and then CVpoints.
  CQpoints(tangent);
  CQpoints(radial);
  CVpoints(radial);

  p.state.TestKind = "Quor";
  p.state.ScreenSpanDeg = 0;
  {
    auto m = open();
    choose(*m, "q.evu");
    m->okButton()->click();
  }
  EXPECT_EQ(p.state.TargetX, tangent.TargetX);
  EXPECT_EQ(p.state.TargetY, tangent.TargetY);
  // Loading the Quor file sets ScreenSpanDeg from 0 to 80.
  EXPECT_EQ(p.state.ScreenSpanDeg, 80);
  {
    auto m = open();
    choose(*m, "v.evu");
    m->okButton()->click();
  }
  EXPECT_EQ(p.state.TestKind, "Velmo");
  EXPECT_EQ(p.state.TargetX, radial.TargetX);
  EXPECT_EQ(p.state.TargetY, radial.TargetY);
  // Opened again while the radial kind is held, the chart files are still read.
  {
    auto m = open();
    // While Velmo is held, both .evu files are listed.
    EXPECT_EQ(names(*m), (QStringList{"q.evu", "v.evu"}));
    choose(*m, "q.evu");
    m->okButton()->click();
  }
  EXPECT_EQ(p.state.PatientName, "Ann");
  EXPECT_EQ(p.state.TestKind, "Quor");
  EXPECT_EQ(p.state.TargetX, tangent.TargetX);
}

// After the Velmo load, rename uses the .evu extension, so the renamed file still matches the
// list's pattern.
TEST_F(FileManagerTest, ARenameAfterARadialChartLoadKeepsTheFileListed) {
  put("v.evu", "patient,Vic,2,Velmo");
  p.state.TestKind = "Quor";
  {
    auto m = open();
    choose(*m, "v.evu");
    m->okButton()->click();
  }
  ASSERT_EQ(p.state.TestKind, "Velmo");
  auto m = open();
  choose(*m, "v.evu");
  p.dialogs.type("vicnew");
  m->renameButton()->click();
  EXPECT_EQ(testFiles(), QStringList{"vicnew.evu"});
  EXPECT_EQ(names(*m), QStringList{"vicnew.evu"});
}

TEST_F(FileManagerTest, RenameRulesAndMessages) {
  put("test.bsv");
  put("other.bsv");
  // folder.bsv is neither listed nor counted by testFiles, but its name is taken on disk, so
  // "folder" must be refused.
  QDir(p.path("Testfiles")).mkdir("folder.bsv");  // on disk, though no test file
  auto m = open();
  choose(*m, "test.bsv");

  // Too short, or Cancel: nothing changes.
  p.dialogs.type("abc");
  m->renameButton()->click();
  p.dialogs.cancelInput();
  m->renameButton()->click();
  // The short answer and the cancelled one each show only the input box, two boxes in all.
  ASSERT_EQ(p.dialogs.shown().size(), 2);
  const auto box = p.dialogs.shown().first();
  EXPECT_TRUE(box.isInput);
  EXPECT_EQ(box.input.title, "Velmo EVU");
  EXPECT_EQ(box.input.proposed, "test.bsv");
  EXPECT_EQ(box.input.prompt,
            "Old file name: test.bsv\r\rEnter new file name, minimum 4 characters\r");
  EXPECT_EQ(testFiles(), (QStringList{"other.bsv", "test.bsv"}));

  // Its own name, another listed name, a name taken on disk, a path: asked again.
  p.dialogs.clear();
  p.dialogs.type("TEST.BSV");
  p.dialogs.type("other");
  p.dialogs.type("folder");
  p.dialogs.type("../abcd");
  p.dialogs.type("abcd");
  m->renameButton()->click();
  const QStringList texts = p.dialogs.texts();
  // Five answers make nine boxes: an input box for each answer, plus a message after each of the
  // first four. The messages are at 1, 3, 5 and 7.
  ASSERT_EQ(texts.size(), 9);
  EXPECT_EQ(texts[1], "File already exists, use another name:");
  EXPECT_EQ(p.dialogs.shown()[1].message.title, "");
  EXPECT_EQ(texts[3], "File already exists, use another name:");
  EXPECT_EQ(texts[5], "File already exists, use another name:");
  EXPECT_TRUE(texts[7].contains("cannot be used as a file name"));
  EXPECT_EQ(testFiles(), (QStringList{"abcd.bsv", "other.bsv"}));
  EXPECT_EQ(names(*m), (QStringList{"abcd.bsv", "other.bsv"}));
  EXPECT_FALSE(m->isClosing());
  // The renamed file keeps its full content.
  EXPECT_EQ(QFile(p.path("Testfiles/abcd.bsv")).size(), QByteArray("patient,Ann,3").size());
}

TEST_F(FileManagerTest, RenameKeepsUpperCaseAnswersAndTheirExtension) {
  put("test.bsv");
  auto m = open();
  choose(*m, "test.bsv");
  p.dialogs.type("ABCD.BSV");
  m->renameButton()->click();
  // The upper-case answer keeps its case, and since it does not end in lower-case .bsv, .bsv is
  // added.
  EXPECT_EQ(testFiles(), QStringList{"ABCD.BSV.bsv"});
}

TEST_F(FileManagerTest, CancelAndEscapeCloseWithoutChanges) {
  put("x.bsv");
  {
    auto m = open();
    choose(*m, "x.bsv");
    m->cancelButton()->click();
    EXPECT_TRUE(m->isClosing());
  }
  {
    auto m = open();
    choose(*m, "x.bsv");
    QTest::keyClick(m->fileList(), Qt::Key_Escape);
    EXPECT_TRUE(m->isClosing());
  }
  {
    auto m = open();
    // Escape closes the window even without the list focused, and none of the three ways reads a
    // file.
    QTest::keyClick(m.get(), Qt::Key_Escape);  // anywhere in the window
    EXPECT_TRUE(m->isClosing());
  }
  EXPECT_TRUE(read.isEmpty());
  EXPECT_EQ(p.state.PatientName, "Held Patient");
  EXPECT_EQ(p.state.OpenedFromFile, 0);
}

TEST_F(FileManagerTest, ArrowKeysOfTheListMoveTheFocus) {
  put("x.bsv");
  auto m = open();
  // Left moves focus to rename and Right to OK, without choosing or loading anything.
  QTest::keyClick(m->fileList(), Qt::Key_Left);
  EXPECT_EQ(m->focusWidget(), m->renameButton());
  QTest::keyClick(m->fileList(), Qt::Key_Right);
  EXPECT_EQ(m->focusWidget(), m->okButton());
  EXPECT_TRUE(read.isEmpty());
}

}  // namespace

#include <QAbstractButton>

#include "platform/window_registration.h"
#include "records/testfile_io.h"

namespace {

// Runs against the program's registered windows. A real BSV file is saved for Ann, the state is
// then changed, and the file manager is opened modal and used to load the file back.
TEST(FileManagerWithTheProgramsWindows, ALoadedPatientOpensInThePatientDialogWithViewTest) {
  FakePlatform p;
  p.state.TestKind = "BSV";
  p.state.PatientName = "Ann";
  p.state.DateOfBirth = "01/02/1990";
  p.state.Sex = "F";
  p.state.FileNumber = "1234";
  p.state.TestCount = 3;
  p.state.TestInfo.reset(3);
  ASSERT_TRUE(saveTestFile(TestFileKind::BSV, p.ctx, "ann.bsv").ok);
  p.state.PatientName = "Someone Else";
  // Changed after saving, so only a load can bring Ann back.
  p.state.TestCount = 0;

  WindowFactoryTable table;
  registerAllWindows(table);
  p.windows.useRealWindows(p.ctx, table);
  p.windows.open("FileManager", ShowMode::Modal);
  auto* m = qobject_cast<FileManager*>(p.windows.find("FileManager"));
  ASSERT_NE(m, nullptr);
  m->fileList()->setCurrentRow(0);
  m->okButton()->click();
  p.app.runPosted();
  EXPECT_EQ(p.state.PatientName, "Ann");
  EXPECT_EQ(p.state.OpenedFromFile, 1);
  // The file manager is gone once the posted events have run.
  EXPECT_FALSE(p.windows.isLoaded("FileManager"));
  QWidget* pt = p.windows.find("ptdata");
  ASSERT_NE(pt, nullptr);
  auto* view = pt->findChild<QAbstractButton*>("Command4");
  ASSERT_NE(view, nullptr);
  // The patient dialog offers its View Test button visibly for a patient loaded from a file.
  EXPECT_EQ(view->text(), "&View Test");
  EXPECT_TRUE(view->isVisibleTo(pt));
  p.windows.close("ptdata");
}

}  // namespace
