/*
 * Tests the printer profile in two layers. The free functions profileValue and profileWithValue
 * read and rewrite one key of INI-style text, matching section and key names without regard to
 * case and keeping every other line. ProgramPrinterProfile stores the windows section in
 * printer.ini inside the folder it is given, and answers PrinterPorts from a callback that lists
 * the installed printers. The file tests check where the file lands, that the ports follow the
 * callback on every read, and that each write that cannot be stored returns false and leaves the
 * file as it was, with a message naming it.
 */
#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <functional>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/printer_profile.h"
#include "support/file_size_limit.h"
#include "support/qt_printers.h"

using namespace evu;

TEST(PrinterProfileText, ReadsAndRewritesOneValueKeepingTheRest) {
  const QString text = QStringLiteral("; kept\n[Other]\nDevice=x\n\n[WINDOWS]\nload=\ndevice=Old,CUPS,cups:\n");
  // "windows" finds "[WINDOWS]" and "Device" finds "device=", while Device=x is skipped because it
  // sits in [Other].
  EXPECT_EQ(profileValue(text, QStringLiteral("windows"), QStringLiteral("Device")), QStringLiteral("Old,CUPS,cups:"));
  // An absent key reads as an empty QString.
  EXPECT_EQ(profileValue(text, QStringLiteral("windows"), QStringLiteral("Missing")), QString());

  // The matched line is rewritten with the key spelled as passed, so device= becomes Device=. The
  // comment, the other section, the blank line and load= all stay where they were.
  const QString out = profileWithValue(text, QStringLiteral("windows"), QStringLiteral("Device"), QStringLiteral("New,PDF,FILE:"));
  EXPECT_EQ(out, QStringLiteral("; kept\n[Other]\nDevice=x\n\n[WINDOWS]\nload=\nDevice=New,PDF,FILE:\n"));

  // A key or section not there yet is added.
  const QString added = profileWithValue(QString(), QStringLiteral("windows"), QStringLiteral("Device"), QStringLiteral("A,B,C"));
  // Starting from empty text, the section header is created with the name as passed, in lower
  // case, followed by the key line.
  EXPECT_EQ(added, QStringLiteral("[windows]\nDevice=A,B,C\n"));
  // The section exists but lacks the key, so the new line goes after the section's last key line
  // and before the blank line that leads to [z], not at the end of the text.
  const QString inserted = profileWithValue(QStringLiteral("[windows]\nload=\n\n[z]\nq=1\n"), QStringLiteral("windows"),
                                            QStringLiteral("Device"), QStringLiteral("A,B,C"));
  EXPECT_EQ(inserted, QStringLiteral("[windows]\nload=\nDevice=A,B,C\n\n[z]\nq=1\n"));
}

// The lambda captures installed by reference, so clearing it later changes what the next
// PrinterPorts read returns.
TEST(ProgramPrinterProfile, KeepsTheDefaultInItsOwnFileAndListsPortsOfInstalledPrinters) {
  QTemporaryDir dir;
  QList<QPair<QString, QString>> installed{{QStringLiteral("Lab"), QStringLiteral("CUPS,cups:,15,45")}};
  ProgramPrinterProfile profile(dir.path(), [&] { return installed; });

  // Nothing has been written yet, so the read gives an empty string.
  EXPECT_EQ(profile.readString(QStringLiteral("windows"), QStringLiteral("Device")), QString());
  ASSERT_TRUE(profile.writeString(QStringLiteral("windows"), QStringLiteral("Device"), QStringLiteral("Lab,CUPS,cups:")));
  EXPECT_EQ(profile.filePath(), QDir(dir.path()).filePath(QStringLiteral("printer.ini")));
  QFile f(profile.filePath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The exact bytes: the section name in lower case as written, LF line ends and a final newline.
  EXPECT_EQ(f.readAll(), QByteArray("[windows]\nDevice=Lab,CUPS,cups:\n"));
  // Reads ignore case in both the section and the key.
  EXPECT_EQ(profile.readString(QStringLiteral("WINDOWS"), QStringLiteral("device")), QStringLiteral("Lab,CUPS,cups:"));

  EXPECT_EQ(profile.readString(QStringLiteral("PrinterPorts"), QStringLiteral("Lab")), QStringLiteral("CUPS,cups:,15,45"));
  installed.clear();  // the printer went away
  // Ports are asked of the callback on each read, not kept, so a printer that is gone reads as
  // empty.
  EXPECT_EQ(profile.readString(QStringLiteral("PrinterPorts"), QStringLiteral("Lab")), QString());
  // What is installed is not the program's to change.
  EXPECT_FALSE(profile.writeString(QStringLiteral("PrinterPorts"), QStringLiteral("Lab"), QStringLiteral("x,y")));
}

// Two refusals. The first is a folder that does not exist, so printer.ini cannot be created in it.
// The second is a value containing a newline, which cannot stay on one key line.
TEST(ProgramPrinterProfile, AWriteThatCannotBeStoredFails) {
  QTemporaryDir dir;
  // The empty callback is given because only the windows section is written here.
  ProgramPrinterProfile profile(QDir(dir.path()).filePath(QStringLiteral("no-such-folder")), {});
  EXPECT_FALSE(profile.writeString(QStringLiteral("windows"), QStringLiteral("Device"), QStringLiteral("A,B,C")));
  ProgramPrinterProfile ok(dir.path(), {});
  EXPECT_FALSE(ok.writeString(QStringLiteral("windows"), QStringLiteral("Device"), QStringLiteral("A,B\nC")));
}

// Each case puts something different at the profile's file name. It then writes a longer value in
// a run limited to the size of earlier, and compares the message and what is on disk before and
// after.
TEST(ProgramPrinterProfile, AFailureNamesTheFileAndTheSystemsReason) {
  // The profile file in each of the ways it cannot be rewritten: what the examiner is
  // told names the file and gives the reason as a sentence, and the file stays as it was.
  QTemporaryDir dir;
  ProgramPrinterProfile profile(dir.path(), {});
  const QString path = profile.filePath();
  // Messages show the path with native separators, so the expected text is built the same way.
  const QString shownPath = QDir::toNativeSeparators(path);
  QTemporaryDir outside;
  // The link target sits in a separate temporary folder, so the last check can confirm nothing was
  // written through the link.
  const QString target = QDir(outside.path()).filePath(QStringLiteral("elsewhere.ini"));
  const QByteArray earlier("[windows]\nDevice=Old,CUPS,cups:\n");
  // With a size given, the file is stretched to 100000 bytes, which is over the 65536 the profile
  // reads.
  auto putFile = [](const QString& p, const QByteArray& bytes, qint64 size = -1) {
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
    if (size >= 0) { ASSERT_TRUE(f.resize(size)); }  // sparse: no real disk use
  };
  struct Case {
    const char* what;
    std::function<void()> make;
    QString why;
  };
  // For "full disk", earlier exactly fills the file size limit, so the longer value cannot be
  // written and fails with EFBIG. The message ends with that error's system text.
  const Case cases[] = {
      {"full disk", [&] { putFile(path, earlier); },
       QStringLiteral("The printer file %1 could not be written.\r\n%2.").arg(shownPath, QString::fromLocal8Bit(std::strerror(EFBIG)))},
      {"link", [&] { putFile(target, earlier); ASSERT_TRUE(QFile::link(target, path)); },
       QStringLiteral("The printer file %1 cannot be read, so it is not replaced.\r\n"
                      "The file is a link, which this program does not follow.").arg(shownPath)},
      {"folder", [&] { ASSERT_TRUE(QDir().mkpath(path)); },
       QStringLiteral("The printer file %1 cannot be read, so it is not replaced.\r\n"
                      "It is a folder, not a file.").arg(shownPath)},
      {"too large", [&] { putFile(path, earlier, 100000); },
       QStringLiteral("The printer file %1 cannot be read, so it is not replaced.\r\n"
                      "The file is too large (100000 bytes; at most 65536 are read).").arg(shownPath)},
  };
  // Whatever the previous case left, a file, a link or a folder, is removed. QFile::remove handles
  // the first two and rmdir the folder.
  for (const Case& c : cases) {
    QFile::remove(path);
    QDir().rmdir(path);
    c.make();
    // What is at the profile's name: kind, size and, when small, the bytes.
    auto state = [&] {
      const QFileInfo fi(path);
      // The link test comes first, because QFileInfo's other queries follow the link to its
      // target.
      if (fi.isSymLink()) return QStringLiteral("link");
      if (fi.isDir()) return QStringLiteral("folder");
      QFile f(path);
      if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("missing");
      // The size and at most the first 200 bytes let the 100000-byte file be compared without
      // reading it all.
      return QString::number(f.size()) + QLatin1Char(':') + QString::fromLatin1(f.read(200));
    };
    const QString before = state();
    // The writer returns "ok" or the message, so one string comes back from the limited run, and
    // exited must be true before it is trusted.
    const auto child = evu::test::runWithFileSizeLimit(static_cast<long>(earlier.size()), [&] {
      QString why;
      const bool ok = profile.writeString(QStringLiteral("windows"), QStringLiteral("Device"),
                                          QStringLiteral("A Much Longer Printer Name,CUPS,cups:"), &why);
      return ok ? QStringLiteral("ok") : why;
    });
    ASSERT_TRUE(child.exited) << c.what;
    EXPECT_EQ(child.text, c.why) << c.what;
    // The profile's file is unchanged in kind, size and leading bytes.
    EXPECT_EQ(state(), before) << c.what;
  }
  // The file behind the link still holds the earlier bytes.
  QFile linked(target);
  ASSERT_TRUE(linked.open(QIODevice::ReadOnly));
  EXPECT_EQ(linked.readAll(), earlier);
}
