#pragma once
// The print window "SPrinter": the examiner picks a printer (and may make it the
// program's default), confirms the standard print dialog, and PrForm prints the result
// window on one page. Open it through requestPrint (shell/print_request.h), which hands
// it the window to print.
#include <QImage>
#include <QPointer>
#include <memory>

#include "platform/form.h"
#include "shell/printer_default.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace evu {

// What the print window keeps from one opening to the next: the default-printer object,
// made at the first "&Set as Default".
struct SPrinterMemory {
  std::unique_ptr<cSetDfltPrinter> defaultSetter;
  // The program leaving keeps the printer last set as the default.
  ~SPrinterMemory() {
    if (defaultSetter) defaultSetter->keepCurrentAtEnd();
  }
};

class SPrinter : public Form {
  Q_OBJECT
 public:
  SPrinter(AppContext& ctx, SPrinterMemory& memory, QWidget* parent = nullptr);

  // The window to capture and the kind of result it shows. Without a target the window
  // that the shared TestKind names is printed.
  void setTarget(QWidget* window, const QString& kind);

  // Captures the result window and prints it on one page; the print window closes.
  void PrForm();

 signals:
  // A page went to the printer (emitted before the print window closes).
  void pagePrinted();
  // PrForm's print is over, sent or not, and the print window has closed; its word on the
  // print comes next.
  void printOver();
  // That word has been answered: whoever asked for the print may go on.
  void wordAnswered();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fillList();
  QString listText() const;
  bool selectByName();
  void listClick();
  void listDblClick();
  void listEnterKey();
  void cmdPrintClick();
  void setDefClick();
  void cmdSelectClick();

  SPrinterMemory& memory_;
  QPushButton* cmdPrint_ = nullptr;
  QPushButton* SetDef_ = nullptr;
  QPushButton* Command1_ = nullptr;
  QPushButton* cmdSelect_ = nullptr;
  QGroupBox* Frame1_ = nullptr;
  QListWidget* List1_ = nullptr;
  QLabel* Label1_ = nullptr;
  QLabel* Label2_ = nullptr;
  QImage HiddenPict_;

  bool hasTarget_ = false;
  QPointer<QWidget> target_;
  QString kind_;
  bool selectionJustChanged_ = false;
  bool pressChangedSelection_ = false;
  bool choosingByKey_ = false;
};

}  // namespace evu
