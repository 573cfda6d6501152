// What a start of the program loads: the real program put together as main() does, its
// main menu shown, and the libraries mapped into this process read from /proc/self/maps;
// and what the start sets up for the run: a write over the file-size limit fails as a
// write.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "app/program.h"
#include "records/testfile_io.h"
#include "support/fake_platform.h"
#include "support/file_size_limit.h"
#include "support/qt_printers.h"

using namespace evu;

namespace {

// The files mapped into this process whose path contains `part`.
QStringList mappedFilesContaining(const QString& part) {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return {QStringLiteral("(cannot read /proc/self/maps)")};
  QStringList found;
  const QList<QByteArray> lines = maps.readAll().split('\n');
  for (const QByteArray& line : lines) {
    const int slash = line.indexOf('/');
    if (slash < 0) continue;
    const QString path = QString::fromLocal8Bit(line.mid(slash));
    if (path.contains(part, Qt::CaseInsensitive) && !found.contains(path)) found << path;
  }
  return found;
}

}  // namespace

TEST(ProgramStart, NoPrinterLibraryIsLoadedUntilThePrintersAreAskedFor) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  Program program(folder.path());
  program.start();
  QWidget* menu = program.context().windows->find(QStringLiteral("mainC"));
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
  menu->grab();  // painted as on the screen

  EXPECT_FALSE(program.printersMade());
  EXPECT_EQ(mappedFilesContaining(QStringLiteral("cups")), QStringList());
  // Qt's print plugins (the CUPS one and any other) live in its "printsupport" folder.
  EXPECT_EQ(mappedFilesContaining(QStringLiteral("/printsupport/")), QStringList());
  // Nor is any image-format plugin: the menu's pictures are drawn, not read.
  EXPECT_EQ(mappedFilesContaining(QStringLiteral("/imageformats/")), QStringList());

  // The first print lists the printers: only then is the service made, and with it the
  // system's printing loaded (which shows that the look above can see it).
  EXPECT_TRUE(program.context().printers->printerNames().contains(QString::fromLatin1(kPdfPrinterName)));
  EXPECT_TRUE(program.printersMade());
  EXPECT_FALSE(mappedFilesContaining(QStringLiteral("printsupport")).isEmpty());
}

TEST(ProgramStart, ASaveOverTheFileSizeLimitSaysWhyAndKeepsTheEarlierFile) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("Testfiles")));
  const QString path = QDir(folder.path()).filePath(QStringLiteral("Testfiles/jones.bsv"));
  {
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
  }
  // 99 field tests: some 50 KB, well over the limit.
  const auto save = [&](AppContext& ctx) {
    SharedState& s = *ctx.state;
    s.PatientName = QStringLiteral("Ann Jones");
    s.TestCount = 99;
    s.TestInfo.reset(99);
    s.BSVPoints.redim({{{1, 48}, {1, 2}, {0, 98}}});
    for (int t = 0; t < 99; ++t)
      for (int i = 1; i <= 48; ++i) s.BSVPoints.set(600 + i, i, 1, t);
    const TestFileResult r = saveTestFile(TestFileKind::BSV, ctx, QStringLiteral("jones.bsv"));
    return r.ok ? QStringLiteral("saved") : r.message;
  };

  // The system's own way with the signal ends a process that writes past the limit...
  const test::ChildOutcome plain = test::runWithFileSizeLimit(4096, [&] {
    test::FakePlatform fp;
    return save(fp.ctx);
  }, test::SizeSignal::Default);
  EXPECT_FALSE(plain.exited);

  // ... the program's start makes it a failed write like any other.
  const test::ChildOutcome child = test::runWithFileSizeLimit(4096, [&] {
    Program program(folder.path());
    return save(program.context());
  }, test::SizeSignal::Default);
  ASSERT_TRUE(child.exited);
  EXPECT_TRUE(child.text.contains(QStringLiteral("File too large"))) << child.text.toStdString();
  QFile kept(path);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
  // No temporary file is left behind either.
  EXPECT_EQ(QDir(folder.path() + QStringLiteral("/Testfiles")).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("jones.bsv")});
}
