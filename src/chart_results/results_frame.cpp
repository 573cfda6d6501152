/*
 * The shared base of the results windows. The constructor sets up a white, titled window with a
 * close box. The builders create the common controls at design places in twips, and layoutPass
 * fits the window to the screen, centres it and then hands over to the subclass's layoutOwn. Keys
 * reach handleKey through the event filter that takeKeysFrom installs, or through keyPressEvent
 * when rules_.windowTakesKeys is set. Callbacks passed to commands, printing and leaving hold a
 * QPointer, because the window may be gone when they run. The note boxes are filled under filling_
 * so that the fill is not stored, while user edits go through storeNote.
 */
#include "chart_results/results_frame.h"

#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "chart_results/results_look.h"
#include "common/number_text.h"
#include "common/text_codec.h"
#include "shell/print_request.h"
#include "shell/resizer.h"

namespace evu {

namespace {

const QColor kGreyText(64, 64, 64);
const QColor kTeal(0, 128, 128);

}  // namespace

ResultsFrame::ResultsFrame(AppContext& ctx, const QString& formName, const QString& title, Rules rules)
    : Form(ctx, formName), rules_(rules) {
  // CustomizeWindowHint with only the title and close hints gives no minimise or maximise buttons.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(title);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  // Without autoFillBackground the white Window colour of the palette would not be painted behind
  // the controls.
  setAutoFillBackground(true);
}

// ---- building ----

void ResultsFrame::place(QWidget* w, const char* name, Place at) {
  w->setObjectName(QString::fromLatin1(name));
  placeTwips(w, at.left, at.top, at.width, at.height);
}

QFrame* ResultsFrame::raisedPanel(const char* name) {
  auto* f = new QFrame(this);
  f->setObjectName(QString::fromLatin1(name));
  f->setFrameStyle(QFrame::Panel | QFrame::Raised);
  f->setLineWidth(2);
  return f;
}

QLineEdit* ResultsFrame::nasalBox(const QColor& text) {
  auto* box = new QLineEdit(QStringLiteral("NASAL"), this);
  box->setObjectName(QStringLiteral("Text2"));
  box->setReadOnly(true);
  box->setAlignment(Qt::AlignCenter);
  box->setFocusPolicy(Qt::NoFocus);
  box->setTextMargins(0, 0, 0, 0);
  setDesignColours(box, text);
  return box;
}

QLabel* ResultsFrame::eyeCaption(const char* name, const QString& text, Place at) {
  auto* e = new QLabel(text, this);
  e->setAlignment(Qt::AlignCenter);
  setDesignColours(e, kGreyText, Qt::white);
  e->setFont(designFont("MS Sans Serif", 9.75));
  place(e, name, at);
  return e;
}

QGroupBox* ResultsFrame::dataFrame(Place at) {
  auto* frame = new QGroupBox(QStringLiteral("Test Data"), this);
  frame->setProperty("resizerContainer", true);
  frame->setFont(designFont("Times New Roman", 11.25, true));
  setDesignColours(frame, kTeal);
  place(frame, "Frame1", at);
  return frame;
}

QLabel* ResultsFrame::dataLabel(QGroupBox* frame, const char* name, Place at, double points, bool keepTwips) {
  auto* lb = new QLabel(frame);
  lb->setObjectName(QString::fromLatin1(name));
  lb->setFont(designFont("Tahoma", points));
  setDesignColours(lb, Qt::black);
  // The unrounded twips rectangle is kept as the designTwips property. The geometry is then set
  // directly rather than through place, because the parent here is the group box and not the
  // window.
  if (keepTwips) lb->setProperty("designTwips", QRectF(at.left, at.top, at.width, at.height));
  lb->setGeometry(rectFromTwips(at.left, at.top, at.width, at.height));
  return lb;
}

QLabel* ResultsFrame::helpHint(Place at, double points) {
  // The label is kept in hint_ so that printAs can take it off the page. helpHint must therefore
  // run before any print.
  hint_ = new QLabel(QStringLiteral("Press F1 For Help"), this);
  hint_->setFont(designFont("MS Sans Serif", points, true));
  setDesignColours(hint_, QColor(192, 0, 0), QColor(128, 255, 128));
  place(hint_, "Label1_0", at);
  return hint_;
}

QPushButton* ResultsFrame::exitButtonAt(const char* name, Place at) {
  // exit_ is used by takeKeysFrom, printAs, showEvent and the key filter. This builder must run
  // before any of them.
  exit_ = new QPushButton(QStringLiteral("E&xit"), this);
  exit_->setFont(designFont("MS Sans Serif", 9.75, true));
  exit_->setAutoDefault(true);
  place(exit_, name, at);
  connect(exit_, &QPushButton::clicked, this, [this]() { exitAsked(); });
  return exit_;
}

QPushButton* ResultsFrame::namePlate(const QString& text, Place at) {
  auto* plate = new QPushButton(text, this);
  plate->setFont(designFont("Georgia", 9.75));
  plate->setFocusPolicy(Qt::NoFocus);
  place(plate, "SSCommand1", at);
  return plate;
}

QLabel* ResultsFrame::emblem(Place at) {
  auto* logo = new QLabel(this);
  logo->setPixmap(resultsLogoPixmap());
  logo->setScaledContents(true);
  place(logo, "logo", at);
  return logo;
}

void ResultsFrame::noteBoxes(const NotePlace& diagnosis, const NotePlace& comment, const QColor& captionText,
                             const QColor& captionBack) {
  for (const NotePlace* n : {&diagnosis, &comment}) {
    auto* caption = new QLabel(n == &diagnosis ? QStringLiteral("Diagnosis:") : QStringLiteral("Comment:"), this);
    caption->setFont(designFont("Times New Roman", 11.25, true));
    setDesignColours(caption, captionText, captionBack);
    place(caption, n->captionName, n->caption);
  }
  // The captions are all created first and the boxes second. Diagnosis is created before Comment.
  for (const NotePlace* n : {&diagnosis, &comment}) {
    auto* box = new QPlainTextEdit(this);
    box->setTabChangesFocus(true);
    place(box, n->boxName, n->box);
    // textChanged also fires when showNotes calls setPlainText. noteChanged tells the two apart by
    // filling_.
    connect(box, &QPlainTextEdit::textChanged, this, [this, box]() { noteChanged(box); });
    (n == &diagnosis ? diagnosis_ : comment_) = box;
  }
}

void ResultsFrame::redLines(const char* viewName, Place view, const char* hospitalName, Place hospital,
                            const char* hospitalFamily) {
  auto line = [this](const char* name, Place at, const char* family) {
    auto* lb = new QLabel(this);
    lb->setFont(designFont(family, 11.25));
    setDesignColours(lb, QColor(255, 0, 0), Qt::white);
    place(lb, name, at);
    return lb;
  };
  viewLine_ = line(viewName, view, "Times New Roman");
  hospitalLine_ = line(hospitalName, hospital, hospitalFamily);
}

void ResultsFrame::takeKeysFrom(std::initializer_list<QWidget*> more) {
  // exit_, diagnosis_ and comment_ are dereferenced here. This call must therefore follow
  // exitButtonAt and noteBoxes.
  for (QWidget* w : {static_cast<QWidget*>(exit_), static_cast<QWidget*>(diagnosis_), static_cast<QWidget*>(comment_)})
    w->installEventFilter(this);
  for (QWidget* w : more) w->installEventFilter(this);
  setTabOrder(exit_, diagnosis_);
  setTabOrder(diagnosis_, comment_);
}

// ---- printing ----

void ResultsFrame::printAs(const QString& kind) {
  QList<QWidget*> offPage{exit_, hint_};
  for (QWidget* w : hiddenOnPage_) offPage << w;
  // The callback runs once the print window closes, and by then the results window may have been
  // deleted.
  QPointer<ResultsFrame> self(this);
  requestPrint(ctx(), this, kind, offPage, [self]() {
    if (!self) return;
    if (self->rules_.focusAfterPrint) self->exit_->setFocus();
    if (self->rules_.settleAfterPrint) self->ctx().app->processEvents();
  });
}

// ---- leaving ----

void ResultsFrame::askThenLeave() {
  QPointer<ResultsFrame> self(this);
  commands().leave([self]() {
    if (self) self->leave();
  });
}

bool ResultsFrame::queryClose() {
  // Only a close begun by leave() passes. Any other close is refused, and exitAsked is posted to
  // run after the close event returns, so the save question is asked first.
  if (leaving_) return true;
  QPointer<ResultsFrame> self(this);
  ctx().app->post([self]() {
    if (self) self->exitAsked();
  });
  return false;
}

// ---- layout ----

void ResultsFrame::showEvent(QShowEvent* e) {
  Form::showEvent(e);
  layoutPass();
  exit_->setFocus();
}

void ResultsFrame::resizeEvent(QResizeEvent* e) {
  Form::resizeEvent(e);
  // A resize before the first show is not laid out, because showEvent runs the pass then anyway.
  if (isVisible()) layoutPass();
}

QSize ResultsFrame::sizeOnScreen() const {
  // 0.81 of the screen's height, 1.34 times as wide.
  const SharedState& s = state();
  // Worked example: 200 mm tall at 56.7 twips/mm gives 0.81·200·56.7 = 9185.4 twips. At 15 twips
  // per pixel that is 612 px high and 1.34·612 ≈ 820 px wide.
  double heightTwips = s.ScreenHeightMm * 0.81 * s.TwipsPerMmY;
  // Writing the test as !(x > 0) also catches NaN, not only zero or negative heights.
  if (!(heightTwips > 0) && ctx().screen) heightTwips = 0.81 * ctx().screen->heightTwips();
  const int h = roundToInt32(heightTwips / twipsPerPxY());
  return {roundToInt32(1.34 * h), h};
}

void ResultsFrame::layoutPass() {
  // setFixedSize raises a resizeEvent that calls layoutPass again. inLayout_ stops that nested
  // pass.
  if (inLayout_) return;
  inLayout_ = true;
  ResizeForm(this, true);
  const QSize want = sizeOnScreen();
  if (want.height() > 0 && size() != want) {
    setFixedSize(want);
    // The form is rescaled a second time because its size has just changed.
    ResizeForm(this, true);
  }
  centreOnScreen();
  layoutOwn();
  inLayout_ = false;
}

int ResultsFrame::squareSide() const {
  const SharedState& s = state();
  // Worked example: a height of 200 mm at 3.78 px/mm gives a side of 378 px.
  double side = s.ScreenHeightMm * 0.5 * s.PxPerMmY;
  if (!(side > 0) && ctx().screen) side = ctx().screen->sizePx().height() * 0.5;
  return roundToInt32(side);
}

void ResultsFrame::placeSquarePictures(QWidget* left, QWidget* right, QFrame* leftFrame, QFrame* rightFrame,
                                       QLineEdit* nasal, int side) {
  // 30 pixels apart, each in a frame 10 pixels wider on every side.
  left->setGeometry(20, 15, side, side);
  // With a side of 378, the left picture spans x 20–398 and the right starts at 428, a 30 px gap.
  // The frames start at x 10 and 418.
  right->setGeometry(side + 50, 15, side, side);
  leftFrame->setGeometry(10, 5, side + 20, side + 20);
  rightFrame->setGeometry(side + 40, 5, side + 20, side + 20);
  // The box is centred horizontally, nudged 5 px left, and placed at height/2.8, which is above
  // the vertical middle.
  nasal->move(static_cast<int>((width() - nasal->width()) / 2.0 - 5),
              static_cast<int>((height() - nasal->height()) / 2.8));
  // raise keeps the box drawn over the frames it overlaps.
  nasal->raise();
}

void ResultsFrame::widenToText(QWidget* box, const QString& text, int margin) {
  const int need = box->fontMetrics().horizontalAdvance(text) + margin;
  if (need <= box->width()) return;
  const QRect g = box->geometry();
  // Worked example: a box at x 100 with width 80 that needs 100 px has its centre at Qt's x 139.
  // It becomes x 89 with width 100, keeping its top and height.
  box->setGeometry(g.center().x() - need / 2, g.y(), need, g.height());
}

// ---- notes ----

void ResultsFrame::showNotes() {
  const SharedState& s = state();
  // The rule decides which box holds NoteA. noteChanged uses the same rule, so a note is stored
  // back into the field it was read from.
  QPlainTextEdit* noteA = rules_.diagnosisHoldsNoteA ? diagnosis_ : comment_;
  QPlainTextEdit* noteB = rules_.diagnosisHoldsNoteA ? comment_ : diagnosis_;
  // Filling the note boxes is no edit.
  filling_ = true;
  const int col = s.ShownTestIndex;
  noteA->setPlainText(noteBoxText(s.TestInfo.get(s.TestInfo.NoteA, col)));
  noteB->setPlainText(noteBoxText(s.TestInfo.get(s.TestInfo.NoteB, col)));
  filling_ = false;

  // When Shrink yields nothing, the line is cleared.
  viewLine_->setText(Shrink(s.EncodedViewLabel).value_or(QString()));
  hospitalLine_->setText(s.HospitalName);
}

void ResultsFrame::noteChanged(QPlainTextEdit* box) {
  if (filling_) return;
  SharedState& s = state();
  // Under this rule, edits made while the shown index is outside 0..TestCount−1 are not stored
  // anywhere.
  if (rules_.notesOnHeldTestOnly && (s.ShownTestIndex < 0 || s.ShownTestIndex >= s.TestCount)) return;
  // This is true for the Diagnosis box when it holds NoteA, and for the Comment box when it does
  // not.
  const bool noteA = (box == diagnosis_) == rules_.diagnosisHoldsNoteA;
  storeNote(s, noteA, box->toPlainText(), rules_.notesUnsaved);
}

// ---- keys ----

bool ResultsFrame::isCommandKey(int key) const {
  switch (key) {
    case Qt::Key_F1: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home:
    case Qt::Key_End: case Qt::Key_Insert: case Qt::Key_F9: case Qt::Key_F10:
      return true;
    case Qt::Key_F7:
      return rules_.f7Key;
    default:
      return false;
  }
}

bool ResultsFrame::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return Form::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  // This rule resets LineBreak on every key press in a watched control, including keys that are
  // not commands.
  if (rules_.anyKeyResetsLineBreak) state().LineBreak = QStringLiteral("\r\n");
  if (isCommandKey(key)) {
    handleKey(key);
    // Command keys are consumed, so the control never sees them (for example, Page Up in a note
    // box).
    return true;
  }
  if (key == Qt::Key_Escape) {
    // Escape leaves from the exit button and the note boxes; elsewhere it does nothing.
    if (watched == exit_ || watched == diagnosis_ || watched == comment_) exitAsked();
    // Escape is consumed on every watched control, even where it does not lead to leaving.
    return true;
  }
  return Form::eventFilter(watched, event);
}

void ResultsFrame::handleKey(int key) {
  // handleKey itself resets LineBreak, so command keys reset it whatever the rules say.
  state().LineBreak = QStringLiteral("\r\n");
  const ResultCommands cmd = commands();
  QPointer<ResultsFrame> self(this);
  // moveTo is called only if the window still exists when the command decides which test to show.
  const auto show = [self](int index) {
    if (self) self->moveTo(index);
  };
  switch (key) {
    case Qt::Key_F1: cmd.help(helpLines()); break;
    case Qt::Key_PageUp: cmd.move(MoveKind::PageUp, show); break;
    case Qt::Key_PageDown: cmd.move(MoveKind::PageDown, show); break;
    case Qt::Key_Home: cmd.move(MoveKind::Home, show); break;
    case Qt::Key_End: cmd.move(MoveKind::End, show); break;
    case Qt::Key_Insert: cmd.insert(rules_.insert, show); break;
    case Qt::Key_F7: switchView(); break;
    case Qt::Key_F9: printPage(); break;
    case Qt::Key_F10:
      cmd.save([self]() {
        if (self) self->showSaved();
      });
      break;
    default: break;
  }
}

void ResultsFrame::keyPressEvent(QKeyEvent* e) {
  // Unless the window takes keys itself, key presses that reach it go to the default handling.
  if (!rules_.windowTakesKeys) {
    Form::keyPressEvent(e);
    return;
  }
  state().LineBreak = QStringLiteral("\r\n");
  if (isCommandKey(e->key())) {
    handleKey(e->key());
    return;
  }
  if (e->key() == Qt::Key_Escape) return;  // the window itself does not leave on Escape
  Form::keyPressEvent(e);
}

}  // namespace evu
