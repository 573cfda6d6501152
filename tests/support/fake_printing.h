#pragma once
// Fake printers for tests: a scripted printer list and print dialog, a page size, and a
// record of every page printed; an in-memory printer profile.
#include <QImage>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QStringList>
#include <deque>

#include "platform/printing.h"

namespace evu::test {

class FakePrinterProfile : public PrinterProfile {
 public:
  QString readString(const QString& section, const QString& key) const override;
  bool writeString(const QString& section, const QString& key, const QString& value,
                   QString* why = nullptr) override;
  void announceChange(const QString& section) override { announced.append(section); }

  void set(const QString& section, const QString& key, const QString& value);
  // Every write fails while set, with `failReason` as its why.
  bool failWrites = false;
  QString failReason;
  int writes = 0;
  QStringList announced;

 private:
  QMap<QString, QString> values_;  // "section/key" in lower case
};

class FakePrinterService : public PrinterService {
 public:
  struct Page {
    QImage picture;
    QRectF target;  // twips
    PageOrientation orientation;
    QSizeF area;    // printable area, twips
    QString printer;
    int copies = 1;
  };

  FakePrinterService();

  QStringList printerNames() const override { return installed + QStringList{QString::fromLatin1(kPdfPrinterName)}; }
  bool selectPrinter(const QString& name) override;
  QString currentPrinter() const override { return current; }
  void setOrientation(PageOrientation o) override { orientation_ = o; orientationLog.append(o); }
  PageOrientation orientation() const override { return orientation_; }
  bool printDialog(QWidget* owner) override;
  QSizeF printableAreaTwips() const override;
  bool printPage(const QImage& picture, const QRectF& targetTwips, QString* error) override;
  PrinterProfile& profile() override { return profileStore; }

  // Installs a printer with a complete "PrinterPorts" entry.
  void addPrinter(const QString& name);

  // Installed printers (the PDF entry is always added after them).
  QStringList installed;
  QString current;
  // Answers of the print dialog, in order; without one the dialog is confirmed.
  std::deque<bool> dialogAnswers;
  // What the examiner chooses in a confirmed dialog (empty / 0: keep the current ones).
  QString dialogPrinter;
  int dialogCopies = 0;
  int dialogCount = 0;
  QWidget* lastDialogOwner = nullptr;
  // The printable area in portrait; landscape swaps the sides.
  QSizeF portraitArea{11000, 15000};
  // The next print fails with this reason when set.
  QString failNextPrint;
  QList<Page> pages;
  QList<PageOrientation> orientationLog;
  FakePrinterProfile profileStore;

 private:
  PageOrientation orientation_ = PageOrientation::Portrait;
  int copies_ = 1;
};

}  // namespace evu::test
