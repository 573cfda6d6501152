#include "chart_results/results_window.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "shell/leave_rules.h"
#include "chart_results/chart_drawing.h"
#include "chart_results/chart_picture.h"
#include "chart_results/result_commands.h"
#include "chart_results/result_rules.h"
#include "chart_results/results_look.h"
#include "common/number_text.h"
#include "common/text_codec.h"
#include "shell/print_request.h"
#include "shell/resizer.h"

namespace evu {

namespace {

const QString kTitle = QStringLiteral("EVU - PEM");
// Design client size of the window, in twips.
constexpr double kDesignWidthTwips = 15660;
constexpr double kDesignHeightTwips = 11565;

}  // namespace

ResultsWindow::ResultsWindow(AppContext& ctx) : Form(ctx, QStringLiteral("dou2")) {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setWindowTitle(QStringLiteral("Velmo EVU - Plot Eye Movements (PEM)"));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);
  buildControls();
  resizeTwips(kDesignWidthTwips, kDesignHeightTwips);
  // The muscle graphs start from their own default each time the window loads.
  state().GraphFirstTest = 0;
}

void ResultsWindow::buildControls() {
  auto place = [this](QWidget* w, const char* name, double l, double t, double wd, double h) {
    w->setObjectName(QString::fromLatin1(name));
    placeTwips(w, l, t, wd, h);
  };

  ssPanel1_ = new QFrame(this);
  ssPanel1_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  ssPanel1_->setLineWidth(2);
  setDesignColours(ssPanel1_, palette().color(QPalette::WindowText), QColor(250, 194, 196));
  place(ssPanel1_, "SSPanel1", 0, 240, 7560, 7515);
  ssPanel2_ = new QFrame(this);
  ssPanel2_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  ssPanel2_->setLineWidth(2);
  setDesignColours(ssPanel2_, palette().color(QPalette::WindowText), QColor(255, 192, 192));
  place(ssPanel2_, "SSPanel2", 7680, 240, 7665, 7515);

  picCourt_ = new ChartPicture(this);
  picCourt_->setFrameStyle(QFrame::NoFrame);
  picCourt_->setFocusPolicy(Qt::NoFocus);
  place(picCourt_, "PicCourt", 120, 360, 7335, 7290);
  picture1_ = new ChartPicture(this);
  picture1_->setFrameStyle(QFrame::NoFrame);
  picture1_->setFocusPolicy(Qt::NoFocus);
  place(picture1_, "Picture1", 7800, 360, 7455, 7290);

  text2_ = new QLineEdit(QStringLiteral("NASAL"), this);
  text2_->setReadOnly(true);
  text2_->setAlignment(Qt::AlignCenter);
  text2_->setFocusPolicy(Qt::NoFocus);
  text2_->setTextMargins(0, 0, 0, 0);
  setDesignColours(text2_, QColor(64, 64, 64));
  place(text2_, "Text2", 7335, 4005, 735, 285);
  auto eyeLabel = [this, &place](const char* name, const QString& text, double l, double t, double w, double h) {
    auto* e = new QLabel(text, this);
    e->setAlignment(Qt::AlignCenter);
    setDesignColours(e, QColor(64, 64, 64), Qt::white);
    e->setFont(designFont("MS Sans Serif", 9.75));
    place(e, name, l, t, w, h);
    return e;
  };
  text4_ = eyeLabel("Text4", QStringLiteral("RIGHT EYE"), 3330, 7875, 1095, 285);
  text3_ = eyeLabel("Text3", QStringLiteral("LEFT EYE"), 10980, 7875, 1215, 255);

  frame1_ = new QGroupBox(QStringLiteral("Test Data"), this);
  frame1_->setProperty("resizerContainer", true);
  frame1_->setFont(designFont("Times New Roman", 11.25, true));
  setDesignColours(frame1_, QColor(0, 128, 128));
  place(frame1_, "Frame1", 225, 8775, 5895, 2535);
  auto dataLabel = [this](const char* name, double l, double t, double w, double h) {
    auto* lb = new QLabel(frame1_);
    lb->setObjectName(QString::fromLatin1(name));
    lb->setFont(designFont("Tahoma", 9));
    setDesignColours(lb, Qt::black);
    lb->setGeometry(rectFromTwips(l, t, w, h));
    return lb;
  };
  label3_ = dataLabel("Label3", 225, 420, 1575, 255);
  label4_ = dataLabel("Label4", 1920, 420, 2655, 255);
  label7_ = dataLabel("Label7", 225, 780, 2790, 375);
  label11_0_ = dataLabel("Label11_0", 3105, 780, 2655, 375);
  label5_ = dataLabel("Label5", 225, 1140, 2535, 255);
  label10_ = dataLabel("Label10", 3105, 1140, 2655, 375);
  label6_ = dataLabel("Label6", 225, 1500, 2535, 375);
  label9_ = dataLabel("Label9", 3105, 1500, 2655, 375);
  label12_ = dataLabel("Label12", 225, 1845, 2790, 375);
  label8_ = dataLabel("Label8", 3105, 1890, 2535, 375);

  label1_0_ = new QLabel(QStringLiteral("Press F1 For Help"), this);
  label1_0_->setFont(designFont("MS Sans Serif", 9.75, true));
  setDesignColours(label1_0_, QColor(192, 0, 0), QColor(128, 255, 128));
  place(label1_0_, "Label1_0", 13365, 8235, 1695, 255);

  auto noteCaption = [this, &place](const char* name, const QString& text, double l, double t, double w, double h) {
    auto* lb = new QLabel(text, this);
    lb->setFont(designFont("Times New Roman", 11.25, true));
    setDesignColours(lb, QColor(0, 128, 128), Qt::white);
    place(lb, name, l, t, w, h);
  };
  noteCaption("Label11_1", QStringLiteral("Diagnosis:"), 6600, 8520, 1455, 255);
  noteCaption("Label1_1", QStringLiteral("Comment:"), 10320, 8520, 1215, 255);

  text5_ = new QPlainTextEdit(this);
  text5_->setTabChangesFocus(true);
  place(text5_, "Text5", 6600, 8880, 3255, 1215);
  text1_ = new QPlainTextEdit(this);
  text1_->setTabChangesFocus(true);
  place(text1_, "Text1", 10320, 8880, 3255, 1215);
  connect(text1_, &QPlainTextEdit::textChanged, this, [this]() { noteChanged(text1_, true); });
  connect(text5_, &QPlainTextEdit::textChanged, this, [this]() { noteChanged(text5_, false); });

  auto button = [this, &place](const char* name, const QString& caption, double l, double t, double w, double h) {
    auto* b = new QPushButton(caption, this);
    b->setFont(designFont("MS Sans Serif", 9.75, true));
    b->setAutoDefault(true);
    place(b, name, l, t, w, h);
    return b;
  };
  command3D1_ = button("Command3D1", QStringLiteral("E&xit"), 14220, 8865, 1035, 1035);
  command2_ = button("Command2", QStringLiteral("View &Graphs"), 11040, 10320, 2175, 375);
  command1_ = button("Command1", QStringLiteral("Suggest &Diagnosis"), 11070, 10830, 2175, 375);
  connect(command3D1_, &QPushButton::clicked, this, &ResultsWindow::exitWindow);
  connect(command1_, &QPushButton::clicked, this, &ResultsWindow::suggestDiagnosis);
  connect(command2_, &QPushButton::clicked, this, &ResultsWindow::viewGraphs);

  label13_ = new QLabel(this);
  label13_->setFont(designFont("Times New Roman", 11.25));
  setDesignColours(label13_, QColor(255, 0, 0), Qt::white);
  place(label13_, "Label13", 6600, 10200, 3975, 255);
  label2_ = new QLabel(this);
  label2_->setFont(designFont("Times New Roman", 11.25));
  setDesignColours(label2_, QColor(255, 0, 0), Qt::white);
  place(label2_, "Label2", 6600, 10560, 3975, 270);

  auto* plate = new QPushButton(QStringLiteral("Plot Eye Movements (PEM)"), this);
  plate->setFont(designFont("Georgia", 9.75));
  plate->setFocusPolicy(Qt::NoFocus);
  place(plate, "SSCommand1", 6600, 10935, 2835, 390);

  auto* logo = new QLabel(this);
  logo->setPixmap(resultsLogoPixmap());
  logo->setScaledContents(true);
  place(logo, "logo", 14310, 10215, 960, 1050);

  // The keys act while one of the five focusable controls has the focus.
  for (QWidget* w : std::initializer_list<QWidget*>{command1_, command2_, command3D1_, text1_, text5_})
    w->installEventFilter(this);
  setTabOrder(command3D1_, text5_);
  setTabOrder(text5_, text1_);
  setTabOrder(text1_, command2_);
  setTabOrder(command2_, command1_);
}

void ResultsWindow::showEvent(QShowEvent* e) {
  Form::showEvent(e);
  layoutPass();
}

void ResultsWindow::resizeEvent(QResizeEvent* e) {
  Form::resizeEvent(e);
  if (isVisible()) layoutPass();
}

void ResultsWindow::layoutPass() {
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

  // Two square chart panels of half the screen's height, each in a frame.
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
  // The fonts that stand in for the design's are a little wider: a box too narrow for
  // its text grows about its centre instead of cutting the text.
  for (QWidget* box : std::initializer_list<QWidget*>{text2_, text3_, text4_}) {
    const QString text = box == text2_ ? text2_->text() : static_cast<QLabel*>(box)->text();
    const int need = box->fontMetrics().horizontalAdvance(text) + (box == text2_ ? 10 : 4);
    if (need > box->width()) {
      const QRect g = box->geometry();
      box->setGeometry(g.center().x() - need / 2, g.y(), need, g.height());
    }
  }

  redraw();
  inLayout_ = false;
}

void ResultsWindow::redraw() {
  drawPanels();
  showTestData();
  drawMuscleLabels();
  command3D1_->setFocus();
}

void ResultsWindow::drawPanels() {
  SharedState& s = state();
  const bool classic = s.ChartViewMode == 0;
  const int column = s.ShownTestIndex;
  struct Panel { ChartPicture* pic; bool rightEye; ChartPlot* plot; bool* plotted; };
  // Standard view: the right eye on the left panel, both mirrored; classic view: the
  // left eye on the left panel, neither mirrored.
  const Panel panels[] = {{picCourt_, !classic, &leftPlot_, &leftPlotted_},
                          {picture1_, classic, &rightPlot_, &rightPlotted_}};
  for (const Panel& p : panels) {
    grid_.restore(*p.pic);
    const PlotValues& tx = targetX_;
    const PlotValues& ty = targetY_;
    *p.plot = ChartPlot();
    *p.plotted = false;
    // A test with no accepted results for this eye shows the grid and targets only.
    if (eyeHasResults(s, p.rightEye, column)) {
      const auto dev = p.rightEye ? deviationColumn(s.RightDevX, s.RightDevY, column)
                                  : deviationColumn(s.LeftDevX, s.LeftDevY, column);
      *p.plot = buildChartPlot(tx, ty, dev->first, dev->second, PlotParams::bothEye(!classic));
      *p.plotted = true;
      storeMeasuredPoints(s, *p.plot);
      drawPlot(*p.pic, *p.plot, bothEyePlotLook());
    }
  }
}

void ResultsWindow::showTestData() {
  SharedState& s = state();
  stampTestingTime(s, ctx().clock->secondsSinceMidnight());
  const ResultLabels l = resultLabels(s);
  label3_->setText(l.patientCaption);
  label4_->setText(l.patientName);
  label5_->setText(l.dateOfBirth);
  label6_->setText(l.sex);
  label7_->setText(l.fileNumber);
  label8_->setText(l.examiner);
  label9_->setText(l.testTime);
  label10_->setText(l.testDate);
  label11_0_->setText(l.testNumber);
  // The file name follows a save at once.
  label12_->setText(l.fileName);
  text4_->setText(l.underLeftPanel);
  text3_->setText(l.underRightPanel);

  // Filling the note boxes is no edit.
  filling_ = true;
  const int col = s.ShownTestIndex;
  text1_->setPlainText(noteBoxText(s.TestInfo.get(s.TestInfo.NoteA, col)));
  text5_->setPlainText(noteBoxText(s.TestInfo.get(s.TestInfo.NoteB, col)));
  filling_ = false;

  label13_->setText(Shrink(s.EncodedViewLabel).value_or(QString()));
  ctx().system->showTaskbar(false);
  label2_->setText(s.HospitalName);
}

void ResultsWindow::drawMuscleLabels() {
  drawBothEyeMuscleLabels(*picCourt_, true);
  drawBothEyeMuscleLabels(*picture1_, false);
}

void ResultsWindow::noteChanged(QPlainTextEdit* box, bool comment) {
  if (filling_) return;
  storeNote(state(), comment, box->toPlainText());
}

bool ResultsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return Form::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  state().LineBreak = QStringLiteral("\r\n");
  switch (key) {
    case Qt::Key_F1: case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home:
    case Qt::Key_End: case Qt::Key_Insert: case Qt::Key_F7: case Qt::Key_F9: case Qt::Key_F10:
      handleKey(key);
      return true;
    case Qt::Key_Escape:
      // Escape leaves from the exit button and the note boxes only.
      if (watched == command3D1_ || watched == text1_ || watched == text5_) exitWindow();
      return true;
    default:
      return Form::eventFilter(watched, event);
  }
}

void ResultsWindow::handleKey(int key) {
  SharedState& s = state();
  s.LineBreak = QStringLiteral("\r\n");
  const ResultCommands cmd = commands();
  auto show = [this](int index) { moveTo(index); };
  switch (key) {
    case Qt::Key_F1:
      cmd.help({QStringLiteral("1. Press ESCAPE or click the 'Exit' button to return to the main menu"),
                QStringLiteral("2. Press F7 to switch view to the classic method"),
                QStringLiteral("3. Press F9 to PRINT the test displayed"),
                QStringLiteral("4. Press F10 to SAVE File"),
                QStringLiteral("5. Press page UP, page DOWN, HOME or END to move between tests"),
                QStringLiteral("6. Press INSERT to enter the test number to view")});
      break;
    case Qt::Key_PageUp: cmd.move(MoveKind::PageUp, show); break;
    case Qt::Key_PageDown: cmd.move(MoveKind::PageDown, show); break;
    case Qt::Key_Home: cmd.move(MoveKind::Home, show); break;
    case Qt::Key_End: cmd.move(MoveKind::End, show); break;
    // A newest test missing an eye shows what it has.
    case Qt::Key_Insert: cmd.insert(InsertPolicy::ShowAnyTest, show); break;
    case Qt::Key_F7:
      s.ChartViewMode = s.ChartViewMode == -1 ? 0 : -1;
      moveTo(s.ShownTestIndex);
      break;
    case Qt::Key_F9: printWindow(); break;
    case Qt::Key_F10: {
      QPointer<ResultsWindow> self(this);
      cmd.save([self]() {
        if (self) self->showTestData();  // the file name follows the save at once
      });
      break;
    }
    default: break;
  }
}

ResultCommands ResultsWindow::commands() { return {ctx(), kTitle, QStringLiteral("Save2")}; }

void ResultsWindow::moveTo(int index) {
  SharedState& s = state();
  s.ShownTestIndex = index;
  // A fresh showing, as if the window had been opened again.
  s.GraphFirstTest = 0;
  redraw();
}

void ResultsWindow::setPrintingControlsVisible(bool visible) {
  for (QWidget* w : std::initializer_list<QWidget*>{command3D1_, command1_, command2_, label1_0_}) w->setVisible(visible);
}

void ResultsWindow::printWindow() {
  // The page shows the window without its buttons and the help hint.
  setPrintingControlsVisible(false);
  ctx().app->processEvents();
  const QString kind = state().TestKind == QLatin1String("Velmo") ? QStringLiteral("Velmo") : QStringLiteral("Quor");
  QPointer<ResultsWindow> self(this);
  requestPrint(ctx(), this, kind, [self]() {
    if (!self) return;
    self->setPrintingControlsVisible(true);
    self->command3D1_->setFocus();
  });
}

bool ResultsWindow::analysisAllowed() {
  const SharedState& s = state();
  if (s.TestCount == 0) {
    ctx().dialogs->notice(QStringLiteral("Either perform or load a test first"), kTitle);
    return false;
  }
  const QString missing = missingEyeMessage(s);
  if (!missing.isEmpty()) {
    ctx().dialogs->notice(missing, kTitle);
    return false;
  }
  return true;
}

void ResultsWindow::suggestDiagnosis() {
  if (!analysisAllowed()) return;
  ctx().windows->open(QStringLiteral("Diagnose"), ShowMode::Modal);
}

void ResultsWindow::viewGraphs() {
  if (!analysisAllowed()) return;
  SharedState& s = state();
  s.GraphCompareMode = 0;
  // Printing the graphs names them as the window to capture; printing and saving from
  // this window need the chart kind back once the graphs have closed.
  const QString kind = s.TestKind;
  SharedState* st = &s;
  ctx().windows->open(QStringLiteral("graph3"), ShowMode::Modal, [st, kind]() {
    if (st->TestKind == QLatin1String("PEMG")) st->TestKind = kind;
  });
}

void ResultsWindow::exitWindow() {
  QPointer<ResultsWindow> self(this);
  commands().leave([self]() {
    if (self) self->leave();
  });
}

void ResultsWindow::leave() {
  leaving_ = true;
  handOver(this, menuAfterResults(state(), false));
}

bool ResultsWindow::queryClose() {
  if (leaving_) return true;
  // The close box leaves the way the exit button does, question included.
  QPointer<ResultsWindow> self(this);
  ctx().app->post([self]() {
    if (self) self->exitWindow();
  });
  return false;
}

}  // namespace evu
