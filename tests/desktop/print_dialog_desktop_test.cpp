// The standard print dialog over a results window, used as the examiner uses it: every key
// and click goes through the X server (XTEST), so that the window manager's focus and the
// toolkit's grabs decide where it lands, as they do for a real keyboard and mouse. While the
// dialog waits as one of the program's boxes, the toolkit's own windows inside it (the
// output file's completion list, the "Print To File ..." file dialog and its completion
// list) take their keys: the letters reach the field, Escape closes the list and then each
// dialog in turn, and the print window under them answers again afterwards.
//
// A dialog waits in an event loop of its own, below the step that opened it: the steps taken
// in it run from that loop (whileItWaits), and whatever they leave open is closed before
// they return, so that a dialog that no longer takes input fails the test instead of
// holding it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <functional>

#include "common/shared_state.h"
#include "desktop_fixture.h"
#include "platform/printing.h"
#include "support/qt_printers.h"
#include "x_input.h"

using namespace evu;
using namespace evu::test;

namespace {

// A widget described in full for the reports: its class, name, title and what a field holds.
QString describeWidget(const QWidget* w) {
  if (!w) return QStringLiteral("none");
  QString s = QString::fromLatin1(w->metaObject()->className());
  if (!w->objectName().isEmpty()) s += QStringLiteral(" \"%1\"").arg(w->objectName());
  if (w->isWindow() && !w->windowTitle().isEmpty()) s += QStringLiteral(" titled \"%1\"").arg(w->windowTitle());
  if (auto* field = qobject_cast<const QLineEdit*>(w)) s += QStringLiteral(" holding \"%1\"").arg(field->text());
  return s;
}

// The completion list of `field` on the screen: the toolkit's popup, with the field's
// completer behind it.
QAbstractItemView* completionListOf(const QLineEdit* field) {
  if (!field || !field->completer()) return nullptr;
  QAbstractItemView* list = field->completer()->popup();
  return list && list->isVisible() && QApplication::activePopupWidget() == list ? list : nullptr;
}

// The rows a list shows under its root, as text.
QStringList rowsOf(const QAbstractItemView* view) {
  QStringList rows;
  if (!view || !view->model()) return rows;
  const QModelIndex root = view->rootIndex();
  for (int r = 0; r < view->model()->rowCount(root); ++r)
    rows << view->model()->index(r, 0, root).data().toString();
  return rows;
}

class PrintDialogDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(x.connected());
    ASSERT_TRUE(user.connected()) << "the X server has no XTEST extension";
  }

  // What the examiner has before them now, for the reports.
  QString screenNow() const {
    QStringList open;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) open << describeWidget(w);
    return QStringLiteral("active window %1; popup %2; keyboard on %3 (the X server sends keys to %4); shown: %5")
        .arg(describeWidget(QApplication::activeWindow()), describeWidget(QApplication::activePopupWidget()),
             describeWidget(QApplication::focusWidget()), user.focusName(), open.join(QStringLiteral(", ")));
  }

  // `done` holds within `ms`; else what was on the screen.
  ::testing::AssertionResult within(const std::function<bool()>& done, const char* what, int ms = kStateWaitMs) {
    if (waitUntil(done, ms)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " (not within " << ms << " ms); " << qPrintable(screenNow());
  }

  // Where the middle of `area` of a part of a window (all of it by default) is on the
  // screen, in the X server's pixels.
  QPoint centreOf(QWidget* part, std::optional<QRect> area = {}) const {
    const std::optional<XFrame> f = x.frameOf(part->window()->winId());
    if (!f) return {};
    const double r = part->devicePixelRatioF();
    const QPoint in = part->mapTo(part->window(), area.value_or(part->rect()).center());
    return f->client.topLeft() + QPoint(int(std::lround(in.x() * r)), int(std::lround(in.y() * r)));
  }

  // Clicks on the middle of `area` of `part` (all of it by default) and waits until the
  // click has reached it. Some window managers hold a click on a window until they have looked at it (a grab of
  // the button, for their focus on click), and let keys typed meanwhile go ahead of it: the
  // examiner types once the click has landed, not while it is held.
  ::testing::AssertionResult clickOn(QWidget* part, const char* what, std::optional<QRect> area = {}) {
    struct Landed : QObject {
      bool released = false;
      bool eventFilter(QObject*, QEvent* e) override {
        released = released || e->type() == QEvent::MouseButtonRelease;
        return false;
      }
    } landed;
    QPointer<QWidget> alive(part);
    part->installEventFilter(&landed);
    user.click(centreOf(part, area));
    ::testing::AssertionResult r = within([&] { return landed.released; }, what);
    if (alive) alive->removeEventFilter(&landed);
    return r;
  }

  QWidget* find(const char* name) const { return program->context().windows->find(QString::fromLatin1(name)); }

  // Every key typed has reached the program.
  ::testing::AssertionResult keysReachedTheProgram() {
    return within([this] { return keysTaken.letGo() >= user.keysLetGo(); }, "the keys typed reach the program");
  }

  // The program with a chart patient's results window "dou2" on the screen, as View Tests
  // opens it; F9 there opens the print window, where the examiner clicks the PDF entry:
  // Print is then ready.
  void openPrintWindow() {
    program = std::make_unique<Program>(folder.dir.path());
    ASSERT_TRUE(program->start());
    ASSERT_NE(waitForWindow(*program, QStringLiteral("mainC")), nullptr);
    holdChartPatient(*program->context().state);
    program->context().windows->open(QStringLiteral("dou2"), ShowMode::Modal);
    ASSERT_TRUE(within([&] { return hasKeyboard(find("dou2")); }, "the results window has the keyboard"));
    ASSERT_TRUE(settled(x, find("dou2")));

    ASSERT_TRUE(user.tap("F9"));
    ASSERT_TRUE(within([&] { return hasKeyboard(find("SPrinter")); }, "F9: the print window has the keyboard"));
    printWindow = find("SPrinter");
    ASSERT_TRUE(settled(x, printWindow));
    auto* list = printWindow->findChild<QListWidget*>(QStringLiteral("List1"));
    ASSERT_NE(list, nullptr);
    const QList<QListWidgetItem*> pdf =
        list->findItems(QString::fromLatin1(kPdfPrinterName), Qt::MatchExactly);
    ASSERT_EQ(pdf.size(), 1);
    ASSERT_TRUE(clickOn(list->viewport(), "the click on the PDF entry lands", list->visualItemRect(pdf.first())));
    printButton = buttonOf(printWindow, "cmdPrint");
    ASSERT_NE(printButton, nullptr);
    ASSERT_TRUE(within([&] { return printButton->isEnabled(); }, "the PDF entry clicked: Print is ready"));
    ASSERT_EQ(program->context().printers->currentPrinter(), QString::fromLatin1(kPdfPrinterName));
  }

  // Does `act`, which opens a dialog that waits in a loop of its own; once `up` holds, runs
  // `steps` from that loop, then closes with `closeAll` whatever they left open, so that the
  // loop ends and `act`'s caller goes on. False (with the screen told) when `up` never held:
  // what is open then is closed all the same, from the loop that waits, if any.
  ::testing::AssertionResult whileItWaits(const std::function<void()>& act, const std::function<bool()>& up,
                                          const std::function<void()>& steps, const std::function<void()>& closeAll,
                                          const char* what) {
    constexpr int kComingUpMs = kStateWaitMs;
    bool done = false;
    QString missed;
    QElapsedTimer since;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
      const bool isUp = up();
      if (!isUp && since.elapsed() < kComingUpMs) return;
      look.stop();
      if (isUp) steps();
      else missed = screenNow();
      closeAll();
      done = true;
    });
    since.start();
    look.start();
    act();
    // The steps have their own bounded waits, and so has the look for the dialog.
    waitUntil([&] { return done; }, kComingUpMs * 2);
    if (done && missed.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " did not come up with the keyboard within " << kComingUpMs
                                         << " ms; " << qPrintable(missed.isEmpty() ? screenNow() : missed);
  }

  // The print dialog, once it is up and has the keyboard; the print window still under it.
  QPrintDialog* printDialogUp() const {
    auto* d = shownBox<QPrintDialog>();
    return d && hasKeyboard(d) ? d : nullptr;
  }

  // Close what failed steps may have left open: the popups and the file dialog over the
  // print dialog, and that dialog as well.
  static void closeOverPrintDialog() {
    for (int i = 0; i < 4 && QApplication::activePopupWidget(); ++i) QApplication::activePopupWidget()->close();
    if (auto* f = shownBox<QFileDialog>()) f->reject();
  }
  static void closeDialogs() {
    closeOverPrintDialog();
    if (auto* d = shownBox<QPrintDialog>()) d->reject();
  }

  // The print dialog is gone and the print window under it answers the examiner again: it
  // has the keyboard and Escape closes it, giving the results window back.
  void printWindowAnswers() {
    EXPECT_EQ(shownBox<QPrintDialog>(), nullptr);
    ASSERT_TRUE(within([&] { return hasKeyboard(find("SPrinter")); }, "the print window has the keyboard again"));
    ASSERT_TRUE(user.tap("Escape"));
    ASSERT_TRUE(within([&] { return !find("SPrinter") || !find("SPrinter")->isVisible(); },
                       "Escape closes the print window"));
    EXPECT_TRUE(within([&] { return hasKeyboard(find("dou2")); }, "the results window has the keyboard again"));
  }

  ProgramFolder folder{true};
  XFrames x;
  XUserInput user;
  KeysTaken keysTaken;
  std::unique_ptr<Program> program;
  QWidget* printWindow = nullptr;
  QAbstractButton* printButton = nullptr;
};

}  // namespace

// The output file's field: select all and type "/": the completion list of the folders
// there pops up and takes the keys; a letter typed next reaches the field, Escape closes the
// list and leaves the dialog, a second Escape cancels the dialog.
TEST_F(PrintDialogDesktop, TheOutputFilesCompletionListTakesTheKeysAndEscapeClosesItThenTheDialog) {
  ASSERT_NO_FATAL_FAILURE(openPrintWindow());
  QPointer<QPrintDialog> dialog;
  const auto steps = [&] {
    dialog = printDialogUp();
    ASSERT_TRUE(dialog);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(field, nullptr) << "no output file field in the print dialog";
    // The dialog opens on the PDF file the program chose; the field takes a name only then.
    ASSERT_TRUE(within([&] { return field->isVisible() && field->isEnabled(); }, "the output file field is ready"));
    EXPECT_TRUE(field->text().endsWith(QStringLiteral("/Velmo EVU print.pdf"))) << qPrintable(field->text());
    ASSERT_TRUE(settled(x, dialog));
    ASSERT_TRUE(clickOn(field, "the click on the output file field lands"));
    ASSERT_TRUE(within([&] { return field->hasFocus(); }, "the click puts the keyboard in the output file field"));
    ASSERT_TRUE(user.tap("a", {"Control_L"}));
    ASSERT_TRUE(within([&] { return field->selectedText() == field->text(); }, "Ctrl+A selects the whole name"));
    ASSERT_TRUE(user.type(QStringLiteral("/")));
    ASSERT_TRUE(within([&] { return completionListOf(field) != nullptr; }, "\"/\": the completion list shows"));
    ASSERT_EQ(field->text(), QStringLiteral("/"));
    // The root's folders are read before the next letter: typed earlier (on a busy machine)
    // it matches none yet, and the list goes for good.
    ASSERT_TRUE(within([&] { return rowsOf(completionListOf(field)).contains(QStringLiteral("usr")); },
                       "the completion list offers usr"));
    ASSERT_TRUE(user.type(QStringLiteral("u")));
    ASSERT_TRUE(within([&] { return field->text() == QLatin1String("/u"); },
                       "a letter typed over the completion list reaches the field"));
    // Escape is typed at the list the examiner sees.
    ASSERT_TRUE(within([&] { return completionListOf(field) != nullptr; }, "\"/u\": the completion list shows"));
    ASSERT_TRUE(user.tap("Escape"));
    ASSERT_TRUE(within([&] { return !completionListOf(field) && !QApplication::activePopupWidget(); },
                       "Escape closes the completion list"));
    // A moment for the key to act further, once the program has it whole.
    ASSERT_TRUE(keysReachedTheProgram());
    QTest::qWait(300);
    ASSERT_TRUE(dialog && dialog->isVisible()) << "the first Escape closed the print dialog with the list; "
                                               << qPrintable(screenNow());
    ASSERT_TRUE(within([&] { return hasKeyboard(dialog); }, "the print dialog has the keyboard after the list"));
    ASSERT_TRUE(user.tap("Escape"));
    ASSERT_TRUE(within([&] { return !dialog || !dialog->isVisible(); }, "the second Escape closes the print dialog"));
    EXPECT_TRUE(dialog && dialog->result() == QDialog::Rejected) << "the print dialog was not cancelled";
  };
  ASSERT_TRUE(whileItWaits([&] { user.click(centreOf(printButton)); }, [&] { return printDialogUp() != nullptr; },
                           steps, closeDialogs, "Print: the print dialog"));
  if (HasFatalFailure()) return;
  printWindowAnswers();
}

// The "..." button beside the output file: its file dialog opens on the folder of the name
// in the field; "rep" typed there pops up the completion list with the report beside it.
// Escape closes the list, a second one the file dialog, a third the print dialog.
TEST_F(PrintDialogDesktop, TheFileDialogsCompletionListTakesTheKeysAndEscapeClosesItThenEachDialog) {
  ASSERT_NO_FATAL_FAILURE(openPrintWindow());
  QTemporaryDir reports;
  ASSERT_TRUE(reports.isValid());
  QFile report(reports.filePath(QStringLiteral("report-a.pdf")));
  ASSERT_TRUE(report.open(QIODevice::WriteOnly) && report.write("%PDF-1.4\n") > 0);
  report.close();
  const QString outputFile = reports.filePath(QStringLiteral("out.pdf"));

  QPointer<QPrintDialog> dialog;
  QPointer<QFileDialog> files;
  const auto inFileDialog = [&] {
    files = shownBox<QFileDialog>();
    ASSERT_TRUE(files);
    ASSERT_EQ(files->windowTitle(), QStringLiteral("Print To File ..."));
    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* view = files->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    ASSERT_TRUE(name && view) << "no file name field or file list in the file dialog";
    // The examiner sees the report in the folder before typing.
    ASSERT_TRUE(within([&] { return rowsOf(view).contains(QStringLiteral("report-a.pdf")); },
                       "the file dialog lists report-a.pdf"));
    ASSERT_TRUE(settled(x, files));
    ASSERT_TRUE(clickOn(name, "the click on the file name field lands"));
    ASSERT_TRUE(within([&] { return name->hasFocus() && hasKeyboard(files); },
                       "the click puts the keyboard in the file name field"));
    ASSERT_TRUE(user.tap("a", {"Control_L"}));
    ASSERT_TRUE(user.type(QStringLiteral("rep")));
    ASSERT_TRUE(within([&] { return completionListOf(name) != nullptr; }, "\"rep\": the completion list shows"));
    EXPECT_TRUE(within([&] { return rowsOf(completionListOf(name)).contains(QStringLiteral("report-a.pdf")); },
                       "the completion list offers report-a.pdf"));
    // The list comes with the first letter; the others may still be on their way through the
    // window manager's hold of the keyboard.
    EXPECT_TRUE(within([&] { return name->text() == QLatin1String("rep"); }, "\"rep\" typed reaches the field"));
    ASSERT_TRUE(within([&] { return completionListOf(name) != nullptr; }, "\"rep\": the completion list shows"));
    ASSERT_TRUE(user.tap("Escape"));
    ASSERT_TRUE(within([&] { return !completionListOf(name) && !QApplication::activePopupWidget(); },
                       "Escape closes the file dialog's completion list"));
    // A moment for the key to act further, once the program has it whole.
    ASSERT_TRUE(keysReachedTheProgram());
    QTest::qWait(300);
    ASSERT_TRUE(files && files->isVisible()) << "the first Escape closed the file dialog with the list; "
                                             << qPrintable(screenNow());
    ASSERT_TRUE(within([&] { return hasKeyboard(files); }, "the file dialog has the keyboard after the list"));
    ASSERT_TRUE(user.tap("Escape"));
    ASSERT_TRUE(within([&] { return !files || !files->isVisible(); }, "the second Escape closes the file dialog"));
  };
  const auto inPrintDialog = [&] {
    dialog = printDialogUp();
    ASSERT_TRUE(dialog);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
    auto* browse = dialog->findChild<QToolButton*>(QStringLiteral("fileBrowser"));
    ASSERT_TRUE(field && browse) << "no output file field or \"...\" button in the print dialog";
    ASSERT_TRUE(within([&] { return browse->isVisible() && browse->isEnabled(); }, "the \"...\" button is ready"));
    // The name the examiner would have typed: the file dialog opens on its folder.
    field->setText(outputFile);
    ASSERT_TRUE(settled(x, dialog));
    ASSERT_TRUE(whileItWaits([&] { user.click(centreOf(browse)); },
                             [&] {
                               auto* f = shownBox<QFileDialog>();
                               return f && hasKeyboard(f);
                             },
                             inFileDialog, closeOverPrintDialog, "\"...\": the file dialog"));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(dialog && dialog->isVisible()) << "the print dialog went with the file dialog; "
                                               << qPrintable(screenNow());
    EXPECT_EQ(field->text(), outputFile) << "the cancelled file dialog changed the output file";
    ASSERT_TRUE(within([&] { return hasKeyboard(dialog); }, "the print dialog has the keyboard after the file dialog"));
    ASSERT_TRUE(user.tap("Escape"));
    ASSERT_TRUE(within([&] { return !dialog || !dialog->isVisible(); }, "the third Escape closes the print dialog"));
    EXPECT_TRUE(dialog && dialog->result() == QDialog::Rejected) << "the print dialog was not cancelled";
  };
  ASSERT_TRUE(whileItWaits([&] { user.click(centreOf(printButton)); }, [&] { return printDialogUp() != nullptr; },
                           inPrintDialog, closeDialogs, "Print: the print dialog"));
  if (HasFatalFailure()) return;
  printWindowAnswers();
}
