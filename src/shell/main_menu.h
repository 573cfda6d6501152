#pragma once
// The main menu "mainC": the program's first window. Loading it sets the start-up
// defaults and reads the settings file; its resize handler scales it and, once a screen
// size is held, sizes it to 60% x 87% of the screen. From it the examiner chooses a
// test, enters the screen size and the hospital name, looks up the testing distance,
// opens the set-up help and the about window, and leaves the program.
#include "platform/form.h"

class QAction;
class QMenuBar;

namespace evu {

class PictureButton;

class MainMenu : public Form {
  Q_OBJECT
 public:
  explicit MainMenu(AppContext& ctx);

  // Design size in twips.
  static constexpr double kDesignWidth = 12990;
  static constexpr double kDesignHeight = 10800;

  PictureButton* button(const QString& name) const;
  QAction* menuEntry(const QString& name) const;
  QMenuBar* menuBar() const { return menuBar_; }

 protected:
  bool queryClose() override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  enum class TestButton { Chart, Deviation, Bsv, Ufof };
  PictureButton* addButton(const QString& name, double left, double top, double width, double height,
                           const QString& family, double points, bool bold, const QString& caption);
  QAction* addEntry(const QString& name, const QString& caption, void (MainMenu::*handler)());
  void layoutChrome();
  void sizeToTwips(double width, double height);
  void resizeHandler();
  // A test-kind menu still open (the main menu can be brought in front of it) is left
  // first, with its question about unsaved tests. False when the examiner keeps it.
  bool leaveOpenTestKindMenu();
  void chooseTest(TestButton which, bool byClick);
  void chooseAcuity();
  void screenSize();
  void hospital();
  void testingDistance();
  void changePassword();
  void setupHelp();
  void about();
  void exitProgram();

  QMenuBar* menuBar_ = nullptr;
  QWidget* client_ = nullptr;
  PictureButton* title_ = nullptr;
  bool shownOnce_ = false;
  bool unloading_ = false;  // closing to reload or to start the acuity test
  bool leaving_ = false;    // the exit steps ran
};

}  // namespace evu
