#include "chart_results/results_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "shell/leave_rules.h"
#include "chart_results/chart_drawing.h"
#include "chart_results/chart_picture.h"
#include "chart_results/result_commands.h"
#include "chart_results/result_rules.h"
#include "chart_results/results_look.h"

namespace evu {

namespace {

const QString kTitle = QStringLiteral("EVU - PEM");
// Design client size of the window, in twips.
constexpr double kDesignWidthTwips = 15660;
constexpr double kDesignHeightTwips = 11565;

}  // namespace

ResultsWindow::ResultsWindow(AppContext& ctx)
    : ResultsFrame(ctx, QStringLiteral("dou2"), QStringLiteral("Velmo EVU - Plot Eye Movements (PEM)"),
                   // A newest test missing an eye shows what it has on Insert.
                   {.insert = InsertPolicy::ShowAnyTest}) {
  buildControls();
  resizeTwips(kDesignWidthTwips, kDesignHeightTwips);
  // The muscle graphs start from their own default each time the window loads.
  state().GraphFirstTest = 0;
}

void ResultsWindow::buildControls() {
  ssPanel1_ = raisedPanel("SSPanel1");
  setDesignColours(ssPanel1_, palette().color(QPalette::WindowText), QColor(250, 194, 196));
  place(ssPanel1_, "SSPanel1", {0, 240, 7560, 7515});
  ssPanel2_ = raisedPanel("SSPanel2");
  setDesignColours(ssPanel2_, palette().color(QPalette::WindowText), QColor(255, 192, 192));
  place(ssPanel2_, "SSPanel2", {7680, 240, 7665, 7515});

  auto picture = [this](const char* name, Place at) {
    auto* pic = new ChartPicture(this);
    pic->setFrameStyle(QFrame::NoFrame);
    pic->setFocusPolicy(Qt::NoFocus);
    place(pic, name, at);
    return pic;
  };
  picCourt_ = picture("PicCourt", {120, 360, 7335, 7290});
  picture1_ = picture("Picture1", {7800, 360, 7455, 7290});

  text2_ = nasalBox(QColor(64, 64, 64));
  place(text2_, "Text2", {7335, 4005, 735, 285});
  text4_ = eyeCaption("Text4", QStringLiteral("RIGHT EYE"), {3330, 7875, 1095, 285});
  text3_ = eyeCaption("Text3", QStringLiteral("LEFT EYE"), {10980, 7875, 1215, 255});

  frame1_ = dataFrame({225, 8775, 5895, 2535});
  auto data = [this](const char* name, Place at) { return dataLabel(frame1_, name, at, 9, false); };
  label3_ = data("Label3", {225, 420, 1575, 255});
  label4_ = data("Label4", {1920, 420, 2655, 255});
  label7_ = data("Label7", {225, 780, 2790, 375});
  label11_0_ = data("Label11_0", {3105, 780, 2655, 375});
  label5_ = data("Label5", {225, 1140, 2535, 255});
  label10_ = data("Label10", {3105, 1140, 2655, 375});
  label6_ = data("Label6", {225, 1500, 2535, 375});
  label9_ = data("Label9", {3105, 1500, 2655, 375});
  label12_ = data("Label12", {225, 1845, 2790, 375});
  label8_ = data("Label8", {3105, 1890, 2535, 375});

  helpHint({13365, 8235, 1695, 255}, 9.75);
  noteBoxes({"Label11_1", {6600, 8520, 1455, 255}, "Text5", {6600, 8880, 3255, 1215}},
            {"Label1_1", {10320, 8520, 1215, 255}, "Text1", {10320, 8880, 3255, 1215}}, QColor(0, 128, 128),
            Qt::white);

  command3D1_ = exitButtonAt("Command3D1", {14220, 8865, 1035, 1035});
  auto button = [this](const char* name, const QString& caption, Place at) {
    auto* b = new QPushButton(caption, this);
    b->setFont(designFont("MS Sans Serif", 9.75, true));
    b->setAutoDefault(true);
    place(b, name, at);
    return b;
  };
  command2_ = button("Command2", QStringLiteral("View &Graphs"), {11040, 10320, 2175, 375});
  command1_ = button("Command1", QStringLiteral("Suggest &Diagnosis"), {11070, 10830, 2175, 375});
  connect(command1_, &QPushButton::clicked, this, &ResultsWindow::suggestDiagnosis);
  connect(command2_, &QPushButton::clicked, this, &ResultsWindow::viewGraphs);

  redLines("Label13", {6600, 10200, 3975, 255}, "Label2", {6600, 10560, 3975, 270});
  namePlate(QStringLiteral("Plot Eye Movements (PEM)"), {6600, 10935, 2835, 390});
  emblem({14310, 10215, 960, 1050});

  // The keys act while one of the five focusable controls has the focus; the two
  // analysis buttons come last in the tab order.
  takeKeysFrom({command1_, command2_});
  // The page shows the window without any of its buttons.
  hiddenOnPage({command1_, command2_});
  setTabOrder(commentBox(), command2_);
  setTabOrder(command2_, command1_);
}

void ResultsWindow::layoutOwn() {
  // Two square chart panels of half the screen's height, each in a frame.
  placeSquarePictures(picCourt_, picture1_, ssPanel1_, ssPanel2_, text2_, squareSide());
  // A box too narrow for its text grows about its centre instead of cutting the text.
  widenToText(text2_, text2_->text(), 10);
  widenToText(text3_, text3_->text(), 4);
  widenToText(text4_, text4_->text(), 4);
  redraw();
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

  showNotes();
  ctx().system->showTaskbar(false);
}

void ResultsWindow::drawMuscleLabels() {
  drawBothEyeMuscleLabels(*picCourt_, true);
  drawBothEyeMuscleLabels(*picture1_, false);
}

QStringList ResultsWindow::helpLines() const {
  return {QStringLiteral("1. Press ESCAPE or click the 'Exit' button to return to the main menu"),
          QStringLiteral("2. Press F7 to switch view to the classic method"),
          QStringLiteral("3. Press F9 to PRINT the test displayed"),
          QStringLiteral("4. Press F10 to SAVE File"),
          QStringLiteral("5. Press page UP, page DOWN, HOME or END to move between tests"),
          QStringLiteral("6. Press INSERT to enter the test number to view")};
}

void ResultsWindow::switchView() {
  SharedState& s = state();
  s.ChartViewMode = s.ChartViewMode == -1 ? 0 : -1;
  moveTo(s.ShownTestIndex);
}

ResultCommands ResultsWindow::commands() { return {ctx(), kTitle, QStringLiteral("Save2")}; }

void ResultsWindow::moveTo(int index) {
  SharedState& s = state();
  s.ShownTestIndex = index;
  // A fresh showing, as if the window had been opened again.
  s.GraphFirstTest = 0;
  redraw();
}

void ResultsWindow::printWindow() {
  printAs(state().TestKind == QLatin1String("Velmo") ? QStringLiteral("Velmo") : QStringLiteral("Quor"));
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
  askThenLeave();
}

void ResultsWindow::leave() {
  leaving_ = true;
  handOver(this, menuAfterResults(state(), false));
}

}  // namespace evu
