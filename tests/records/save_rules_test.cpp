/*
 * Tests the save-name rules on their own, without a dialog. They cover the extension for each
 * kind, when it is appended, the name proposed from a held name or file number, names that are
 * ignored or refused, matching the patient's own file, and listing or looking up entries in a
 * folder. The folder test works on real files in a QTemporaryDir, which is removed when the test
 * ends.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/qt_printers.h"
#include "records/save_rules.h"

using namespace evu;

namespace {

// Creates an empty file at path, truncating one that is already there.
void touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

}  // namespace

// A Field save of a non-field kind gets an empty extension.
TEST(SaveRules, ExtensionByKind) {
  EXPECT_EQ(saveExtension(SaveKind::Chart, "Quor"), ".evu");
  EXPECT_EQ(saveExtension(SaveKind::Deviation, "Torsion"), ".trn");
  EXPECT_EQ(saveExtension(SaveKind::Field, "BSV"), ".bsv");
  EXPECT_EQ(saveExtension(SaveKind::Field, "UFF"), ".uff");
  EXPECT_EQ(saveExtension(SaveKind::Field, "Quor"), "");
}

// Only the exact lower-case or upper-case extension counts as present: ".Evu" does not, and a bare
// "evu" without the dot gets the extension appended.
TEST(SaveRules, ExtensionRuleAcceptsLowerAndUpperCaseOnly) {
  struct Case { const char* name; const char* ext; const char* result; } cases[] = {
      {"smith", ".evu", "smith.evu"},
      {"smith.evu", ".evu", "smith.evu"},
      {"SMITH.EVU", ".evu", "SMITH.EVU"},
      {"smith.Evu", ".evu", "smith.Evu.evu"},
      {"smith.trn", ".evu", "smith.trn.evu"},
      {"x.bsv", ".uff", "x.bsv.uff"},
      {"evu", ".evu", "evu.evu"},
  };
  for (const auto& c : cases) EXPECT_EQ(withExtension(c.name, c.ext), c.result) << c.name;
}

// testFileName is the held name, or the file number when none is held. The proposal then applies
// the extension rule to it.
TEST(SaveRules, ProposalFromTestFileNameOrFileNumber) {
  SaveProposal p = proposeSaveName("", "1234", ".evu");
  EXPECT_EQ(p.testFileName, "1234");
  EXPECT_EQ(p.proposal, "1234.evu");
  p = proposeSaveName("smith.TRN", "1234", ".trn");
  EXPECT_EQ(p.testFileName, "smith.TRN");
  EXPECT_EQ(p.proposal, "smith.TRN");
  p = proposeSaveName("smith.trn", "1234", ".bsv");
  EXPECT_EQ(p.proposal, "smith.trn.bsv");
}

// A name is ignored when empty, when it starts with a dot or with "*.". A leading space or a later
// asterisk is not ignored.
TEST(SaveRules, IgnoredNames) {
  for (const char* n : {"", ".evu", ".", ".x", "*.x", "*.evu"}) EXPECT_TRUE(isIgnoredSaveName(n)) << n;
  for (const char* n : {"x", "a.evu", "a*.x", " .evu"}) EXPECT_FALSE(isIgnoredSaveName(n)) << n;
}

// An empty problem text means the name is usable. Latin-1 letters and inner double dots pass.
TEST(SaveRules, BareFileNames) {
  for (const char* n : {"smith.evu", "1234", "a b.trn", "o'neil.bsv", "a..b.evu", "\xe9t\xe9.evu"})
    EXPECT_TRUE(bareFileNameProblem(QString::fromLatin1(n)).isEmpty()) << n;
  for (const char* n : {"../x.evu", "a/b.evu", "a\\b.evu", "..", ".hidden.evu", "c:x.evu",
                        "a\tb.evu", "a\x01.evu", "a\x7f.evu", "a*b.evu", "a?.evu", "a|b", "a<b",
                        "a>b", "a\"b", "/abs.evu", ""})
    EXPECT_FALSE(bareFileNameProblem(QString::fromLatin1(n)).isEmpty()) << n;
}

// Matches after the extension rule and without regard to case, so "1234" with .evu matches
// 1234.evu. An empty held name matches nothing.
TEST(SaveRules, OwnFileIsTheHeldNameWithoutRegardToCase) {
  EXPECT_TRUE(isOwnTestFile("1234.evu", "1234", ".evu"));
  EXPECT_TRUE(isOwnTestFile("SMITH.EVU", "smith.evu", ".evu"));
  EXPECT_FALSE(isOwnTestFile("jones.evu", "smith.evu", ".evu"));
  EXPECT_FALSE(isOwnTestFile("smith.evu", "", ".evu"));
}

// The listing matches the pattern without regard to case and gives files only, so the folder
// sub.evu is left out. It also leaves out hidden .h.evu and e.evu.bak, and sorts the result
// without regard to case. existingEntryName returns the spelling on disk, or empty when nothing
// matches.
TEST(SaveRules, FolderAndListing) {
  QTemporaryDir tmp;
  const QString f = tmp.path();
  for (const char* n : {"b.evu", "A.EVU", "c.Evu", "d.trn", "e.evu.bak", ".h.evu"}) touch(f + "/" + n);
  QDir(f).mkpath("sub.evu");
  EXPECT_EQ(listFilesByPattern(f, "*.evu"), (QStringList{"A.EVU", "b.evu", "c.Evu"}));
  EXPECT_EQ(listFilesByPattern(f, "*.trn"), (QStringList{"d.trn"}));
  EXPECT_EQ(existingEntryName(f, "a.evu"), "A.EVU");
  EXPECT_EQ(existingEntryName(f, "b.evu"), "b.evu");
  EXPECT_EQ(existingEntryName(f, "z.evu"), "");
}
