#pragma once
// The file manager: lists the current kind's test files of the program's "Testfiles"
// folder, loads one into the shared state (then the patient dialog shows the loaded
// patient) or gives one a new name. Loads and renames act on that folder only.
#include <QString>
#include <functional>

#include "platform/form.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace evu {

// Reads the test file at `path` with the reader of the kind in state.TestKind. On
// success the patient record, the test table and the kind's results in the shared state
// are those of the file; on failure the shared state is exactly as before and `error`
// may hold the reason.
using TestFileReader = std::function<bool(AppContext& ctx, const QString& path, QString* error)>;

// The readers of this build, by TestKind ("Quor" and "Velmo" read chart files).
TestFileReader defaultTestFileReader();

class FileManager : public Form {
  Q_OBJECT
 public:
  explicit FileManager(AppContext& ctx, TestFileReader reader = {}, QWidget* parent = nullptr);

  // The list pattern and the folder this opening uses.
  QString pattern() const { return pattern_; }
  QString folder() const { return folder_; }
  // The file list's current name ("" when none is chosen).
  QString currentFileName() const;

  // OK, Enter and a double click in the list.
  void loadChosenFile();
  // "Re&name File".
  void renameChosenFile();
  // Cancel and Escape.
  void cancel();
  // Lists the folder again, keeping the current entry when it is still there.
  void refreshList();

  QListWidget* fileList() const { return file1_; }
  QPushButton* okButton() const { return command1_; }
  QPushButton* renameButton() const { return command2_; }
  QPushButton* cancelButton() const { return cancelButton_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildWindow();
  // The list's current entry becomes the selected, chosen one.
  void chooseCurrentEntry();

  TestFileReader reader_;
  QString folder_;
  QString pattern_;
  QString chosenFileName_;
  bool firstShown_ = false;

  QListWidget* file1_ = nullptr;
  QPushButton* command1_ = nullptr;
  QPushButton* command2_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};

}  // namespace evu
