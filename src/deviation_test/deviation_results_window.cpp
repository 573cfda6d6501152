#include "deviation_test/deviation_results_window.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "shell/leave_rules.h"
#include "chart_results/result_rules.h"
#include "chart_results/results_look.h"
#include "common/number_text.h"
#include "common/text_codec.h"
#include "shell/print_request.h"
#include "shell/resizer.h"

namespace evu {

namespace {

const QString kTitle = QStringLiteral("EVU - Torsion");
// Design client size of the window, in twips.
constexpr double kDesignWidthTwips = 15660;
constexpr double kDesignHeightTwips = 11565;
const QColor kGreyText(64, 64, 64);
const QColor kTeal(0, 128, 128);

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

}  // namespace

DeviationResultsWindow::DeviationResultsWindow(AppContext& ctx) : Form(ctx, QStringLiteral("DTorsion7")) {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Velmo EVU - Torsion and Deviation Measurements"));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);
  buildControls();
  resizeTwips(kDesignWidthTwips, kDesignHeightTwips);
}

void DeviationResultsWindow::buildControls() {
  auto place = [this](QWidget* w, const char* name, double l, double t, double wd, double h) {
    w->setObjectName(QString::fromLatin1(name));
    placeTwips(w, l, t, wd, h);
  };

  auto panel = [this, &place](const char* name, double l) {
    auto* f = new QFrame(this);
    f->setFrameStyle(QFrame::Panel | QFrame::Raised);
    f->setLineWidth(2);
    setDesignColours(f, palette().color(QPalette::WindowText), QColor(192, 192, 192));
    place(f, name, l, 75, 7560, 7560);
    return f;
  };
  ssPanel1_ = panel("SSPanel1", 150);
  ssPanel2_ = panel("SSPanel2", 7800);

  auto box = [this, &place](const char* name, double l) {
    auto* b = new ChartPicture(this);
    b->setFrameStyle(QFrame::NoFrame);
    b->setFocusPolicy(Qt::ClickFocus);
    b->setFont(designFont("Tahoma", 8.25));
    place(b, name, l, 225, 7260, 7260);
    return b;
  };
  picCourt_ = box("PicCourt", 300);
  picture1_ = box("Picture1", 7950);

  text2_ = new QLineEdit(QStringLiteral("NASAL"), this);
  text2_->setReadOnly(true);
  text2_->setAlignment(Qt::AlignCenter);
  text2_->setFocusPolicy(Qt::NoFocus);
  text2_->setTextMargins(0, 0, 0, 0);
  setDesignColours(text2_, kGreyText);
  place(text2_, "Text2", 7455, 4005, 735, 285);

  auto eyeCaption = [this, &place](const char* name, const QString& text, double l) {
    auto* e = new QLabel(text, this);
    e->setAlignment(Qt::AlignCenter);
    e->setFont(designFont("MS Sans Serif", 9.75));
    setDesignColours(e, kGreyText, Qt::white);
    place(e, name, l, 7875, 2535, 285);
    return e;
  };
  text4_ = eyeCaption("Text4", QStringLiteral("RIGHT EYE - Fixing OS"), 2700);
  text3_ = eyeCaption("Text3", QStringLiteral("LEFT EYE - Fixing OD"), 10350);

  frame_ = new QGroupBox(QStringLiteral("Test Data"), this);
  frame_->setProperty("resizerContainer", true);
  frame_->setFont(designFont("Times New Roman", 11.25, true));
  setDesignColours(frame_, kTeal);
  place(frame_, "Frame1", 360, 8520, 6375, 2865);
  auto dataLabel = [this](const char* name, double l, double t, double w) {
    auto* lb = new QLabel(frame_);
    lb->setObjectName(QString::fromLatin1(name));
    lb->setFont(designFont("Tahoma", 9));
    setDesignColours(lb, Qt::black);
    lb->setGeometry(rectFromTwips(l, t, w, 300));
    lb->setProperty("designTwips", QRectF(l, t, w, 300));
    return lb;
  };
  label3_ = dataLabel("Label3", 240, 510, 1815);
  label4_ = dataLabel("Label4", 2115, 510, 4080);
  label7_ = dataLabel("Label7", 240, 870, 2940);
  label11_0_ = dataLabel("Label11_0", 3240, 900, 3000);
  label5_ = dataLabel("Label5", 240, 1230, 2940);
  label10_ = dataLabel("Label10", 3240, 1230, 3000);
  label6_ = dataLabel("Label6", 240, 1590, 2940);
  label9_ = dataLabel("Label9", 3240, 1590, 3000);
  label8_ = dataLabel("Label8", 240, 1950, 2940);
  label15_ = dataLabel("Label15", 3240, 1965, 3000);
  label12_ = dataLabel("Label12", 240, 2310, 2940);
  label14_ = dataLabel("Label14", 3240, 2310, 3000);

  auto noteCaption = [this, &place](const char* name, const QString& text, double l, double w) {
    auto* lb = new QLabel(text, this);
    lb->setFont(designFont("Times New Roman", 11.25, true));
    setDesignColours(lb, kTeal, Qt::white);
    place(lb, name, l, 8520, w, 285);
  };
  noteCaption("Label11_1", QStringLiteral("Diagnosis:"), 7080, 1455);
  noteCaption("Label1_1", QStringLiteral("Comment:"), 10680, 1215);

  text5_ = new QPlainTextEdit(this);
  text5_->setTabChangesFocus(true);
  place(text5_, "Text5", 7080, 8880, 3255, 1215);
  text1_ = new QPlainTextEdit(this);
  text1_->setTabChangesFocus(true);
  place(text1_, "Text1", 10680, 8880, 3255, 1215);
  connect(text1_, &QPlainTextEdit::textChanged, this, [this]() { noteChanged(text1_, true); });
  connect(text5_, &QPlainTextEdit::textChanged, this, [this]() { noteChanged(text5_, false); });

  label1_0_ = new QLabel(QStringLiteral("Press F1 For Help"), this);
  label1_0_->setAlignment(Qt::AlignCenter);
  label1_0_->setFont(designFont("MS Sans Serif", 9.75, true));
  setDesignColours(label1_0_, QColor(192, 0, 0), QColor(128, 255, 128));
  place(label1_0_, "Label1_0", 13800, 8400, 1455, 255);

  command3D1_ = new QPushButton(QStringLiteral("E&xit"), this);
  command3D1_->setFont(designFont("MS Sans Serif", 9.75, true));
  command3D1_->setAutoDefault(true);
  place(command3D1_, "Command3D1", 14220, 8865, 1035, 1035);
  connect(command3D1_, &QPushButton::clicked, this, &DeviationResultsWindow::exitWindow);

  auto redLabel = [this, &place](const char* name, double t, double h) {
    auto* lb = new QLabel(this);
    lb->setFont(designFont("Times New Roman", 11.25));
    setDesignColours(lb, QColor(255, 0, 0), Qt::white);
    place(lb, name, 7080, t, 3975, h);
    return lb;
  };
  label13_ = redLabel("Label13", 10200, 255);
  label2_ = redLabel("Label2", 10560, 270);

  auto* plate = new QPushButton(QStringLiteral("Deviation and Torsion"), this);
  plate->setFont(designFont("Georgia", 9.75));
  plate->setFocusPolicy(Qt::NoFocus);
  place(plate, "SSCommand1", 7080, 10920, 3675, 390);

  auto* logo = new QLabel(this);
  logo->setPixmap(resultsLogoPixmap());
  logo->setScaledContents(true);
  place(logo, "logo", 14310, 10215, 960, 1050);

  // One key table for the window, the exit button, both chart boxes and both notes.
  for (QWidget* w : std::initializer_list<QWidget*>{this, command3D1_, picCourt_, picture1_, text1_, text5_})
    w->installEventFilter(this);
  setTabOrder(command3D1_, text5_);
  setTabOrder(text5_, text1_);
}

void DeviationResultsWindow::showEvent(QShowEvent* e) {
  Form::showEvent(e);
  layoutPass();
}

void DeviationResultsWindow::resizeEvent(QResizeEvent* e) {
  Form::resizeEvent(e);
  if (isVisible()) layoutPass();
}

void DeviationResultsWindow::layoutPass() {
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

  // Two square chart boxes of half the screen's height, 30 pixels apart, each framed.
  double side = s.ScreenHeightMm * 0.5 * s.PxPerMmY;
  if (!(side > 0) && ctx().screen) side = ctx().screen->sizePx().height() * 0.5;
  const int S = roundToInt32(side);
  picCourt_->setGeometry(20, 15, S, S);
  picture1_->setGeometry(S + 50, 15, S, S);
  ssPanel1_->setGeometry(10, 5, S + 20, S + 20);
  ssPanel2_->setGeometry(S + 40, 5, S + 20, S + 20);
  text2_->move(static_cast<int>((width() - text2_->width()) / 2.0 - 5),
               static_cast<int>((height() - text2_->height()) / 2.8));
  text2_->raise();

  // The eye captions centred under their boxes, one caption height below them. The
  // stand-in fonts are a little wider than the design's: a caption grows to its text.
  for (QLabel* caption : {text3_, text4_}) {
    const ChartPicture* under = caption == text3_ ? picture1_ : picCourt_;
    const int need = caption->fontMetrics().horizontalAdvance(caption->text()) + 6;
    const int cw = std::max(caption->width(), need);
    caption->setGeometry(under->x() + under->width() / 2 - cw / 2, under->y() + under->height() + caption->height(), cw,
                         caption->height());
  }
  {
    const int need = text2_->fontMetrics().horizontalAdvance(text2_->text()) + 10;
    if (need > text2_->width()) {
      const QRect g = text2_->geometry();
      text2_->setGeometry(g.center().x() - need / 2, g.y(), need, g.height());
    }
  }
  {
    // The help hint keeps its right edge and grows to the left.
    const int need = label1_0_->fontMetrics().horizontalAdvance(label1_0_->text()) + 8;
    if (need > label1_0_->width()) {
      const QRect g = label1_0_->geometry();
      label1_0_->setGeometry(g.right() + 1 - need, g.y(), need, g.height());
    }
  }

  redrawResults();
  inLayout_ = false;
}

void DeviationResultsWindow::redrawResults() {
  SharedState& s = state();
  // Only an existing test is shown.
  if (s.TestCount > 0 && (s.ShownTestIndex < 0 || s.ShownTestIndex >= s.TestCount))
    s.ShownTestIndex = std::clamp(s.ShownTestIndex, 0, s.TestCount - 1);
  showTestData();
  drawCharts();
  command3D1_->setFocus();
}

void DeviationResultsWindow::drawCharts() {
  const SharedState& s = state();
  const DeviationGrid grid = deviationGridFor(s.TestInfo.get(s.TestInfo.Mode, s.ShownTestIndex));
  if (grid == DeviationGrid::Curved) {
    // Both boxes write the curved charts' readouts at 10 points, and keep that size for
    // a circular chart shown after it while the window stays open.
    rightStyle_.fontPoints = 10;
    leftStyle_.fontPoints = 10;
  }
  drawChart(picCourt_, rightStyle_, true, grid);
  drawChart(picture1_, leftStyle_, false, grid);
}

void DeviationResultsWindow::drawChart(ChartPicture* box, BoxStyle& style, bool rightEye, DeviationGrid grid) {
  const SharedState& s = state();
  (grid == DeviationGrid::Circular ? circularGrid_ : curvedGrid_).restore(*box);
  DeviationChartLook look;
  look.font = box->font();
  if (style.fontPoints) look.font.setPointSizeF(*style.fontPoints);
  look.curvedMarkFill = style.markFill;
  drawDeviationTest(*box, grid, static_cast<int>(s.GazeAngleDeg), eyeReadings(s, rightEye, s.ShownTestIndex), rightEye,
                    s.DeviationViewInPd == 0, s.PdPerDeg, look);
  // A circular chart leaves its grey fill on the box.
  if (grid == DeviationGrid::Circular) style.markFill = kCircularGridColour;
}

void DeviationResultsWindow::showTestData() {
  SharedState& s = state();
  stampTestingTime(s, ctx().clock->secondsSinceMidnight());
  const int shown = s.ShownTestIndex;
  const TestInfoTable& info = s.TestInfo;
  s.GazeAngleDeg = static_cast<float>(gazeAngleFromParam(info.get(info.Param, shown)));

  // The lines the chart results write the same way, and this window's own.
  const ResultLabels l = resultLabels(s);
  label3_->setText(l.patientCaption);
  label4_->setText(l.patientName);
  label7_->setText(l.fileNumber);
  label11_0_->setText(l.testNumber);
  label5_->setText(l.dateOfBirth);
  label10_->setText(l.testDate);
  label6_->setText(l.sex);
  label9_->setText(QStringLiteral("Test Time:") + blanks(4) + info.get(info.Minutes, shown) + blanks(4) +
                   QStringLiteral("Minutes"));
  label8_->setText(QStringLiteral("EXAMINER:") + blanks(5) + info.get(info.Examiner, shown));
  label15_->setText(QStringLiteral("Units:") + blanks(12) +
                    (s.DeviationViewInPd != 0 ? QStringLiteral("Prism Diopters") : QStringLiteral("Degress")));
  label15_->adjustSize();
  // The file name follows a save at once.
  label12_->setText(l.fileName);
  label14_->setText(QStringLiteral("Degrees away from PPN:") + blanks(2) + info.get(info.Param, shown));
  label2_->setText(s.HospitalName);

  // Filling the note boxes is no edit.
  filling_ = true;
  text1_->setPlainText(noteBoxText(info.get(info.NoteA, shown)));
  text5_->setPlainText(noteBoxText(info.get(info.NoteB, shown)));
  filling_ = false;

  label13_->setText(Shrink(s.EncodedViewLabel).value_or(QString()));
}

void DeviationResultsWindow::noteChanged(QPlainTextEdit* box, bool comment) {
  if (filling_) return;
  storeNote(state(), comment, box->toPlainText());
}

bool DeviationResultsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return Form::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  switch (key) {
    case Qt::Key_F1: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home:
    case Qt::Key_End: case Qt::Key_Insert: case Qt::Key_F7: case Qt::Key_F9: case Qt::Key_F10:
      handleKey(key);
      return true;
    case Qt::Key_Escape:
      // Escape leaves from the exit button and the note boxes; a chart box ignores it.
      if (watched == command3D1_ || watched == text1_ || watched == text5_) exitWindow();
      return true;
    default:
      return Form::eventFilter(watched, event);
  }
}

ResultCommands DeviationResultsWindow::commands() { return {ctx(), kTitle, QStringLiteral("SaveTorsion")}; }

void DeviationResultsWindow::handleKey(int key) {
  SharedState& s = state();
  s.LineBreak = QStringLiteral("\r\n");
  const ResultCommands cmd = commands();
  auto show = [this](int index) { moveTo(index); };
  switch (key) {
    case Qt::Key_F1:
      cmd.help({QStringLiteral("1. Press ESCAPE or click the 'Exit' button to return to the main menu"),
                QStringLiteral("2. Press F7 toggle measurements in degrees or prims diopters"),
                QStringLiteral("3. Press F9 to PRINT (the test number displayed will be printed)"),
                QStringLiteral("4. Press F10 to SAVE File"),
                QStringLiteral("5. Press page UP, page DOWN, HOME or END to move between tests"),
                QStringLiteral("6. Press INSERT to enter the test number to view")});
      break;
    case Qt::Key_PageUp: cmd.move(MoveKind::PageUp, show); break;
    case Qt::Key_PageDown: cmd.move(MoveKind::PageDown, show); break;
    case Qt::Key_Home: cmd.move(MoveKind::Home, show); break;
    case Qt::Key_End: cmd.move(MoveKind::End, show); break;
    // A newest test not yet run holds no readings to show: it is refused.
    case Qt::Key_Insert: cmd.insert(InsertPolicy::RefuseIncompleteNewest, show); break;
    case Qt::Key_F7:
      s.DeviationViewInPd = s.DeviationViewInPd == -1 ? 0 : -1;
      // The other unit on the same test, from the boxes as designed.
      rightStyle_ = BoxStyle();
      leftStyle_ = BoxStyle();
      redrawResults();
      break;
    case Qt::Key_F9: printWindow(); break;
    case Qt::Key_F10: {
      QPointer<DeviationResultsWindow> self(this);
      cmd.save([self]() {
        if (self) self->showTestData();
      });
      break;
    }
    default: break;
  }
}

void DeviationResultsWindow::refreshFromState() {
  if (isVisible()) redrawResults();
}

void DeviationResultsWindow::moveTo(int index) {
  state().ShownTestIndex = index;
  redrawResults();
}

void DeviationResultsWindow::setPrintingControlsVisible(bool visible) {
  command3D1_->setVisible(visible);
  label1_0_->setVisible(visible);
}

void DeviationResultsWindow::printWindow() {
  // The page shows the window without its exit button and the help hint.
  setPrintingControlsVisible(false);
  ctx().app->processEvents();
  QPointer<DeviationResultsWindow> self(this);
  requestPrint(ctx(), this, QStringLiteral("Torsion"), [self]() {
    if (!self) return;
    self->setPrintingControlsVisible(true);
    self->command3D1_->setFocus();
  });
}

void DeviationResultsWindow::exitWindow() {
  QPointer<DeviationResultsWindow> self(this);
  commands().leave([self]() {
    if (self) self->leave();
  });
}

void DeviationResultsWindow::leave() {
  leaving_ = true;
  handOver(this, menuAfterResults(state(), false));
}

bool DeviationResultsWindow::queryClose() {
  if (leaving_) return true;
  // The close box leaves the way the exit button does, question included.
  QPointer<DeviationResultsWindow> self(this);
  ctx().app->post([self]() {
    if (self) self->exitWindow();
  });
  return false;
}

}  // namespace evu
