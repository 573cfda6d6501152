#pragma once
// VAList: the result list that closes an acuity run. It scores the answers once when it
// opens and lists every level with its Snellen text, the side shown, the answer, whether
// it was right and the level's score; the examiner types the patient and test data and
// prints the window, which is the test's only record. Leaving it asks whether to print
// and, when the run's stripe gray level changed, whether to keep it.
#include <QStringList>

#include "platform/form.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace evu {

class ResultList : public Form {
  Q_OBJECT
 public:
  static constexpr double kDesignWidth = 9285;
  static constexpr double kDesignHeight = 13185;

  explicit ResultList(AppContext& ctx);

  // The data check, then the window on a portrait page. `afterPrinted` runs once a page
  // went to the printer.
  void PrintTest(std::function<void()> afterPrinted = {});
  // Exit, Escape on the buttons, the close box: print question, gray question, back to
  // the main menu.
  void leave();

  bool listPrinted() const { return listPrinted_; }
  const QStringList& lines() const { return lines_; }
  QTreeWidget* list() const { return vision_; }
  QLineEdit* box(int n) const;  // Text1 .. Text6
  QPushButton* printButton() const { return cmdPrint_; }
  QPushButton* exitButton() const { return exitButton_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool queryClose() override;

 private:
  void finishLeaving();
  void layoutColumns();

  QTreeWidget* vision_ = nullptr;
  QPushButton* cmdPrint_ = nullptr;
  QPushButton* exitButton_ = nullptr;
  QLineEdit* text_[7] = {};
  QStringList lines_;
  bool listPrinted_ = false;
  bool leaving_ = false;  // the leaving sequence is closing the window
  bool printing_ = false;
};

}  // namespace evu
