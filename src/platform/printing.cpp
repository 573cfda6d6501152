/*
 * Prints one picture through a single high-resolution QPrinter. The printers offered are the
 * installed ones plus a PDF-file entry. The profile answers PrinterPorts from the printers listed
 * at each read, and its Device entry picks the printer at start. current_ names the printer in use
 * and is set by usePrinter and by an accepted dialog.
 */
#include "platform/printing.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "platform/box_wait.h"

namespace evu {

namespace {

QString pdfName() { return QString::fromLatin1(kPdfPrinterName); }

QPageLayout::Orientation qtOrientation(PageOrientation o) {
  return o == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
}

}  // namespace

QList<QPair<QString, QString>> QtPrinterService::portsEntries(const QStringList& installed) {
  QList<QPair<QString, QString>> entries;
  // Every installed printer gets the same fixed value, and the PDF entry is appended last, so it
  // is listed on every read.
  for (const QString& name : installed) entries.append({name, QStringLiteral("CUPS,cups:,15,45")});
  entries.append({pdfName(), QStringLiteral("PDF,FILE:,15,45")});
  return entries;
}

QtPrinterService::QtPrinterService(const QString& programFolder, PrinterLister lister, DialogRunner dialog)
    : lister_(lister ? std::move(lister) : PrinterLister([] { return QPrinterInfo::availablePrinterNames(); })),
      dialog_(std::move(dialog)),
      profile_(programFolder, [this] { return portsEntries(lister_()); }),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  pdfFolder_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // An unset or absent Documents folder falls back to the home folder, where the PDF file then
  // goes.
  if (pdfFolder_.isEmpty() || !QDir(pdfFolder_).exists()) pdfFolder_ = QDir::homePath();
  printer_->setDocName(QStringLiteral("Velmo EVU"));
  printer_->setPageOrientation(QPageLayout::Portrait);
  // Until the examiner chooses one, the current printer is the program's own default
  // (first part of the profile's "Device"), else the system's default, else the PDF file.
  const QStringList names = printerNames();
  QString start = profile_.readString(QStringLiteral("windows"), QStringLiteral("Device"));
  // Only the name before the first comma is kept: "Office,CUPS,cups:" gives "Office", and a value
  // without a comma is kept whole.
  start = start.left(start.indexOf(QLatin1Char(',')) < 0 ? start.size() : start.indexOf(QLatin1Char(',')));
  if (!names.contains(start)) start = QPrinterInfo::defaultPrinterName();
  if (!names.contains(start)) start = pdfName();
  usePrinter(start);
}

QtPrinterService::~QtPrinterService() = default;

QStringList QtPrinterService::printerNames() const {
  QStringList names = lister_();
  names.append(pdfName());
  return names;
}

void QtPrinterService::usePrinter(const QString& name) {
  // Orientation is read before the switch and set again after it, so changing printer or output
  // format keeps the chosen orientation.
  const QPageLayout::Orientation o = printer_->pageLayout().orientation();
  if (name == pdfName()) {
    printer_->setOutputFormat(QPrinter::PdfFormat);
    // A PDF file name set earlier is kept; only an empty one gets the default name in pdfFolder_.
    if (printer_->outputFileName().isEmpty())
      printer_->setOutputFileName(QDir(pdfFolder_).filePath(QStringLiteral("Velmo EVU print.pdf")));
  } else {
    printer_->setOutputFormat(QPrinter::NativeFormat);
    printer_->setPrinterName(name);
  }
  printer_->setPageOrientation(o);
  current_ = name;
}

bool QtPrinterService::selectPrinter(const QString& name) {
  const QStringList names = printerNames();
  for (const QString& n : names) {
    if (n == name) {
      usePrinter(n);
      return true;
    }
  }
  return false;
}

void QtPrinterService::setOrientation(PageOrientation orientation) {
  printer_->setPageOrientation(qtOrientation(orientation));
}

PageOrientation QtPrinterService::orientation() const {
  return printer_->pageLayout().orientation() == QPageLayout::Landscape ? PageOrientation::Landscape
                                                                         : PageOrientation::Portrait;
}

bool QtPrinterService::printDialog(QWidget* owner) {
  bool ok = false;
  if (dialog_) {
    const BoxWait::Scope wait;
    ok = dialog_(*printer_, owner);
  } else {
    QPrintDialog dlg(printer_.get(), owner);
    // A box like the others: nothing of the program but the dialog runs while it waits.
    const BoxWait::Scope wait(&dlg);
    dlg.setWindowTitle(QStringLiteral("Print"));
    // One page is printed: there is no range or selection to choose.
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dlg.setOption(QAbstractPrintDialog::PrintSelection, false);
    dlg.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dlg.setOption(QAbstractPrintDialog::PrintToFile, true);
    ok = dlg.exec() == QDialog::Accepted;
  }
  if (ok) {
    // The printer chosen in the dialog is the one the page goes to.
    current_ = printer_->outputFormat() == QPrinter::PdfFormat ? pdfName() : printer_->printerName();
  }
  return ok;
}

QSizeF QtPrinterService::printableAreaTwips() const {
  const QRectF points = printer_->pageLayout().paintRect(QPageLayout::Point);
  // A twip is a twentieth of a point, so an area 500 points wide becomes 10000 twips.
  return QSizeF(points.width() * 20.0, points.height() * 20.0);
}

bool QtPrinterService::printPage(const QImage& picture, const QRectF& targetTwips, QString* error) {
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (picture.isNull() || targetTwips.width() <= 0 || targetTwips.height() <= 0)
    return fail(QStringLiteral("There is no picture to print."));
  if (printer_->outputFormat() == QPrinter::PdfFormat && printer_->outputFileName().isEmpty())
    return fail(QStringLiteral("No file name was given for the PDF file."));
  QPainter painter;
  if (!painter.begin(printer_.get()))
    return fail(QStringLiteral("The printer \"%1\" could not be started.").arg(current_));
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  // At 1200 dpi, s is 1200/1440 ≈ 0.833, so a target 14400 twips wide spans 12000 device pixels.
  const double s = printer_->resolution() / 1440.0;  // device pixels per twip
  const QRectF target(targetTwips.x() * s, targetTwips.y() * s, targetTwips.width() * s,
                      targetTwips.height() * s);
  // Printers that cannot make copies themselves get the page once per copy.
  const int copies = printer_->supportsMultipleCopies() ? 1 : std::max(1, printer_->copyCount());
  for (int i = 0; i < copies; ++i) {
    // Each copy after the first starts a new page, and a refused page aborts the job and ends the
    // painter before failing.
    if (i > 0 && !printer_->newPage()) {
      printer_->abort();
      painter.end();
      return fail(QStringLiteral("The printer \"%1\" stopped before the page was sent.").arg(current_));
    }
    painter.drawImage(target, picture);
  }
  if (!painter.end() || printer_->printerState() == QPrinter::Error ||
      printer_->printerState() == QPrinter::Aborted)
    return fail(QStringLiteral("The page could not be sent to the printer \"%1\".").arg(current_));
  return true;
}

}  // namespace evu
