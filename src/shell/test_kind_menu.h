#pragma once
// The two test-kind menus: "mainA" (chart and deviation tests) and "mainB" (field of
// BSV and UFOF tests). One window class; a table of their differences.
#include <QColor>

#include "platform/form.h"

class QButtonGroup;
class QMenuBar;
class QRadioButton;

namespace evu {

class PictureButton;

// Where the two menus differ.
struct TestKindMenuSpec {
  struct Place {
    const char* name;
    double left, top, width, height;  // twips
  };
  const char* formName;
  bool fieldMenu;  // mainB
  const char* designCaption;
  double designWidth, designHeight;  // twips
  QColor background;
  Place newPatient, oldPatients, testData, runOption, viewOption, exit, captionPanel;

  static const TestKindMenuSpec& forChart();  // mainA
  static const TestKindMenuSpec& forField();  // mainB
};

class TestKindMenu : public Form {
  Q_OBJECT
 public:
  TestKindMenu(AppContext& ctx, const TestKindMenuSpec& spec);

  const TestKindMenuSpec& spec() const { return spec_; }

  // The entries' actions.
  void newPatient();
  void oldPatients();
  void testData();
  void runOption();
  void viewOption();
  void backupFiles();
  void about();
  // Leaves the menu: asks before a test in progress is cancelled and before unsaved
  // tests are lost, empties the scratch folder, clears the test data, closes the patient,
  // test data and file dialogs opened from it and shows the main menu.
  void GTMain();
  // Leaves the menu as GTMain does but shows no main menu: the main menu, which asks,
  // goes on with another test. False when the examiner keeps the menu.
  bool leaveForAnotherTest();

  // The captions of the kind the state holds now.
  void refreshFromState() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool queryClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void opening();
  void layoutChrome();
  void resizeSteps();
  void runResizeSteps();
  // The leave question and the clear; false when the examiner keeps the menu.
  bool leaveSteps();
  void ClearData();
  QString testScreen() const;
  void showKindCaptions();

  const TestKindMenuSpec& spec_;
  QMenuBar* menuBar_ = nullptr;
  QWidget* client_ = nullptr;
  PictureButton* newPatient_ = nullptr;
  PictureButton* oldPatients_ = nullptr;
  PictureButton* testData_ = nullptr;
  QRadioButton* runOption_ = nullptr;
  QRadioButton* viewOption_ = nullptr;
  PictureButton* exit_ = nullptr;
  PictureButton* captionPanel_ = nullptr;
  QButtonGroup* options_ = nullptr;
  QString subtitle_;
  bool shownOnce_ = false;
  bool inResize_ = false;
  bool resizeAgain_ = false;
  bool leaving_ = false;
};

}  // namespace evu
