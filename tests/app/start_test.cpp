// What a start of the program loads: the real program put together as main() does, its
// main menu shown, and the libraries mapped into this process read from /proc/self/maps.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "app/program.h"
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
