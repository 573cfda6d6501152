#pragma once
// The test data dialog "ttdata": shows the newest test of the patient, proposes the next
// one after "Add Test Data", and on Accept creates the new test and starts the test
// screen of the kind.
#include "platform/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace evu {

class TestDataDialog : public Form {
  Q_OBJECT
 public:
  explicit TestDataDialog(AppContext& ctx);

  void addTestData();
  void accept();
  void cancel();

  // Shows the newest test of the patient the state holds now when the tests changed
  // while the dialog was open (a load, a new patient, a clear, a test added); a proposal
  // being typed stays while they have not.
  void refreshFromState() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What the dialog was filled from.
  struct ShownTests {
    int patientEntered = 0, testCount = 0, lastTestIndex = 0, fileLoaded = 0, loads = 0;
    QString kind;
    bool operator==(const ShownTests&) const = default;
  };
  ShownTests heldTests() const;
  // Load: the newest test of the patient.
  void loadFromState();
  void fillFromColumn(int column);
  // Shows the state the patient's tests are in (a first test, a loaded file).
  void applyState();
  void focusOn(QWidget* w);
  void leave(const QString& next = QString(), ShowMode mode = ShowMode::Modeless);

  QLineEdit* text5_ = nullptr;  // test number
  QLineEdit* text2_ = nullptr;  // testing time
  QLineEdit* text6_ = nullptr;  // test date
  QLineEdit* text7_ = nullptr;  // examiner
  QLineEdit* text8_ = nullptr;  // diagnosis note (never shown)
  QLineEdit* text9_ = nullptr;  // comment note (never shown)
  QLineEdit* text1_ = nullptr;  // parameter (never shown)
  QPushButton* accept_ = nullptr;   // Command1
  QPushButton* cancel_ = nullptr;   // BTN_Cancel
  QPushButton* addTest_ = nullptr;  // Command5
  QString shownTestNumber_;
  bool shownOnce_ = false;
  ShownTests shown_;
  // True while Accept cancels a run in progress: the refresh that follows leaves the
  // typed test data alone.
  bool accepting_ = false;
};

}  // namespace evu
