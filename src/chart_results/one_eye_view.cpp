#include "chart_results/one_eye_view.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <QPushButton>

#include "chart_results/chart_drawing.h"
#include "chart_results/chart_picture.h"
#include "common/number_text.h"
#include "common/run_owner.h"
#include "shell/leave_rules.h"

namespace evu {

namespace {

const QString kTitle = QStringLiteral("EVU - PEM");

struct ButtonDesign {
  const char* caption;
  double left, top, width, height;
};

}  // namespace

OneEyeView::OneEyeView(AppContext& ctx, bool rightEye)
    : Form(ctx, rightEye ? QStringLiteral("dod2") : QStringLiteral("dos2")), right_(rightEye) {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle(rightEye ? QStringLiteral("View Right Eye Test") : QStringLiteral("View Left EYe Test"));
  setAttribute(Qt::WA_OpaquePaintEvent, true);
  setAutoFillBackground(true);
  QPalette pal = palette();
  if (rightEye) pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);

  testPic_ = new ChartPicture(this);
  testPic_->setObjectName(QStringLiteral("TestPic"));
  testPic_->setFrameStyle(QFrame::Box | QFrame::Plain);
  testPic_->setLineWidth(1);
  testPic_->setBackground(rightEye ? QColor(255, 255, 192) : QColor(255, 192, 192));
  testPic_->installEventFilter(this);

  auto makeButton = [this](const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(true);
    return b;
  };
  acceptButton_ = makeButton("SSCommand1", "&Accept Test");
  repeatButton_ = makeButton("SSCommand2", rightEye ? "&RepeatTest" : "&Repeat Test");
  cancelButton_ = makeButton("SSCommand3", "&Cancel");
  connect(acceptButton_, &QPushButton::clicked, this, &OneEyeView::accept);
  connect(repeatButton_, &QPushButton::clicked, this, &OneEyeView::repeat);
  connect(cancelButton_, &QPushButton::clicked, this, &OneEyeView::cancelTesting);

  // The view covers the program's screen (the primary monitor) as the test screen it
  // follows did, wherever that monitor stands on the desktop, its buttons on it.
  coverScreen();
  placeButtons();
}

void OneEyeView::placeButtons() {
  const ButtonDesign right[] = {{"", 16800, 9000, 1575, 600}, {"", 16800, 9840, 1605, 555}, {"", 16800, 10680, 1620, 600}};
  const ButtonDesign left[] = {{"", 16800, 9000, 1275, 600}, {"", 16800, 9960, 1335, 555}, {"", 16800, 10800, 1395, 555}};
  QPushButton* buttons[] = {acceptButton_, repeatButton_, cancelButton_};
  for (int i = 0; i < 3; ++i) {
    const ButtonDesign& d = right_ ? right[i] : left[i];
    QRect r = rectFromTwips(d.left, d.top, d.width, d.height);
    // On a screen narrower or lower than the design the buttons stay on it.
    if (width() > 0 && r.right() >= width()) r.moveRight(width() - 8);
    if (height() > 0 && r.bottom() >= height()) r.moveBottom(height() - 8);
    buttons[i]->setGeometry(r);
  }
}

void OneEyeView::showEvent(QShowEvent* e) {
  Form::showEvent(e);
  layoutPass();
}

void OneEyeView::resizeEvent(QResizeEvent* e) {
  Form::resizeEvent(e);
  if (isVisible()) layoutPass();
}

void OneEyeView::layoutPass() {
  if (inLayout_) return;
  inLayout_ = true;
  placeButtons();

  // The largest panel 0.98 times as wide as high that fits the window, at its top left.
  const double wf = width(), hf = height();
  auto fit = [wf, hf](double& w, double& h) {
    if (w > wf) {
      h = wf * h / w;
      w = wf;
    }
    if (h > hf) {
      w = hf * w / h;
      h = hf;
    }
  };
  double h = hf, w = 0.98 * hf;
  fit(w, h);
  testPic_->setGeometry(0, 0, static_cast<int>(w), static_cast<int>(h));
  testPic_->setFocus();
  testPic_->forgetBackground();
  testPic_->clearPicture();

  if (!right_) {
    // The left-eye view fits the panel's inner size once more and centres it in height.
    const int border = testPic_->frameWidth();
    double w2 = testPic_->width() - 2 * border, h2 = testPic_->height() - 2 * border;
    fit(w2, h2);
    testPic_->setGeometry(0, static_cast<int>((hf - h2) / 2), static_cast<int>(w2), static_cast<int>(h2));
    testPic_->setFocus();
    testPic_->clearPicture();
  }

  drawHeader();
  drawGrid();
  drawPlot();
  inLayout_ = false;
}

void OneEyeView::drawHeader() {
  // One fixed header layout on every screen; the shared screen ratio is left alone.
  header_ = oneEyeHeader(state(), right_);
  update();
}

void OneEyeView::drawGrid() {
  SharedState& s = state();
  if (!right_ && s.ScreenSpanDeg > 0) s.ChartSpanDeg = static_cast<int>(s.ScreenSpanDeg);
  const double span = s.ChartSpanDeg > 0 ? s.ChartSpanDeg : 80;
  drawOneEyeGrid(*testPic_, span, !right_, panelTargetX_, panelTargetY_);
}

void OneEyeView::drawPlot() {
  SharedState& s = state();
  const double span = s.ChartSpanDeg > 0 ? s.ChartSpanDeg : 80;
  testPic_->setUserScale(span, span);
  // An eye with no results for the newest test shows the grid and targets only.
  const auto dev = oneEyeDeviations(s, right_);
  plotted_ = dev.has_value();
  if (!dev) {
    plot_ = ChartPlot();
    return;
  }
  plot_ = buildChartPlot(panelTargetX_, panelTargetY_, dev->first, dev->second, PlotParams::oneEye());
  storeMeasuredPoints(s, plot_);
  evu::drawPlot(*testPic_, plot_, oneEyePlotLook());
  testPic_->keepAsBackground();
}

QVector<QRect> OneEyeView::headerRectsPx() const {
  // The header's scale: 110 units high and 110 x the header ratio wide. On a screen
  // narrower than that ratio the block moves left as a whole so that it stays on it.
  const double sx = width() / (110.0 * kOneEyeHeaderAspect);
  const double sy = height() / 110.0;
  QVector<QRect> rects;
  int right = 0;
  for (const HeaderLine& line : header_) {
    const QFontMetrics fm(headerFont(line));
    const QRect r(static_cast<int>(line.x * sx), static_cast<int>(line.y * sy),
                  fm.horizontalAdvance(line.text) + 1, fm.height());
    right = std::max(right, r.right());
    rects.append(r);
  }
  const int shift = std::max(0, right - (width() - 8));
  for (QRect& r : rects) r.translate(-shift, 0);
  return rects;
}

QFont OneEyeView::headerFont(const HeaderLine& line) {
  QFont f(QStringLiteral("Arial"));
  f.setPointSizeF(line.points);
  f.setBold(line.bold);
  return f;
}

void OneEyeView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Window));
  p.setPen(Qt::black);
  const QVector<QRect> rects = headerRectsPx();
  for (int i = 0; i < header_.size() && i < rects.size(); ++i) {
    p.setFont(headerFont(header_[i]));
    p.drawText(QPointF(rects[i].left(), rects[i].top() + QFontMetricsF(p.font()).ascent()), header_[i].text);
  }
}

void OneEyeView::keyPressEvent(QKeyEvent* e) {
  handleKey(e->key());
  e->accept();
}

bool OneEyeView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == testPic_ && event->type() == QEvent::KeyPress) {
    handleKey(static_cast<QKeyEvent*>(event)->key());
    return true;
  }
  return Form::eventFilter(watched, event);
}

void OneEyeView::handleKey(int key) {
  SharedState& s = state();
  s.LineBreak = QStringLiteral("\r\n");
  if (key != Qt::Key_F1) return;  // Escape and Enter do nothing here
  const QStringList lines = {
      QStringLiteral("1. Press Accept test to proceed or repeat test if needed"),
      QStringLiteral("2. Double click the mouse or press the ENTER key to exit viewing the test result"),
      QStringLiteral("3. Press Cancel to cancel testing and go back to the main menue"),
      QStringLiteral("4. If the cursor is not showing, press and hold space bar until the cursor re-appears")};
  ctx().dialogs->message({lines.join(s.LineBreak), kTitle, MsgButtons::Ok, MsgIcon::Information});
}

void OneEyeView::accept() {
  SharedState& s = state();
  if (pendingEyeOrphaned(s, right_)) {
    // The patient or test of this eye is no longer held: nothing is stored anywhere.
    dropOrphanedRun(ctx());
    return;
  }
  if (!acceptPendingEye(s, right_)) {
    close();
    return;
  }
  if (right_) {
    handOver(this, QStringLiteral("TestLtN"));
    return;
  }
  if (s.RightEyeDone == 0) {
    // The right eye of this test was never accepted: it is tested first.
    handOver(this, QStringLiteral("TestRtN"));
    return;
  }
  // Both eyes are stored: the run has ended.
  keepRun(s);
  const int newest = s.TestCount - 1;
  s.ShownTestIndex = newest;
  if (s.TestInfo.columns() < s.TestCount) s.TestInfo.resize(s.TestCount);
  // The notes the examiner typed on this test while it was incomplete stay with it: the
  // results window shows them at once, where they can still be changed.
  if (newest >= 0) s.TestInfo.Param[newest] = numberTextBare(s.ChartParamFlag);
  handOver(this, QStringLiteral("dou2"), ShowMode::Modal);
}

void OneEyeView::repeat() {
  SharedState& s = state();
  if (!eyePending(s, right_)) {
    close();
    return;
  }
  dropPendingEye(s, right_);
  handOver(this, right_ ? QStringLiteral("TestRtN") : QStringLiteral("TestLtN"));
}

bool OneEyeView::queryWindowSystemClose() {
  // As Cancel, with its question.
  leaveLater(this, [this]() { cancelTesting(); });
  return false;
}

void OneEyeView::cancelTesting() {
  const MsgAnswer a = ctx().dialogs->askKeepingByDefault(QStringLiteral("Are you sure to you to cancel testing?\r"), kTitle);
  if (a != MsgAnswer::Yes) return;
  // The eye's new results go, and so does the right eye of this run when the left eye is
  // cancelled: the patient's tests are as they were before the run.
  dropPendingEye(state(), right_);
  if (!right_) ctx().windows->close(QStringLiteral("dod2"));
  undoUnfinishedRun(ctx());
  handOver(this, QStringLiteral("mainA"));
}

}  // namespace evu
