/*
 * Exercises cSetDfltPrinter against a fake printer profile in which printers A and B have ports
 * entries. The setter reads the default device when it is created. It writes a new default as the
 * name followed by the driver and port from that printer's ports entry, and it remembers the last
 * name it wrote so it can answer AlreadySet. When it is destroyed it puts back the default it
 * found, unless keepCurrentAtEnd was called. The tests read the windows Device value back to see
 * what was written.
 */
#include <gtest/gtest.h>

#include "shell/printer_default.h"
#include "support/fake_printing.h"
#include "support/qt_printers.h"

using namespace evu;
using evu::test::FakePrinterProfile;

namespace {
const QString kWin = QStringLiteral("windows");
const QString kDev = QStringLiteral("Device");
const QString kPorts = QStringLiteral("PrinterPorts");

struct Profile : FakePrinterProfile {
  Profile() {
    set(kPorts, QStringLiteral("A"), QStringLiteral("CUPS,cups:,15,45"));
    set(kPorts, QStringLiteral("B"), QStringLiteral("CUPS,usb:,15,45"));
  }
  QString device() const { return readString(kWin, kDev); }
};
}  // namespace

TEST(SetDefaultPrinter, SecondSetOfTheSameNameIsAlreadySetAndABAAllSucceed) {
  Profile profile;
  profile.set(kWin, kDev, QStringLiteral("A,CUPS,cups:"));
  cSetDfltPrinter setter(profile);
  // Already the default, but this object has set nothing yet: written again.
  EXPECT_EQ(setter.SetPrinterAsDefault(QStringLiteral("A")), SetDefaultResult::Set);
  // writes counts profile writes, so the repeated A adds none. Each Set below adds one
  // announcement of the windows section.
  EXPECT_EQ(profile.writes, 1);
  EXPECT_EQ(setter.SetPrinterAsDefault(QStringLiteral("A")), SetDefaultResult::AlreadySet);
  EXPECT_EQ(profile.writes, 1);
  EXPECT_EQ(setter.SetPrinterAsDefault(QStringLiteral("B")), SetDefaultResult::Set);
  EXPECT_EQ(profile.device(), QStringLiteral("B,CUPS,usb:"));
  EXPECT_EQ(setter.SetPrinterAsDefault(QStringLiteral("A")), SetDefaultResult::Set);
  EXPECT_EQ(profile.device(), QStringLiteral("A,CUPS,cups:"));
  EXPECT_EQ(setter.SetPrinterAsDefault(QStringLiteral("A")), SetDefaultResult::AlreadySet);
  EXPECT_EQ(profile.announced, (QStringList{kWin, kWin, kWin}));
  // The comparison with the last name set is exact.
  EXPECT_NE(setter.SetPrinterAsDefault(QStringLiteral("a")), SetDefaultResult::AlreadySet);
}

TEST(SetDefaultPrinter, UnlistedIncompleteOrUnwritableIsAFailureThatChangesNothing) {
  Profile profile;
  profile.set(kPorts, QStringLiteral("OneComma"), QStringLiteral("CUPS,cups:"));
  profile.set(kPorts, QStringLiteral("NoComma"), QStringLiteral("CUPS"));
  profile.set(kWin, kDev, QStringLiteral("B,CUPS,usb:"));
  cSetDfltPrinter setter(profile);
  // Gone has no ports entry, OneComma has no comma after its port, and NoComma has no port at all,
  // so each of them fails. The empty name is expected to report AlreadySet.
  for (const char* name : {"Gone", "OneComma", "NoComma", ""})
    EXPECT_EQ(setter.SetPrinterAsDefault(QString::fromLatin1(name)),
              *name ? SetDefaultResult::Failed : SetDefaultResult::AlreadySet)
        << name;
  EXPECT_EQ(setter.LastProblem, QString());  // no file at fault
  // While writes fail, a Set must leave the profile untouched: no write is counted, nothing is
  // announced and Device is still B.
  profile.failWrites = true;
  profile.failReason = QStringLiteral("The printer file printer.ini could not be written.\r\nDisk full.");
  EXPECT_EQ(setter.SetPrinterAsDefault(QStringLiteral("A")), SetDefaultResult::Failed);
  EXPECT_EQ(setter.LastProblem, profile.failReason);
  EXPECT_EQ(setter.LastSetDeviceName, QString());
  EXPECT_EQ(profile.device(), QStringLiteral("B,CUPS,usb:"));
  EXPECT_EQ(profile.writes, 0);
  EXPECT_TRUE(profile.announced.isEmpty());
  // After a failed write the same name is tried again, not "already set".
  profile.failWrites = false;
  EXPECT_EQ(setter.SetPrinterAsDefault(QStringLiteral("A")), SetDefaultResult::Set);
  EXPECT_EQ(setter.LastProblem, QString());
}

TEST(SetDefaultPrinter, SplitsTheDefaultFoundAtCreationWhateverItsCommas) {
  struct Case {
    const char* device;
    const char* name;
    const char* driver;
    const char* port;
  };
  // The Device value splits at its first and last commas: the name comes before the first, the
  // port after the last and the driver between. So "A,drv,x,port" gives driver "drv,x". With one
  // comma the driver is empty, and with no comma the whole value is the name.
  const Case cases[] = {
      {"A,CUPS,cups:", "A", "CUPS", "cups:"},
      {"A,drv,x,port", "A", "drv,x", "port"},
      {"A,port", "A", "", "port"},
      {"Lonely", "Lonely", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    Profile profile;
    profile.set(kWin, kDev, QString::fromLatin1(c.device));
    cSetDfltPrinter setter(profile);
    // The saved parts are checked while the setter still exists. keepCurrentAtEnd stops its
    // destructor from writing them back.
    setter.keepCurrentAtEnd();
    EXPECT_EQ(setter.SavedDeviceName, QString::fromLatin1(c.name)) << c.device;
    EXPECT_EQ(setter.SavedDriverName, QString::fromLatin1(c.driver)) << c.device;
    EXPECT_EQ(setter.SavedPortName, QString::fromLatin1(c.port)) << c.device;
  }
  using P = std::pair<QString, QString>;
  // SplitPortsEntry takes a port only when a comma follows it. "d,p" keeps the driver but gives no
  // port, and a bare "d" gives nothing.
  EXPECT_EQ(cSetDfltPrinter::SplitPortsEntry(QStringLiteral("d,p,15,45")), P(QStringLiteral("d"), QStringLiteral("p")));
  EXPECT_EQ(cSetDfltPrinter::SplitPortsEntry(QStringLiteral("d,p")), P(QStringLiteral("d"), QString()));
  EXPECT_EQ(cSetDfltPrinter::SplitPortsEntry(QStringLiteral("d")), P());
}

TEST(SetDefaultPrinter, DestructionPutsBackTheDefaultFoundAtCreation) {
  Profile profile;
  // The saved driver and port, old,old, differ from B's ports entry, so the restored value shows
  // where driver and port are taken from.
  profile.set(kWin, kDev, QStringLiteral("B,old,old"));
  {
    cSetDfltPrinter setter(profile);
    setter.SetPrinterAsDefault(QStringLiteral("A"));
  }
  // Driver and port come from the ports entry, not from the saved parts.
  EXPECT_EQ(profile.device(), QStringLiteral("B,CUPS,usb:"));

  Profile none;  // no default at creation: nothing to put back
  {
    cSetDfltPrinter setter(none);
    setter.SetPrinterAsDefault(QStringLiteral("A"));
  }
  EXPECT_EQ(none.device(), QStringLiteral("A,CUPS,cups:"));

  // Calling keepCurrentAtEnd after a Set leaves A as the default when the setter is destroyed.
  Profile kept;
  kept.set(kWin, kDev, QStringLiteral("B,CUPS,usb:"));
  {
    cSetDfltPrinter setter(kept);
    setter.SetPrinterAsDefault(QStringLiteral("A"));
    setter.keepCurrentAtEnd();
  }
  EXPECT_EQ(kept.device(), QStringLiteral("A,CUPS,cups:"));
}
