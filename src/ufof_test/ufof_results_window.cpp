#include "ufof_test/ufof_results_window.h"

#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "shell/leave_rules.h"
#include "chart_results/result_commands.h"
#include "chart_results/result_rules.h"
#include "chart_results/results_look.h"
#include "common/number_text.h"
#include "common/text_codec.h"
#include "shell/print_request.h"
#include "shell/resizer.h"
#include "ufof_test/ufof_drawing.h"
#include "ufof_test/ufof_results_rules.h"

namespace evu {

namespace {

// Design client size of the window, in twips.
constexpr double kDesignWidthTwips = 15675;
constexpr double kDesignHeightTwips = 11220;
// What a picture says when it has no points to show: dark red, at its top left.
const QColor kNoticeColour(160, 0, 0);

bool isNavigationKey(int key) {
  switch (key) {
    case Qt::Key_F1: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home:
    case Qt::Key_End: case Qt::Key_Insert: case Qt::Key_F9: case Qt::Key_F10:
      return true;
    default:
      return false;
  }
}

void printNotice(Canvas& pic, const QString& text) {
  if (text.isEmpty()) return;
  const QFont kept = pic.font();
  QFont f = designFont("Tahoma", 9, true);
  pic.setFont(f);
  pic.setForeColor(kNoticeColour);
  pic.setDrawMode(DrawMode::CopyPen);
  pic.setCurrent(8, 6);
  pic.print(text);
  pic.setFont(kept);
}

}  // namespace

UfofResultsWindow::UfofResultsWindow(AppContext& ctx) : Form(ctx, QStringLiteral("DUFOF")) {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Velmo EVU - Uniocular Field of Fixation (UFOF)"));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);
  buildControls();
  resizeTwips(kDesignWidthTwips, kDesignHeightTwips);
}

void UfofResultsWindow::buildControls() {
  auto place = [this](QWidget* w, const char* name, double l, double t, double wd, double h) {
    w->setObjectName(QString::fromLatin1(name));
    placeTwips(w, l, t, wd, h);
  };
  auto panel = [this](const char* name) {
    auto* f = new QFrame(this);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameStyle(QFrame::Panel | QFrame::Raised);
    f->setLineWidth(2);
    // Placed by the layout, not scaled from a design place.
    f->setProperty("resizerSkip", true);
    return f;
  };
  ssPanel1_ = panel("SSPanel1");
  ssPanel2_ = panel("SSPanel2");

  auto picture = [this](const char* name, Canvas* canvas) {
    auto* v = new CanvasView(this);
    v->setObjectName(QString::fromLatin1(name));
    v->setCanvas(canvas);
    v->setFocusPolicy(Qt::ClickFocus);
    v->setProperty("resizerSkip", true);
    v->installEventFilter(this);
    return v;
  };
  picCourt_ = picture("PicCourt", &picCourtCanvas_);
  picture1_ = picture("Picture1", &picture1Canvas_);

  text2_ = new QLineEdit(QStringLiteral("NASAL"), this);
  text2_->setObjectName(QStringLiteral("Text2"));
  text2_->setReadOnly(true);
  text2_->setAlignment(Qt::AlignCenter);
  text2_->setFocusPolicy(Qt::NoFocus);
  text2_->setTextMargins(0, 0, 0, 0);
  text2_->setProperty("resizerSkip", true);
  setDesignColours(text2_, Qt::black);
  text2_->resize(pxX(735), pxY(285));

  auto eyeCaption = [this, &place](const char* name, const QString& text, double l, double t, double w, double h) {
    auto* e = new QLabel(text, this);
    e->setAlignment(Qt::AlignCenter);
    setDesignColours(e, QColor(64, 64, 64), Qt::white);
    e->setFont(designFont("MS Sans Serif", 9.75));
    place(e, name, l, t, w, h);
    return e;
  };
  text4_ = eyeCaption("Text4", QStringLiteral("RIGHT EYE"), 3330, 7710, 1095, 285);
  text3_ = eyeCaption("Text3", QStringLiteral("LEFT EYE"), 11010, 7740, 1215, 255);

  frame_ = new QGroupBox(QStringLiteral("Test Data"), this);
  frame_->setProperty("resizerContainer", true);
  frame_->setFont(designFont("Times New Roman", 11.25, true));
  setDesignColours(frame_, QColor(0, 128, 128));
  place(frame_, "Frame1", 285, 8085, 6375, 2865);
  auto dataLabel = [this](const char* name, double l, double t, double w) {
    auto* lb = new QLabel(frame_);
    lb->setObjectName(QString::fromLatin1(name));
    lb->setFont(designFont("Tahoma", 9.75));
    setDesignColours(lb, Qt::black);
    lb->setProperty("designTwips", QRectF(l, t, w, 300));
    lb->setGeometry(rectFromTwips(l, t, w, 300));
    return lb;
  };
  label3_ = dataLabel("Label3", 240, 510, 1860);
  label4_ = dataLabel("Label4", 2115, 510, 3810);
  label7_ = dataLabel("Label7", 240, 870, 2950);
  label5_ = dataLabel("Label5", 240, 1230, 2950);
  label6_ = dataLabel("Label6", 240, 1590, 2950);
  label8_ = dataLabel("Label8", 240, 1950, 2950);
  label12_ = dataLabel("Label12", 240, 2310, 2950);
  label11_0_ = dataLabel("Label11_0", 3240, 900, 3050);
  label10_ = dataLabel("Label10", 3240, 1230, 3050);
  label9_ = dataLabel("Label9", 3240, 1590, 3050);
  label15_ = dataLabel("Label15", 3240, 1965, 3050);
  label14_ = dataLabel("Label14", 3240, 2310, 3050);

  auto noteCaption = [this, &place](const char* name, const QString& text, double l, double t, double w, double h) {
    auto* lb = new QLabel(text, this);
    lb->setFont(designFont("Times New Roman", 11.25, true));
    setDesignColours(lb, QColor(0, 128, 128), Qt::white);
    place(lb, name, l, t, w, h);
  };
  noteCaption("Label11_1", QStringLiteral("Diagnosis:"), 6900, 8145, 1455, 255);
  noteCaption("Label1_1", QStringLiteral("Comment:"), 10635, 8145, 1215, 255);
  text5_ = new QPlainTextEdit(this);
  text5_->setTabChangesFocus(true);
  place(text5_, "Text5", 6900, 8460, 3255, 1215);
  text1_ = new QPlainTextEdit(this);
  text1_->setTabChangesFocus(true);
  place(text1_, "Text1", 10635, 8460, 3255, 1215);
  connect(text1_, &QPlainTextEdit::textChanged, this, [this]() { noteChanged(text1_, true); });
  connect(text5_, &QPlainTextEdit::textChanged, this, [this]() { noteChanged(text5_, false); });

  auto redLabel = [this, &place](const char* name, double l, double t, double w, double h) {
    auto* lb = new QLabel(this);
    lb->setFont(designFont("Times New Roman", 11.25));
    setDesignColours(lb, QColor(255, 0, 0), Qt::white);
    place(lb, name, l, t, w, h);
    return lb;
  };
  label13_ = redLabel("Label13", 6900, 9765, 3975, 300);
  label2_ = redLabel("Label2", 6900, 10125, 3975, 285);

  auto* plate = new QPushButton(QStringLiteral("Uni-ocular Field of Fixation (UFOF)"), this);
  plate->setFont(designFont("Georgia", 9.75));
  plate->setFocusPolicy(Qt::NoFocus);
  place(plate, "SSCommand1", 6855, 10530, 3585, 390);

  label1_0_ = new QLabel(QStringLiteral("Press F1 For Help"), this);
  label1_0_->setFont(designFont("MS Sans Serif", 9.75, true));
  setDesignColours(label1_0_, QColor(192, 0, 0), QColor(128, 255, 128));
  place(label1_0_, "Label1_0", 12150, 10155, 1695, 255);

  command3D1_ = new QPushButton(QStringLiteral("E&xit"), this);
  command3D1_->setFont(designFont("MS Sans Serif", 9.75, true));
  command3D1_->setAutoDefault(true);
  place(command3D1_, "Command3D1", 14310, 8520, 1035, 1035);
  connect(command3D1_, &QPushButton::clicked, this, &UfofResultsWindow::CloseResults);

  auto* logo = new QLabel(this);
  logo->setPixmap(resultsLogoPixmap());
  logo->setScaledContents(true);
  place(logo, "logo", 14400, 9840, 960, 1050);

  for (QWidget* w : std::initializer_list<QWidget*>{command3D1_, text1_, text5_}) w->installEventFilter(this);
  setTabOrder(command3D1_, text5_);
  setTabOrder(text5_, text1_);
}

void UfofResultsWindow::showEvent(QShowEvent* e) {
  Form::showEvent(e);
  layoutPass();
  command3D1_->setFocus();
}

void UfofResultsWindow::resizeEvent(QResizeEvent* e) {
  Form::resizeEvent(e);
  if (isVisible()) layoutPass();
}

void UfofResultsWindow::layoutPass() {
  if (inLayout_) return;
  inLayout_ = true;
  SharedState& s = state();
  ResizeForm(this, true);

  // 0.81 of the screen's height, 1.34 times as wide, centred.
  double heightTwips = s.ScreenHeightMm * 0.81 * s.TwipsPerMmY;
  if (!(heightTwips > 0) && ctx().screen) heightTwips = 0.81 * ctx().screen->heightTwips();
  const int h = roundToInt32(heightTwips / twipsPerPxY());
  const int w = roundToInt32(1.34 * h);
  if (h > 0 && size() != QSize(w, h)) {
    setFixedSize(w, h);
    ResizeForm(this, true);
  }
  centreOnScreen();

  // Two square pictures half the screen's height, the court at half size, each in a
  // 10-pixel frame, 50 pixels apart.
  double side = s.ScreenHeightMm * 0.5 * s.PxPerMmY;
  if (!(side > 0) && ctx().screen) side = ctx().screen->sizePx().height() * 0.5;
  const int S = std::max(1, roundToInt32(side));
  picCourt_->setGeometry(20, 15, S, S);
  picture1_->setGeometry(S + 50, 15, S, S);
  ssPanel1_->setGeometry(10, 5, S + 20, S + 20);
  ssPanel2_->setGeometry(S + 40, 5, S + 20, S + 20);
  const int need = text2_->fontMetrics().horizontalAdvance(text2_->text()) + 10;
  if (need > text2_->width()) text2_->resize(need, text2_->height());
  text2_->move(static_cast<int>((width() - text2_->width()) / 2.0 - 5),
               static_cast<int>((height() - text2_->height()) / 2.8));
  text2_->raise();

  ShowTestData();
  drawGridsIfNeeded(S);
  drawShownTest();
  inLayout_ = false;
}

void UfofResultsWindow::drawGridsIfNeeded(int side) {
  if (gridsDrawn_ != 0 && gridSide_ == side) return;
  picCourtCanvas_.resize(QSize(side, side));
  CircleGridRt(picCourtCanvas_);
  picture1Canvas_.resize(QSize(side, side));
  CircleGridLt(picture1Canvas_);
  gridDrawCount_ += 2;
  gridSide_ = side;
  gridsDrawn_ = -1;
}

void UfofResultsWindow::drawShownTest() {
  const SharedState& s = state();
  // Every pass starts from the grids alone, so the data appear once.
  picCourtCanvas_.cls();
  picture1Canvas_.cls();
  rightNotice_.clear();
  leftNotice_.clear();
  if (!ufofShownTestHeld(s)) {
    // A test index that names no test held: the grids alone, and the pictures say why.
    rightNotice_ = leftNotice_ = ufofNothingToDrawText(s, false);
  } else {
    const QString mode = s.TestInfo.get(s.TestInfo.Mode, s.ShownTestIndex);
    bool right = true, left = true;
    if (mode == QLatin1String("FF")) {
      right = DrawRt(picCourtCanvas_, s);
      left = DrawLt(picture1Canvas_, s);
    } else if (mode == QLatin1String("NC")) {
      const NewcastleDrawn d = NewCT(picCourtCanvas_, picture1Canvas_, s);
      right = d.right;
      left = d.left;
    }
    rightNotice_ = ufofNothingToDrawText(s, right);
    leftNotice_ = ufofNothingToDrawText(s, left);
  }
  printNotice(picCourtCanvas_, rightNotice_);
  printNotice(picture1Canvas_, leftNotice_);
  picCourt_->pictureChanged();
  picture1_->pictureChanged();
}

void UfofResultsWindow::ShowTestData() {
  SharedState& s = state();
  stampTestingTime(s, ctx().clock->secondsSinceMidnight(), UnsavedFlag::Field);
  const UfofHeader h = ufofHeader(s);
  label3_->setText(h.patientCaption);
  label4_->setText(h.patientName);
  label7_->setText(h.fileNumber);
  label5_->setText(h.dateOfBirth);
  label6_->setText(h.sex);
  label8_->setText(h.examiner);
  label12_->setText(h.fileName);
  label11_0_->setText(h.testNumber);
  label10_->setText(h.testDate);
  label9_->setText(h.testTime);
  label15_->setText(h.testType);
  label14_->setText(h.targetColour);

  // Filling the note boxes is no edit.
  filling_ = true;
  const int col = s.ShownTestIndex;
  text1_->setPlainText(noteBoxText(s.TestInfo.get(s.TestInfo.NoteA, col)));
  text5_->setPlainText(noteBoxText(s.TestInfo.get(s.TestInfo.NoteB, col)));
  filling_ = false;

  label13_->setText(Shrink(s.EncodedViewLabel).value_or(QString()));
  label2_->setText(s.HospitalName);
}

void UfofResultsWindow::RedrawTest() {
  ShowTestData();
  drawShownTest();
}

void UfofResultsWindow::refreshFromState() {
  if (isVisible() && !isClosing()) RedrawTest();
}

void UfofResultsWindow::noteChanged(QPlainTextEdit* box, bool comment) {
  if (filling_) return;
  SharedState& s = state();
  // A note belongs to a test held; typed on a test index that names none, it is kept
  // nowhere.
  if (!ufofShownTestHeld(s)) return;
  storeNote(s, comment, box->toPlainText(), UnsavedFlag::Field);
}

bool UfofResultsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return Form::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  state().LineBreak = QStringLiteral("\r\n");
  if (isNavigationKey(key)) {
    ResultKeyDown(key);
    return true;
  }
  if (key == Qt::Key_Escape) {
    // Escape leaves from the exit button and the note boxes only.
    if (watched == command3D1_ || watched == text1_ || watched == text5_) CloseResults();
    return true;
  }
  return Form::eventFilter(watched, event);
}

void UfofResultsWindow::keyPressEvent(QKeyEvent* e) {
  state().LineBreak = QStringLiteral("\r\n");
  if (isNavigationKey(e->key())) {
    ResultKeyDown(e->key());
    return;
  }
  if (e->key() == Qt::Key_Escape) return;  // the window itself does not leave on Escape
  Form::keyPressEvent(e);
}

ResultCommands UfofResultsWindow::commands() {
  ResultCommands cmd{ctx(), kUfofNoticeTitle, QStringLiteral("SaveBSV2")};
  cmd.questionTitle = kUfofQuestionTitle;
  cmd.unsaved = UnsavedFlag::Field;
  // The field file holds every test as it stands, an unfinished newest one included.
  cmd.savesAnyState = true;
  cmd.leavesOnlyWhenSaved = true;
  return cmd;
}

void UfofResultsWindow::ResultKeyDown(int key) {
  state().LineBreak = QStringLiteral("\r\n");
  const ResultCommands cmd = commands();
  QPointer<UfofResultsWindow> self(this);
  const auto show = [self](int index) {
    if (self) self->moveTo(index);
  };
  switch (key) {
    case Qt::Key_F1: cmd.help(ufofHelpLines()); break;
    case Qt::Key_PageUp: cmd.move(MoveKind::PageUp, show); break;
    case Qt::Key_PageDown: cmd.move(MoveKind::PageDown, show); break;
    case Qt::Key_Home: cmd.move(MoveKind::Home, show); break;
    case Qt::Key_End: cmd.move(MoveKind::End, show); break;
    case Qt::Key_Insert: cmd.insert(InsertPolicy::ShowAnyTest, show); break;
    case Qt::Key_F9: PrForm(); break;
    case Qt::Key_F10:
      cmd.save([self]() {
        // The file name follows a save at once.
        if (self) self->label12_->setText(ufofFileNameLine(self->state()));
      });
      break;
    default: break;
  }
}

void UfofResultsWindow::moveTo(int index) {
  state().ShownTestIndex = index;
  RedrawTest();
}

void UfofResultsWindow::setPrintingControlsVisible(bool visible) {
  command3D1_->setVisible(visible);
  label1_0_->setVisible(visible);
}

void UfofResultsWindow::PrForm() {
  // The page shows the window without its exit button and the help hint.
  setPrintingControlsVisible(false);
  ctx().app->processEvents();
  QPointer<UfofResultsWindow> self(this);
  requestPrint(ctx(), this, QStringLiteral("UFF"), [self]() {
    if (!self) return;
    self->setPrintingControlsVisible(true);
    self->command3D1_->setFocus();
    self->ctx().app->processEvents();
  });
}

void UfofResultsWindow::CloseResults() {
  if (leaving_ || isClosing()) return;
  // The window closes once the file is really saved; a cancelled or failed save leaves
  // it open with the changes still unsaved.
  QPointer<UfofResultsWindow> self(this);
  commands().leave([self]() {
    if (self) self->leave();
  });
}

void UfofResultsWindow::leave() {
  leaving_ = true;
  gridsDrawn_ = 0;
  handOver(this, menuAfterResults(state(), true));
}

bool UfofResultsWindow::queryClose() {
  if (leaving_) return true;
  // The close box leaves the way the exit button does, save question included.
  QPointer<UfofResultsWindow> self(this);
  ctx().app->post([self]() {
    if (self) self->CloseResults();
  });
  return false;
}

}  // namespace evu
