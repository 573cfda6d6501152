#pragma once
// "HelpF": set-up help, a picture of the test set-up and a text on installing the
// screen, seating the patient and dealing with shadows seen through the goggles.
// Opened modeless by the main menu's "Se&tup".
#include <QString>

#include "platform/form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace evu {

// The help text, its lines joined with `lineBreak`: a leading line break, then four
// paragraphs with an empty line between each two.
QString setupHelpText(const QString& lineBreak);

class HelpF : public Form {
  Q_OBJECT
 public:
  explicit HelpF(AppContext& ctx, QWidget* parent = nullptr);

  QString helpText() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* Picture1_ = nullptr;
  QPlainTextEdit* Text1_ = nullptr;
  QPushButton* Command1_ = nullptr;
};

}  // namespace evu
