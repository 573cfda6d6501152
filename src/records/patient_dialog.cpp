/*
 * Shows and edits the patient held in the shared state: four editable fields, a disabled hospital
 * field and five buttons. loadFromState copies state into the fields and records the shown patient
 * in shown_, so refreshFromState can tell when another patient has arrived; showSteps sets the
 * fields and buttons on the first show and after such a change. Accept checks the fields in a
 * fixed order and stores them through store, which leaves for the test-data window, or only closes
 * during an edit; Cancel, Escape and the close box all run cancelSteps. The edit flag lives in the
 * shared state, and leaving_ keeps one leave from running twice.
 */
#include "records/patient_dialog.h"

#include "shell/clear_data.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/number_text.h"
#include "platform/caption_fit.h"
#include "records/patient_dialog_style.h"
#include "records/patient_rules.h"
#include "shell/leave_rules.h"
#include "shell/menu_test_data.h"

namespace evu {

namespace {

// Design sizes in twips; the window's frame (title bar and borders) is not client area.
constexpr double kDesignWidth = 7710, kDesignHeight = 5640;
// The client size is design minus frame: 7710 - 90 = 7620 by 5640 - 405 = 5235 twips.
constexpr double kFrameWidth = 90, kFrameHeight = 405;

}  // namespace

// Every widget is built and connected before loadFromState, which writes to them.
PatientDialog::PatientDialog(AppContext& ctx) : Form(ctx, QStringLiteral("ptdata")) {
  styleDialogWindow(this, QStringLiteral("Velmo EVU - Patient Data"), QColor(240, 149, 220),
                    QStringLiteral("MS Sans Serif"), 8.25);
  resizeTwips(kDesignWidth - kFrameWidth, kDesignHeight - kFrameHeight);

  // Labels stand 720 twips apart from 360, level with their fields: Label2 at 1080 beside Text2.
  const char* labelNames[5] = {"Label1", "Label2", "Label3", "Label4", "Label5"};
  const char* labelTexts[5] = {"Patient Name", "Date of Birth", "Sex", "File Number", "Hospital"};
  for (int i = 0; i < 5; ++i) {
    label_[i] = makeDialogLabel(this, labelNames[i], QString::fromLatin1(labelTexts[i]), false, 9.75);
    placeTwips(label_[i], 360, 360 + 720 * i, 1452, 372);
  }
  text1_ = makeDialogBox(this, "Text1", 9.75);
  placeTwips(text1_, 2040, 360, 5175, 375);
  text2_ = makeDialogBox(this, "Text2", 9.75);
  placeTwips(text2_, 2040, 1080, 1935, 375);
  text3_ = makeDialogBox(this, "Text3", 9.75);
  placeTwips(text3_, 2040, 1800, 1935, 375);
  text4_ = makeDialogBox(this, "Text4", 9.75);
  placeTwips(text4_, 2040, 2520, 1935, 375);
  text5_ = makeDialogBox(this, "Text5", 9.75);
  placeTwips(text5_, 2040, 3240, 5295, 372);
  // The hospital field only shows state().HospitalName; it is left out of the tab order and of the
  // key filter.
  text5_->setEnabled(false);
  text5_->setFocusPolicy(Qt::NoFocus);

  accept_ = makeDialogButton(this, "Command3", QStringLiteral("&Accept"), 12);
  placeTwips(accept_, 6240, 960, 1095, 495);
  viewTest_ = makeDialogButton(this, "Command4", QStringLiteral("&View Test"), 12);
  placeTwips(viewTest_, 6240, 1680, 1095, 615);
  cancel_ = makeDialogButton(this, "BTN_Cancel", QStringLiteral("&Cancel"), 12);
  placeTwips(cancel_, 6255, 2520, 1128, 492);
  newPatient_ = makeDialogButton(this, "Command2", QStringLiteral("Enter &New Patient Data"), 12);
  placeTwips(newPatient_, 360, 3960, 3135, 492);
  editData_ = makeDialogButton(this, "Command1", QStringLiteral("&Edit Data"), 12);
  placeTwips(editData_, 5880, 3960, 1455, 495);
  for (QPushButton* b : {accept_, viewTest_, cancel_, newPatient_, editData_}) growToCaption(b, b->text());

  // Tab order follows the fields, then the buttons.
  setTabOrder(text1_, text2_);
  setTabOrder(text2_, text3_);
  setTabOrder(text3_, text4_);
  setTabOrder(text4_, accept_);
  setTabOrder(accept_, viewTest_);
  setTabOrder(viewTest_, cancel_);
  setTabOrder(cancel_, editData_);
  setTabOrder(editData_, newPatient_);

  // Clicks pass byKey false; the key filter calls the same methods with true.
  connect(accept_, &QPushButton::clicked, this, [this]() { accept(false); });
  connect(viewTest_, &QPushButton::clicked, this, [this]() { viewTest(false); });
  connect(cancel_, &QPushButton::clicked, this, [this]() { cancel(); });
  connect(newPatient_, &QPushButton::clicked, this, [this]() { enterNewPatient(); });
  connect(editData_, &QPushButton::clicked, this, [this]() { editData(); });
  // Every field but the hospital and every button get the filter, which routes Escape, Enter, Up
  // and Down.
  for (QWidget* w : std::initializer_list<QWidget*>{text1_, text2_, text3_, text4_, accept_, viewTest_, cancel_,
                                                     newPatient_, editData_})
    w->installEventFilter(this);

  loadFromState();
}

// The fields that name a patient plus its flags and load counter, so loading the same file again
// still differs through PatientLoadCount.
PatientDialog::ShownPatient PatientDialog::heldPatient() const {
  const SharedState& s = state();
  return {s.PatientName, s.DateOfBirth, s.Sex, s.FileNumber, s.PatientEntered, s.OpenedFromFile, s.PatientLoadCount};
}

// Fills the fields from the held patient, switches Edit Data off for a file just loaded, and
// records shown_ last, after every field is filled.
void PatientDialog::loadFromState() {
  // Load: the patient held in memory.
  SharedState& s = state();
  text1_->setText(s.PatientName);
  text2_->setText(s.DateOfBirth);
  text3_->setText(s.Sex);
  text4_->setText(s.FileNumber);
  text5_->setText(s.HospitalName);
  editData_->setEnabled(s.OpenedFromFile != 1);
  if (s.OpenedFromFile == 1) {
    // A file was just loaded: its patient is not accepted until Accept or View Test, so
    // Cancel discards it even when an earlier loaded patient was accepted in this run.
    s.LoadedPatientAccepted = 0;
  }
  // initilise later turns this span into ChartSpanDeg.
  s.ScreenSpanDeg = 80;
  shown_ = heldPatient();
}

// The hospital text is refreshed on every call, the rest only when heldPatient differs from
// shown_, so a refresh with the same patient keeps whatever was typed.
void PatientDialog::refreshFromState() {
  text5_->setText(state().HospitalName);
  if (heldPatient() == shown_) return;
  SharedState& s = state();
  // Another patient: an edit of the one shown before ends with it.
  if (s.OpenedFromFile == 1 || s.PatientEntered == 0) editMode() = 0;
  // showSteps runs here only once the dialog has been shown; before that, showEvent runs it.
  loadFromState();
  if (shownOnce_) showSteps();
}

// The edit flag lives in the shared state rather than in the dialog, and the returned reference
// lets even a const method change it.
int& PatientDialog::editMode() const { return state().PatientDialogEditMode; }

// Centring and showSteps run on the first show only; later changes of patient go through
// refreshFromState.
void PatientDialog::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  centreOnScreen();
  showSteps();
}

void PatientDialog::showSteps() {
  // Resize steps: the hospital, the spans, View Test only for a loaded patient.
  text5_->setText(state().HospitalName);
  // initilise runs before applyFieldStates, which runs it again when a patient is entered.
  initilise();
  // View Test shows only while the held patient is one just loaded from a file.
  viewTest_->setVisible(state().OpenedFromFile == 1);
  applyFieldStates(true);
}

void PatientDialog::initilise() {
  SharedState& s = state();
  s.DeviationStepXDeg = 1.0;
  s.DeviationStepYDeg = 1.0;
  s.ChartSpanDeg = roundToInt32(s.ScreenSpanDeg);
}

// With no patient entered the four fields are open and Edit Data and Enter New Patient are hidden;
// focusName moves focus to the name only in that case.
void PatientDialog::applyFieldStates(bool focusName) {
  const SharedState& s = state();
  if (s.PatientEntered == 0) {
    for (QLineEdit* t : {text1_, text2_, text3_, text4_}) t->setEnabled(true);
    if (focusName) focusOn(text1_);
    editData_->setVisible(false);
    newPatient_->setVisible(false);
  } else {
    // An accepted patient is shown read-only; while it is being edited the fields stay
    // open so that a refused entry can be corrected.
    const bool editing = editMode() == 1;
    for (QLineEdit* t : {text1_, text2_, text3_, text4_}) t->setEnabled(editing);
    editData_->setVisible(true);
    newPatient_->setVisible(true);
    initilise();
  }
}

// Focus goes only to a widget that is enabled and not hidden, so asking for a disabled field does
// nothing.
void PatientDialog::focusOn(QWidget* w) {
  if (w && w->isEnabled() && !w->isHidden()) w->setFocus(Qt::OtherFocusReason);
}

// Used after the patient is cleared: the fields empty and open, and the two buttons that act on an
// entered patient hidden.
void PatientDialog::emptyAndEnableFields() {
  for (QLineEdit* t : {text1_, text2_, text3_, text4_}) {
    t->clear();
    t->setEnabled(true);
  }
  focusOn(text1_);
  editData_->setVisible(false);
  newPatient_->setVisible(false);
}

// The edit flag makes Accept check and store the fields and then only close, and makes Cancel only
// end the edit.
void PatientDialog::editData() {
  for (QLineEdit* t : {text1_, text2_, text3_, text4_}) t->setEnabled(true);
  focusOn(text1_);
  editMode() = 1;
}

void PatientDialog::accept(bool byKey) {
  SharedState& s = state();
  Dialogs& dlg = *ctx().dialogs;

  // A patient just loaded is stored without any check, keeping the date and sex exactly as typed.
  if (s.OpenedFromFile == 1) {
    // A patient just loaded from a file is taken as it stands.
    s.LoadedPatientAccepted = 1;
    s.OpenedFromFile = 0;
    store(text2_->text(), text3_->text(), true);
    return;
  }
  // An accepted patient outside an edit has nothing to store, so Accept only closes.
  if (s.PatientEntered == 1 && editMode() == 0) {
    leave(QString());
    return;
  }
  // Every field must be filled, the hospital included. Retry keeps the fields for correction; any
  // other answer ends an edit and closes.
  if (text5_->text().isEmpty() || text4_->text().isEmpty() || text3_->text().isEmpty() ||
      text2_->text().isEmpty() || text1_->text().isEmpty()) {
    if (dlg.ask(kIncompleteQuestion, MsgButtons::RetryCancel, kPatientQuestionTitle) == MsgAnswer::Retry) {
      applyFieldStates(false);
      focusOn(text1_);
    } else {
      editMode() = 0;
      leave(QString());
    }
    return;
  }

  // The check is told whether this is an edit and gets today's date from the clock; date.stored is
  // the form store writes.
  const DateCheck date = checkDateOfBirth(text2_->text(), editMode() == 1, ctx().clock->today());
  if (date.problem != DateProblem::None) {
    dlg.notice(dateNotice(date.problem));
    applyFieldStates(false);
    // FormatKeepFocus is the one date problem that leaves the focus where it is.
    if (date.problem != DateProblem::FormatKeepFocus) focusOn(text2_);
    return;
  }
  const QString fileNumber = text4_->text();
  if (!fileNumberLongEnough(fileNumber) || !fileNumberCharactersAllowed(fileNumber)) {
    // The length notice wins when both checks fail, since the characters notice is chosen only for
    // a number long enough.
    dlg.notice(fileNumberLongEnough(fileNumber) ? kFileNumberCharactersNotice : kFileNumberLengthNotice);
    applyFieldStates(false);
    focusOn(text4_);
    return;
  }
  if (!sexValid(text3_->text())) {
    dlg.notice(kSexNotice);
    applyFieldStates(false);
    focusOn(text3_);
    return;
  }
  // The test file keeps single-byte characters only; refuse what it would change.
  const std::pair<QLineEdit*, const char*> texts[] = {{text1_, "patient name"}, {text4_, "file number"}};
  // Name, then file number, stopping at the first that fails; date and sex are not checked here.
  for (const auto& [box, name] : texts) {
    if (!storableInTestFile(box->text())) {
      dlg.notice(unstorableTextNotice(QString::fromLatin1(name)));
      applyFieldStates(false);
      focusOn(box);
      return;
    }
  }

  // Another patient never takes over a test in progress without the examiner's word.
  if (fieldsReplaceHeldPatient() && !mayCancelTestInProgress(ctx())) return;

  // Yes stores; No returns to the name field; any other answer, closing the box included, ends an
  // edit and closes. The test-in-progress question before it is asked only when the fields name
  // another patient, and a refusal leaves everything open as it is.
  switch (dlg.ask(kPatientConfirmQuestion, MsgButtons::YesNoCancel, kPatientQuestionTitle)) {
    case MsgAnswer::Yes: break;
    case MsgAnswer::No:
      applyFieldStates(false);
      focusOn(text1_);
      return;
    default:
      editMode() = 0;
      leave(QString());
      return;
  }
  (void)byKey;  // Enter and a click store the same forms and both enable "&Test Data".
  // Sex is stored in its normalised form and the date in the form the check returned.
  store(date.stored, normalisedSex(text3_->text()), true);
}

// TestFileName gets a default only when none is set yet. After storing, an edit ends and only
// closes, while a new entry goes on to "ttdata".
void PatientDialog::store(const QString& dateText, const QString& sex, bool enableTestData) {
  SharedState& s = state();
  s.PatientName = text1_->text();
  s.DateOfBirth = dateText;
  s.Sex = sex;
  s.FileNumber = text4_->text();
  s.PatientEntered = 1;
  if (s.TestFileName.isEmpty()) s.TestFileName = defaultTestFileName(s.FileNumber, s.TestKind);
  if (enableTestData) setMenuTestDataEnabled(ctx(), menuForKind(s.TestKind), true);
  if (editMode() == 1) {
    editMode() = 0;
    leave(QString());
  } else {
    leave(QStringLiteral("ttdata"));
  }
}

// Ignored during an edit; otherwise the fields are taken as typed, unchecked, and the kind's view
// window opens modally.
void PatientDialog::viewTest(bool byKey) {
  SharedState& s = state();
  if (editMode() == 1) return;
  s.LoadedPatientAccepted = 1;
  s.OpenedFromFile = 0;
  s.PatientName = text1_->text();
  s.DateOfBirth = text2_->text();
  s.Sex = text3_->text();
  s.FileNumber = text4_->text();
  s.PatientEntered = 1;
  (void)byKey;
  setMenuTestDataEnabled(ctx(), menuForKind(s.TestKind), true);
  leave(viewWindowForKind(s.TestKind), ShowMode::Modal);
}

void PatientDialog::enterNewPatient() {
  if (!mayCancelTestInProgress(ctx())) return;
  Dialogs& dlg = *ctx().dialogs;
  // Two steps to clear the patient and the unsaved tests, each keeping them by default: a
  // stray Return never starts or ends it.
  if (dlg.askKeepingByDefault(kNewPatientQuestion1, kPatientQuestionTitle) == MsgAnswer::No) return;
  // The first question stops only on No; the second goes on only on Ok.
  if (dlg.askKeepingByDefault(kNewPatientQuestion2, kPatientQuestionTitle, MsgButtons::OkCancel) != MsgAnswer::Ok)
    return;
  SharedState& s = state();
  s.PatientName.clear();
  s.DateOfBirth.clear();
  s.Sex.clear();
  s.FileNumber.clear();
  s.RightTested.clear();
  s.LeftTested.clear();
  s.TestInfo.reset(s.TestInfo.columns());
  viewTest_->setVisible(false);
  // This clears less than initz: TestInfo keeps its column count, and UFOFEye and IPDMm stay.
  clearTestBookkeeping(s);
  s.PatientEntered = 0;
  // The loaded patient is gone: what is typed next is a new patient and gets every check.
  s.OpenedFromFile = 0;
  emptyAndEnableFields();
  // shown_ is set to the empty patient, so the refresh below reaches this dialog's
  // refreshFromState, finds no change and leaves the emptied fields alone.
  shown_ = heldPatient();
  ctx().windows->refreshWindows();
}

// Clears the patient more fully than enterNewPatient, TestInfo back to one column, then refreshes
// every window.
void PatientDialog::initz() {
  SharedState& s = state();
  s.PatientName.clear();
  s.DateOfBirth.clear();
  s.Sex.clear();
  s.FileNumber.clear();
  s.RightTested.clear();
  s.LeftTested.clear();
  s.UFOFEye.clear();
  clearTestBookkeeping(s);
  s.PatientEntered = 0;
  s.IPDMm = 0;
  s.TestInfo.reset(1);
  emptyAndEnableFields();
  shown_ = heldPatient();
  ctx().windows->refreshWindows();
}

// True when no patient is entered or when the name or file number in the fields differs from the
// held one; a change of date or sex alone does not count.
bool PatientDialog::fieldsReplaceHeldPatient() const {
  const SharedState& s = state();
  return s.PatientEntered != 1 || text1_->text() != s.PatientName || text4_->text() != s.FileNumber;
}

// Only leaving that drops an unaccepted loaded patient asks about a test in progress; any other
// leave is allowed at once.
bool PatientDialog::mayLeave() {
  const SharedState& s = state();
  // Leaving forgets a loaded patient that was not accepted: a test in progress for it
  // is asked about first.
  const bool forgetsPatient = editMode() != 1 && s.LoadedPatientAccepted == 0 && s.OpenedFromFile == 1;
  return !forgetsPatient || mayCancelTestInProgress(ctx());
}

// Cancel during an edit only ends the edit and keeps the patient; otherwise an unaccepted loaded
// patient is cleared through initz, and FileLoaded goes back to 0.
void PatientDialog::cancelSteps() {
  SharedState& s = state();
  if (editMode() == 1) {
    editMode() = 0;
    return;
  }
  if (s.LoadedPatientAccepted == 0 && s.OpenedFromFile == 1) {
    s.OpenedFromFile = 0;
    initz();
  }
  if (s.FileLoaded == 1) s.FileLoaded = 0;
}

// leaving_ keeps a second Cancel from running once a leave has begun, and mayLeave can keep the
// dialog open.
void PatientDialog::cancel() {
  if (leaving_ || !mayLeave()) return;
  cancelSteps();
  leave(menuForKind(state().TestKind));
}

// The close box acts as Cancel: refused when mayLeave refuses, otherwise cancelSteps runs and the
// kind's menu opens through the app's post, after the close.
bool PatientDialog::queryClose() {
  if (leaving_) return true;
  // The close box acts as Cancel.
  if (!mayLeave()) return false;
  cancelSteps();
  leaving_ = true;
  const QString menu = menuForKind(state().TestKind);
  if (!menu.isEmpty()) {
    AppContext& c = ctx();
    c.app->post([&c, menu]() { c.windows->open(menu); });
  }
  return true;
}

// leaving_ is set before close or handOver so that queryClose, reached from the close, returns
// true without running cancelSteps again; a refused close resets it so the dialog can still be
// left later.
void PatientDialog::leave(const QString& next, ShowMode mode) {
  leaving_ = true;
  if (next.isEmpty()) {
    if (!close()) leaving_ = false;
    return;
  }
  handOver(this, next, mode);
}

// Up, Down, and Enter on a field walk fields and buttons in a loop: Down from Enter New Patient
// goes to File Number, Up from the name to Accept. On a button only Up and Down move, and View
// Test has no entry, so nothing moves from it.
void PatientDialog::moveFocus(QWidget* from, int key) {
  const bool up = key == Qt::Key_Up;
  const bool down = key == Qt::Key_Down;
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  QWidget* target = nullptr;
  if (from == text1_) target = up ? static_cast<QWidget*>(accept_) : text2_;
  else if (from == text2_) target = up ? static_cast<QWidget*>(text1_) : text3_;
  else if (from == text3_) target = up ? static_cast<QWidget*>(text2_) : text4_;
  else if (from == text4_) target = up ? static_cast<QWidget*>(text3_) : accept_;
  else if (from == accept_) target = up ? static_cast<QWidget*>(text4_) : down ? cancel_ : nullptr;
  else if (from == cancel_) target = up ? static_cast<QWidget*>(accept_) : down ? editData_ : nullptr;
  else if (from == editData_) target = up ? static_cast<QWidget*>(cancel_) : down ? newPatient_ : nullptr;
  else if (from == newPatient_) target = up ? static_cast<QWidget*>(editData_) : down ? text4_ : nullptr;
  (void)enter;
  if (target) focusOn(target);
}

// Escape cancels from any filtered widget; Enter acts on a focused button or moves on from a
// field; Up and Down are consumed even on View Test, where they do nothing.
bool PatientDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return Form::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  auto* w = qobject_cast<QWidget*>(watched);
  const int k = key->key();
  const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
  if (k == Qt::Key_Escape) {
    cancel();
    return true;
  }
  if (enter) {
    if (w == accept_) accept(true);
    else if (w == viewTest_) viewTest(true);
    else if (w == cancel_) cancel();
    else if (w == editData_) editData();
    else if (w == newPatient_) enterNewPatient();
    else moveFocus(w, k);  // a field: on to the next one
    return true;
  }
  if (k == Qt::Key_Up || k == Qt::Key_Down) {
    if (w == viewTest_) return true;
    moveFocus(w, k);
    return true;
  }
  return Form::eventFilter(watched, event);
}

}  // namespace evu
