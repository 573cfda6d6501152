#pragma once
// The patient data dialog "ptdata": enters, checks, edits or confirms the one patient
// held in memory before tests are added, and opens the test data dialog or, for a
// patient just loaded from a file, the results window of the kind.
#include "platform/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace evu {

class PatientDialog : public Form {
  Q_OBJECT
 public:
  explicit PatientDialog(AppContext& ctx);

  // The buttons' actions; `byKey` is true when Enter on the button started them.
  void accept(bool byKey = false);
  void viewTest(bool byKey = false);
  void editData();
  void enterNewPatient();
  void cancel();
  // Forgets the patient held in memory and empties the fields.
  void initz();

  // Shows the patient the state holds now when it is no longer the one shown (a load, a
  // new patient or a clear while the dialog is open); the entry being typed stays while
  // the state is unchanged.
  void refreshFromState() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool queryClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What the fields were filled from: the patient record and how it came to be held.
  struct ShownPatient {
    QString name, dateOfBirth, sex, fileNumber;
    int entered = 0, openedFromFile = 0, loads = 0;
    bool operator==(const ShownPatient&) const = default;
  };
  ShownPatient heldPatient() const;
  // Fills the fields from the patient held in memory.
  void loadFromState();
  // The showing steps: centred once, the hospital, the spans, the buttons and fields for
  // the state the patient is in.
  void showSteps();

  int& editMode() const;
  void initilise();
  // Enables or disables the fields and buttons for the state the patient is in.
  void applyFieldStates(bool focusName);
  void focusOn(QWidget* w);
  void emptyAndEnableFields();
  void store(const QString& dateText, const QString& sex, bool enableTestData);
  // True when accepting the fields would hold another patient than the one held now.
  bool fieldsReplaceHeldPatient() const;
  // Cancel and the close box: false when they would forget the patient of a test in
  // progress and the examiner keeps the test.
  bool mayLeave();
  // Runs the Cancel steps that decide what is kept (no closing).
  void cancelSteps();
  // Closes the window and, once it has gone, opens `next` (nothing when empty).
  void leave(const QString& next, ShowMode mode = ShowMode::Modeless);
  void moveFocus(QWidget* from, int key);

  QLabel* label_[5] = {};
  QLineEdit* text1_ = nullptr;  // name
  QLineEdit* text2_ = nullptr;  // date of birth
  QLineEdit* text3_ = nullptr;  // sex
  QLineEdit* text4_ = nullptr;  // file number
  QLineEdit* text5_ = nullptr;  // hospital, read only
  QPushButton* accept_ = nullptr;     // Command3
  QPushButton* viewTest_ = nullptr;   // Command4
  QPushButton* cancel_ = nullptr;     // BTN_Cancel
  QPushButton* newPatient_ = nullptr; // Command2
  QPushButton* editData_ = nullptr;   // Command1
  bool leaving_ = false;
  bool shownOnce_ = false;
  ShownPatient shown_;
};

}  // namespace evu
