/*
 * An in-memory printer profile and a fake printer service for tests. The profile keeps values
 * under a lower-case "section/key" slot. The service records each printed page with the
 * orientation, printable area, printer and copy count in force at that moment. Its print dialog
 * and its print failures follow queues and fields that the test sets beforehand.
 */
#include "fake_printing.h"

namespace evu::test {

namespace {
// Lower-casing makes lookups ignore case, so ("PrinterPorts", "PDF") and ("printerports", "pdf")
// share the slot "printerports/pdf".
QString slot(const QString& section, const QString& key) { return (section + QLatin1Char('/') + key).toLower(); }
}  // namespace

QString FakePrinterProfile::readString(const QString& section, const QString& key) const {
  return values_.value(slot(section, key));
}

bool FakePrinterProfile::writeString(const QString& section, const QString& key, const QString& value,
                                     QString* why) {
  // A refused write neither counts in `writes` nor changes the stored value.
  if (failWrites) {
    if (why) *why = failReason;
    return false;
  }
  ++writes;
  values_[slot(section, key)] = value;
  return true;
}

// Seeds a value directly, so it bypasses `failWrites` and the write count.
void FakePrinterProfile::set(const QString& section, const QString& key, const QString& value) {
  values_[slot(section, key)] = value;
}

FakePrinterService::FakePrinterService() {
  current = QString::fromLatin1(kPdfPrinterName);
  profileStore.set(QStringLiteral("PrinterPorts"), current, QStringLiteral("PDF,FILE:,15,45"));
}

void FakePrinterService::addPrinter(const QString& name) {
  installed.append(name);
  profileStore.set(QStringLiteral("PrinterPorts"), name, QStringLiteral("CUPS,cups:,15,45"));
}

bool FakePrinterService::selectPrinter(const QString& name) {
  // Only installed printers and the PDF entry are accepted; an unknown name leaves `current` as it
  // was.
  if (!printerNames().contains(name)) return false;
  current = name;
  return true;
}

bool FakePrinterService::printDialog(QWidget* owner) {
  ++dialogCount;
  lastDialogOwner = owner;
  bool ok = true;
  // Each dialog consumes one scripted answer, and an empty queue means confirm.
  if (!dialogAnswers.empty()) {
    ok = dialogAnswers.front();
    dialogAnswers.pop_front();
  }
  if (ok) {
    if (!dialogPrinter.isEmpty()) current = dialogPrinter;
    if (dialogCopies > 0) copies_ = dialogCopies;
  }
  return ok;
}

QSizeF FakePrinterService::printableAreaTwips() const {
  // In landscape the default 11000 x 15000 becomes 15000 x 11000.
  return orientation_ == PageOrientation::Portrait ? portraitArea : portraitArea.transposed();
}

bool FakePrinterService::printPage(const QImage& picture, const QRectF& targetTwips, QString* error) {
  // The failure applies to one print only: it is cleared, and no page is recorded.
  if (!failNextPrint.isEmpty()) {
    if (error) *error = failNextPrint;
    failNextPrint.clear();
    return false;
  }
  pages.append({picture, targetTwips, orientation_, printableAreaTwips(), current, copies_});
  return true;
}

}  // namespace evu::test
