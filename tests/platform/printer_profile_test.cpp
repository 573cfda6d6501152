#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/printer_profile.h"
#include "support/qt_printers.h"

using namespace evu;

TEST(PrinterProfileText, ReadsAndRewritesOneValueKeepingTheRest) {
  const QString text = QStringLiteral("; kept\n[Other]\nDevice=x\n\n[WINDOWS]\nload=\ndevice=Old,CUPS,cups:\n");
  EXPECT_EQ(profileValue(text, QStringLiteral("windows"), QStringLiteral("Device")), QStringLiteral("Old,CUPS,cups:"));
  EXPECT_EQ(profileValue(text, QStringLiteral("windows"), QStringLiteral("Missing")), QString());

  const QString out = profileWithValue(text, QStringLiteral("windows"), QStringLiteral("Device"), QStringLiteral("New,PDF,FILE:"));
  EXPECT_EQ(out, QStringLiteral("; kept\n[Other]\nDevice=x\n\n[WINDOWS]\nload=\nDevice=New,PDF,FILE:\n"));

  // A key or section not there yet is added.
  const QString added = profileWithValue(QString(), QStringLiteral("windows"), QStringLiteral("Device"), QStringLiteral("A,B,C"));
  EXPECT_EQ(added, QStringLiteral("[windows]\nDevice=A,B,C\n"));
  const QString inserted = profileWithValue(QStringLiteral("[windows]\nload=\n\n[z]\nq=1\n"), QStringLiteral("windows"),
                                            QStringLiteral("Device"), QStringLiteral("A,B,C"));
  EXPECT_EQ(inserted, QStringLiteral("[windows]\nload=\nDevice=A,B,C\n\n[z]\nq=1\n"));
}

TEST(ProgramPrinterProfile, KeepsTheDefaultInItsOwnFileAndListsPortsOfInstalledPrinters) {
  QTemporaryDir dir;
  QList<QPair<QString, QString>> installed{{QStringLiteral("Lab"), QStringLiteral("CUPS,cups:,15,45")}};
  ProgramPrinterProfile profile(dir.path(), [&] { return installed; });

  EXPECT_EQ(profile.readString(QStringLiteral("windows"), QStringLiteral("Device")), QString());
  ASSERT_TRUE(profile.writeString(QStringLiteral("windows"), QStringLiteral("Device"), QStringLiteral("Lab,CUPS,cups:")));
  EXPECT_EQ(profile.filePath(), QDir(dir.path()).filePath(QStringLiteral("printer.ini")));
  QFile f(profile.filePath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("[windows]\nDevice=Lab,CUPS,cups:\n"));
  EXPECT_EQ(profile.readString(QStringLiteral("WINDOWS"), QStringLiteral("device")), QStringLiteral("Lab,CUPS,cups:"));

  EXPECT_EQ(profile.readString(QStringLiteral("PrinterPorts"), QStringLiteral("Lab")), QStringLiteral("CUPS,cups:,15,45"));
  installed.clear();  // the printer went away
  EXPECT_EQ(profile.readString(QStringLiteral("PrinterPorts"), QStringLiteral("Lab")), QString());
  // What is installed is not the program's to change.
  EXPECT_FALSE(profile.writeString(QStringLiteral("PrinterPorts"), QStringLiteral("Lab"), QStringLiteral("x,y")));
}

TEST(ProgramPrinterProfile, AWriteThatCannotBeStoredFails) {
  QTemporaryDir dir;
  ProgramPrinterProfile profile(QDir(dir.path()).filePath(QStringLiteral("no-such-folder")), {});
  EXPECT_FALSE(profile.writeString(QStringLiteral("windows"), QStringLiteral("Device"), QStringLiteral("A,B,C")));
  ProgramPrinterProfile ok(dir.path(), {});
  EXPECT_FALSE(ok.writeString(QStringLiteral("windows"), QStringLiteral("Device"), QStringLiteral("A,B\nC")));
}
