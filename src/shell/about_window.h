#pragma once
// "About": the program's five fixed texts (kept encoded in the shared state by the
// menus' start-up) and an emblem. Opened modeless by the menus' "&About"; the router
// shows the open one again rather than opening a second.
#include <QString>
#include <QStringList>

#include "platform/form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace evu {

// The five about texts decoded; a missing or undecodable one is empty.
QStringList decodedAboutTexts(const QStringList& encoded);

class About : public Form {
  Q_OBJECT
 public:
  explicit About(AppContext& ctx, QWidget* parent = nullptr);

  // Caption of the first panel: text 1, two carriage returns, text 2.
  QString panelCaption() const { return aa1Caption_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QString aa1Caption_;
  QLabel* aa1_ = nullptr;
  QLabel* aa2_ = nullptr;
  QPushButton* Command1_ = nullptr;
  QLabel* Picture1_ = nullptr;
  QLabel* Label1_ = nullptr;
  QPlainTextEdit* Text1_ = nullptr;
};

}  // namespace evu
