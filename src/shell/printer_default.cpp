/*
 * Reads and splits the profile's default printer once, at construction. A new default is written
 * as "device,driver,port", with driver and port taken from that printer's PrinterPorts entry, and
 * the change is then announced. The destructor puts the saved device back by the same path unless
 * keepCurrentAtEnd was called.
 */
#include "shell/printer_default.h"

namespace evu {

namespace {
const QString kWindows = QStringLiteral("windows");
const QString kDevice = QStringLiteral("Device");
const QString kPorts = QStringLiteral("PrinterPorts");
}  // namespace

cSetDfltPrinter::cSetDfltPrinter(PrinterProfile& profile) : profile_(profile) {
  const QString s = profile_.readString(kWindows, kDevice);
  if (s.isEmpty()) return;
  // "device,driver,port": split at the first and the last comma. A value with fewer
  // commas keeps what it has: no comma is all device name, one comma has no driver.
  const int first = s.indexOf(QLatin1Char(','));
  if (first < 0) {
    SavedDeviceName = s;
    return;
  }
  // Example: "P,drv,x,LPT1" gives device "P", driver "drv,x" and port "LPT1"; with one comma, as
  // in "P,LPT1", last equals first, so the driver is empty and the port is "LPT1".
  const int last = s.lastIndexOf(QLatin1Char(','));
  SavedDeviceName = s.left(first);
  SavedDriverName = last > first ? s.mid(first + 1, last - first - 1) : QString();
  SavedPortName = s.mid(last + 1);
}

cSetDfltPrinter::~cSetDfltPrinter() {
  // Restoring goes through SetPrinterAsDefault, so nothing is written when the saved name is the
  // one last set, is empty, or lacks a complete PrinterPorts entry.
  if (restoreAtEnd_) SetPrinterAsDefault(SavedDeviceName);
}

std::pair<QString, QString> cSetDfltPrinter::SplitPortsEntry(const QString& entry) {
  const int first = entry.indexOf(QLatin1Char(','));
  if (first < 0) return {};
  const QString driver = entry.left(first);
  const int second = entry.indexOf(QLatin1Char(','), first + 1);
  if (second < 0) return {driver, QString()};
  return {driver, entry.mid(first + 1, second - first - 1)};
}

SetDefaultResult cSetDfltPrinter::SetPrinterAsDefault(const QString& deviceName) {
  // This check comes before LastProblem is cleared, so an AlreadySet answer leaves the earlier
  // problem text in place.
  if (deviceName == LastSetDeviceName) return SetDefaultResult::AlreadySet;
  LastProblem.clear();
  return SetDefaultFromPorts(deviceName) ? SetDefaultResult::Set : SetDefaultResult::Failed;
}

bool cSetDfltPrinter::SetDefaultFromPorts(const QString& deviceName) {
  if (deviceName.isEmpty()) return false;
  const auto [driver, port] = SplitPortsEntry(profile_.readString(kPorts, deviceName));
  if (driver.isEmpty() || port.isEmpty()) return false;
  if (!WriteDefaultDevice(deviceName + QLatin1Char(',') + driver + QLatin1Char(',') + port)) return false;
  profile_.announceChange(kWindows);
  // Recorded only after a successful write, so a failed attempt can be retried with the same name.
  LastSetDeviceName = deviceName;
  return true;
}

bool cSetDfltPrinter::WriteDefaultDevice(const QString& value) {
  return profile_.writeString(kWindows, kDevice, value, &LastProblem);
}

}  // namespace evu
