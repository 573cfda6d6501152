#pragma once
// The suggested-diagnosis window `Diagnose`: the findings of each eye and, below them,
// the possible diagnosis for the test the results window shows. Opened modally by the
// results window's "Suggest Diagnosis"; it stores nothing, and what the examiner types
// into its boxes goes with it when it closes.
#include "chart_analysis/diagnosis.h"
#include "platform/form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace evu {

class DiagnoseWindow : public Form {
  Q_OBJECT
 public:
  explicit DiagnoseWindow(AppContext& ctx, QWidget* parent = nullptr);

  // Analyses the shown test again and fills the three boxes.
  void refreshFromState() override;
  const DiagnosisTexts& texts() const { return texts_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  DiagnosisTexts texts_;
  QPlainTextEdit* text1_ = nullptr;  // right eye's findings
  QPlainTextEdit* text2_ = nullptr;  // left eye's findings
  QPlainTextEdit* text3_ = nullptr;  // possible diagnosis
  QPushButton* exit_ = nullptr;
};

}  // namespace evu
