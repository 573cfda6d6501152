/*
 * Builds and runs the print window. The examiner chooses a printer from a list filled from the
 * printer service, which enables Print and Set as Default. Print runs the platform print dialog,
 * then PrForm hides the window, captures the target, fits it onto the page and prints it. Set as
 * Default uses a cSetDfltPrinter created on first use and kept in the SPrinterMemory the window
 * was given. Once a print has been tried, the window closes and emits printOver before its closing
 * message and wordAnswered after that message is answered.
 */
#include "shell/printer_window.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "platform/printing.h"
#include "shell/print_capture.h"
#include "shell/print_layout.h"

namespace evu {

namespace {

QFont controlFont() {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSizeF(9.75);
  return f;
}

void setBackground(QWidget* w, const QColor& c) {
  w->setAutoFillBackground(true);
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, c);
  w->setPalette(pal);
}

}  // namespace

SPrinter::SPrinter(AppContext& ctx, SPrinterMemory& memory, QWidget* parent)
    : Form(ctx, QStringLiteral("SPrinter"), parent), memory_(memory) {
  setWindowTitle(QStringLiteral("Velmo EVU - Print Test"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(pxX(5505), pxY(4050));
  setBackground(this, QColor(255, 255, 192));

  auto button = [this](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(controlFont());
    b->setAutoDefault(false);
    return b;
  };
  cmdPrint_ = button("cmdPrint", QStringLiteral("&Print"));
  placeTwips(cmdPrint_, 630, 330, 915, 510);
  // Print and Set as Default stay off until listClick has selected a printer.
  cmdPrint_->setEnabled(false);
  SetDef_ = button("SetDef", QStringLiteral("&Set as Default"));
  placeTwips(SetDef_, 1770, 330, 1455, 510);
  SetDef_->setEnabled(false);
  Command1_ = button("Command1", QStringLiteral("&Cancel"));
  placeTwips(Command1_, 3750, 330, 1005, 510);

  Frame1_ = new QGroupBox(QStringLiteral("Printers List"), this);
  Frame1_->setObjectName(QStringLiteral("Frame1"));
  placeTwips(Frame1_, 300, 990, 4830, 1905);

  List1_ = new QListWidget(this);
  List1_->setObjectName(QStringLiteral("List1"));
  List1_->setFont(controlFont());
  List1_->setSelectionMode(QAbstractItemView::SingleSelection);
  placeTwips(List1_, 420, 1290, 4560, 1500);
  // The filter catches Space, Return, Enter and typed characters before the list handles them.
  List1_->installEventFilter(this);

  Label1_ = new QLabel(QStringLiteral("Selected Printer:"), this);
  Label1_->setObjectName(QStringLiteral("Label1"));
  Label1_->setFont(controlFont());
  setBackground(Label1_, QColor(255, 224, 192));
  placeTwips(Label1_, 315, 3195, 1545, 285);
  Label2_ = new QLabel(this);
  Label2_->setObjectName(QStringLiteral("Label2"));
  Label2_->setFont(controlFont());
  setBackground(Label2_, QColor(192, 255, 192));
  placeTwips(Label2_, 2070, 3150, 2940, 375);

  cmdSelect_ = button("cmdSelect", QStringLiteral("Select"));
  placeTwips(cmdSelect_, 300, 3510, 915, 465);
  cmdSelect_->setEnabled(false);
  cmdSelect_->setVisible(false);

  connect(cmdPrint_, &QPushButton::clicked, this, [this] { cmdPrintClick(); });
  connect(SetDef_, &QPushButton::clicked, this, [this] { setDefClick(); });
  connect(Command1_, &QPushButton::clicked, this, [this] { close(); });
  connect(cmdSelect_, &QPushButton::clicked, this, [this] { cmdSelectClick(); });
  // Only the examiner chooses a printer: a click on an entry, or moving the selection
  // with the keys, is a click of the list. The focus arriving in the list makes its first
  // entry current without selecting it; that chooses nothing.
  connect(List1_, &QListWidget::itemSelectionChanged, this, [this] {
    // choosingByKey_ mutes this handler while eventFilter selects the current entry itself and
    // then chooses it through listEnterKey. A selection that has just been emptied chooses
    // nothing.
    if (choosingByKey_ || List1_->selectedItems().isEmpty()) return;
    selectionJustChanged_ = true;
    listClick();
  });
  connect(List1_, &QListWidget::itemPressed, this, [this] {
    // This relies on the list changing the selection before it emits itemPressed, so a press that
    // selected a new entry arrives here with the flag set.
    pressChangedSelection_ = selectionJustChanged_;
    selectionJustChanged_ = false;
  });
  connect(List1_, &QListWidget::itemClicked, this, [this] {
    // The press that selected the entry already chose it.
    if (!pressChangedSelection_) listClick();
    // A click on an entry that was already selected changes no selection, so it is chosen here
    // instead.
    pressChangedSelection_ = false;
  });
  connect(List1_, &QListWidget::itemDoubleClicked, this, [this] { listDblClick(); });

  fillList();
}

void SPrinter::setTarget(QWidget* window, const QString& kind) {
  hasTarget_ = true;
  target_ = window;
  kind_ = kind;
}

void SPrinter::fillList() {
  // Signals are blocked so that clearing and refilling the list never reaches the selection
  // handler and chooses a printer.
  List1_->blockSignals(true);
  List1_->clear();
  if (ctx().printers) List1_->addItems(ctx().printers->printerNames());
  // No entry current or selected: the focus arriving in the list then makes none
  // current either, and nothing is chosen before the examiner chooses.
  List1_->setCurrentIndex(QModelIndex());
  List1_->clearSelection();
  List1_->blockSignals(false);
}

QString SPrinter::listText() const {
  const auto items = List1_->selectedItems();
  // The selected entry comes first, then the current one, else an empty name.
  if (!items.isEmpty()) return items.first()->text();
  QListWidgetItem* cur = List1_->currentItem();
  return cur ? cur->text() : QString();
}

bool SPrinter::selectByName() {
  // An empty name, a name the service does not know, or no printer service at all each show
  // "Printer not found".
  if (ctx().printers && ctx().printers->selectPrinter(listText())) return true;
  ctx().dialogs->notice(QStringLiteral("Printer not found"));
  return false;
}

void SPrinter::listClick() {
  // Select is enabled while an entry is selected and turned off again once the selection succeeds.
  // Label2 shows the name even when selecting it failed.
  cmdSelect_->setEnabled(!List1_->selectedItems().isEmpty());
  if (selectByName()) {
    cmdSelect_->setEnabled(false);
    cmdPrint_->setEnabled(true);
    SetDef_->setEnabled(true);
  }
  Label2_->setText(listText());
}

// Works like listClick but never enables Set as Default.
void SPrinter::listDblClick() {
  cmdSelect_->setEnabled(!List1_->selectedItems().isEmpty());
  if (selectByName()) {
    cmdSelect_->setEnabled(false);
    cmdPrint_->setEnabled(true);
  }
  Label2_->setText(listText());
}

void SPrinter::listEnterKey() { listDblClick(); }

void SPrinter::cmdSelectClick() {
  if (selectByName()) {
    cmdSelect_->setEnabled(false);
    cmdPrint_->setEnabled(true);
  }
}

bool SPrinter::eventFilter(QObject* watched, QEvent* event) {
  if (watched == List1_ && event->type() == QEvent::KeyPress) {
    auto* ke = static_cast<QKeyEvent*>(event);
    const int key = ke->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
      // With an entry current, the key selects it and chooses it as a double click would. With
      // none current the key does nothing. In both cases returning true keeps the list from
      // handling it.
      if (List1_->currentRow() >= 0) {
        choosingByKey_ = true;
        List1_->currentItem()->setSelected(true);
        choosingByKey_ = false;
        listEnterKey();
      }
      return true;
    }
    // A printable character typed in the list turns Print off until a printer is chosen again. The
    // key then goes on to Form::eventFilter.
    if (!ke->text().isEmpty() && ke->text().at(0).isPrint()) cmdPrint_->setEnabled(false);
  }
  return Form::eventFilter(watched, event);
}

void SPrinter::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  Form::keyPressEvent(event);
}

void SPrinter::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  // Each resize re-centres the window and gives the list the focus; because fillList left no entry
  // current, that focus chooses nothing.
  centreOnScreen();
  List1_->setFocus();
}

void SPrinter::setDefClick() {
  const auto items = List1_->selectedItems();
  // Needs exactly one selected entry and a printer service; otherwise nothing happens.
  if (items.size() != 1 || !ctx().printers) return;
  const QString name = items.first()->text();
  if (!memory_.defaultSetter) memory_.defaultSetter = std::make_unique<cSetDfltPrinter>(ctx().printers->profile());
  switch (memory_.defaultSetter->SetPrinterAsDefault(name)) {
    case SetDefaultResult::Set:
      ctx().dialogs->message({name + QStringLiteral(" has successfully been set as the default printer."),
                              QString(), MsgButtons::Ok, MsgIcon::Exclamation});
      break;
    case SetDefaultResult::AlreadySet:
      ctx().dialogs->notice(QStringLiteral("Printer selected is already set as default"));
      break;
    case SetDefaultResult::Failed: {
      // With the file and the system's reason when printer.ini was at fault.
      QString text = name + QStringLiteral(" could not be set as the default printer.");
      // LastProblem is non-empty only when the profile write itself failed.
      if (const QString& why = memory_.defaultSetter->LastProblem; !why.isEmpty()) text += QStringLiteral("\r\n") + why;
      ctx().dialogs->message({text, QString(), MsgButtons::Ok, MsgIcon::Exclamation});
      break;
    }
  }
}

void SPrinter::cmdPrintClick() {
  if (!ctx().printers) return;
  // Cancel (or a dialog that failed) leaves the print window open and prints nothing.
  if (!ctx().printers->printDialog(this)) return;
  PrForm();
}

void SPrinter::PrForm() {
  AppContext& c = ctx();
  PrinterService* printers = c.printers;
  const QString lineBreak = QStringLiteral("\r\n");
  hide();
  // Landscape is set before the capture; a portrait kind switches to portrait only after the
  // picture has been taken.
  if (printers) printers->setOrientation(PageOrientation::Landscape);
  c.app->processEvents();

  // A target set through setTarget wins. Otherwise the shared TestKind picks the window by its
  // name, so a print window opened without setTarget can still print.
  const QString kind = hasTarget_ ? kind_ : state().TestKind;
  QWidget* target = nullptr;
  if (hasTarget_) {
    target = target_.data();
  } else if (isPrintableKind(kind)) {
    target = c.windows->find(printedWindowForKind(kind));
  }

  // The checks run in order, and the first one that fails supplies the reason `why` shown in the
  // message.
  bool sent = false;
  QString why;
  if (!printers) {
    why = QStringLiteral("No printer is available.");
  } else if (!isPrintableKind(kind)) {
    why = QStringLiteral("There is no result window to print for this test.");
  } else if (!target) {
    why = QStringLiteral("The result window to print is no longer open.");
  } else {
    HiddenPict_ = captureWindowPicture(target);
    if (orientationForKind(kind) == PageOrientation::Portrait) printers->setOrientation(PageOrientation::Portrait);
    if (HiddenPict_.isNull()) {
      why = QStringLiteral("The result window could not be captured.");
    } else {
      const QSizeF page = printers->printableAreaTwips();
      const QRectF place = fitPictureOnPage(static_cast<float>(HiddenPict_.width()),
                                            static_cast<float>(HiddenPict_.height()),
                                            static_cast<float>(page.width()), static_cast<float>(page.height()));
      if (place.isEmpty())
        why = QStringLiteral("The printer's page is too small for the picture.");
      else
        sent = printers->printPage(HiddenPict_, place, &why);
    }
  }
  // Every way out leaves the printer in portrait.
  if (printers) printers->setOrientation(PageOrientation::Portrait);
  // The captured picture is dropped after every attempt.
  HiddenPict_ = QImage();

  // Emitted only when printPage reported success, and before the window closes;
  // requestPrintReporting listens for it.
  if (sent) emit pagePrinted();
  // The window may go at the next turn of the event loop: only locals from here on, and
  // the signals through a guard. Whoever asked for the print puts the printed window back
  // as it was once it is over (requestPrint), so that the word on the print waits over the
  // whole window, and goes on as soon as that word is answered.
  const QPointer<SPrinter> self(this);
  close();
  // printOver is where requestPrint shows the hidden controls again, before the message below
  // opens.
  if (self) emit self->printOver();
  // Lets pending events run before the closing message opens.
  c.app->processEvents();
  if (sent) {
    c.dialogs->notice(QStringLiteral("Done Printing Test..."));
  } else {
    c.dialogs->message({QStringLiteral("The test was not printed.") + lineBreak + why, QString(), MsgButtons::Ok,
                        MsgIcon::Exclamation});
  }
  // Emitted only after the message has been answered; requestPrint ends the pending print on it. A
  // window closed without printing never reaches here, so for it the print ends when the window
  // has gone.
  if (self) emit self->wordAnswered();
}

}  // namespace evu
