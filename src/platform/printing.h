#pragma once
// The printing seam: the installed printers, the program's current printer and its page
// orientation, the standard print dialog, and printing one page with a picture on it.
// QtPrinterService serves the running program (CUPS printers through Qt, plus one entry
// that prints to a PDF file); tests use a fake (tests/support/fake_printing.h).
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/printer_profile.h"

class QPrinter;
class QWidget;

namespace evu {

enum class PageOrientation { Portrait, Landscape };

// The list entry that prints to a PDF file. It is always listed, after the installed
// printers, so that a machine without a printer can still print a result.
inline constexpr const char* kPdfPrinterName = "Print to PDF file";

class PrinterService {
 public:
  virtual ~PrinterService() = default;

  // Device names of the installed printers in the system's order, then the PDF entry.
  virtual QStringList printerNames() const = 0;
  // Makes the first printer whose name equals `name` exactly (case included) the
  // program's current printer, for the rest of the run. False when there is none.
  virtual bool selectPrinter(const QString& name) = 0;
  virtual QString currentPrinter() const = 0;

  virtual void setOrientation(PageOrientation orientation) = 0;
  virtual PageOrientation orientation() const = 0;

  // Shows the standard print dialog for the current printer, owned by `owner`. True when
  // the examiner confirmed it; the printer, the number of copies and (for a PDF file)
  // the file name chosen there are then the ones the next page uses.
  virtual bool printDialog(QWidget* owner) = 0;

  // Width and height of the current printer's printable area in twips (1/1440 inch),
  // in the current orientation.
  virtual QSizeF printableAreaTwips() const = 0;

  // Prints one page (as many times as the copies chosen) holding `picture` scaled into
  // `targetTwips`, a rectangle whose origin is the top left of the printable area, and
  // ends the document, which sends it to the printer. On failure the job is aborted,
  // nothing is sent, `error` (when given) says why, and the result is false.
  virtual bool printPage(const QImage& picture, const QRectF& targetTwips, QString* error) = 0;

  // The printer profile (the program's default printer).
  virtual PrinterProfile& profile() = 0;
};

// ---- the running program's printers -----------------------------------------------------

// Stands in for the program's printer service until something asks it anything: then it
// makes the real one with `make` and passes every call on to it. Listing the printers
// loads the system's printing libraries and asks the print server, which is left to the
// first print rather than paid at every start.
class LazyPrinterService : public PrinterService {
 public:
  using Maker = std::function<std::unique_ptr<PrinterService>()>;
  explicit LazyPrinterService(Maker make) : make_(std::move(make)) {}

  QStringList printerNames() const override { return service().printerNames(); }
  bool selectPrinter(const QString& name) override { return service().selectPrinter(name); }
  QString currentPrinter() const override { return service().currentPrinter(); }
  void setOrientation(PageOrientation o) override { service().setOrientation(o); }
  PageOrientation orientation() const override { return service().orientation(); }
  bool printDialog(QWidget* owner) override { return service().printDialog(owner); }
  QSizeF printableAreaTwips() const override { return service().printableAreaTwips(); }
  bool printPage(const QImage& picture, const QRectF& targetTwips, QString* error) override {
    return service().printPage(picture, targetTwips, error);
  }
  PrinterProfile& profile() override { return service().profile(); }

  // Whether the real service has been made yet.
  bool made() const { return service_ != nullptr; }

 private:
  PrinterService& service() const {
    if (!service_) service_ = make_();
    return *service_;
  }

  Maker make_;
  mutable std::unique_ptr<PrinterService> service_;
};

class QtPrinterService : public PrinterService {
 public:
  // Lists the installed printers (default: Qt's printer information, over CUPS).
  using PrinterLister = std::function<QStringList()>;
  // Runs the standard print dialog on `printer` (default: QPrintDialog); true on OK.
  using DialogRunner = std::function<bool(QPrinter& printer, QWidget* owner)>;

  explicit QtPrinterService(const QString& programFolder, PrinterLister lister = {},
                            DialogRunner dialog = {});
  ~QtPrinterService() override;

  QStringList printerNames() const override;
  bool selectPrinter(const QString& name) override;
  QString currentPrinter() const override { return current_; }
  void setOrientation(PageOrientation orientation) override;
  PageOrientation orientation() const override;
  bool printDialog(QWidget* owner) override;
  QSizeF printableAreaTwips() const override;
  bool printPage(const QImage& picture, const QRectF& targetTwips, QString* error) override;
  PrinterProfile& profile() override { return profile_; }

  // The printer the pages go to (for tests and diagnostics).
  QPrinter& printer() { return *printer_; }

  // The "PrinterPorts" entries of the given installed printers and the PDF entry.
  static QList<QPair<QString, QString>> portsEntries(const QStringList& installed);

 private:
  void usePrinter(const QString& name);

  PrinterLister lister_;
  DialogRunner dialog_;
  ProgramPrinterProfile profile_;
  std::unique_ptr<QPrinter> printer_;
  QString current_;
  QString pdfFolder_;
};

}  // namespace evu
