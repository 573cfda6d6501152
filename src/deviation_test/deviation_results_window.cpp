#include "deviation_test/deviation_results_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/leave_rules.h"
#include "chart_results/result_rules.h"
#include "chart_results/results_look.h"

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

DeviationResultsWindow::DeviationResultsWindow(AppContext& ctx)
    : ResultsFrame(ctx, QStringLiteral("DTorsion7"), QStringLiteral("Velmo EVU - Torsion and Deviation Measurements"),
                   // A newest test not yet run holds no readings to show: Insert refuses it.
                   {.anyKeyResetsLineBreak = false, .insert = InsertPolicy::RefuseIncompleteNewest}) {
  buildControls();
  resizeTwips(kDesignWidthTwips, kDesignHeightTwips);
}

void DeviationResultsWindow::buildControls() {
  auto panel = [this](const char* name, double l) {
    QFrame* f = raisedPanel(name);
    setDesignColours(f, palette().color(QPalette::WindowText), QColor(192, 192, 192));
    place(f, name, {l, 75, 7560, 7560});
    return f;
  };
  ssPanel1_ = panel("SSPanel1", 150);
  ssPanel2_ = panel("SSPanel2", 7800);

  auto box = [this](const char* name, double l) {
    auto* b = new ChartPicture(this);
    b->setFrameStyle(QFrame::NoFrame);
    b->setFocusPolicy(Qt::ClickFocus);
    b->setFont(designFont("Tahoma", 8.25));
    place(b, name, {l, 225, 7260, 7260});
    return b;
  };
  picCourt_ = box("PicCourt", 300);
  picture1_ = box("Picture1", 7950);

  text2_ = nasalBox(kGreyText);
  place(text2_, "Text2", {7455, 4005, 735, 285});
  text4_ = eyeCaption("Text4", QStringLiteral("RIGHT EYE - Fixing OS"), {2700, 7875, 2535, 285});
  text3_ = eyeCaption("Text3", QStringLiteral("LEFT EYE - Fixing OD"), {10350, 7875, 2535, 285});

  frame_ = dataFrame({360, 8520, 6375, 2865});
  auto data = [this](const char* name, double l, double t, double w) { return dataLabel(frame_, name, {l, t, w, 300}, 9); };
  label3_ = data("Label3", 240, 510, 1815);
  label4_ = data("Label4", 2115, 510, 4080);
  label7_ = data("Label7", 240, 870, 2940);
  label11_0_ = data("Label11_0", 3240, 900, 3000);
  label5_ = data("Label5", 240, 1230, 2940);
  label10_ = data("Label10", 3240, 1230, 3000);
  label6_ = data("Label6", 240, 1590, 2940);
  label9_ = data("Label9", 3240, 1590, 3000);
  label8_ = data("Label8", 240, 1950, 2940);
  label15_ = data("Label15", 3240, 1965, 3000);
  label12_ = data("Label12", 240, 2310, 2940);
  label14_ = data("Label14", 3240, 2310, 3000);

  noteBoxes({"Label11_1", {7080, 8520, 1455, 285}, "Text5", {7080, 8880, 3255, 1215}},
            {"Label1_1", {10680, 8520, 1215, 285}, "Text1", {10680, 8880, 3255, 1215}}, kTeal, Qt::white);

  label1_0_ = helpHint({13800, 8400, 1455, 255}, 9.75);
  label1_0_->setAlignment(Qt::AlignCenter);
  command3D1_ = exitButtonAt("Command3D1", {14220, 8865, 1035, 1035});

  redLines("Label13", {7080, 10200, 3975, 255}, "Label2", {7080, 10560, 3975, 270});
  namePlate(QStringLiteral("Deviation and Torsion"), {7080, 10920, 3675, 390});
  emblem({14310, 10215, 960, 1050});

  // One key table for the window, the exit button, both chart boxes and both notes.
  takeKeysFrom({this, picCourt_, picture1_});
}

void DeviationResultsWindow::layoutOwn() {
  // Two square chart boxes of half the screen's height, 30 pixels apart, each framed.
  placeSquarePictures(picCourt_, picture1_, ssPanel1_, ssPanel2_, text2_, squareSide());

  // The eye captions centred under their boxes, one caption height below them. The
  // stand-in fonts are a little wider than the design's: a caption grows to its text.
  for (QLabel* caption : {text3_, text4_}) {
    const ChartPicture* under = caption == text3_ ? picture1_ : picCourt_;
    const int need = caption->fontMetrics().horizontalAdvance(caption->text()) + 6;
    const int cw = std::max(caption->width(), need);
    caption->setGeometry(under->x() + under->width() / 2 - cw / 2, under->y() + under->height() + caption->height(), cw,
                         caption->height());
  }
  widenToText(text2_, text2_->text(), 10);
  {
    // The help hint keeps its right edge and grows to the left.
    const int need = label1_0_->fontMetrics().horizontalAdvance(label1_0_->text()) + 8;
    if (need > label1_0_->width()) {
      const QRect g = label1_0_->geometry();
      label1_0_->setGeometry(g.right() + 1 - need, g.y(), need, g.height());
    }
  }

  redrawResults();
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
  showNotes();
}

ResultCommands DeviationResultsWindow::commands() { return {ctx(), kTitle, QStringLiteral("SaveTorsion")}; }

QStringList DeviationResultsWindow::helpLines() const {
  return {QStringLiteral("1. Press ESCAPE or click the 'Exit' button to return to the main menu"),
          QStringLiteral("2. Press F7 toggle measurements in degrees or prims diopters"),
          QStringLiteral("3. Press F9 to PRINT (the test number displayed will be printed)"),
          QStringLiteral("4. Press F10 to SAVE File"),
          QStringLiteral("5. Press page UP, page DOWN, HOME or END to move between tests"),
          QStringLiteral("6. Press INSERT to enter the test number to view")};
}

void DeviationResultsWindow::switchView() {
  SharedState& s = state();
  s.DeviationViewInPd = s.DeviationViewInPd == -1 ? 0 : -1;
  // The other unit on the same test, from the boxes as designed.
  rightStyle_ = BoxStyle();
  leftStyle_ = BoxStyle();
  redrawResults();
}

void DeviationResultsWindow::refreshFromState() {
  if (isVisible()) redrawResults();
}

void DeviationResultsWindow::moveTo(int index) {
  state().ShownTestIndex = index;
  redrawResults();
}

void DeviationResultsWindow::printWindow() { printAs(QStringLiteral("Torsion")); }

void DeviationResultsWindow::exitWindow() {
  askThenLeave();
}

void DeviationResultsWindow::leave() {
  leaving_ = true;
  handOver(this, menuAfterResults(state(), false));
}

}  // namespace evu
