#pragma once
// The save dialog of the result windows: one window for the three kinds ("Save2" chart
// tests, "SaveTorsion" deviation tests with a list of the deviation files, "SaveBSV2"
// field tests). It proposes the patient's test-file name, lets the examiner change it,
// gives it the kind's extension, writes every test of the patient through the kind's
// writer and records the name only once the file is safely written.
#include <QString>
#include <functional>

#include "platform/form.h"
#include "records/save_rules.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace evu {

// Writes the kind's test file `name` (bare, with its extension) in the Testfiles folder
// from the shared state, in its stored (enciphered) form. On failure returns false and
// puts the examiner's notice into `error`.
using TestFileWriter = std::function<bool(AppContext& ctx, const QString& name, QString* error)>;

// The writer of the kind in this build (chart, deviation, or field by TestKind).
TestFileWriter defaultTestFileWriter(SaveKind kind);

class SaveDialog : public Form {
  Q_OBJECT
 public:
  SaveDialog(AppContext& ctx, SaveKind kind, TestFileWriter writer = {}, QWidget* parent = nullptr);

  SaveKind kind() const { return kind_; }
  // The name chosen so far (the name box, a clicked list entry; empty after Cancel).
  QString chosenFileName() const { return chosenFileName_; }
  // The kind's extension as this opening uses it.
  QString extension() const { return extension_; }

  // Accepts a name as OK, Enter or a double click on the list do.
  void acceptName(const QString& name);
  // Cancel and Escape: nothing is written.
  void cancel();

  // Controls, by their names in the window.
  QLineEdit* nameBox() const { return text1_; }
  QPushButton* okButton() const { return command1_; }
  QPushButton* cancelButton() const { return cancelButton_; }
  QListWidget* fileList() const { return file1_; }  // deviation dialog only, else null

  static QString formNameOf(SaveKind kind);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildWindow();
  void loadSteps();
  void fillFileList();
  void listEntryChosen(QListWidgetItem* item);
  bool patientStillHeld() const;

  SaveKind kind_;
  TestFileWriter writer_;
  QString extension_;
  QString chosenFileName_;
  bool firstShown_ = false;

  // The patient this opening saves: a save refuses once it was cleared or replaced.
  struct PatientMark {
    QString name, dateOfBirth, sex, fileNumber, testKind;
    int loads = 0;
  } patientMark_;

  QLabel* labFileName_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QListWidget* file1_ = nullptr;
};

}  // namespace evu
