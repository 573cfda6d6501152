/*
 * Asks for a test file name and writes the held tests through a writer function, for one of three
 * kinds that differ in layout, extension and the unsaved flag they clear. The constructor builds
 * the widgets, then loadSteps reads the shared state: the extension, the proposed name and a mark
 * of the patient held. acceptName runs each check in turn (path parts, ignored names, extension,
 * bare name, length, kind, patient still held, an existing entry) and only then calls the writer.
 * On success it records the name, marks the file as its own, clears the matching unsaved flag and
 * closes the window. The event filter routes Enter, Escape and the Right arrow between the
 * widgets.
 */
#include "records/save_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

#include "common/app_settings.h"
#include "common/safe_file.h"
#include "records/testfile_io.h"

namespace evu {

namespace {

// Uses the same bold font as the shared dialog style, with the family fixed.
QFont dialogFont(double points) {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSizeF(points);
  f.setBold(true);
  return f;
}

// Every value is in twips and goes to resizeTwips or placeTwips.
struct Layout {
  double width, height;
  double textLeft, textTop, textWidth, textHeight;
  double okLeft, okTop;
  double cancelLeft, cancelTop;
};

// Only the Deviation layout leaves room on the left for the file list, with its OK and Cancel
// buttons to the right of it.
Layout layoutOf(SaveKind kind) {
  switch (kind) {
    case SaveKind::Chart: return {3540, 1920, 240, 450, 2925, 300, 480, 960, 1965, 945};
    case SaveKind::Deviation: return {4140, 4350, 240, 480, 2445, 300, 2910, 1560, 2880, 2400};
    case SaveKind::Field: return {3525, 1800, 240, 480, 2925, 300, 480, 960, 1950, 960};
  }
  // Reached only for a value outside the enum, and gives an all-zero layout.
  return {};
}

// Both the main Return key and the keypad Enter count as Enter.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

QString SaveDialog::formNameOf(SaveKind kind) {
  switch (kind) {
    case SaveKind::Chart: return QStringLiteral("Save2");
    case SaveKind::Deviation: return QStringLiteral("SaveTorsion");
    case SaveKind::Field: return QStringLiteral("SaveBSV2");
  }
  return {};
}

// An empty writer argument falls back to defaultTestFileWriter for the kind; buildWindow must run
// before loadSteps, which writes into text1_ and checks file1_.
SaveDialog::SaveDialog(AppContext& ctx, SaveKind kind, TestFileWriter writer, QWidget* parent)
    : Form(ctx, formNameOf(kind), parent), kind_(kind),
      writer_(writer ? std::move(writer) : defaultTestFileWriter(kind)) {
  buildWindow();
  loadSteps();
}

void SaveDialog::buildWindow() {
  // A fixed dialog frame without a close box; Cancel or Escape leave it.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("EVU- Save File"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0, 255, 255));
  setPalette(pal);
  setFont(dialogFont(8.25));

  const Layout l = layoutOf(kind_);
  resizeTwips(l.width, l.height);
  // The size is fixed right after resizing so the frame cannot be resized.
  setFixedSize(size());

  labFileName_ = new QLabel(QStringLiteral("File Name:"), this);
  labFileName_->setObjectName(QStringLiteral("LAB_FileName"));
  labFileName_->setFont(dialogFont(9.75));
  placeTwips(labFileName_, 240, 105, 1215, 255);

  text1_ = new QLineEdit(this);
  text1_->setObjectName(QStringLiteral("Text1"));
  QPalette tp = text1_->palette();
  tp.setColor(QPalette::Base, QColor(255, 192, 255));
  text1_->setPalette(tp);
  placeTwips(text1_, l.textLeft, l.textTop, l.textWidth, l.textHeight);

  command1_ = new QPushButton(QStringLiteral("&OK"), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setFont(dialogFont(9.75));
  placeTwips(command1_, l.okLeft, l.okTop, 930, 495);

  cancelButton_ = new QPushButton(QStringLiteral("&Cancel"), this);
  cancelButton_->setObjectName(QStringLiteral("BTN_Cancel"));
  cancelButton_->setFont(dialogFont(9.75));
  placeTwips(cancelButton_, l.cancelLeft, l.cancelTop, 930, 495);

  if (kind_ == SaveKind::Deviation) {
    file1_ = new QListWidget(this);
    file1_->setObjectName(QStringLiteral("File1"));
    file1_->setFont(dialogFont(9.75));
    QPalette lp = file1_->palette();
    lp.setColor(QPalette::Base, Qt::white);
    lp.setColor(QPalette::Text, Qt::black);
    file1_->setPalette(lp);
    placeTwips(file1_, 240, 960, 2415, 2730);
    // Clicking an entry or moving the current row copies the entry's name into the field; a double
    // click also saves under that name at once.
    connect(file1_, &QListWidget::itemClicked, this, &SaveDialog::listEntryChosen);
    connect(file1_, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current, QListWidgetItem*) { listEntryChosen(current); });
    connect(file1_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { if (item) acceptName(item->text()); });
    file1_->installEventFilter(this);
  }

  // Tab order: the name field, OK, Cancel, then the list when there is one.
  setTabOrder(text1_, command1_);
  setTabOrder(command1_, cancelButton_);
  if (file1_) setTabOrder(cancelButton_, file1_);

  // chosenFileName_ follows every edit, so it matches the field until acceptName rewrites it.
  connect(text1_, &QLineEdit::textChanged, this, [this](const QString& t) { chosenFileName_ = t; });
  connect(command1_, &QPushButton::clicked, this, [this]() {
    // Only the OK click sets LineBreak; pressing Enter in the field calls acceptName without
    // setting it.
    state().LineBreak = QStringLiteral("\r\n");
    acceptName(text1_->text());
  });
  connect(cancelButton_, &QPushButton::clicked, this, &SaveDialog::cancel);
  text1_->installEventFilter(this);
  command1_->installEventFilter(this);
  cancelButton_->installEventFilter(this);
}

void SaveDialog::loadSteps() {
  SharedState& s = state();
  // An empty extension means the kind has no writer, and acceptName then refuses to save.
  extension_ = saveExtension(kind_, s.TestKind);
  if (file1_) fillFileList();
  // The proposal is only shown: TestFileName changes on a successful save alone.
  const SaveProposal p = proposeSaveName(s.TestFileName, s.FileNumber, extension_);
  text1_->setText(p.proposal);
  chosenFileName_ = p.proposal;
  // A Field save always sets BSVPointCount to 48 as soon as the dialog loads.
  if (kind_ == SaveKind::Field) s.BSVPointCount = 48;
  // patientStillHeld compares against this mark later to tell whether the same patient and tests
  // are still held.
  patientMark_ = {s.PatientName, s.DateOfBirth, s.Sex, s.FileNumber, s.TestKind, s.PatientLoadCount};
}

void SaveDialog::fillFileList() {
  // The blocker stops clear and addItems from firing currentItemChanged, which would overwrite the
  // proposed name.
  const QSignalBlocker block(file1_);
  file1_->clear();
  // Only *.trn files are listed, and setCurrentRow(-1) leaves no entry chosen, so the proposal
  // stays in the field.
  file1_->addItems(listFilesByPattern(testFilesFolder(ctx()), QStringLiteral("*.trn")));
  file1_->setCurrentRow(-1);
}

void SaveDialog::listEntryChosen(QListWidgetItem* item) {
  if (!item) return;
  text1_->setText(item->text());
  chosenFileName_ = item->text();
}

void SaveDialog::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  // Centring, copying the test file key and setting the focus happen on the first show only; later
  // shows just select the text again.
  if (!firstShown_) {
    firstShown_ = true;
    centreOnScreen();
    // Without settings, the key already in the state is kept.
    if (ctx().settings) state().TestFileKey = ctx().settings->testFileKey;
    text1_->setFocus();
  }
  // Typing replaces the proposal.
  text1_->selectAll();
}

bool SaveDialog::patientStillHeld() const {
  const SharedState& s = state();
  // With no tests held there is nothing to save, whatever the mark says.
  if (s.TestCount <= 0) return false;
  // The load count catches a reload of the same patient record, which comparing the texts alone
  // would miss.
  return s.PatientLoadCount == patientMark_.loads && s.PatientName == patientMark_.name &&
         s.DateOfBirth == patientMark_.dateOfBirth && s.Sex == patientMark_.sex &&
         s.FileNumber == patientMark_.fileNumber && s.TestKind == patientMark_.testKind;
}

void SaveDialog::acceptName(const QString& typed) {
  // A second Enter that arrives while the window is closing is ignored.
  if (isClosing()) return;
  chosenFileName_ = typed;
  // An empty name does nothing and shows no notice.
  if (chosenFileName_.isEmpty()) return;
  // A folder part or a control character is never taken, whatever the name begins with.
  if (const QString problem = pathPartProblem(chosenFileName_); !problem.isEmpty()) {
    ctx().dialogs->notice(refusedNameNotice(chosenFileName_, problem));
    return;
  }
  // An ignored name returns silently, and it is checked before the extension is added.
  if (isIgnoredSaveName(chosenFileName_)) return;
  // The bare-name and length checks below run on the name with its extension, which is the name
  // that would be written.
  chosenFileName_ = withExtension(chosenFileName_, extension_);
  if (const QString problem = bareFileNameProblem(chosenFileName_); !problem.isEmpty()) {
    ctx().dialogs->notice(refusedNameNotice(chosenFileName_, problem));
    return;
  }
  if (const QString problem = nameLengthProblem(testFilesFolder(ctx()), chosenFileName_); !problem.isEmpty()) {
    ctx().dialogs->notice(refusedNameNotice(chosenFileName_, problem));
    return;
  }
  if (extension_.isEmpty()) {
    // Only the field kinds have a field dialog; without one there is no writer either.
    ctx().dialogs->notice(QStringLiteral("These tests cannot be saved from here."));
    return;
  }
  if (!patientStillHeld()) {
    ctx().dialogs->notice(
        QStringLiteral("The tests this window was opened for are no longer held: the patient "
                       "was cleared or another patient was loaded.\r\nNothing was saved."));
    return;
  }

  SharedState& s = state();
  const QString folder = testFilesFolder(ctx());
  // On disk a name is matched without regard to case, as the stored names always were;
  // the file written is the one already there under any case.
  QString name = chosenFileName_;
  if (const QString existing = existingEntryName(folder, name); !existing.isEmpty()) {
    // A link or a folder is never replaced: the question is not even asked.
    if (const QString problem = replaceTargetProblem(testFilePath(ctx(), existing)); !problem.isEmpty()) {
      ctx().dialogs->notice(unreplaceableFileNotice(existing, problem));
      return;
    }
    // The held patient's own file is replaced without asking; any other existing file needs a Yes.
    if (!isHeldPatientsFile(s, existing)) {
      // Replacing throws the other file away for good: No is the default answer.
      const MsgAnswer a =
          ctx().dialogs->askKeepingByDefault(replaceFileQuestion(existing), QStringLiteral("Velmo EVU"));
      if (a != MsgAnswer::Yes) return;
    }
    name = existing;
  }

  // These values are copied before the write so that they can be restored if the writer fails
  // after changing them.
  const QString oldTestFileName = s.TestFileName;
  const int oldChartUnsaved = s.ChartUnsaved;
  const int oldFieldUnsaved = s.FieldUnsaved;
  QString error;
  // A missing writer counts as a failure and gets the generic notice.
  const bool ok = writer_ && writer_(ctx(), name, &error);
  if (!ok) {
    // Nothing is recorded as saved: the name and the unsaved flags stay as they were.
    s.TestFileName = oldTestFileName;
    s.ChartUnsaved = oldChartUnsaved;
    s.FieldUnsaved = oldFieldUnsaved;
    ctx().dialogs->notice(error.isEmpty()
                              ? QStringLiteral("The file %1 could not be saved.").arg(name)
                              : error);
    return;
  }
  chosenFileName_ = name;
  s.TestFileName = name;
  markOwnTestFile(s, name);
  // Chart and Deviation saves clear the chart flag; a Field save clears the field flag.
  if (kind_ == SaveKind::Chart || kind_ == SaveKind::Deviation) s.ChartUnsaved = 0;
  else s.FieldUnsaved = 0;
  ctx().dialogs->notice(kFileSavedNotice);
  // The dialog closes only after a successful save; every refusal above leaves it open so another
  // name can be tried.
  close();
}

void SaveDialog::cancel() {
  // The cleared name records that no file was chosen.
  chosenFileName_.clear();
  close();
}

void SaveDialog::keyPressEvent(QKeyEvent* event) {
  // Escape cancels even when no child widget's filter handled the key.
  if (event->key() == Qt::Key_Escape) {
    cancel();
    return;
  }
  Form::keyPressEvent(event);
}

bool SaveDialog::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses are handled here; all other events go to the Form's own filter.
  if (event->type() != QEvent::KeyPress) return Form::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key == Qt::Key_Escape) {
    cancel();
    return true;
  }
  if (watched == text1_) {
    if (isEnter(key)) { acceptName(text1_->text()); return true; }
    // The Right arrow jumps from the field to OK and is consumed, so the cursor does not move.
    if (key == Qt::Key_Right) { command1_->setFocus(); return true; }
  } else if (watched == command1_) {
    if (isEnter(key)) { acceptName(text1_->text()); return true; }
  } else if (watched == cancelButton_) {
    if (isEnter(key)) { cancel(); return true; }
  } else if (file1_ && watched == file1_) {
    if (isEnter(key)) {
      if (QListWidgetItem* item = file1_->currentItem()) acceptName(item->text());
      return true;
    }
    if (key == Qt::Key_Right) { command1_->setFocus(); return true; }
  }
  // Any other key reaches the widget as usual.
  return Form::eventFilter(watched, event);
}

}  // namespace evu
