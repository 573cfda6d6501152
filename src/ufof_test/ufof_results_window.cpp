/*
 * Shows the UFOF results: the header and notes of the shown test, and each eye's field drawn over
 * a polar grid in two square pictures, the right eye on PicCourt and the left eye on Picture1. The
 * controls are built once from design places in twips. layoutOwn sizes the pictures to the screen,
 * draws the grids again only when their side changes, and then draws the shown test. Each drawing
 * pass clears both canvases back to their kept grid first, and a picture with no points gets a
 * dark red notice instead. Moving between tests sets ShownTestIndex and redraws both the header
 * and the pictures.
 */
#include "ufof_test/ufof_results_window.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/leave_rules.h"
#include "shell/screen_geometry.h"
#include "chart_results/result_commands.h"
#include "chart_results/result_rules.h"
#include "chart_results/results_look.h"
#include "ufof_test/ufof_drawing.h"
#include "ufof_test/ufof_results_rules.h"

namespace evu {

namespace {

// Design client size of the window, in twips.
constexpr double kDesignWidthTwips = 15675;
constexpr double kDesignHeightTwips = 11220;
// What a picture says when it has no points to show: dark red, at its top left.
const QColor kNoticeColour(160, 0, 0);

// An empty text prints nothing. The canvas's own font is put back afterwards, so the notice's font
// does not carry into later printing on that canvas.
void printNotice(Canvas& pic, const QString& text) {
  if (text.isEmpty()) return;
  const QFont kept = pic.font();
  QFont f = designFont("Tahoma", 9, true);
  pic.setFont(f);
  pic.setForeColor(kNoticeColour);
  pic.setDrawMode(DrawMode::CopyPen);
  // A fixed spot 8 pixels in and 6 pixels down from the picture's top left corner.
  pic.setCurrent(8, 6);
  pic.print(text);
  pic.setFont(kept);
}

}  // namespace

UfofResultsWindow::UfofResultsWindow(AppContext& ctx)
    : ResultsFrame(ctx, QStringLiteral("DUFOF"), QStringLiteral("Velmo EVU - Uniocular Field of Fixation (UFOF)"),
                   {.f7Key = false,
                    .windowTakesKeys = true,
                    .notesUnsaved = UnsavedFlag::Field,
                    .notesOnHeldTestOnly = true,
                    .settleAfterPrint = true}) {
  buildControls();
  resizeTwips(kDesignWidthTwips, kDesignHeightTwips);
}

void UfofResultsWindow::buildControls() {
  auto panel = [this](const char* name) {
    QFrame* f = raisedPanel(name);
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
    return v;
  };
  picCourt_ = picture("PicCourt", &picCourtCanvas_);
  picture1_ = picture("Picture1", &picture1Canvas_);

  text2_ = nasalBox(Qt::black);
  text2_->setProperty("resizerSkip", true);
  // This is only the starting size; layoutOwn widens the box when its text needs more room.
  text2_->resize(pxX(735), pxY(285));
  text4_ = eyeCaption("Text4", QStringLiteral("RIGHT EYE"), {3330, 7710, 1095, 285});
  text3_ = eyeCaption("Text3", QStringLiteral("LEFT EYE"), {11010, 7740, 1215, 255});

  frame_ = dataFrame({285, 8085, 6375, 2865});
  auto data = [this](const char* name, double l, double t, double w) {
    return dataLabel(frame_, name, {l, t, w, 300}, 9.75);
  };
  label3_ = data("Label3", 240, 510, 1860);
  label4_ = data("Label4", 2115, 510, 3810);
  label7_ = data("Label7", 240, 870, 2950);
  label5_ = data("Label5", 240, 1230, 2950);
  label6_ = data("Label6", 240, 1590, 2950);
  label8_ = data("Label8", 240, 1950, 2950);
  label12_ = data("Label12", 240, 2310, 2950);
  label11_0_ = data("Label11_0", 3240, 900, 3050);
  label10_ = data("Label10", 3240, 1230, 3050);
  label9_ = data("Label9", 3240, 1590, 3050);
  label15_ = data("Label15", 3240, 1965, 3050);
  label14_ = data("Label14", 3240, 2310, 3050);

  noteBoxes({"Label11_1", {6900, 8145, 1455, 255}, "Text5", {6900, 8460, 3255, 1215}},
            {"Label1_1", {10635, 8145, 1215, 255}, "Text1", {10635, 8460, 3255, 1215}}, QColor(0, 128, 128),
            Qt::white);
  redLines("Label13", {6900, 9765, 3975, 300}, "Label2", {6900, 10125, 3975, 285});
  namePlate(QStringLiteral("Uni-ocular Field of Fixation (UFOF)"), {6855, 10530, 3585, 390});
  helpHint({12150, 10155, 1695, 255}, 9.75);
  command3D1_ = exitButtonAt("Command3D1", {14310, 8520, 1035, 1035});
  emblem({14400, 9840, 960, 1050});

  takeKeysFrom({picCourt_, picture1_});
}

void UfofResultsWindow::layoutOwn() {
  // Two square pictures half the screen's height, the court at half size, each in a
  // 10-pixel frame, 50 pixels apart.
  const int S = std::max(1, squareSide());
  // The box is widened to its text's width plus a 10-pixel margin. It is never narrowed here.
  const int need = text2_->fontMetrics().horizontalAdvance(text2_->text()) + 10;
  if (need > text2_->width()) text2_->resize(need, text2_->height());
  placeSquarePictures(picCourt_, picture1_, ssPanel1_, ssPanel2_, text2_, S);

  // The order matters. The grid must exist at the current side before drawShownTest calls cls(),
  // because cls() brings back the kept grid under the data.
  ShowTestData();
  drawGridsIfNeeded(S);
  drawShownTest();
}

void UfofResultsWindow::drawGridsIfNeeded(int side) {
  // gridsDrawn_ is 0 before the first drawing and after leave(), and -1 once the grids are drawn.
  // A change of side, for example from 540 to 600 pixels, resizes both canvases and draws fresh
  // grids, because a kept grid fits only one size.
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
    // The points are in the test screen's pixels, the pictures in the desktop's.
    const double ratio = testScreenPixels(s, ctx().screen).ratio;
    // Both flags start true, so a test whose mode is neither "FF" nor "NC" draws no data and gets
    // no notice.
    bool right = true, left = true;
    if (mode == QLatin1String("FF")) {
      right = DrawRt(picCourtCanvas_, s, ratio);
      left = DrawLt(picture1Canvas_, s, ratio);
    } else if (mode == QLatin1String("NC")) {
      const NewcastleDrawn d = NewCT(picCourtCanvas_, picture1Canvas_, s, ratio);
      right = d.right;
      left = d.left;
    }
    // A flag is false only when that eye's point array has no column for this test; the picture
    // then says so.
    rightNotice_ = ufofNothingToDrawText(s, right);
    leftNotice_ = ufofNothingToDrawText(s, left);
  }
  printNotice(picCourtCanvas_, rightNotice_);
  printNotice(picture1Canvas_, leftNotice_);
  // The views repaint from their canvases only after both pictures are complete.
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
  showNotes();
}

void UfofResultsWindow::RedrawTest() {
  ShowTestData();
  drawShownTest();
}

void UfofResultsWindow::refreshFromState() {
  // While the window is hidden or closing, a state change does not redraw it.
  if (isVisible() && !isClosing()) RedrawTest();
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

QStringList UfofResultsWindow::helpLines() const { return ufofHelpLines(); }

// After a save only the file name line changes; the rest of the header stays as it is.
void UfofResultsWindow::showSaved() { label12_->setText(ufofFileNameLine(state())); }

void UfofResultsWindow::moveTo(int index) {
  // The index is stored as given. One that names no held test draws the grids alone, with the
  // "There is no test" notice.
  state().ShownTestIndex = index;
  RedrawTest();
}

void UfofResultsWindow::PrForm() { printAs(QStringLiteral("UFF")); }

void UfofResultsWindow::CloseResults() {
  // A second close request made while the window is leaving or closing does nothing.
  if (leaving_ || isClosing()) return;
  // The window closes once the file is really saved; a cancelled or failed save leaves
  // it open with the changes still unsaved.
  askThenLeave();
}

void UfofResultsWindow::leave() {
  leaving_ = true;
  // Resetting the flag makes the next layout draw both grids again, even when the side is
  // unchanged.
  gridsDrawn_ = 0;
  handOver(this, menuAfterResults(state(), true));
}

}  // namespace evu
