/*
 * Builds the field-of-BSV results window on ResultsFrame and redraws the shown test whenever state
 * or size changes. The constructor paints all three canvases white, builds the controls at their
 * design twips and sizes the window. layoutOwn sizes the court from the screen's height and
 * short/long ratio, resizes both court canvases and the legend canvas, then calls drawShownTest.
 * drawShownTest picks the canvas for the current hatching, ensures its kept grid, clears back to
 * it, refreshes the data labels, then builds and draws the area; the legend shows only when
 * something was drawn. Moves and F7 change shared state and call RefreshForm; closing goes through
 * askThenLeave and then leave.
 */
#include "bsv_test/bsv_results_window.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "shell/leave_rules.h"
#include "shell/screen_geometry.h"
#include "chart_results/result_rules.h"
#include "chart_results/results_look.h"
#include "common/number_text.h"
#include "common/shared_state.h"

namespace evu {

namespace {

// Design client size of the window, in twips.
constexpr double kDesignWidthTwips = 16545;
constexpr double kDesignHeightTwips = 11745;
// The results court is this much wider than high, the window this much higher than the
// court and wider than high.
constexpr double kCourtAspect = 1.255;
constexpr double kWindowToCourt = 1.287;
// The court's place in the window's design, in twips (frame and court within it).
constexpr double kCourtLeftTwips = 135 + 120;
constexpr double kCourtTopTwips = 90 + 120;

QString blanks(int n) { return QString(n, QLatin1Char(' ')); }

}  // namespace

// Without a file name the line is empty, so label16_ stays blank instead of showing a bare "File
// Name:".
QString bsvFileNameLine(const SharedState& s) {
  if (s.TestFileName.isEmpty()) return QString();
  return QStringLiteral("File Name:") + blanks(2) + s.TestFileName;
}

BsvDataLabels bsvDataLabels(const SharedState& s) {
  const TestInfoTable& info = s.TestInfo;
  const int shown = s.ShownTestIndex;
  BsvDataLabels l;
  // The newline puts the name on a second line; label9_ is 735 twips high and top-aligned to hold
  // both lines.
  l.patient = QStringLiteral("PATIENT NAME: \n") + s.PatientName;
  l.fileNumber = QStringLiteral("FILE NO:") + blanks(7) + s.FileNumber;
  l.sex = QStringLiteral("SEX:") + blanks(4) + s.Sex;
  l.examiner = QStringLiteral("EXAMINER:") + blanks(11) + info.get(info.Examiner, shown);
  // Shows ShownTestIndex + 1 over TestCount, so index 0 of 3 tests reads "1/3".
  l.testNumber = QStringLiteral("Test No:") + blanks(5) + countText(shown + 1) + QStringLiteral("/") +
                 countText(s.TestCount);
  l.date = QStringLiteral("DATE:") + blanks(11) + info.get(info.Date, shown);
  l.testTime = QStringLiteral("Test Time:") + blanks(5) + info.get(info.Minutes, shown) + QStringLiteral("    Minutes");
  l.fileName = bsvFileNameLine(s);
  return l;
}

QStringList bsvHelpLines() {
  return {QStringLiteral("1. Press ESCAPE or click the 'Exit' button to return to the main menu"),
          QStringLiteral("2. Press F7 to reverse hatched area"),
          QStringLiteral("3. Press F9 to PRINT (the test number displayed will be printed)"),
          QStringLiteral("4. Press F10 to SAVE File"),
          QStringLiteral("5. Press page UP, page DOWN, HOME or END to move between tests"),
          QStringLiteral("6. Press INSERT to enter the test number to view")};
}

BsvResultsWindow::BsvResultsWindow(AppContext& ctx)
    : ResultsFrame(ctx, QStringLiteral("BSVShow2"), QStringLiteral("Velmo EVU - Field of BSV"),
                   // A newest test not yet run has no points to show: Insert refuses it.
                   {.windowTakesKeys = true,
                    .insert = InsertPolicy::RefuseIncompleteNewest,
                    .diagnosisHoldsNoteA = true,
                    .notesUnsaved = UnsavedFlag::Field,
                    .notesOnHeldTestOnly = true,
                    .focusAfterPrint = false,
                    .settleAfterPrint = true}) {
  // All three canvases start white, so nothing shows through before the first grid and legend are
  // drawn.
  for (Canvas* c : {&courtNormal_, &courtReversed_, &legendCanvas_}) c->setBackColor(Qt::white);
  buildControls();
  resizeTwips(kDesignWidthTwips, kDesignHeightTwips);
}

void BsvResultsWindow::buildControls() {
  ssPanel1_ = raisedPanel("SSPanel1");
  // layoutOwn sets this panel's geometry and the court's from the screen, so the design resizer
  // must leave them alone.
  ssPanel1_->setProperty("resizerSkip", true);

  picCourt_ = new CanvasView(this);
  picCourt_->setObjectName(QStringLiteral("PicCourt"));
  picCourt_->setCanvas(&courtNormal_);
  picCourt_->setFocusPolicy(Qt::ClickFocus);
  picCourt_->setProperty("resizerSkip", true);

  auto sideMark = [this](const char* name, const QString& text) {
    auto* l = new QLabel(text, picCourt_);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignCenter);
    l->setFont(designFont("MS Sans Serif", 13.5, true));
    l->setEnabled(false);
    // A 375-twip square; layoutOwn moves "R" to the court's left corner and "L" to its right
    // corner.
    l->resize(pxX(375), pxY(375));
    return l;
  };
  label5_ = sideMark("Label5", QStringLiteral("R"));
  label6_ = sideMark("Label6", QStringLiteral("L"));

  frame_ = dataFrame({13155, 840, 3210, 3795});
  // Every data line sits 120 twips in from the frame's left edge at the given top, in 9.75-point
  // type unless a size is passed (Label14 uses 9).
  auto data = [this](const char* name, double t, double w, double h, double points = 9.75) {
    return dataLabel(frame_, name, {120, t, w, h}, points);
  };
  label9_ = data("Label9", 360, 2895, 735);
  label9_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label10_ = data("Label10", 1200, 2895, 300);
  label11_0_ = data("Label11_0", 1560, 2895, 300);
  label12_ = data("Label12", 1920, 2895, 300);
  label13_ = data("Label13", 2280, 2895, 300);
  label14_ = data("Label14", 2640, 2895, 300, 9);
  label15_ = data("Label15", 3000, 2895, 300);
  label16_ = data("Label16", 3360, 2775, 375);

  noteBoxes({"Label2", {13155, 5025, 1815, 375}, "Text1", {13155, 5520, 3195, 1095}},
            {"Label4", {13155, 6840, 1575, 375}, "Text2", {13125, 7320, 3225, 1095}}, Qt::black,
            QColor(255, 192, 192));

  helpHint({14040, 9600, 1695, 255}, 8.25);
  command3D4_ = exitButtonAt("Command3D4", {13710, 10320, 1095, 1065});

  picture1_ = new CanvasView(this);
  picture1_->setCanvas(&legendCanvas_);
  picture1_->setFocusPolicy(Qt::NoFocus);
  place(picture1_, "Picture1", {480, 10320, 1935, 1005});
  // The legend and its caption stay hidden until drawShownTest finds an area to draw.
  picture1_->hide();

  label3_ = new QLabel(QStringLiteral("Area of BSV"), this);
  label3_->setAlignment(Qt::AlignCenter);
  label3_->setFrameStyle(QFrame::Box | QFrame::Plain);
  label3_->setFont(designFont("MS Sans Serif", 9.75, true));
  setDesignColours(label3_, Qt::black, QColor(255, 255, 192));
  place(label3_, "Label3", {2850, 10440, 1545, 315});
  label3_->hide();

  auto* plate = new QPushButton(this);
  plate->setFocusPolicy(Qt::NoFocus);
  place(plate, "SSCommand1", {2880, 10920, 3600, 390});

  redLines("Label7", {6960, 10680, 4215, 375}, "Label8", {6960, 11040, 4215, 375}, "Traditional Arabic");
  emblem({15120, 10260, 1050, 1095});

  // The court takes click focus, so its keys are routed to the window's key handling as well.
  takeKeysFrom({picCourt_});
}

Canvas& BsvResultsWindow::courtCanvas() {
  // A ReverseHatchedArea of -1 selects the reversed picture; any other value selects the normal
  // one. Each picture keeps its own grid.
  return state().ReverseHatchedArea == -1 ? courtReversed_ : courtNormal_;
}

const Canvas& BsvResultsWindow::court() const {
  return ctx().state->ReverseHatchedArea == -1 ? courtReversed_ : courtNormal_;
}

// isVisibleTo ignores whether the window itself is shown, so this reports the legend's state even
// while the window is hidden.
bool BsvResultsWindow::legendShown() const { return picture1_->isVisibleTo(this) && label3_->isVisibleTo(this); }

int BsvResultsWindow::courtHeightPx() const {
  // The court: the screen's height times its short/long ratio, 1.255 times as wide; the
  // window 1.287 times the court's height, and 1.287 times as wide as high.
  const SharedState& s = state();
  // For example, a 300 mm high screen with a ratio of 0.8 at 56.7 twips/mm gives 13608 twips,
  // which is 907 px at 15 twips per pixel. Any result that is not positive, NaN included, falls
  // back to 0.56 of the screen height.
  double courtTwips = s.ScreenHeightMm * s.ScreenShortLongRatio * s.TwipsPerMmY;
  if (!(courtTwips > 0) && ctx().screen) courtTwips = 0.56 * ctx().screen->heightTwips();
  // The court is never smaller than 1 px, so the canvases never get an empty size.
  return std::max(1, roundToInt32(courtTwips / twipsPerPxY()));
}

QSize BsvResultsWindow::sizeOnScreen() const {
  // With a 907 px court, the window is 1167 px high and 1502 px wide (1167 × 1.287).
  const int wh = roundToInt32(courtHeightPx() * kWindowToCourt);
  return {roundToInt32(wh * kWindowToCourt), wh};
}

void BsvResultsWindow::layoutOwn() {
  const int ch = courtHeightPx();
  // With a 907 px court height, the court is 1138 px wide.
  const int cw = std::max(1, roundToInt32(ch * kCourtAspect));
  // Only the court's top-left corner follows the window's stretch from its design size; the
  // court's own size comes from the screen.
  const double sx = width() / (kDesignWidthTwips / twipsPerPxX());
  const double sy = height() / (kDesignHeightTwips / twipsPerPxY());
  const QPoint at(roundToInt32(kCourtLeftTwips / twipsPerPxX() * sx), roundToInt32(kCourtTopTwips / twipsPerPxY() * sy));
  picCourt_->setGeometry(QRect(at, QSize(cw, ch)));
  // The raised panel frames the court 8 px on each side and is lowered so the court draws above
  // it.
  ssPanel1_->setGeometry(picCourt_->geometry().adjusted(-8, -8, 8, 8));
  ssPanel1_->lower();
  label5_->move(0, 0);
  label6_->move(cw - label6_->width(), 0);

  // A canvas is resized only when its size really changes, so the grid kept as its background
  // survives ordinary layout passes.
  if (courtNormal_.size() != QSize(cw, ch)) courtNormal_.resize(QSize(cw, ch));
  if (courtReversed_.size() != QSize(cw, ch)) courtReversed_.resize(QSize(cw, ch));
  // The legend canvas is kept at least 1×1 even while picture1_ has no size yet.
  const QSize legendSize = picture1_->size().expandedTo(QSize(1, 1));
  if (legendCanvas_.size() != legendSize) legendCanvas_.resize(legendSize);

  drawShownTest();
}

void BsvResultsWindow::ensureGrid() {
  Canvas& c = courtCanvas();
  // Index 1 of gridSize_ records the reversed picture's grid size and index 0 the normal one's.
  const int which = state().ReverseHatchedArea == -1 ? 1 : 0;
  // The grid is redrawn only when this hatching's picture changed size or lost its kept picture;
  // gridDrawCount_ counts the redraws.
  if (gridSize_[which] == c.size() && c.hasPicture()) return;
  DrawPolarGrid(c, which == 1);
  gridSize_[which] = c.size();
  ++gridDrawCount_;
}

void BsvResultsWindow::drawShownTest() {
  SharedState& s = state();
  ensureGrid();
  Canvas& c = courtCanvas();
  // After F7 the view switches to the other picture, each with its own grid.
  picCourt_->setCanvas(&c);
  // Clears the court back to its kept grid, which removes the previous test's outline and area.
  c.cls();
  ShowTestData();
  // The points are in the test screen's pixels, the court in the desktop's.
  area_.testScreenRatio = testScreenPixels(s, ctx().screen).ratio;
  const int type = buildFieldArea(area_, s);
  // A type-0 test draws nothing and returns false, which hides the legend and its caption.
  const bool drawn = drawFieldArea(c, legendCanvas_, area_, type, s.ReverseHatchedArea == -1);
  picture1_->setVisible(drawn);
  label3_->setVisible(drawn);
  picCourt_->pictureChanged();
  picture1_->pictureChanged();
}

void BsvResultsWindow::ShowTestData() {
  SharedState& s = state();
  stampTestingTime(s, ctx().clock->secondsSinceMidnight(), UnsavedFlag::Field, NewestRule::BSVPending);
  const BsvDataLabels l = bsvDataLabels(s);
  label9_->setText(l.patient);
  label10_->setText(l.fileNumber);
  label11_0_->setText(l.sex);
  label12_->setText(l.examiner);
  label13_->setText(l.testNumber);
  label14_->setText(l.date);
  label15_->setText(l.testTime);
  label16_->setText(l.fileName);
  showNotes();
}

void BsvResultsWindow::RefreshForm() { drawShownTest(); }

void BsvResultsWindow::refreshFromState() {
  // Updates from shared state are ignored while the window is hidden or closing.
  if (isVisible() && !isClosing()) RefreshForm();
}

ResultCommands BsvResultsWindow::commands() {
  ResultCommands cmd{ctx(), kBsvTitle, QStringLiteral("SaveBSV2")};
  cmd.unsaved = UnsavedFlag::Field;
  cmd.newest = NewestRule::BSVPending;
  cmd.leavesOnlyWhenSaved = true;
  return cmd;
}

void BsvResultsWindow::showSaved() { label16_->setText(bsvFileNameLine(state())); }

void BsvResultsWindow::moveTo(int index) {
  state().ShownTestIndex = index;
  RefreshForm();
}

void BsvResultsWindow::toggleHatching() {
  SharedState& s = state();
  // Toggles between 0 and -1; any value other than 0 becomes 0, which is normal hatching.
  s.ReverseHatchedArea = s.ReverseHatchedArea == 0 ? -1 : 0;
  // The other court picture, its grid drawn once for this size; the test in place.
  RefreshForm();
}

void BsvResultsWindow::PrForm() { printAs(QStringLiteral("BSV")); }

void BsvResultsWindow::CloseResults() {
  // Returns early once leave has run or the window is closing, so the save question is asked only
  // once.
  if (leaving_ || isClosing()) return;
  // The window closes once the file is really saved; a cancelled or failed save leaves
  // it open with the changes still unsaved.
  askThenLeave();
}

void BsvResultsWindow::leave() {
  // Set before handing over, so any later close request returns at once.
  leaving_ = true;
  handOver(this, menuAfterResults(state(), true));
}

}  // namespace evu
