/*
 * Lays out the muscle graphs window, with two bar charts and its buttons on a fixed twip grid, and
 * redraws it from the shared graph state after every command. The constructor builds the controls;
 * load then sets the paging state and the labels, and layoutCharts turns currentGraphTables into
 * chart series. reloadInPlace repeats load and layout in that order, because the layout reads the
 * shown count and the first test that load has just set. The commands change SharedState through
 * moveGraphView, the points flag or the compare fields, then call reloadInPlace; a refused move
 * shows a notice instead.
 */
#include "chart_analysis/graph_window.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QValueAxis>
#include <cmath>

#include "chart_results/results_look.h"
#include "common/shared_state.h"
#include "shell/print_request.h"

namespace evu {

namespace {

// Client area of the fixed 15645 x 11400 twip window, its border and caption taken off.
constexpr double kClientWidthTwips = 15555;
constexpr double kClientHeightTwips = 11010;
constexpr double kChartHeightTwips = 4500;

const QString kNoticeTitle = QStringLiteral("EVU");
const QString kInputTitle = QStringLiteral("EVU - PEM");

// A bold arrow, pointing up or down, for the two paging pictures.
QPixmap arrowPixmap(bool up) {
  QPixmap pm(36, 36);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 160));
  QPolygonF arrow;
  // This is the up arrow's outline, with its tip at the top centre; the down arrow mirrors each
  // point's y across the 36-pixel height, so y 2 becomes 34.
  arrow << QPointF(18, 2) << QPointF(34, 18) << QPointF(24, 18) << QPointF(24, 34) << QPointF(12, 34)
        << QPointF(12, 18) << QPointF(2, 18);
  if (!up) {
    for (QPointF& pt : arrow) pt.setY(36 - pt.y());
  }
  p.drawPolygon(arrow);
  return pm;
}

// The design's font is narrower than the ones that stand in for it: a button too
// narrow for its caption grows about its centre instead of cutting the caption.
void fitCaption(QPushButton* b, int designWidth) {
  // Example: a 100-pixel design width and a caption that needs 120 pixels, margin included, give a
  // 120-pixel button moved 10 pixels left, so its centre stays put.
  const int need = b->fontMetrics().horizontalAdvance(b->text()) + 16;
  const int width = std::max(designWidth, need);
  const QRect g = b->geometry();
  b->setGeometry(g.center().x() - width / 2, g.y(), width, g.height());
}

// The value axis runs symmetrically about 0 on round numbers. The chart is only about
// 300 pixels high: with more than nine ticks the labels no longer fit their places and
// the chart draws every one as "...". So the spacing is 5 up to 20 degrees, 10 up to
// 40 and 20 beyond, which keeps every scale at nine ticks or fewer.
void fitValueAxis(QValueAxis* axis, const GraphChart& data) {
  double top = 0;
  for (const GraphSeries& s : data.series)
    for (const auto& v : s.values)
      if (v) top = std::max(top, std::fabs(*v));
  // Example: a largest magnitude of 23 gives step 10 and a range of -30 to 30 with 7 ticks; 3
  // gives step 5, but the floor of 10 makes -10 to 10 with 5 ticks; 50 gives step 20 and -60 to 60
  // with 7 ticks. Charts with no values keep top 0 and show -10 to 10.
  const double step = top <= 20 ? 5 : top <= 40 ? 10 : 20;
  top = std::max(10.0, std::ceil(top / step) * step);
  axis->setRange(-top, top);
  axis->setTickCount(static_cast<int>(2 * top / step) + 1);
}

}  // namespace

GraphWindow::GraphWindow(AppContext& ctx, QWidget* parent) : Form(ctx, QStringLiteral("graph3"), parent) {
  setWindowTitle(QStringLiteral("Velmo EVU - Graphs of Ocular Movements"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  buildControls();
  resizeTwips(kClientWidthTwips, kClientHeightTwips);
  setFixedSize(size());
  // load must run before layoutCharts, because it sets shownCount_ and corrects GraphFirstTest,
  // and currentGraphTables reads both.
  load();
  layoutCharts();
}

void GraphWindow::buildControls() {
  auto chartView = [this](const char* name, double top) {
    auto* chart = new QChart();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setVisible(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->setTitleFont(designFont("MS Sans Serif", 14, true));
    auto* categories = new QBarCategoryAxis(chart);
    categories->append(graphMuscleLabels());
    chart->addAxis(categories, Qt::AlignBottom);
    auto* values = new QValueAxis(chart);
    // Ticks land on multiples of 5, 10 or 20 from fitValueAxis, so the integer label format loses
    // nothing.
    values->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(values, Qt::AlignLeft);
    auto* view = new QChartView(chart, this);
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing, true);
    // The charts take no focus, so keyboard focus stays on the buttons, where the event filter
    // handles keys.
    view->setFocusPolicy(Qt::NoFocus);
    placeTwips(view, 600, top, 13455, kChartHeightTwips);
    return view;
  };
  reGraph_ = chartView("REGraph", 720);
  leGraph_ = chartView("LEGraph", 5880);

  auto degrees = [this](const char* name, double top) {
    auto* box = new QLabel(QStringLiteral("D\nE\nG\nR\nE\nE\nS"), this);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    box->setFont(designFont("MS Sans Serif", 12));
    setDesignColours(box, Qt::black, Qt::white);
    placeTwips(box, 360, top, 255, 2295);
  };
  degrees("Text1_0", 2160);
  degrees("Text1_1", 7560);

  auto button = [this](const char* name, const QString& caption, double left, double width) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(designFont("MS Sans Serif", 12));
    placeTwips(b, left, 5520, width, 375);
    // Keys pressed while a button has focus reach eventFilter through this; the arrows, chart
    // views and labels are not filtered.
    b->installEventFilter(this);
    return b;
  };
  cancel_ = button("BTN_Cancel", QStringLiteral("Cancel"), 1440, 1095);
  pointsSwitch_ = button("SSCommand1", QString(), 3570, 2115);
  print_ = button("Command6", QStringLiteral("Print Graphs"), 6780, 1815);
  compare_ = button("Command5", QStringLiteral("Compare 2 Tests"), 9840, 2055);
  connect(cancel_, &QPushButton::clicked, this, [this] { close(); });
  connect(pointsSwitch_, &QPushButton::clicked, this, &GraphWindow::switchPoints);
  connect(print_, &QPushButton::clicked, this, &GraphWindow::printGraphs);
  connect(compare_, &QPushButton::clicked, this, &GraphWindow::compareTwoTests);

  auto arrow = [this](const char* name, bool up, double top) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(QIcon(arrowPixmap(up)));
    b->setIconSize(QSize(36, 36));
    b->setToolTip(up ? QStringLiteral("Earlier tests") : QStringLiteral("Later tests"));
    placeTwips(b, 14400, top, 615, 615);
    return b;
  };
  up_ = arrow("Picture1", true, 4680);
  down_ = arrow("Picture2", false, 6120);
  connect(up_, &QToolButton::clicked, this, &GraphWindow::earlierTests);
  connect(down_, &QToolButton::clicked, this, &GraphWindow::laterTests);

  auto* countCaption = new QLabel(QStringLiteral("No of Tests:"), this);
  countCaption->setObjectName(QStringLiteral("Label2"));
  countCaption->setAlignment(Qt::AlignCenter);
  setDesignColours(countCaption, Qt::black, QColor(233, 171, 171));
  placeTwips(countCaption, 14040, 1680, 1095, 375);
  testCount_ = new QLabel(this);
  testCount_->setObjectName(QStringLiteral("Label1"));
  testCount_->setAlignment(Qt::AlignCenter);
  testCount_->setFont(designFont("MS Sans Serif", 13.5, true));
  setDesignColours(testCount_, Qt::black, QColor(249, 245, 106));
  placeTwips(testCount_, 14040, 2160, 735, 375);

  auto patientLabel = [this](const char* name, double left, double width) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(name));
    setDesignColours(l, Qt::black, QColor(255, 255, 192));
    placeTwips(l, left, 10680, width, 255);
    return l;
  };
  patientName_ = patientLabel("Label3", 840, 3615);
  dateOfBirth_ = patientLabel("Label4", 6120, 1935);
  fileNumber_ = patientLabel("Label5", 9720, 2775);

  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("logo"));
  logo->setPixmap(resultsLogoPixmap());
  logo->setScaledContents(true);
  placeTwips(logo, 14040, 9720, 960, 1050);

  setTabOrder(cancel_, pointsSwitch_);
  setTabOrder(pointsSwitch_, print_);
  setTabOrder(print_, compare_);
  setTabOrder(compare_, up_);
  setTabOrder(up_, down_);
}

QChart* GraphWindow::rightChart() const { return reGraph_->chart(); }
QChart* GraphWindow::leftChart() const { return leGraph_->chart(); }

void GraphWindow::load() {
  SharedState& s = state();
  // The arrows and Compare appear only when there are more tests than the single page of three can
  // show.
  setNavigationVisible(s.TestCount > 3);
  testCount_->setText(QString::number(s.TestCount));
  // loadGraphView also writes the corrected GraphFirstTest back into the shared state; it returns
  // 3, or the test count when there are three or fewer.
  shownCount_ = loadGraphView(s);
  patientName_->setText(QStringLiteral("PATIENT NAME:    ") + s.PatientName);
  dateOfBirth_->setText(QStringLiteral("DOB:    ") + s.DateOfBirth);
  fileNumber_->setText(QStringLiteral("FILE NO:   ") + s.FileNumber);
}

void GraphWindow::layoutCharts() {
  const SharedState& s = state();
  tables_ = currentGraphTables(s, shownCount_);
  fillChart(reGraph_, tables_.right);
  fillChart(leGraph_, tables_.left);
  // The caption names the mode the button switches to, the opposite of the one shown;
  // GraphInnerPoints -1 means inner points.
  pointsSwitch_->setText(s.GraphInnerPoints == -1 ? QStringLiteral("Switch to Ourt Points")
                                                  : QStringLiteral("Switch to Inner Points"));
  // Each button first goes back to the rectangle in its designTwips property, so fitCaption
  // measures against the design width on every reload and a widened button does not grow again.
  for (QPushButton* b : {cancel_, pointsSwitch_, print_, compare_}) {
    const QRectF design = b->property("designTwips").toRectF();
    b->setGeometry(rectFromTwips(design.x(), design.y(), design.width(), design.height()));
    fitCaption(b, b->width());
  }
}

void GraphWindow::fillChart(QChartView* view, const GraphChart& data) {
  QChart* chart = view->chart();
  // Each redraw starts from an empty chart, so series from the previous tests or points never stay
  // beside the new ones.
  chart->removeAllSeries();
  chart->setTitle(data.title);
  auto* series = new QBarSeries();
  for (const GraphSeries& g : data.series) {
    // A column without a test (fewer than three tests) draws nothing.
    if (g.label.isEmpty()) continue;
    auto* set = new QBarSet(g.label);
    // A muscle with no value is drawn as a bar of height 0, which keeps the six categories
    // aligned.
    for (const auto& v : g.values) set->append(v.value_or(0.0));
    series->append(set);
  }
  chart->addSeries(series);
  // The new series is attached to both axes already on the chart; only the value axis is refitted
  // to this chart's own data, so the upper and lower charts can have different scales.
  const auto axes = chart->axes();
  for (QAbstractAxis* axis : axes) {
    series->attachAxis(axis);
    if (auto* values = qobject_cast<QValueAxis*>(axis)) fitValueAxis(values, data);
  }
}

// This is the common path of every command and of refreshFromState; it also recentres the window
// and gives focus back to Cancel, as showEvent does.
void GraphWindow::reloadInPlace() {
  load();
  layoutCharts();
  centreOnScreen();
  cancel_->setFocus();
}

void GraphWindow::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  centreOnScreen();
  cancel_->setFocus();
}

void GraphWindow::setNavigationVisible(bool visible) {
  up_->setVisible(visible);
  down_->setVisible(visible);
  compare_->setVisible(visible);
}

bool GraphWindow::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses are handled here; returning true for a handled key stops it at this filter,
  // so the focused button never receives it.
  if (event->type() != QEvent::KeyPress) return Form::eventFilter(watched, event);
  switch (static_cast<QKeyEvent*>(event)->key()) {
    // The help names Page Up and Page Down for the first and the last tests: they do
    // what Home and End do.
    case Qt::Key_Home: case Qt::Key_PageUp: firstTests(); return true;
    case Qt::Key_End: case Qt::Key_PageDown: lastTests(); return true;
    case Qt::Key_F1: showHelp(); return true;
    case Qt::Key_F9: printGraphs(); return true;
    // Escape is swallowed on every filtered button and closes the window only when Cancel has
    // focus.
    case Qt::Key_Escape:
      if (watched == cancel_) close();
      return true;
    default: return Form::eventFilter(watched, event);
  }
}

void GraphWindow::earlierTests() {
  const QString refused = moveGraphView(state(), GraphMove::Up);
  // A refused move shows its message and leaves the charts as they are, with no redraw.
  if (!refused.isEmpty()) {
    ctx().dialogs->notice(refused, kNoticeTitle);
    return;
  }
  reloadInPlace();
}

void GraphWindow::laterTests() {
  const QString refused = moveGraphView(state(), GraphMove::Down);
  if (!refused.isEmpty()) {
    ctx().dialogs->notice(refused, kNoticeTitle);
    return;
  }
  reloadInPlace();
}

void GraphWindow::firstTests() {
  // Home and End are never refused, so the returned message is ignored.
  moveGraphView(state(), GraphMove::Home);
  reloadInPlace();
}

void GraphWindow::lastTests() {
  moveGraphView(state(), GraphMove::End);
  reloadInPlace();
}

void GraphWindow::switchPoints() {
  SharedState& s = state();
  // 0 (outer) becomes -1 (inner), and any other value becomes 0.
  s.GraphInnerPoints = s.GraphInnerPoints == 0 ? -1 : 0;
  reloadInPlace();
}

void GraphWindow::compareTwoTests() {
  SharedState& s = state();
  // Each box is asked again after a refusal; an empty answer ends the action.
  auto ask = [this, &s](const QString& prompt, std::optional<int> first) -> std::optional<int> {
    // The loop ends only on an accepted number or on an answer that is empty or absent; a refused
    // answer shows its message and asks again.
    while (true) {
      const auto answer = ctx().dialogs->input({prompt, kInputTitle, QString(), std::nullopt});
      if (!answer || answer->isEmpty()) return std::nullopt;
      const CompareAnswer checked = checkCompareAnswer(*answer, s.TestCount, first);
      if (checked.test) return checked.test;
      ctx().dialogs->notice(checked.message, kNoticeTitle);
    }
  };
  const auto first = ask(QStringLiteral("Enter First Test"), std::nullopt);
  if (!first) return;
  // The first test is stored before the second is asked, so ending the second box leaves it
  // changed while the mode and the charts stay as they were.
  s.GraphCompareFirstTest = *first;
  const auto second = ask(QStringLiteral("Enter Second Test"), *first);
  if (!second) return;
  s.GraphCompareSecondTest = *second;
  // Compare mode turns on only once both tests are accepted; the next successful Up or Down turns
  // it off again.
  s.GraphCompareMode = 1;
  reloadInPlace();
}

void GraphWindow::printGraphs() {
  // The page shows the charts, their captions, the labels and the logo only.
  QPointer<GraphWindow> self(this);
  // The print layer names this window by the kind "PEMG" while it prints and gives the
  // shared TestKind its earlier value back before the window goes on.
  requestPrint(ctx(), this, QStringLiteral("PEMG"), {up_, down_, compare_, print_, pointsSwitch_, cancel_}, [self]() {
    // The guarded pointer is checked first, so the callback does nothing if the window has been
    // destroyed before it runs.
    if (!self) return;
    self->cancel_->setFocus();
  });
}

void GraphWindow::showHelp() {
  const QString lb = QStringLiteral("\r\n");
  // The CR LF break is also stored in the shared LineBreak.
  state().LineBreak = lb;
  const char* lines[] = {
      "This is to view Graphs of undercation or overaction of the",
      "extrocular muscles in each eye showing either the inner or outer points.",
      "Just press the 'outer/inner points' button to switch between the 2 options.",
      nullptr,
      "Additionally, you can navigate among different tests or compare 2 tests.",
      "Press the up or down arrows or 'compare 2 tests' button as needed.",
      "Press 'PageUp' to display the first test & 'PageDown' to display the last test.",
      "These are only shown when you have more than 3 tests on file.",
      nullptr,
      "If a muscle is skipped, then it is allocated a value of +30.",
      "The graphs on the screen can be printed by presing 'Print Graphs' button",
  };
  QString text;
  // A null entry adds an empty line, and every line, empty or not, ends with CR LF, so the two
  // nulls make the blank lines between the paragraphs.
  for (const char* line : lines) text += (line ? QString::fromLatin1(line) : QString()) + lb;
  ctx().dialogs->message({text, QStringLiteral("EVU - Plotting Eye Movements"), MsgButtons::Ok, MsgIcon::None});
}

}  // namespace evu
