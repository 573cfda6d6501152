#include "chart_test/chart_screen.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <cmath>

#include "chart_test/chart_help.h"
#include "common/chart_geometry.h"
#include "common/run_owner.h"
#include "shell/leave_rules.h"

namespace evu {

namespace {
const QString kEscapeQuestion = QStringLiteral("Are you sure you want to cancel testing");
const QString kTestTitle = QStringLiteral("EVU - PEM");

int floorPx(double v) { return static_cast<int>(std::floor(v)); }
}  // namespace

// ---- test area ----------------------------------------------------------------------

ChartTestArea::ChartTestArea(ChartTestScreen* screen) : CanvasView(screen), screen_(screen) {
  setObjectName(QStringLiteral("Testpic"));
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
}

void ChartTestArea::mouseMoveEvent(QMouseEvent* e) {
  // The pointer's place in the window keeps the fractions of a desktop pixel that name
  // the device pixel under it.
  screen_->onMouseMove(devicePixelUnder(e->scenePosition(), deviceRatio()));
}

void ChartTestArea::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return;
  pressed_ = true;
  doublePress_ = false;
}

void ChartTestArea::mouseDoubleClickEvent(QMouseEvent* e) {
  // The second press of a double click: its release must not record a second point.
  if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return;
  pressed_ = true;
  doublePress_ = true;
}

void ChartTestArea::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton && e->button() != Qt::RightButton) return;
  const bool click = pressed_ && !doublePress_ && rect().contains(e->position().toPoint());
  pressed_ = false;
  doublePress_ = false;
  if (click) screen_->onClick();
}

void ChartTestArea::keyPressEvent(QKeyEvent* e) { screen_->onKey(e->key()); }

// ---- screen ---------------------------------------------------------------------------

QString ChartTestScreen::windowName(ChartEye eye) {
  return eye == ChartEye::Right ? QStringLiteral("TestRtN") : QStringLiteral("TestLtN");
}

QRect ChartTestScreen::testAreaRect(const QSize& size) {
  const int s = std::max(0, std::min(size.width(), size.height()));
  return QRect((size.width() - s) / 2, (size.height() - s) / 2, s, s);
}

ChartTestScreen::ChartTestScreen(AppContext& ctx, ChartEye eye)
    : Form(ctx, windowName(eye)), eye_(eye) {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle(QStringLiteral("Velmo EVU"));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  setAutoFillBackground(true);
  // The cursor is hidden on this window only, so it is back as soon as the window goes.
  setCursor(Qt::BlankCursor);

  ballPx_ = std::max(1, pxX(kBallTwips));
  circlePx_ = std::max(1, pxX(kCircleTwips));

  area_ = new ChartTestArea(this);
  area_->setCanvas(&canvas_);
  // The circle first, the ball over it; both read the colours of the current scheme.
  circleShape_ = area_->addShape([this](QImage& part, const QRect& r) {
    paintRing(part, r, kCircleBorderPx, scheme_.circle, scheme_.circleMode);
  });
  ballShape_ = area_->addShape([this](QImage& part, const QRect& r) {
    paintEllipse(part, r, scheme_.ball, scheme_.ballMode);
  });

  help_ = new QPlainTextEdit(this);
  help_->setObjectName(QStringLiteral("Text1"));
  help_->setReadOnly(true);
  help_->setFocusPolicy(Qt::ClickFocus);
  help_->setFont(QFont(QStringLiteral("MS Sans Serif"), 12));
  QPalette hp = help_->palette();
  hp.setColor(QPalette::Base, QColor(255, 255, 192));
  hp.setColor(QPalette::Text, Qt::black);
  help_->setPalette(hp);
  help_->resize(pxX(kHelpWidthTwips), pxY(kHelpHeightTwips));
  help_->hide();
  help_->installEventFilter(this);
  help_->viewport()->installEventFilter(this);

  // Load: the test area is a square as high as the screen, in the option's colours.
  pixels_ = testScreenPixels(state(), ctx.screen);
  const int side = std::max(1, static_cast<int>(pixels_.heightPx));
  areaPx_ = QRect(0, 0, side, side);
  area_->coverDeviceRect(areaPx_, pixels_.ratio);
  applyScheme();

  coverScreen();
  // Its boxes are drawn on it: they take the keys typed ahead while it comes up.
  setProperty(kHostsBoxesProperty, true);

  run_.moveBall(kBallStartX, kBallStartY);

  // The right eye starts a test; the left eye goes on with the test of the right eye
  // just accepted while the state still holds it, else with the newest test held.
  SharedState& s = state();
  if (eye == ChartEye::Left && ownerHolds(s, s.ChartRunOwner)) owner_ = s.ChartRunOwner;
  else owner_ = ownerOfNewestTest(s);
  s.ChartRunOwner = owner_;
}

int ChartTestScreen::span() const {
  return state().ChartSpanDeg > 0 ? state().ChartSpanDeg : 80;
}

void ChartTestScreen::applyScheme() {
  const int option = eye_ == ChartEye::Right ? state().RightColorOption : state().LeftColorOption;
  scheme_ = chartScheme(eye_, option, state());
}

void ChartTestScreen::layoutArea() {
  // The window in device pixels: the monitor's own count once it covers the screen.
  areaPx_ = testAreaRect(pixels_.devicePixelsOf(size()));
  area_->coverDeviceRect(areaPx_, pixels_.ratio);
  if (canvas_.size() != areaPx_.size()) drawChart();
  run_.setBallSize(canvas_.pxToUnitsX(ballPx_), canvas_.pxToUnitsY(ballPx_));
}

void ChartTestScreen::drawChart() {
  const int e = span();
  canvas_.setBackColor(scheme_.back);
  canvas_.resize(areaPx_.size());
  canvas_.setScale(0, 0, e, 80);
  canvas_.setDrawMode(DrawMode::CopyPen);
  canvas_.setDrawWidth(1);
  canvas_.setFillStyle(Canvas::FillStyle::Solid);
  canvas_.setFillColor(scheme_.fill);
  const double cx = e / 2.0;
  const double cy = 40.0;
  const QColor c = scheme_.fill;
  if (state().ChartLinesHidden != -1) {
    auto dots = [&](double h, double v) {
      for (const auto& [a, b] : {std::pair{h, v}, {-h, v}, {h, -v}, {-h, -v}}) {
        const ChartPoint p = screenChartPosition(a, b, cx, cy);
        canvas_.pset(p.x, p.y, c);
      }
    };
    for (int h = 0; h <= 45; ++h)
      for (int v = 0; v <= 45; v += 5) dots(h, v);
    for (int h = 0; h <= 45; h += 5)
      for (int v = 0; v <= 45; ++v) dots(h, v);
  }
  if (state().ChartLinesHidden == 0) {
    for (int r = -2; r <= 2; ++r)
      for (int col = -2; col <= 2; ++col) {
        const ChartPoint p = screenChartPosition(15.0 * col, 15.0 * r, cx, cy);
        canvas_.circle(p.x, p.y, 0.1, c);
      }
  }
  canvas_.keepPicture();
  canvas_.setScale(0, 0, e, e);
  area_->pictureChanged();
}

void ChartTestScreen::syncShapes() {
  area_->moveShape(circleShape_, circleRectPx());
  area_->moveShape(ballShape_, ballRectPx());
}

void ChartTestScreen::startRunState() {
  if (eye_ == ChartEye::Right) {
    if (state().ScreenSpanDeg > 0) state().ChartSpanDeg = static_cast<int>(state().ScreenSpanDeg);
  } else {
    state().ScreenAspect = kLeftRunAspect;
  }
  run_.start(span());
  finished_ = false;
}

void ChartTestScreen::StartRun() {
  startRunState();
  syncShapes();
}

void ChartTestScreen::RestartRun() {
  // The chart, the marks, the label and the ball stay; the points and marks go and the
  // circle returns to the centre.
  startRunState();
  syncShapes();
}

void ChartTestScreen::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  layoutArea();
  area_->setFocus(Qt::OtherFocusReason);
  StartRun();
  const QSize screenPx = ctx().screen ? ctx().screen->sizePx() : size();
  help_->move((screenPx.width() - help_->width()) / 2, (screenPx.height() - help_->height()) / 2);
}

void ChartTestScreen::paintEvent(QPaintEvent* event) {
  Form::paintEvent(event);
  // The eye label, on the window itself at the top left of the screen.
  QPainter p(this);
  p.setPen(scheme_.fill);
  const QFontMetrics fm(font());
  const int x = floorPx(span() / 80.0 * 5);
  p.drawText(QPoint(x, 3 + fm.ascent()),
             eye_ == ChartEye::Right ? QStringLiteral("Testing OD") : QStringLiteral("Testing OS"));
}

QRect ChartTestScreen::circleRectPx() const {
  const double w = canvas_.pxToUnitsX(circlePx_);
  const double h = canvas_.pxToUnitsY(circlePx_);
  const QPointF c = run_.circleCentre();
  const QPointF tl = canvas_.toPixels(c.x() - w / 2, c.y() - h / 2);
  return QRect(floorPx(tl.x() + 0.5), floorPx(tl.y() + 0.5), circlePx_, circlePx_);
}

QRect ChartTestScreen::ballRectPx() const {
  const QPointF tl = canvas_.toPixels(run_.ballTopLeft().x(), run_.ballTopLeft().y());
  return QRect(floorPx(tl.x() + 0.5), floorPx(tl.y() + 0.5), ballPx_, ballPx_);
}

QImage ChartTestScreen::composeTestArea() const { return area_->composed(); }

// ---- commands ---------------------------------------------------------------------------

void ChartTestScreen::afterCommand(ChartRun::Outcome outcome, bool beep) {
  if (outcome == ChartRun::Outcome::Ignored) return;
  if (beep) ctx().app->beep();
  syncShapes();
  if (outcome == ChartRun::Outcome::EyeFinished) finishEye();
}

void ChartTestScreen::nextpoint() {
  if (finished_) return;
  afterCommand(run_.record(), true);
}

void ChartTestScreen::skip() {
  if (finished_) return;
  afterCommand(run_.skip(), true);
}

void ChartTestScreen::backone() {
  if (finished_) return;
  afterCommand(run_.stepBack(), false);
}

void ChartTestScreen::finishEye() {
  // rrecord / lrecord: the results wait in PendingChart until the one-eye view's
  // Accept stores them into the eye's deviation arrays.
  finished_ = true;
  SharedState& s = state();
  if (!ownerHolds(s, owner_)) {
    // The patient or test this eye was run for is gone: its points go nowhere else.
    dropOrphanedRun(ctx());
    return;
  }
  PendingChartEye pending;
  pending.valid = true;
  pending.rightEye = eye_ == ChartEye::Right;
  pending.testIndex = owner_.column;
  pending.owner = owner_;
  pending.devX = run_.deviationsX();
  pending.devY = run_.deviationsY();
  s.PendingChart = pending;
  if (eye_ == ChartEye::Right) s.RightEyePending = 1;
  else s.LeftEyePending = 1;
  handOver(this, eye_ == ChartEye::Right ? QStringLiteral("dod2") : QStringLiteral("dos2"));
}

void ChartTestScreen::NextColorOption() {
  int& option = eye_ == ChartEye::Right ? state().RightColorOption : state().LeftColorOption;
  option = nextChartOption(eye_, option);
  ReloadScreen();
}

void ChartTestScreen::ToggleChartLines() {
  state().ChartLinesHidden = state().ChartLinesHidden == -1 ? 0 : -1;
  ReloadScreen();
}

void ChartTestScreen::ReloadScreen() { ctx().windows->reload(formName()); }

void ChartTestScreen::showHelp() {
  help_->setPlainText(chartHelpText(eye_, state().LineBreak));
  help_->show();
  help_->raise();
  area_->setFocus(Qt::OtherFocusReason);
}

void ChartTestScreen::hideHelp() {
  const bool hadFocus = help_->hasFocus();
  help_->hide();
  if (hadFocus) area_->setFocus(Qt::OtherFocusReason);
}

void ChartTestScreen::leaveScreen() {
  if (eye_ == ChartEye::Right) {
    // Points already taken are not dropped without asking.
    if (run_.pointCount() > 0 &&
        ctx().dialogs->askKeepingByDefault(kEscapeQuestion, kTestTitle) != MsgAnswer::Yes)
      return;
    StartRun();
    undoUnfinishedRun(ctx());
    handOver(this, QStringLiteral("mainA"));
    return;
  }
  if (ctx().dialogs->askKeepingByDefault(kEscapeQuestion, kTestTitle) != MsgAnswer::Yes) {
    RestartRun();
    return;
  }
  StartRun();
  // The right eye of this run goes with it.
  undoUnfinishedRun(ctx());
  const QWidget* menu = ctx().windows->find(QStringLiteral("mainA"));
  if (menu && menu->isVisible()) close();
  else handOver(this, QStringLiteral("mainA"));
}

bool ChartTestScreen::queryWindowSystemClose() {
  // As Escape: the points and an eye already run are not dropped without asking.
  leaveLater(this, [this]() {
    if (!finished_) leaveScreen();
  });
  return false;
}

void ChartTestScreen::onKey(int key) {
  state().LineBreak = QStringLiteral("\r\n");
  if (finished_) return;
  switch (key) {
    case Qt::Key_F1: showHelp(); break;
    case Qt::Key_Escape:
      if (help_->isVisible()) hideHelp();
      else leaveScreen();
      break;
    case Qt::Key_F3:
      // The colour window replaces the screen and the run starts afresh after it: points
      // already taken are not dropped without asking.
      if (run_.pointCount() > 0 &&
          ctx().dialogs->askKeepingByDefault(kEscapeQuestion, kTestTitle) != MsgAnswer::Yes)
        break;
      handOver(this, eye_ == ChartEye::Right ? QStringLiteral("ColorRE") : QStringLiteral("ColorLE"));
      break;
    case Qt::Key_F5: NextColorOption(); break;
    case Qt::Key_F7:
      state().MouseClicksPrevented = state().MouseClicksPrevented == -1 ? 0 : -1;
      break;
    case Qt::Key_F8:
      if (run_.pointCount() != 0) skip();
      break;
    case Qt::Key_F10: ToggleChartLines(); break;
    case Qt::Key_F12: RestartRun(); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: nextpoint(); break;
    case Qt::Key_Backspace:
      if (run_.pointCount() >= 2) backone();
      break;
    default: break;
  }
}

void ChartTestScreen::onMouseMove(const QPoint& devicePx) {
  const QPointF u = canvas_.toUnits(QPointF(devicePx - areaPx_.topLeft()));
  run_.moveBall(u.x(), u.y());
  area_->moveShape(ballShape_, ballRectPx());
}

void ChartTestScreen::onClick() {
  if (state().MouseClicksPrevented == -1) return;
  nextpoint();
}

bool ChartTestScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == help_ || watched == help_->viewport()) {
    // Only the right-eye help box closes by itself (Escape in it, or a double click).
    if (eye_ == ChartEye::Right) {
      if (event->type() == QEvent::KeyPress &&
          static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        hideHelp();
        return true;
      }
      if (event->type() == QEvent::MouseButtonDblClick) {
        hideHelp();
        return true;
      }
    }
  }
  return Form::eventFilter(watched, event);
}

}  // namespace evu
