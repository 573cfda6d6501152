// The print window: choosing a printer, the standard dialog, printing the window the
// caller passed, and the default-printer button.
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/printing.h"
#include "shell/print_request.h"
#include "shell/printer_window.h"
#include "platform/window_registration.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"

namespace evu {
}

using namespace evu;
using evu::test::FakePlatform;

namespace {

// This is the entry the print window lists for printing to PDF. With no printer installed it is
// the only row, and with printers added it comes after them.
const QString kPdf = QString::fromLatin1(kPdfPrinterName);

// A result window stand-in: a known picture, 600 x 400 pixels.
class ResultWindow : public QWidget {
 public:
  // The client area is 600 x 400. A captured page is expected to be 602 wide with the frame
  // included, and taller than 402 because the caption bar sits above it.
  ResultWindow() {
    setWindowTitle(QStringLiteral("Velmo EVU - Results"));
    resize(600, 400);
  }

 protected:
  // The left half is blue and the right half white, so page checks can sample x = 150 and x = 450
  // near the bottom, clear of the caption bar that the capture also holds.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(QRect(0, 0, 300, 400), QColor(0, 0, 255));
    p.setPen(Qt::black);
    p.drawText(QRect(320, 20, 260, 40), Qt::AlignLeft, QStringLiteral("Right eye"));
  }
};

// Holds one print window built on a fresh fake platform. memory is declared before window, so it
// is made first and destroyed last; reopen can therefore replace the window while what it
// remembers survives.
struct Fixture {
  FakePlatform p;
  SPrinterMemory memory;
  std::unique_ptr<SPrinter> window;
  ResultWindow result;

  Fixture() { window = std::make_unique<SPrinter>(p.ctx, memory); }
  // Assigning the new window destroys the old one. Tests add printers and then call this so that
  // the new window lists them.
  void reopen() { window = std::make_unique<SPrinter>(p.ctx, memory); }
  QListWidget* list() const { return window->findChild<QListWidget*>(QStringLiteral("List1")); }
  QPushButton* button(const char* name) const { return window->findChild<QPushButton*>(QString::fromLatin1(name)); }
  // Label2 shows the name last chosen in the list, even when that printer then turns out not to be
  // found.
  QString chosen() const { return window->findChild<QLabel*>(QStringLiteral("Label2"))->text(); }
  // ASSERT_EQ here ends only this helper, not the calling test, so a missing name is recorded as a
  // failure and the caller carries on.
  void choose(const QString& name) {
    const auto items = list()->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << name.toStdString();
    list()->setCurrentItem(items.first());
  }
};

}  // namespace

// A fresh fake platform lists only the PDF entry, with nothing selected. Print and SetDef stay
// disabled until a printer is chosen, Command1 is enabled and cmdSelect is hidden. After the
// choice the PDF entry is the program's printer and no box has been shown.
TEST(PrintWindow, WithNoPrinterInstalledOnlyThePdfEntryIsListedAndCanBeChosen) {
  Fixture f;
  EXPECT_EQ(f.window->windowTitle(), QStringLiteral("Velmo EVU - Print Test"));
  ASSERT_EQ(f.list()->count(), 1);
  EXPECT_EQ(f.list()->item(0)->text(), kPdf);
  EXPECT_TRUE(f.list()->selectedItems().isEmpty());
  EXPECT_FALSE(f.button("cmdPrint")->isEnabled());
  EXPECT_FALSE(f.button("SetDef")->isEnabled());
  EXPECT_TRUE(f.button("Command1")->isEnabled());
  EXPECT_FALSE(f.button("cmdSelect")->isVisible());

  f.choose(kPdf);
  EXPECT_EQ(f.chosen(), kPdf);
  EXPECT_TRUE(f.button("cmdPrint")->isEnabled());
  EXPECT_TRUE(f.button("SetDef")->isEnabled());
  EXPECT_EQ(f.p.printers.current, kPdf);
  EXPECT_TRUE(f.p.dialogs.shown().isEmpty());
}

TEST(PrintWindow, APrinterNoLongerInstalledIsNotFound) {
  Fixture f;
  f.p.printers.addPrinter(QStringLiteral("Ward"));
  f.reopen();
  ASSERT_EQ(f.list()->count(), 2);
  // Clearing installed after the list was built leaves Ward listed but unknown to the printers.
  // Choosing it must therefore report the problem, keep Print disabled and leave the program's
  // printer as it was.
  f.p.printers.installed.clear();  // unplugged while the window is open
  f.choose(QStringLiteral("Ward"));
  EXPECT_EQ(f.p.dialogs.texts(), QStringList{QStringLiteral("Printer not found")});
  EXPECT_TRUE(f.p.dialogs.last().title().isEmpty());  // the application title
  EXPECT_FALSE(f.button("cmdPrint")->isEnabled());
  EXPECT_EQ(f.chosen(), QStringLiteral("Ward"));
  EXPECT_EQ(f.p.printers.current, kPdf);
}

TEST(PrintWindow, MouseKeysAndDoubleClickChooseAPrinter) {
  Fixture f;
  f.p.printers.addPrinter(QStringLiteral("Ward"));
  f.reopen();
  f.window->show();
  QListWidget* list = f.list();
  // Row 0 is Ward and row 1 is the PDF entry, so this click chooses the PDF entry.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(f.p.printers.current, kPdf);
  EXPECT_TRUE(f.button("cmdPrint")->isEnabled());
  // A character key disables "&Print" until a printer is chosen again.
  QTest::keyClick(list, Qt::Key_X);
  EXPECT_FALSE(f.button("cmdPrint")->isEnabled());
  // NoUpdate moves the current row to Ward without selecting it, so only the Return key below
  // makes the choice.
  list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(f.p.printers.current, QStringLiteral("Ward"));
  EXPECT_EQ(f.chosen(), QStringLiteral("Ward"));
  EXPECT_TRUE(f.button("cmdPrint")->isEnabled());
  EXPECT_TRUE(f.p.dialogs.shown().isEmpty());
}

TEST(PrintWindow, CancelInTheStandardDialogKeepsTheWindowAndPrintsNothing) {
  Fixture f;
  f.window->show();
  f.window->setTarget(&f.result, QStringLiteral("Quor"));
  f.choose(kPdf);
  // The fake's next standard-dialog answer is false, as if the user had cancelled. The dialog must
  // open once, owned by the print window, and nothing is printed.
  f.p.printers.dialogAnswers.push_back(false);
  QTest::mouseClick(f.button("cmdPrint"), Qt::LeftButton);
  EXPECT_EQ(f.p.printers.dialogCount, 1);
  EXPECT_EQ(f.p.printers.lastDialogOwner, f.window.get());
  EXPECT_TRUE(f.window->isVisible());
  EXPECT_TRUE(f.p.printers.pages.isEmpty());
  EXPECT_TRUE(f.p.dialogs.shown().isEmpty());
}

TEST(PrintWindow, PrintsTheCallersWindowFittedLandscapeAndLeavesThePrinterPortrait) {
  Fixture f;
  f.window->show();
  f.window->setTarget(&f.result, QStringLiteral("Quor"));
  f.choose(kPdf);
  // The standard dialog reports two copies, and that count must reach the page.
  f.p.printers.dialogCopies = 2;
  QTest::mouseClick(f.button("cmdPrint"), Qt::LeftButton);

  ASSERT_EQ(f.p.printers.pages.size(), 1);
  const auto& page = f.p.printers.pages.first();
  EXPECT_EQ(page.orientation, PageOrientation::Landscape);
  EXPECT_EQ(page.area, QSizeF(15000, 11000));
  EXPECT_EQ(page.copies, 2);
  // The window's own picture (framed, under its caption bar), blue on the left half.
  EXPECT_EQ(page.picture.width(), 602);
  EXPECT_GT(page.picture.height(), 402);
  EXPECT_EQ(page.picture.pixelColor(150, page.picture.height() - 50), QColor(0, 0, 255));
  EXPECT_EQ(page.picture.pixelColor(450, page.picture.height() - 50), QColor(Qt::white));
  // Fitted: full width less the margins, centred vertically.
  EXPECT_NEAR(page.target.x(), 500, 0.5);
  EXPECT_NEAR(page.target.width(), 14000, 0.5);
  // Top gap plus picture height plus bottom gap equals the page height only when the picture is
  // centred vertically, whatever its exact height.
  EXPECT_NEAR(page.target.y() * 2 + page.target.height(), 11000, 1.0);

  // After the print the printer is set back to portrait, the print window hides itself and the
  // done box is the only box shown.
  EXPECT_EQ(f.p.printers.orientation(), PageOrientation::Portrait);
  EXPECT_FALSE(f.window->isVisible());
  EXPECT_EQ(f.p.dialogs.texts(), QStringList{QStringLiteral("Done Printing Test...")});
  EXPECT_GE(f.p.app.processCount, 2);
}

TEST(PrintWindow, AcuityListPrintsPortraitAndAnUnknownKindPrintsNothing) {
  Fixture f;
  f.window->setTarget(&f.result, QStringLiteral("PLTF"));
  // PrForm is called directly, without showing the window or choosing a printer, so the kind alone
  // decides the page orientation.
  f.window->PrForm();
  ASSERT_EQ(f.p.printers.pages.size(), 1);
  EXPECT_EQ(f.p.printers.pages.first().orientation, PageOrientation::Portrait);
  // Landscape first, portrait after the capture, portrait at the end.
  EXPECT_EQ(f.p.printers.orientationLog.first(), PageOrientation::Landscape);
  EXPECT_EQ(f.p.printers.orientation(), PageOrientation::Portrait);

  // Each unknown kind gets its own fixture so that pages and boxes start empty. One box is shown
  // instead of the done box, and the printer is still left in portrait.
  for (const char* kind : {"", "quor", "Diagnose"}) {
    Fixture g;
    g.window->setTarget(&g.result, QString::fromLatin1(kind));
    g.window->PrForm();
    EXPECT_TRUE(g.p.printers.pages.isEmpty()) << kind;
    EXPECT_FALSE(g.p.dialogs.sawText(QStringLiteral("Done Printing Test..."))) << kind;
    EXPECT_EQ(g.p.dialogs.shown().size(), 1);
    EXPECT_EQ(g.p.printers.orientation(), PageOrientation::Portrait);
  }
}

TEST(PrintWindow, FailedPrintOrClosedWindowIsReportedNotDone) {
  Fixture f;
  f.window->show();
  f.window->setTarget(&f.result, QStringLiteral("UFF"));
  // failNextPrint makes the fake printer's next print fail with this reason, and the single box
  // shown must carry it.
  f.p.printers.failNextPrint = QStringLiteral("Out of paper.");
  f.window->PrForm();
  EXPECT_FALSE(f.p.dialogs.sawText(QStringLiteral("Done Printing Test...")));
  ASSERT_EQ(f.p.dialogs.shown().size(), 1);
  EXPECT_TRUE(f.p.dialogs.last().text().contains(QStringLiteral("Out of paper.")));
  EXPECT_EQ(f.p.printers.orientation(), PageOrientation::Portrait);
  EXPECT_FALSE(f.window->isVisible());

  // The target is deleted after it has been set. Printing must then produce no page and no done
  // box.
  Fixture g;
  auto* gone = new ResultWindow;
  g.window->setTarget(gone, QStringLiteral("BSV"));
  delete gone;
  g.window->PrForm();
  EXPECT_TRUE(g.p.printers.pages.isEmpty());
  EXPECT_FALSE(g.p.dialogs.sawText(QStringLiteral("Done Printing Test...")));
}

TEST(PrintWindow, WithoutATargetTheWindowTestKindNamesIsPrinted) {
  Fixture f;
  // With no target, the print window prints the window registered for the current TestKind.
  // Torsion maps to DTorsion7, which is opened here through useRealWindows from a factory that
  // makes a ResultWindow, so a 602-wide picture shows that window was captured.
  WindowFactoryTable table;
  table.add(QStringLiteral("DTorsion7"), [](AppContext&) -> QWidget* { return new ResultWindow; });
  f.p.windows.useRealWindows(f.p.ctx, table);
  f.p.ctx.windows->open(QStringLiteral("DTorsion7"));
  f.p.state.TestKind = QStringLiteral("Torsion");
  f.window->PrForm();
  ASSERT_EQ(f.p.printers.pages.size(), 1);
  EXPECT_EQ(f.p.printers.pages.first().picture.width(), 602);
  f.p.ctx.windows->close(QStringLiteral("DTorsion7"));
  // Let the closed window go while its router is still there.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(PrintWindow, SetAsDefaultTwiceThenABA) {
  Fixture f;
  f.p.printers.addPrinter(QStringLiteral("A"));
  f.p.printers.addPrinter(QStringLiteral("B"));
  f.reopen();
  // Chooses a printer, presses SetDef and returns the last box shown, so each call checks the box
  // for that press alone.
  auto setDefault = [&](const char* name) {
    f.choose(QString::fromLatin1(name));
    QTest::mouseClick(f.button("SetDef"), Qt::LeftButton);
    return f.p.dialogs.last();
  };
  f.window->show();
  auto shown = setDefault("A");
  EXPECT_EQ(shown.text(), QStringLiteral("A has successfully been set as the default printer."));
  // Success is shown with the exclamation icon and the application title.
  EXPECT_EQ(shown.message.icon, MsgIcon::Exclamation);
  EXPECT_TRUE(shown.title().isEmpty());
  // A second A is already set. B and then A are each written again, since only the last name set
  // counts.
  EXPECT_EQ(setDefault("A").text(), QStringLiteral("Printer selected is already set as default"));
  EXPECT_EQ(setDefault("B").text(), QStringLiteral("B has successfully been set as the default printer."));
  // The object outlives the window: a later opening still knows what it set.
  f.reopen();
  f.window->show();
  EXPECT_EQ(setDefault("A").text(), QStringLiteral("A has successfully been set as the default printer."));
  // The written Device value is the chosen name followed by the driver and port from its ports
  // entry.
  EXPECT_EQ(f.p.printers.profileStore.readString(QStringLiteral("windows"), QStringLiteral("Device")),
            QStringLiteral("A,CUPS,cups:"));
  EXPECT_EQ(setDefault("A").text(), QStringLiteral("Printer selected is already set as default"));

  // While writes fail and no reason is given, the box holds only its first sentence. Once a reason
  // is set, it follows after a CR LF.
  f.p.printers.profileStore.failWrites = true;
  EXPECT_EQ(setDefault("B").text(), QStringLiteral("B could not be set as the default printer."));
  // When the profile's file was at fault, the box says which file and why.
  f.p.printers.profileStore.failReason =
      QStringLiteral("The printer file /evu/printer.ini could not be written.\r\nNo space left on device.");
  EXPECT_EQ(setDefault("B").text(), QStringLiteral("B could not be set as the default printer.\r\n"
                                                   "The printer file /evu/printer.ini could not be written.\r\n"
                                                   "No space left on device."));
  f.p.printers.profileStore.failWrites = false;
  // Writes work again, and B has not been written successfully since A, so B is set.
  EXPECT_EQ(setDefault("B").text(), QStringLiteral("B has successfully been set as the default printer."));
}

// requestPrint opens the print window modally and sets TestKind to the print's kind while the
// window is open. Finishing the window puts the old TestKind back and calls the done callback
// once.
TEST(PrintRequest, OpensThePrintWindowModalAndGivesTestKindBack) {
  FakePlatform p;
  p.state.TestKind = QStringLiteral("Quor");
  ResultWindow graphs;
  int closed = 0;
  requestPrint(p.ctx, &graphs, QStringLiteral("PEMG"), {}, [&] { ++closed; });
  EXPECT_TRUE(p.windows.openedModal(QStringLiteral("SPrinter")));
  EXPECT_EQ(p.state.TestKind, QStringLiteral("PEMG"));
  EXPECT_EQ(closed, 0);
  p.windows.finish(QStringLiteral("SPrinter"));
  EXPECT_EQ(p.state.TestKind, QStringLiteral("Quor"));
  EXPECT_EQ(closed, 1);

  // An unknown kind or no window: said so, nothing opened, the caller goes on.
  p.windows.clear();
  // Diagnose is not a printable kind and a null window has nothing to print. Each call shows a
  // box, opens no window and still calls the callback, taking closed from 1 to 3.
  requestPrint(p.ctx, &graphs, QStringLiteral("Diagnose"), {}, [&] { ++closed; });
  requestPrint(p.ctx, nullptr, QStringLiteral("Quor"), {}, [&] { ++closed; });
  EXPECT_FALSE(p.windows.opened(QStringLiteral("SPrinter")));
  EXPECT_EQ(closed, 3);
  EXPECT_EQ(p.dialogs.shown().size(), 2);
  EXPECT_EQ(p.state.TestKind, QStringLiteral("Quor"));
}

// The controls a print keeps off the page: those shown are hidden while the print window
// is up. Once a print is over, sent or not, they are back before the print window's word
// on it, and the caller goes on as soon as that word is answered; a print window left
// without a print gives them back, and the caller goes on, once it has gone. A control that
// was hidden already stays hidden.
TEST(PrintRequest, ControlsOffThePageAreBackBeforeTheWordOnThePrint) {
  struct Case {
    const char* label;
    const char* press;  // the print window's button
    bool fails;
    const char* word;  // the box after it, if any
  };
  const Case cases[] = {
      {"a page printed", "cmdPrint", false, "Done Printing Test..."},
      {"a print that failed", "cmdPrint", true, "The test was not printed.\r\nOut of paper."},
      {"the print window cancelled", "Command1", false, nullptr},
  };
  // Each case starts from a fresh platform with the real print and help windows registered, so the
  // print window found below is the one requestPrint opened.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FakePlatform p;
    WindowFactoryTable table;
    registerPrintAndHelpWindows(table);
    p.windows.useRealWindows(p.ctx, table);
    ResultWindow result;
    auto* exit = new QPushButton(QStringLiteral("Exit"), &result);
    auto* hint = new QLabel(QStringLiteral("Press F1 For Help"), &result);
    // spare is hidden before the print and passed along with the others, to check that a control
    // already hidden is not shown afterwards.
    auto* spare = new QPushButton(QStringLiteral("Spare"), &result);
    spare->hide();
    result.show();
    const auto putBack = [&]() { return exit->isVisible() && hint->isVisible() && !spare->isVisible(); };

    int closed = 0;
    QStringList words;
    // Runs while each box is open. By then the controls must be back, the done callback must not
    // have run and TestKind must still be the print's kind.
    p.dialogs.whileOpen = [&](const evu::test::FakeDialogs::Shown& box) {
      words << box.text();
      EXPECT_TRUE(putBack()) << "under " << qPrintable(box.text());
      EXPECT_EQ(closed, 0) << "under " << qPrintable(box.text());
      EXPECT_EQ(p.state.TestKind, QStringLiteral("Quor"));
    };
    // Torsion is the value TestKind must return to once the print window is gone.
    p.state.TestKind = QStringLiteral("Torsion");
    requestPrint(p.ctx, &result, QStringLiteral("Quor"), {exit, hint, spare}, [&] { ++closed; });
    auto* window = qobject_cast<SPrinter*>(p.ctx.windows->find(QStringLiteral("SPrinter")));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(exit->isVisible());
    EXPECT_FALSE(hint->isVisible());
    EXPECT_FALSE(spare->isVisible());
    // No printers were added, so row 0 is the PDF entry.
    window->findChild<QListWidget*>(QStringLiteral("List1"))->setCurrentRow(0);
    if (c.fails) p.printers.failNextPrint = QStringLiteral("Out of paper.");
    QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(c.press)), Qt::LeftButton);
    EXPECT_EQ(words, c.word ? QStringList{QString::fromLatin1(c.word)} : QStringList());
    // After a print, whether sent or failed, the callback has run once the box is answered, even
    // while the window may still exist. After a cancel, the callback waits until the window has
    // gone.
    EXPECT_EQ(closed, c.word ? 1 : 0);
    if (c.word) {
      EXPECT_TRUE(putBack());
    }
    // Deleting deferred objects and turning the event loop lets the print window go. After that,
    // every case has called back once and restored TestKind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(p.ctx.windows->find(QStringLiteral("SPrinter")), nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(putBack());
    EXPECT_EQ(p.state.TestKind, QStringLiteral("Torsion"));
  }
}

namespace {
// Counts page objects in a PDF. The lookahead skips /Type /Pages, the page tree node, and \s*
// accepts both /Type/Page and /Type /Page. Latin-1 maps each byte to one character, so binary
// streams do not stop the scan. The pattern is built only once.
int pdfPages(const QByteArray& pdf) {
  static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s])"));
  auto it = page.globalMatch(QString::fromLatin1(pdf));
  int n = 0;
  for (; it.hasNext(); it.next()) ++n;
  return n;
}
}  // namespace

TEST(PrintRequest, PrintingAWindowToPdfGivesOnePageHoldingItsPicture) {
  FakePlatform p;
  const QString out = p.path(QStringLiteral("result.pdf"));
  // Uses the real printer service with an empty list of installed printers. Its dialog callback
  // points the printer at result.pdf in the test folder and returns true, so the print goes ahead
  // without a real dialog.
  QtPrinterService printers(p.folder.path(), [] { return QStringList(); }, [&](QPrinter& printer, QWidget*) {
    printer.setOutputFileName(out);
    return true;
  });
  p.ctx.printers = &printers;
  WindowFactoryTable table;
  registerPrintAndHelpWindows(table);
  p.windows.useRealWindows(p.ctx, table);

  ResultWindow result;
  result.show();
  p.state.TestKind = QStringLiteral("Torsion");
  bool back = false;
  requestPrint(p.ctx, &result, QStringLiteral("PEMG"), {}, [&] { back = true; });
  auto* window = qobject_cast<SPrinter*>(p.ctx.windows->find(QStringLiteral("SPrinter")));
  ASSERT_NE(window, nullptr);
  // The window opens application-modal, which blocks input to the result window while it is up.
  EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
  auto* list = window->findChild<QListWidget*>(QStringLiteral("List1"));
  list->setCurrentRow(0);
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdPrint")), Qt::LeftButton);
  EXPECT_EQ(p.dialogs.texts(), QStringList{QStringLiteral("Done Printing Test...")});

  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray pdf = f.readAll();
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  EXPECT_EQ(pdfPages(pdf), 1);
  // The embedded image is expected to be 602 wide: the captured window with its frame.
  EXPECT_TRUE(pdf.contains("/Width 602"));
  EXPECT_EQ(printers.orientation(), PageOrientation::Portrait);

  // The print window goes; then TestKind is given back and the caller is told.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  EXPECT_FALSE(p.ctx.windows->isLoaded(QStringLiteral("SPrinter")));
  EXPECT_TRUE(back);
  EXPECT_EQ(p.state.TestKind, QStringLiteral("Torsion"));
}

TEST(PrintRequest, TheShownWindowChoosesNothingAndAPickStaysTheProgramsPrinter) {
  FakePlatform p;
  WindowFactoryTable table;
  registerPrintAndHelpWindows(table);
  p.windows.useRealWindows(p.ctx, table);
  p.printers.addPrinter(QStringLiteral("Ward"));
  p.printers.addPrinter(QStringLiteral("Lab"));
  p.printers.current = QStringLiteral("Ward");
  ResultWindow result;
  result.show();

  // Opens the print window as a result window does and lets the list take the focus.
  auto openShown = [&]() -> SPrinter* {
    requestPrint(p.ctx, &result, QStringLiteral("Quor"));
    auto* w = qobject_cast<SPrinter*>(p.windows.find(QStringLiteral("SPrinter")));
    if (!w) return nullptr;
    auto* list = w->findChild<QListWidget*>(QStringLiteral("List1"));
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(list, &focusIn);
    return w;
  };
  auto expectNothingChosen = [&](SPrinter* w) {
    auto* list = w->findChild<QListWidget*>(QStringLiteral("List1"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("cmdPrint"))->isEnabled());
    EXPECT_FALSE(w->findChild<QPushButton*>(QStringLiteral("SetDef"))->isEnabled());
    EXPECT_TRUE(w->findChild<QLabel*>(QStringLiteral("Label2"))->text().isEmpty());
  };

  SPrinter* w = openShown();
  ASSERT_NE(w, nullptr);
  expectNothingChosen(w);
  // Opening the window leaves the program's printer as Ward, the printer it already had.
  EXPECT_EQ(p.printers.current, QStringLiteral("Ward"));

  auto* list = w->findChild<QListWidget*>(QStringLiteral("List1"));
  // Row 1 is Lab, added after Ward. Clicking it makes Lab the program's printer at once and
  // enables Print and SetDef.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
  EXPECT_EQ(p.printers.current, QStringLiteral("Lab"));
  EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("cmdPrint"))->isEnabled());
  EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("SetDef"))->isEnabled());
  // Command1 leaves without printing, and the deferred delete lets the window go before it is
  // opened again.
  QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();

  // The new window again chooses nothing, yet Lab stays the program's printer and no box has been
  // shown at any point.
  w = openShown();
  ASSERT_NE(w, nullptr);
  expectNothingChosen(w);
  EXPECT_EQ(p.printers.current, QStringLiteral("Lab"));
  EXPECT_TRUE(p.dialogs.shown().isEmpty());
}
