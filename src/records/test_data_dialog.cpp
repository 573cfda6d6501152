/*
 * Runs the window where the examiner enters a new test's number, date and examiner for the held
 * patient. The constructor places the controls and shows the newest held test from the TestInfo
 * columns. On the first show, applyState either proposes test 1 or shows the loaded test. Add Test
 * Data proposes the next number. Accept checks the entry, may cancel a test in progress and asks
 * for confirmation, then appends a TestInfo column, counts the test and hands over to the kind's
 * test screen. heldTests snapshots are compared by refreshFromState, which reloads the form only
 * when the held tests changed.
 */
#include "records/test_data_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/app_settings.h"
#include "common/chart_geometry.h"
#include "common/number_text.h"
#include "records/patient_dialog_style.h"
#include "records/patient_rules.h"
#include "records/test_data_rules.h"
#include "shell/leave_rules.h"
#include "shell/menu_test_data.h"
#include "shell/system_services.h"

namespace evu {

namespace {

// The design size in twips, with the window frame taken off so that the client area matches. This
// gives 7275 - 90 = 7185 by 4965 - 405 = 4560.
constexpr double kDesignWidth = 7275, kDesignHeight = 4965;
constexpr double kFrameWidth = 90, kFrameHeight = 405;

const QString kMinutesSuffix = QStringLiteral("  Minutes");

}  // namespace

TestDataDialog::TestDataDialog(AppContext& ctx) : Form(ctx, QStringLiteral("ttdata")) {
  styleDialogWindow(this, QStringLiteral("Velmo EVU - Test Data"), QColor(200, 196, 104),
                    QStringLiteral("MS Sans Serif"), 9.75);
  resizeTwips(kDesignWidth - kFrameWidth, kDesignHeight - kFrameHeight);

  placeTwips(makeDialogLabel(this, "Label", QStringLiteral("Test Number"), true, 9.75), 480, 720, 1452, 372);
  placeTwips(makeDialogLabel(this, "Label3", QStringLiteral("Testing Time"), true, 9.75), 3720, 720, 1455, 375);
  placeTwips(makeDialogLabel(this, "Label5", QStringLiteral("Test Date"), true, 9.75), 480, 1440, 1452, 372);
  placeTwips(makeDialogLabel(this, "Label7", QStringLiteral("Examiner"), true, 9.75), 480, 2160, 1452, 372);

  text5_ = makeDialogBox(this, "Text5", 9.75);
  placeTwips(text5_, 2280, 720, 972, 372);
  text2_ = makeDialogBox(this, "Text2", 9.75);
  placeTwips(text2_, 5400, 720, 1455, 375);
  text6_ = makeDialogBox(this, "Text6", 9.75);
  placeTwips(text6_, 2280, 1440, 1935, 375);
  text7_ = makeDialogBox(this, "Text7", 9.75);
  placeTwips(text7_, 2280, 2160, 1932, 372);
  // Number, time and date can never be typed into. The examiner box is only disabled here, and
  // applyState or addTestData enables it once a new test is proposed.
  for (QLineEdit* t : {text5_, text2_, text6_}) {
    t->setReadOnly(true);
    t->setEnabled(false);
  }
  text7_->setEnabled(false);
  // Boxes that carry the shown test's notes and parameter; never visible.
  text8_ = makeDialogBox(this, "Text8", 9.75);
  text9_ = makeDialogBox(this, "Text9", 9.75);
  text1_ = makeDialogBox(this, "Text1", 9.75);
  for (QLineEdit* t : {text8_, text9_, text1_}) t->hide();
  text8_->setReadOnly(true);

  accept_ = makeDialogButton(this, "Command1", QStringLiteral("&Accept"), 9.75);
  placeTwips(accept_, 480, 3105, 1575, 615);
  cancel_ = makeDialogButton(this, "BTN_Cancel", QStringLiteral("&Cancel"), 9.75);
  placeTwips(cancel_, 2760, 3120, 1692, 615);
  addTest_ = makeDialogButton(this, "Command5", QStringLiteral("Add &Test Data"), 9.75);
  placeTwips(addTest_, 5160, 3105, 1692, 615);
  setTabOrder(text7_, accept_);
  setTabOrder(accept_, cancel_);
  setTabOrder(cancel_, addTest_);

  connect(accept_, &QPushButton::clicked, this, [this]() { accept(); });
  connect(cancel_, &QPushButton::clicked, this, [this]() { cancel(); });
  connect(addTest_, &QPushButton::clicked, this, [this]() { addTestData(); });
  // These four controls get the arrow, Enter and Escape handling of eventFilter.
  for (QWidget* w : std::initializer_list<QWidget*>{text7_, accept_, cancel_, addTest_}) w->installEventFilter(this);

  loadFromState();
}

// refreshFromState compares this snapshot with shown_ to tell whether the patient or the tests
// held have changed.
TestDataDialog::ShownTests TestDataDialog::heldTests() const {
  const SharedState& s = state();
  return {s.PatientEntered, s.TestCount, s.LastTestIndex, s.FileLoaded, s.PatientLoadCount, s.TestKind};
}

void TestDataDialog::loadFromState() {
  SharedState& s = state();
  // The table is sized to LastTestIndex + 1 columns, and max keeps that from going negative when
  // no test is held.
  s.TestInfo.resize(std::max(0, s.LastTestIndex + 1));
  s.TestDataIndex = s.LastTestIndex;
  fillFromColumn(s.TestDataIndex);
  // The held test's number is remembered, so that Accept can tell whether a new number was
  // proposed.
  shownTestNumber_ = text5_->text();
  shown_ = heldTests();
}

void TestDataDialog::refreshFromState() {
  // accepting_ blocks the refreshes that mayCancelTestInProgress sets off, so the examiner's
  // typing survives them. An unchanged snapshot also leaves the form alone.
  if (accepting_ || heldTests() == shown_) return;
  // The design state first: the newest test shown, nothing proposed.
  addTest_->show();
  for (QLineEdit* t : {text7_, text8_, text9_}) t->setEnabled(false);
  loadFromState();
  // Before the first show, showEvent will apply the state itself.
  if (shownOnce_) applyState();
}

void TestDataDialog::fillFromColumn(int column) {
  const TestInfoTable& t = state().TestInfo;
  text5_->setText(t.get(t.Number, column));
  text6_->setText(t.get(t.Date, column));
  text7_->setText(t.get(t.Examiner, column));
  text8_->setText(t.get(t.NoteA, column));
  text9_->setText(t.get(t.NoteB, column));
  text1_->setText(t.get(t.Param, column));
  // For example, "12" is shown as "12  Minutes".
  text2_->setText(t.get(t.Minutes, column) + kMinutesSuffix);
}

void TestDataDialog::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  // Only the first show centres the window, takes the key and applies the state. Later shows keep
  // the form as it is.
  if (shownOnce_) return;
  shownOnce_ = true;
  centreOnScreen();
  // The test files' key comes from the program settings.
  if (ctx().settings) state().TestFileKey = ctx().settings->testFileKey;
  applyState();
}

void TestDataDialog::applyState() {
  SharedState& s = state();
  if (s.TestCount == 0) {
    // No test is shown yet, so the proposed first test counts as new.
    shownTestNumber_.clear();
    // With no tests held, this proposes "1" and today's date, and hides Add because the proposal
    // is already made.
    text5_->setText(QString::number(s.TestCount + 1));
    text6_->setText(testDateText(ctx().clock->today()));
    addTest_->hide();
    text7_->setEnabled(true);
    text8_->setEnabled(true);
    text9_->setEnabled(true);
    focusOn(text7_);
  } else if (s.FileLoaded == 1) {
    focusOn(addTest_);
    fillFromColumn(s.TestDataIndex);
  }
  // This is set on every apply, in each branch.
  s.ScreenSpanDeg = 80;
}

void TestDataDialog::focusOn(QWidget* w) {
  // Does nothing for a disabled or hidden widget, such as Add after it was hidden.
  if (w && w->isEnabled() && !w->isHidden()) w->setFocus(Qt::OtherFocusReason);
}

void TestDataDialog::addTestData() {
  SharedState& s = state();
  QString refusal = addTestRefusal(s);
  // A missing test screen is checked only when addTestRefusal raised no objection. Either refusal
  // closes the window after the notice.
  if (refusal.isEmpty() && testScreenForKind(s.TestKind).isEmpty()) refusal = kNoTestScreenNotice;
  if (!refusal.isEmpty()) {
    ctx().dialogs->notice(refusal, kTestDataReminderTitle);
    leave();
    return;
  }
  // The next number follows the count. With 3 tests held, "4" is proposed, which differs from
  // shownTestNumber_, so Accept goes on.
  text5_->setText(QString::number(s.TestCount + 1));
  text6_->setText(testDateText(ctx().clock->today()));
  text7_->setEnabled(true);
  text8_->setEnabled(true);
  text9_->setEnabled(true);
  focusOn(text7_);
}

void TestDataDialog::accept() {
  SharedState& s = state();
  Dialogs& dlg = *ctx().dialogs;
  // The number still equals the held test's number, which means no new test was proposed.
  if (text5_->text() == shownTestNumber_) {
    dlg.notice(kFirstClickAddNotice);
    return;
  }
  const QString screen = testScreenForKind(s.TestKind);
  if (screen.isEmpty()) {
    // A loaded radial chart (or any kind without a test screen) cannot get a new test:
    // counting one would leave an empty column in the patient's file.
    dlg.notice(kNoTestScreenNotice, kTestDataReminderTitle);
    return;
  }
  s.LineBreak = QStringLiteral("\r");
  const double number = leadingNumber(text5_->text());
  // leadingNumber reads the number from the start of the text. "0" and "100" are both refused.
  if (number < 1 || number > 99) {
    dlg.notice(kTestNumberRangeNotice);
    return;
  }
  if (text7_->text().isEmpty()) {
    dlg.notice(kNoExaminerNotice);
    focusOn(text7_);
    return;
  }
  if (!storableInTestFile(text7_->text())) {
    dlg.notice(unstorableTextNotice(QStringLiteral("examiner's name")));
    focusOn(text7_);
    return;
  }
  // The new test takes the place of the one a test in progress belongs to. The run's
  // tests put back refresh the windows; this form keeps what was typed into it.
  if (testInProgress(ctx())) {
    accepting_ = true;
    const bool cancelled = mayCancelTestInProgress(ctx());
    accepting_ = false;
    if (!cancelled) return;
    // The snapshot is taken again after the put-back, so the next refresh sees no change and the
    // typed data is kept.
    shown_ = heldTests();
  }
  // Yes goes on. No returns focus to the form. Cancel, or any other answer, closes the window.
  switch (dlg.ask(kTestDataQuestion, MsgButtons::YesNoCancel, QStringLiteral("Velmo EVU"))) {
    case MsgAnswer::Yes: break;
    case MsgAnswer::No:
      focusOn(text7_->isEnabled() ? static_cast<QWidget*>(text7_) : accept_);
      return;
    default:
      leave();
      return;
  }

  // The run begins with the new test: should it end after an eye but not complete, the
  // test is gone again, the patient holds the tests it had, and the menus offer its test
  // data again.
  beginNewTestRun(ctx());
  if (s.TestKind == QLatin1String("Quor")) CQpoints(s);
  // The IPD is taken from the first column's Param2 only when a number can be read from it.
  if (const auto ipd = ipdFromTestField(s.TestInfo.get(s.TestInfo.Param2, 0))) s.IPDMm = *ipd;

  // Test n is column n - 1: the new test's column follows the tests held.
  const int column = std::max(0, s.TestCount);
  // For example, with 2 tests held the new column is 2, which is test 3.
  s.LastTestIndex = column;
  // The table only grows here, so columns beyond the new one keep their size.
  s.TestInfo.resize(std::max(s.TestInfo.columns(), column + 1));
  // Every field of the column is emptied first, so that nothing from earlier contents of that
  // column is carried into the new test.
  for (int f = 0; f < TestInfoTable::kFieldCount; ++f) (*s.TestInfo.field(f))[column].clear();
  s.TestInfo.Number[column] = text5_->text();
  s.TestInfo.Date[column] = text6_->text();
  s.TestInfo.Examiner[column] = text7_->text();
  clearResultColumn(s, column);
  // The count rises only after the column is filled. With 2 tests held, TestCount becomes 3 and
  // matches LastTestIndex + 1.
  s.TestCount += 1;
  s.TestDataEntered = 1;

  ShowTaskbar(ctx(), 0);
  SetScreenSaverRunning(ctx());
  // The start of the run is stored as seconds since midnight from the context clock.
  s.TestStartSec = ctx().clock->secondsSinceMidnight();
  // The test-data menu entries of both main windows stay off while the run lasts.
  setMenuTestDataEnabled(ctx(), QStringLiteral("mainA"), false);
  setMenuTestDataEnabled(ctx(), QStringLiteral("mainB"), false);
  s.RightEyeDone = 0;
  s.LeftEyeDone = 0;
  // Each kind gets its own starting setting. Torsion starts at a 20° gaze, and UFF and BSV mark
  // their test as pending with -1.
  if (s.TestKind == QLatin1String("Torsion")) s.GazeAngleDeg = 20;
  else if (s.TestKind == QLatin1String("UFF")) s.UFOFTestPending = -1;
  else if (s.TestKind == QLatin1String("BSV")) s.BSVTestPending = -1;
  // Modeless, as every window of a test in progress (shell/leave_rules.h).
  leave(screen);
}

void TestDataDialog::cancel() { leave(); }

void TestDataDialog::leave(const QString& next, ShowMode mode) {
  // An empty next closes the window. Otherwise the named form takes over in the given mode.
  if (next.isEmpty()) close();
  else handOver(this, next, mode);
}

bool TestDataDialog::eventFilter(QObject* watched, QEvent* event) {
  // Events other than key presses go to Form unchanged.
  if (event->type() != QEvent::KeyPress) return Form::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  const int k = key->key();
  // Escape cancels from any of the filtered controls.
  if (k == Qt::Key_Escape) {
    cancel();
    return true;
  }
  const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
  // The arrows cycle through examiner, Accept, Cancel and back to the examiner, or to Add while
  // the examiner is disabled. Enter in the examiner box moves to Accept rather than accepting.
  if (watched == text7_) {
    if (k == Qt::Key_Up) { focusOn(cancel_); return true; }
    if (k == Qt::Key_Down || enter) { focusOn(accept_); return true; }
  } else if (watched == accept_) {
    if (k == Qt::Key_Up) { focusOn(text7_); return true; }
    if (k == Qt::Key_Down) { focusOn(cancel_); return true; }
    // Any character key on Accept acts as a click.
    if (!key->text().isEmpty() && key->text().at(0).isPrint()) { accept(); return true; }
    if (enter) { accept(); return true; }
  } else if (watched == cancel_) {
    if (k == Qt::Key_Up) { focusOn(accept_); return true; }
    if (k == Qt::Key_Down) {
      focusOn(text7_->isEnabled() ? static_cast<QWidget*>(text7_) : addTest_);
      return true;
    }
    if (enter) { cancel(); return true; }
  } else if (watched == addTest_) {
    // Add reacts only to Enter, and its other keys pass on to Form.
    if (enter) { addTestData(); return true; }
  }
  // Keys not handled above keep their normal behaviour.
  return Form::eventFilter(watched, event);
}

}  // namespace evu
