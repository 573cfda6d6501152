/*
 * Builds the load-file window, fills its one list with the files of the test-files folder that
 * match the current test kind's pattern, and turns the examiner's choice into a load or a rename.
 * The constructor builds the widgets, fixes folder_ and pattern_ from the context and state, and
 * lists the folder once; showEvent adds its one-time steps on the first show only. A load passes
 * the chosen path to reader_, then writes the shared state's bookkeeping, refreshes the open
 * windows and hands over to "ptdata". Keys pass through eventFilter, installed on the list and the
 * three buttons, so Enter and Escape act on whichever of them has focus.
 */
#include "records/file_manager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

#include "common/app_settings.h"
#include "common/chart_geometry.h"
#include "records/file_manager_rules.h"
#include "records/save_rules.h"
#include "records/testfile_io.h"
#include "shell/leave_rules.h"

namespace evu {

namespace {

// Every text of the window uses the same bold face and only the point size differs: 8.25 for the
// window itself, 9.75 for the list, OK and Cancel.
QFont managerFont(double points) {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSizeF(points);
  f.setBold(true);
  return f;
}

// Return on the main keyboard and Enter on the keypad both count.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The keys that move the list's current entry (or would, but it stands at the end).
bool isListMove(int key) {
  // eventFilter lets these keys through to the list first and then chooses the entry the list
  // stands on.
  switch (key) {
    case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Home: case Qt::Key_End:
    case Qt::Key_PageUp: case Qt::Key_PageDown: return true;
    default: return false;
  }
}

}  // namespace

// An empty reader falls back to defaultTestFileReader. buildWindow must run before refreshList,
// which fills file1_. folder_ and pattern_ are fixed from the kind held at construction, so a
// later change of TestKind does not change what this window lists.
FileManager::FileManager(AppContext& ctx, TestFileReader reader, QWidget* parent)
    : Form(ctx, QStringLiteral("FileManager"), parent),
      reader_(reader ? std::move(reader) : defaultTestFileReader()) {
  buildWindow();
  folder_ = testFilesFolder(ctx);
  pattern_ = fileManagerPattern(state().TestKind);
  refreshList();
}

void FileManager::buildWindow() {
  // A dialog frame with a title and a close button only, without minimise or maximise buttons.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("EVU- Load File"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(pal);
  setFont(managerFont(8.25));
  resizeTwips(6675, 8040);
  // The size that resizeTwips reached becomes fixed, so the placements below keep their places.
  setFixedSize(size());

  // One list of the test-file folder stands where the drive, folder and file lists were:
  // the examiner picks a test file, never a place in the file system.
  file1_ = new QListWidget(this);
  file1_->setObjectName(QStringLiteral("File1"));
  file1_->setFont(managerFont(9.75));
  QPalette lp = file1_->palette();
  lp.setColor(QPalette::Base, QColor(255, 192, 192));
  file1_->setPalette(lp);
  placeTwips(file1_, 225, 270, 6060, 6570);

  command2_ = new QPushButton(QStringLiteral("Re&name File"), this);
  command2_->setObjectName(QStringLiteral("Command2"));
  placeTwips(command2_, 540, 7200, 1290, 495);

  cancelButton_ = new QPushButton(QStringLiteral("&Cancel"), this);
  cancelButton_->setObjectName(QStringLiteral("BTN_Cancel"));
  cancelButton_->setFont(managerFont(9.75));
  QPalette cp = cancelButton_->palette();
  cp.setColor(QPalette::Button, QColor(0, 255, 0));
  cancelButton_->setPalette(cp);
  cancelButton_->setAutoFillBackground(true);
  placeTwips(cancelButton_, 2745, 7200, 1128, 492);

  command1_ = new QPushButton(QStringLiteral("&OK"), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setFont(managerFont(9.75));
  placeTwips(command1_, 4725, 7155, 1095, 495);

  // Tab goes list, OK, Rename, Cancel, whatever order the widgets were created in.
  setTabOrder(file1_, command1_);
  setTabOrder(command1_, command2_);
  setTabOrder(command2_, cancelButton_);

  // Moving the current entry and a click both record the name in chosenFileName_, but a load or a
  // rename reads the name again through currentFileName.
  connect(file1_, &QListWidget::currentItemChanged, this,
          [this](QListWidgetItem* current, QListWidgetItem*) {
            if (current) chosenFileName_ = current->text();
          });
  connect(file1_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { if (item) chosenFileName_ = item->text(); });
  // A double click loads whatever is current and selected; the clicked item itself is not passed
  // on.
  connect(file1_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { loadChosenFile(); });
  connect(command1_, &QPushButton::clicked, this, &FileManager::loadChosenFile);
  connect(command2_, &QPushButton::clicked, this, &FileManager::renameChosenFile);
  connect(cancelButton_, &QPushButton::clicked, this, &FileManager::cancel);
  // The filter on each focusable child lets eventFilter act on Enter and Escape before the focused
  // widget does.
  for (QWidget* w : {static_cast<QWidget*>(file1_), static_cast<QWidget*>(command1_),
                     static_cast<QWidget*>(command2_), static_cast<QWidget*>(cancelButton_)})
    w->installEventFilter(this);
}

// Empty when nothing is current, or when the current entry is not selected, so a row that only has
// the cursor is not taken as a choice.
QString FileManager::currentFileName() const {
  const QListWidgetItem* item = file1_->currentItem();
  return item && item->isSelected() ? item->text() : QString();
}

// Selects the current entry so that currentFileName returns it; with no current entry nothing
// changes.
void FileManager::chooseCurrentEntry() {
  QListWidgetItem* item = file1_->currentItem();
  if (!item) return;
  item->setSelected(true);
  chosenFileName_ = item->text();
}

// keep is read before the clear below, which would lose it.
void FileManager::refreshList() {
  const QString keep = currentFileName();
  // Signals are blocked so that clearing and refilling do not pass through the currentItemChanged
  // handler and overwrite chosenFileName_.
  const QSignalBlocker block(file1_);
  file1_->clear();
  file1_->addItems(listFilesByPattern(folder_, pattern_));
  // Row -1 leaves nothing current; only the earlier entry, if it is still listed under exactly the
  // same name, becomes current again. Example: "abcd.bsv" was chosen and is gone from the folder,
  // so the list comes back with nothing current.
  file1_->setCurrentRow(-1);
  if (!keep.isEmpty()) {
    const auto found = file1_->findItems(keep, Qt::MatchExactly);
    if (!found.isEmpty()) file1_->setCurrentItem(found.first());
  }
}

// The base show handling runs on every show; the steps after it run on the first show only, since
// firstShown_ stays true for the window's life.
void FileManager::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  if (firstShown_) return;
  firstShown_ = true;
  centreOnScreen();
  // TestFileKey in the state is copied from the settings only when there are settings.
  if (ctx().settings) state().TestFileKey = ctx().settings->testFileKey;
  file1_->setFocus();
  // A missing folder only brings a notice; the window still shows whatever listFilesByPattern
  // returned for it.
  if (!QFileInfo(folder_).isDir())
    ctx().dialogs->notice(QStringLiteral("The folder of the test files is missing: ") + folder_);
}

// A window already closing takes no load, and the choice is read from the list again rather than
// from chosenFileName_.
void FileManager::loadChosenFile() {
  if (isClosing()) return;
  const QString name = currentFileName();
  if (name.isEmpty()) return;  // nothing chosen: the window stays as it is
  chosenFileName_ = name;

  // Both checks run before the reader, the second only when the first passes, so a refusal of
  // either leaves the state and the window as they were.
  SharedState& s = state();
  // Loading replaces the patient held now: neither a test in progress nor unsaved tests
  // are dropped without a word.
  if (!mayCancelTestInProgress(ctx()) || !mayClearUnsavedTests(ctx())) return;

  // chartKind is fixed from TestKind before the file is read and decides below whether the chart
  // targets are computed.
  const bool chartKind =
      s.TestKind == QLatin1String("Quor") || s.TestKind == QLatin1String("Velmo");
  const QString path = QDir(folder_).filePath(name);
  QString error;
  // A missing reader and a false return both end here with one notice: the reader's own message
  // when it gave one, otherwise the notice naming the file. By the TestFileReader contract a
  // failed read leaves the shared state as before, so nothing needs undoing.
  if (!reader_ || !reader_(ctx(), path, &error)) {
    ctx().dialogs->notice(error.isEmpty() ? invalidTestFileNotice(name) : error);
    return;
  }

  // Chart files set the chart's targets; a radial chart file ("Velmo") the radial ones.
  if (chartKind) CQpoints(s);
  // "Velmo" is also a chartKind, so it gets CQpoints and then CVpoints, in that order.
  if (s.TestKind == QLatin1String("Velmo")) CVpoints(s);
  // The bookkeeping gets the bare name as listed, while chosenFileName_ below takes the full path.
  applyLoadedFileBookkeeping(s, name);
  ++s.PatientLoadCount;
  markOwnTestFile(s, name);
  chosenFileName_ = path;
  // A patient dialog or test dialog still open shows the loaded patient from now on.
  ctx().windows->refreshWindows();
  // The refresh above runs first, so every open Form, "ptdata" included, already shows the loaded
  // patient when handOver brings "ptdata" forward.
  handOver(this, QStringLiteral("ptdata"), ShowMode::Modeless);
}

// The same entry checks as a load. The loop asks again after a refused or taken name and ends on
// Stop or after one rename attempt; a box closed without an answer gives an empty string through
// value_or, which decideRename stops on as too short.
void FileManager::renameChosenFile() {
  if (isClosing()) return;
  const QString oldName = currentFileName();
  if (oldName.isEmpty()) return;
  chosenFileName_ = oldName;

  const QString kind = state().TestKind;
  while (true) {
    InputRequest request;
    request.prompt = renamePrompt(oldName);
    request.title = QStringLiteral("Velmo EVU");
    request.proposed = oldName;
    const QString answer = ctx().dialogs->input(request).value_or(QString());

    // The entries are collected again each round for the duplicate check in decideRename.
    QStringList listed;
    for (int i = 0; i < file1_->count(); ++i) listed << file1_->item(i)->text();
    const QString target = renameTarget(answer, renameExtension(kind));
    // The disk is asked only for an answer long enough and a name bareFileNameProblem accepts, so
    // existingEntryName never sees a name decideRename stops or refuses anyway. Example: answer
    // "abc" is shorter than 4, so onDisk is false and the decision is Stop.
    const bool onDisk = answer.size() >= kMinimumNewNameLength &&
                        bareFileNameProblem(target).isEmpty() &&
                        !existingEntryName(folder_, target).isEmpty();
    const RenameDecision d = decideRename(answer, kind, listed, onDisk);
    switch (d.outcome) {
      case RenameDecision::Outcome::Stop: return;
      case RenameDecision::Outcome::Refused:
        ctx().dialogs->notice(refusedNameNotice(d.newName, d.problem));
        continue;
      case RenameDecision::Outcome::Exists:
        ctx().dialogs->notice(QString::fromLatin1(kRenameExistsNotice));
        continue;
      case RenameDecision::Outcome::Rename: break;
    }
    // QFile::rename never replaces an existing file.
    const QDir dir(folder_);
    if (!QFile::rename(dir.filePath(oldName), dir.filePath(d.newName)))
      ctx().dialogs->notice(renameFailedNotice(oldName, d.newName));
    // The list is rebuilt whether or not the rename worked, and unlike refreshList nothing is kept
    // current, since the old entry may be gone.
    const QSignalBlocker block(file1_);
    file1_->clear();
    file1_->addItems(listFilesByPattern(folder_, pattern_));
    file1_->setCurrentRow(-1);
    return;
  }
}

// Clearing chosenFileName_ first leaves no choice behind once the window has been cancelled.
void FileManager::cancel() {
  chosenFileName_.clear();
  close();
}

// Escape that reaches the window itself, not through a filtered child, also cancels.
void FileManager::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    cancel();
    return;
  }
  Form::keyPressEvent(event);
}

bool FileManager::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses are handled here; every other event goes to Form's filter.
  if (event->type() != QEvent::KeyPress) return Form::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  // Escape on any filtered child cancels and is consumed, so the child never sees it.
  if (key == Qt::Key_Escape) {
    cancel();
    return true;
  }
  if (watched == file1_) {
    // The key event is delivered to the list directly, so the list moves as it would without the
    // filter, and returning true keeps the same key from being delivered a second time.
    if (isListMove(key)) {
      // The list moves first; then the entry it stands on is the chosen one, also when
      // the key could not move it (the only entry, Home on the first), so that Enter
      // loads what the examiner sees marked.
      static_cast<QObject*>(file1_)->event(event);
      chooseCurrentEntry();
      return true;
    }
    // In the list, Enter loads, and Left and Right jump to the Rename and OK buttons, which sit
    // left and right below it.
    if (isEnter(key)) { loadChosenFile(); return true; }
    if (key == Qt::Key_Left) { command2_->setFocus(); return true; }
    if (key == Qt::Key_Right) { command1_->setFocus(); return true; }
  } else if (watched == command1_ && isEnter(key)) {
    // On a button, Enter acts like a click on that same button.
    loadChosenFile();
    return true;
  } else if (watched == command2_ && isEnter(key)) {
    renameChosenFile();
    return true;
  } else if (watched == cancelButton_ && isEnter(key)) {
    cancel();
    return true;
  }
  // Any other key, on any of the four widgets, goes to Form's filter unchanged.
  return Form::eventFilter(watched, event);
}

}  // namespace evu
