/*
 * Checks the file manager's rules without any window: the file pattern and rename extension for
 * each test kind, when two names are the same entry, how a typed rename answer is judged, and
 * which shared-state fields a loaded file sets.
 */
#include <gtest/gtest.h>

#include "support/qt_printers.h"
#include "records/file_manager_rules.h"

using namespace evu;

TEST(FileManagerRules, PatternsAndRenameExtensions) {
  EXPECT_EQ(fileManagerPattern("Quor"), "*.evu");
  EXPECT_EQ(fileManagerPattern("Torsion"), "*.trn");
  EXPECT_EQ(fileManagerPattern("BSV"), "*.bsv");
  EXPECT_EQ(fileManagerPattern("UFF"), "*.uff");
  EXPECT_EQ(fileManagerPattern("Velmo"), "*.evu");
  EXPECT_EQ(renameExtension("Velmo"), ".evu");
  // The extension is appended unless the name already ends with it in the same case. "ABCD.BSV"
  // gets ".bsv" added, while "abcd.bsv" stays as it is.
  EXPECT_EQ(renameTarget("ABCD.BSV", ".bsv"), "ABCD.BSV.bsv");
  EXPECT_EQ(renameTarget("abcd", ".bsv"), "abcd.bsv");
  EXPECT_EQ(renameTarget("abcd.bsv", ".bsv"), "abcd.bsv");
  EXPECT_EQ(renamePrompt("x.bsv"),
            "Old file name: x.bsv\r\rEnter new file name, minimum 4 characters\r");
}

TEST(FileManagerRules, SameEntryRule) {
  EXPECT_TRUE(sameTestFileEntry("test.bsv", "TEST.BSV"));
  // Case is ignored, and abcd.x.bsv counts as abcd.bsv. A different letter or extension does not.
  EXPECT_TRUE(sameTestFileEntry("abcd.x.bsv", "abcd.bsv"));
  EXPECT_FALSE(sameTestFileEntry("abcd.bsv", "abce.bsv"));
  EXPECT_FALSE(sameTestFileEntry("abcd.bsv", "abcd.uff"));
}

TEST(FileManagerRules, RenameDecisions) {
  using O = RenameDecision::Outcome;
  const QStringList listed{"test.bsv", "other.bsv"};
  // Empty and three-letter answers stop: the minimum is 4 characters.
  EXPECT_EQ(decideRename("", "BSV", listed, false).outcome, O::Stop);
  EXPECT_EQ(decideRename("abc", "BSV", listed, false).outcome, O::Stop);
  EXPECT_EQ(decideRename("test.bsv", "BSV", listed, false).outcome, O::Exists);
  // "TEST" gains .bsv and then matches the listed test.bsv.
  EXPECT_EQ(decideRename("TEST", "BSV", listed, false).outcome, O::Exists);
  // The last argument set makes even an unlisted name count as existing.
  EXPECT_EQ(decideRename("notes", "BSV", listed, true).outcome, O::Exists);
  // Answers with a path separator are refused.
  EXPECT_EQ(decideRename("../abcd", "BSV", listed, false).outcome, O::Refused);
  EXPECT_EQ(decideRename("a/bcd", "BSV", listed, false).outcome, O::Refused);
  const RenameDecision d = decideRename("abcd", "BSV", listed, false);
  EXPECT_EQ(d.outcome, O::Rename);
  EXPECT_EQ(d.newName, "abcd.bsv");
}

TEST(FileManagerRules, LoadedFileBookkeeping) {
  SharedState s;
  s.TestKind = "BSV";
  s.TestCount = 3;
  s.ChartUnsaved = -1;
  s.FieldUnsaved = -1;
  s.BSVTestPending = -1;
  s.TestStartSec = 12;
  applyLoadedFileBookkeeping(s, "x.bsv");
  // With TestCount 3, both indices become 2, one less than the count.
  EXPECT_EQ(s.ShownTestIndex, 2);
  EXPECT_EQ(s.LastTestIndex, 2);
  EXPECT_EQ(s.RightEyeDone, -1);
  EXPECT_EQ(s.LeftEyeDone, -1);
  EXPECT_EQ(s.RightTested, "OD");
  EXPECT_EQ(s.LeftTested, "OS");
  EXPECT_EQ(s.PatientEntered, 1);
  EXPECT_EQ(s.FileLoaded, 1);
  EXPECT_EQ(s.OpenedFromFile, 1);
  // The -1 flags are cleared to 0, while TestStartSec keeps its 12.
  EXPECT_EQ(s.ChartUnsaved, 0);
  EXPECT_EQ(s.FieldUnsaved, 0);
  EXPECT_EQ(s.BSVTestPending, 0);
  EXPECT_EQ(s.TestDataEntered, 0);
  EXPECT_EQ(s.TestFileName, "x.bsv");
  EXPECT_EQ(s.TestStartSec, 12);

  SharedState c;
  c.TestKind = "Quor";
  c.TestCount = 1;
  c.FieldUnsaved = -1;
  applyLoadedFileBookkeeping(c, "a.evu");
  EXPECT_EQ(c.FieldUnsaved, -1);  // a chart load leaves the field flag alone
}
