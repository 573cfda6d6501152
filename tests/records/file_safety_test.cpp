// Test files on a disk that fails, behind links, write-protected and under long names,
// driven through the save dialog and the loader the program uses.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "common/safe_file.h"
#include "records/save_dialog.h"
#include "records/save_rules.h"
#include "records/testfile_io.h"
#include "support/fake_platform.h"
#include "support/file_size_limit.h"
#include "testfile_fixtures.h"

using namespace evu;
using namespace evu::test;

namespace {

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

TEST(FileSafety, AFailingDiskKeepsTheEarlierFileAndSaysWhy) {
  // A small file (one test: below any write buffer) and a large one (99 tests).
  for (const int tests : {1, 99}) {
    FakePlatform fp;
    fillChart(fp.state, 2);
    ASSERT_TRUE(saveTestFile(TestFileKind::Chart, fp.ctx, QStringLiteral("smith.evu")).ok);
    const QByteArray earlier = bytesOf(fp.path("Testfiles/smith.evu"));
    fillChart(fp.state, tests);
    fp.state.ChartUnsaved = -1;
    // Both files run past the limit; the stored one is 8 bytes longer than its text.
    const long limit = static_cast<long>(std::min(composeTestFile(TestFileKind::Chart, fp.ctx).size(), earlier.size()) / 2);

    SaveDialog dialog(fp.ctx, SaveKind::Chart);
    dialog.show();
    dialog.nameBox()->setText(QStringLiteral("smith"));
    const ChildOutcome child = runWithFileSizeLimit(limit, [&] {
      dialog.okButton()->click();
      return fp.dialogs.texts().join(QStringLiteral("|"));
    });
    ASSERT_TRUE(child.exited) << tests;
    // The replace question (answered Yes), then the failure with the name and reason.
    EXPECT_TRUE(child.text.contains(QStringLiteral("smith.evu"))) << tests;
    EXPECT_TRUE(child.text.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << child.text.toStdString();
    EXPECT_FALSE(child.text.contains(kFileSavedNotice)) << tests;
    EXPECT_EQ(bytesOf(fp.path("Testfiles/smith.evu")), earlier) << tests;
    EXPECT_EQ(entries(fp.path("Testfiles")), QStringList{QStringLiteral("smith.evu")}) << tests;
  }
}

TEST(FileSafety, ALinkInTestfilesIsNeitherListedLoadedNorReplaced) {
  FakePlatform fp;
  fillChart(fp.state, 1);
  ASSERT_TRUE(saveTestFile(TestFileKind::Chart, fp.ctx, QStringLiteral("real.evu")).ok);
  QTemporaryDir outside;
  const QString target = QDir(outside.path()).filePath(QStringLiteral("target.evu"));
  ASSERT_TRUE(QFile::copy(fp.path("Testfiles/real.evu"), target));
  const QByteArray outsideBytes = bytesOf(target);
  ASSERT_TRUE(QFile::link(target, fp.path("Testfiles/x.evu")));
  ASSERT_TRUE(QFile::link(QDir(outside.path()).filePath(QStringLiteral("gone.evu")), fp.path("Testfiles/dangling.evu")));

  EXPECT_EQ(listFilesByPattern(fp.path("Testfiles"), QStringLiteral("*.evu")), QStringList{QStringLiteral("real.evu")});

  fillUFF(fp.state, 1);
  const TestFileResult load = loadTestFile(TestFileKind::Chart, fp.ctx, fp.path("Testfiles/x.evu"));
  EXPECT_FALSE(load.ok);
  EXPECT_TRUE(load.message.contains(QStringLiteral("link")));
  EXPECT_EQ(fp.state.TestKind, QStringLiteral("UFF"));

  fillChart(fp.state, 3);
  for (const char* typed : {"x", "dangling"}) {
    fp.dialogs.clear();
    SaveDialog dialog(fp.ctx, SaveKind::Chart);
    dialog.show();
    dialog.nameBox()->setText(QString::fromLatin1(typed));
    dialog.okButton()->click();
    // Refused before any replace question, with the reason.
    ASSERT_EQ(fp.dialogs.texts().size(), 1) << typed;
    EXPECT_TRUE(fp.dialogs.texts().first().contains(QStringLiteral("link"))) << typed;
    EXPECT_FALSE(dialog.isClosing()) << typed;
  }
  EXPECT_EQ(bytesOf(target), outsideBytes);
  EXPECT_FALSE(QFile::exists(QDir(outside.path()).filePath(QStringLiteral("gone.evu"))));
  EXPECT_TRUE(saveTestFile(TestFileKind::Chart, fp.ctx, QStringLiteral("x.evu")).reason.contains(QStringLiteral("link")));
  EXPECT_EQ(bytesOf(target), outsideBytes);
}

TEST(FileSafety, LongNamesAreRefusedWhenTypedAndTheLongestSavesTwice) {
  FakePlatform fp;
  fillChart(fp.state, 1);
  const int longest = maxWritableNameBytes(fp.path("Testfiles"));
  ASSERT_LT(longest, 250);

  SaveDialog tooLong(fp.ctx, SaveKind::Chart);
  tooLong.show();
  tooLong.nameBox()->setText(QString(246, QLatin1Char('n')));  // 250 bytes with ".evu"
  tooLong.okButton()->click();
  ASSERT_EQ(fp.dialogs.texts().size(), 1);
  EXPECT_TRUE(fp.dialogs.texts().first().contains(QStringLiteral("at most %1 bytes").arg(longest)));
  EXPECT_TRUE(entries(fp.path("Testfiles")).isEmpty());

  const QString name = QString(longest - 4, QLatin1Char('n')) + QStringLiteral(".evu");
  for (int round = 0; round < 2; ++round) {
    fp.dialogs.clear();
    fp.state.ChartUnsaved = -1;
    SaveDialog dialog(fp.ctx, SaveKind::Chart);
    dialog.show();
    dialog.nameBox()->setText(name);
    dialog.okButton()->click();
    EXPECT_EQ(fp.dialogs.texts(), QStringList{kFileSavedNotice}) << round;
    EXPECT_EQ(entries(fp.path("Testfiles")), QStringList{name});
  }
}

TEST(FileSafety, AWriteProtectedTestFileIsNotReplaced) {
  FakePlatform fp;
  fillChart(fp.state, 1);
  for (const char* name : {"ro.evu", "own.evu"})
    ASSERT_TRUE(saveTestFile(TestFileKind::Chart, fp.ctx, QString::fromLatin1(name)).ok);
  const QByteArray earlierRo = bytesOf(fp.path("Testfiles/ro.evu"));
  const QByteArray earlierOwn = bytesOf(fp.path("Testfiles/own.evu"));
  ASSERT_EQ(::chmod(QFile::encodeName(fp.path("Testfiles/ro.evu")).constData(), 0444), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(fp.path("Testfiles/own.evu")).constData(), 0644), 0);
  // The folders are open to the ordinary user below: only the files' modes stop them.
  ASSERT_EQ(::chmod(QFile::encodeName(fp.folder.path()).constData(), 0755), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(fp.path("Testfiles")).constData(), 0777), 0);
  fillChart(fp.state, 3);
  const QString old = fp.state.TestFileName;

  auto saveAs = [&](const char* typed) {
    fp.dialogs.clear();
    SaveDialog dialog(fp.ctx, SaveKind::Chart);
    dialog.show();
    dialog.nameBox()->setText(QString::fromLatin1(typed));
    dialog.okButton()->click();
    // Refused before the replace question, with the name and the reason; the dialog
    // stays for another name.
    return fp.dialogs.texts().join(QStringLiteral("|")) + (dialog.isClosing() ? QStringLiteral("|closed") : QString());
  };
  const QString shown = saveAs("ro");
  EXPECT_EQ(shown, unreplaceableFileNotice(QStringLiteral("ro.evu"),
                                           QStringLiteral("the file is write-protected (this user may not write it)")));
  EXPECT_EQ(fp.state.TestFileName, old);

  // An ordinary user (the superuser's child becomes "nobody"): a file only its owner
  // may write is refused as well.
  const char* other = ::geteuid() == 0 ? "own" : "ro";
  const ChildOutcome child = runAsOrdinaryUser([&] { return saveAs(other); });
  ASSERT_TRUE(child.exited);
  EXPECT_TRUE(child.text.startsWith(QStringLiteral("The file %1.evu cannot be replaced").arg(QString::fromLatin1(other))))
      << child.text.toStdString();
  EXPECT_TRUE(child.text.contains(QStringLiteral("write-protected")));
  EXPECT_FALSE(child.text.contains(kFileSavedNotice));
  EXPECT_FALSE(child.text.contains(QStringLiteral("closed")));

  EXPECT_EQ(bytesOf(fp.path("Testfiles/ro.evu")), earlierRo);
  EXPECT_EQ(bytesOf(fp.path("Testfiles/own.evu")), earlierOwn);
  EXPECT_EQ(entries(fp.path("Testfiles")), (QStringList{QStringLiteral("own.evu"), QStringLiteral("ro.evu")}));
}
