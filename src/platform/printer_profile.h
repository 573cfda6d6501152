#pragma once
// The program's own printer profile. It holds which printer the program treats as its
// default, in the layout the printing code expects of a profile: section "windows",
// key "Device" = "device name,driver,port", and section "PrinterPorts", one key per
// installed printer = "driver,port,...". The machine's own default printer is never
// touched: the profile is a small file in the program folder.
#include <QString>
#include <QStringList>
#include <functional>

namespace evu {

class PrinterProfile {
 public:
  virtual ~PrinterProfile() = default;
  // The value of `key` in `section`; empty when there is none. Section and key names
  // compare without regard to case.
  virtual QString readString(const QString& section, const QString& key) const = 0;
  // Writes one value; false when it could not be stored, and then `why` (when given)
  // tells the examiner which file and why, in sentences.
  virtual bool writeString(const QString& section, const QString& key, const QString& value,
                           QString* why = nullptr) = 0;
  // Tells whoever follows the profile that `section` changed.
  virtual void announceChange(const QString& section) = 0;
};

// The profile file "printer.ini" in the program folder. "PrinterPorts" is not stored:
// it is answered from the printers installed now, so a printer that went away is no
// longer listed there.
class ProgramPrinterProfile : public PrinterProfile {
 public:
  // `ports` gives the "PrinterPorts" entries: the installed printers' names with their
  // "driver,port,..." values.
  using PortsSource = std::function<QList<QPair<QString, QString>>()>;

  ProgramPrinterProfile(const QString& programFolder, PortsSource ports);

  QString readString(const QString& section, const QString& key) const override;
  bool writeString(const QString& section, const QString& key, const QString& value,
                   QString* why = nullptr) override;
  void announceChange(const QString& section) override;

  QString filePath() const { return path_; }

  static QString fileName() { return QStringLiteral("printer.ini"); }

 private:
  QString path_;
  PortsSource ports_;
};

// Reading and rewriting the profile text itself (lines of "[section]" and "key=value";
// anything else is kept as it stands). Exposed for tests.
QString profileValue(const QString& text, const QString& section, const QString& key);
QString profileWithValue(const QString& text, const QString& section, const QString& key,
                         const QString& value);

}  // namespace evu
