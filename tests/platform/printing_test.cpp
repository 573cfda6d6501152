// The program's printers: the PDF entry is always there, and pages really reach a file.
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/printing.h"
#include "support/qt_printers.h"

using namespace evu;

namespace {

// The left half is red and the rest white, so the picture is not a single colour.
QImage testPicture(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.fillRect(0, 0, w / 2, h, Qt::red);
  return img;
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  // An unreadable file gives empty bytes, so the later startsWith("%PDF") check fails rather than
  // crashing.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Pages of a PDF written by the program ("/Type /Page", not "/Type /Pages").
int pdfPageCount(const QByteArray& pdf) {
  // The lookahead rejects the page tree node "/Type /Pages", and \s* also accepts "/Type/Page".
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s])"));
  // fromLatin1 maps every byte to one character, so binary stream data cannot stop the scan.
  auto it = page.globalMatch(QString::fromLatin1(pdf));
  int n = 0;
  while (it.hasNext()) {
    it.next();
    ++n;
  }
  return n;
}

}  // namespace

// The lister returns no printers, leaving only the PDF entry. Selection needs the exact name, so a
// lower-case spelling is refused. The profile reports the PDF entry's ports as PDF,FILE:,15,45.
TEST(QtPrinterService, WithoutInstalledPrintersOnlyThePdfEntryIsListed) {
  QTemporaryDir dir;
  QtPrinterService printers(dir.path(), [] { return QStringList(); });
  EXPECT_EQ(printers.printerNames(), QStringList{QString::fromLatin1(kPdfPrinterName)});
  EXPECT_TRUE(printers.selectPrinter(QString::fromLatin1(kPdfPrinterName)));
  EXPECT_EQ(printers.currentPrinter(), QString::fromLatin1(kPdfPrinterName));
  EXPECT_FALSE(printers.selectPrinter(QStringLiteral("print to pdf file")));  // exact name only
  EXPECT_EQ(printers.profile().readString(QStringLiteral("PrinterPorts"), QString::fromLatin1(kPdfPrinterName)),
            QStringLiteral("PDF,FILE:,15,45"));
}

TEST(QtPrinterService, TheSystemsPrintersComeFirstThenThePdfEntry) {
  QTemporaryDir dir;
  // Without a lister, the service uses the system's printers, and they must come in Qt's order,
  // ahead of the PDF entry.
  QtPrinterService printers(dir.path());
  const QStringList installed = QPrinterInfo::availablePrinterNames();
  EXPECT_EQ(printers.printerNames(), installed + QStringList{QString::fromLatin1(kPdfPrinterName)});
}

TEST(QtPrinterService, OrientationTurnsThePrintableArea) {
  QTemporaryDir dir;
  QtPrinterService printers(dir.path(), [] { return QStringList(); });
  printers.setOrientation(PageOrientation::Landscape);
  EXPECT_EQ(printers.orientation(), PageOrientation::Landscape);
  const QSizeF land = printers.printableAreaTwips();
  EXPECT_GT(land.width(), land.height());
  printers.setOrientation(PageOrientation::Portrait);
  const QSizeF port = printers.printableAreaTwips();
  EXPECT_LT(port.width(), port.height());
  // Turning the page swaps the sides: portrait width matches landscape height to within one unit.
  EXPECT_NEAR(port.width(), land.height(), 1.0);
}

TEST(QtPrinterService, ConfirmedDialogPrintsOnePagePdfWithThePicture) {
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("result.pdf"));
  int dialogs = 0;
  // The dialog callback gets the QPrinter to adjust, and returning true confirms the dialog. Here
  // it sends output to out and counts its calls.
  QtPrinterService printers(dir.path(), [] { return QStringList(); }, [&](QPrinter& p, QWidget*) {
    ++dialogs;
    p.setOutputFileName(out);
    return true;
  });
  ASSERT_TRUE(printers.selectPrinter(QString::fromLatin1(kPdfPrinterName)));
  ASSERT_TRUE(printers.printDialog(nullptr));
  EXPECT_EQ(dialogs, 1);
  printers.setOrientation(PageOrientation::Landscape);
  QString why;
  ASSERT_TRUE(printers.printPage(testPicture(300, 200), QRectF(500, 1000, 9000, 6000), &why)) << why.toStdString();
  const QByteArray pdf = readAll(out);
  ASSERT_TRUE(pdf.startsWith("%PDF"));
  EXPECT_EQ(pdfPageCount(pdf), 1);
  EXPECT_TRUE(pdf.contains("/Subtype /Image"));
  // The width in the PDF matches the picture's 300 pixels.
  EXPECT_TRUE(pdf.contains("/Width 300"));
}

TEST(QtPrinterService, CopiesChosenInTheDialogAreUsed) {
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("two.pdf"));
  QtPrinterService printers(dir.path(), [] { return QStringList(); }, [&](QPrinter& p, QWidget*) {
    p.setOutputFileName(out);
    // The copy count set in the dialog reaches the output: two copies of one page make two PDF
    // pages.
    p.setCopyCount(2);
    return true;
  });
  printers.selectPrinter(QString::fromLatin1(kPdfPrinterName));
  ASSERT_TRUE(printers.printDialog(nullptr));
  ASSERT_TRUE(printers.printPage(testPicture(40, 30), QRectF(500, 500, 4000, 3000), nullptr));
  EXPECT_EQ(pdfPageCount(readAll(out)), 2);
}

TEST(QtPrinterService, CancelledDialogAndUnwritableFileReportFailure) {
  QTemporaryDir dir;
  bool answer = false;
  // The callback's answer follows answer, so the same service first sees a cancelled dialog and
  // then a confirmed one.
  QtPrinterService printers(dir.path(), [] { return QStringList(); }, [&](QPrinter& p, QWidget*) {
    p.setOutputFileName(dir.filePath(QStringLiteral("missing-folder/x.pdf")));
    return answer;
  });
  printers.selectPrinter(QString::fromLatin1(kPdfPrinterName));
  EXPECT_FALSE(printers.printDialog(nullptr));
  answer = true;
  ASSERT_TRUE(printers.printDialog(nullptr));
  QString why;
  // The output folder does not exist, so printPage fails, gives a reason and leaves no file.
  EXPECT_FALSE(printers.printPage(testPicture(40, 30), QRectF(500, 500, 4000, 3000), &why));
  EXPECT_FALSE(why.isEmpty());
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing-folder/x.pdf"))));
}
