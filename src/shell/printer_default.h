#pragma once
// Making a printer the program's default printer. The default lives in the program's
// printer profile (section "windows", key "Device" = "device,driver,port"); driver and
// port come from the profile's "PrinterPorts" entry of that printer. The object
// remembers the default it found when it was made and puts it back when it is
// destroyed, unless told to keep the current one.
#include <QString>
#include <utility>

#include "platform/printer_profile.h"

namespace evu {

enum class SetDefaultResult {
  Set,         // the profile now names the printer
  AlreadySet,  // this object set that very name last time; nothing done
  Failed,      // not listed under "PrinterPorts", incomplete entry, or the write failed
};

class cSetDfltPrinter {
 public:
  // Reads and splits the current default.
  explicit cSetDfltPrinter(PrinterProfile& profile);
  // Sets back the default found at creation (see keepCurrentAtEnd).
  ~cSetDfltPrinter();
  cSetDfltPrinter(const cSetDfltPrinter&) = delete;
  cSetDfltPrinter& operator=(const cSetDfltPrinter&) = delete;

  // AlreadySet when `deviceName` equals the name this object last set (case-sensitive);
  // otherwise tries to make it the default.
  SetDefaultResult SetPrinterAsDefault(const QString& deviceName);

  // The program leaving: the printer last set stays the default.
  void keepCurrentAtEnd() { restoreAtEnd_ = false; }

  // "driver,port,..." -> {driver, port}: driver before the first comma, port between
  // the first and the second; both empty without a first comma, port empty without a
  // second.
  static std::pair<QString, QString> SplitPortsEntry(const QString& entry);

  QString SavedDeviceName, SavedDriverName, SavedPortName;
  QString LastSetDeviceName;
  // After a Failed set whose write failed: which file and why, in sentences (empty when
  // the printer is not listed or its entry is incomplete).
  QString LastProblem;

 private:
  bool SetDefaultFromPorts(const QString& deviceName);
  bool WriteDefaultDevice(const QString& value);

  PrinterProfile& profile_;
  bool restoreAtEnd_ = true;
};

}  // namespace evu
