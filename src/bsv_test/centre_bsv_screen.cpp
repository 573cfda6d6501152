#include "bsv_test/centre_bsv_screen.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <cmath>

#include "bsv_test/field_help.h"

namespace evu {

namespace {
const QString kButtonFont = QStringLiteral("MS Sans Serif");

QFont boldFont(const QString& family, double size) {
  QFont f(family);
  f.setPointSizeF(size);
  f.setBold(true);
  return f;
}

// A button whose caption wraps onto as many lines as its width needs.
class WrappingButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QString caption = opt.text;
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButton, opt);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(rect().adjusted(3, 2, -3, -2), Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, caption);
  }
};

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setFont(font);
  l->setAlignment(Qt::AlignCenter);
  l->setAutoFillBackground(true);
  QPalette p = l->palette();
  p.setColor(QPalette::Window, QColor(192, 192, 192));
  p.setColor(QPalette::WindowText, Qt::black);
  l->setPalette(p);
  l->hide();
  return l;
}
}  // namespace

// ---- court ------------------------------------------------------------------------------

FieldCourtView::FieldCourtView(QWidget* parent) : CanvasView(parent) {
  setObjectName(QStringLiteral("PicCourt"));
  setFocusPolicy(Qt::ClickFocus);
}

void FieldCourtView::keyPressEvent(QKeyEvent* e) {
  if (onKey) onKey(e->key());
}

void FieldCourtView::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  if (e->button() == Qt::LeftButton && onClick) onClick();
}

// ---- screen -------------------------------------------------------------------------------

CentreBsvScreen::CentreBsvScreen(AppContext& ctx) : Form(ctx, windowName()), run_(ctx, this) {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle(QStringLiteral("Bounce2"));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  setAutoFillBackground(true);
  pickColour = qtColourPicker(this);

  run_.load();

  court_ = new FieldCourtView(this);
  court_->setCanvas(&canvas_);
  const unsigned ballRgb = state().CentreBsvScreen.BallColor;
  ballShape_ = court_->addEllipse(colourOf(ballRgb), DrawMode::CopyPen);
  court_->onKey = [this](int key) { courtKey(key); };
  court_->onClick = [this]() { run_.engine().deliver([this]() { run_.click(); }); };

  command1_ = new QPushButton(QStringLiteral("&Start Test"), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setFont(boldFont(kButtonFont, 9.75));
  placeTwips(command1_, 315, 450, 1425, 540);
  command2_ = new WrappingButton(QStringLiteral("&Diplopia in Primary Position"), this);
  command2_->setObjectName(QStringLiteral("Command2"));
  command2_->setFont(boldFont(kButtonFont, 9.75));
  placeTwips(command2_, 315, 1215, 1425, 855);
  connect(command1_, &QPushButton::clicked, this, [this]() { StartButton(); });
  connect(command2_, &QPushButton::clicked, this, [this]() { DiplopiaButton(); });
  command1_->installEventFilter(this);
  command2_->installEventFilter(this);

  label4_ = makeLabel(court_, QStringLiteral("Label4"), QStringLiteral("Press 'Enter' at the desired speed"),
                      QFont(kButtonFont, 12));
  {
    QPalette p = label4_->palette();
    p.setColor(QPalette::WindowText, QColor(128, 0, 0));
    label4_->setPalette(p);
  }
  label4_->adjustSize();
  label4_->resize(label4_->width() + 16, label4_->height() + 6);
  label6_ = makeLabel(this, QStringLiteral("Label6"), QString(), QFont(QStringLiteral("Microsoft Sans Serif")));
  {
    QFont f = label6_->font();
    f.setPointSizeF(9.75);
    label6_->setFont(f);
  }
  label6_->setWordWrap(true);
  placeTwips(label6_, 315, 450, 1425, 540);
  label1_ = makeLabel(this, QStringLiteral("Label1"), QStringLiteral(" Paused"), boldFont(kButtonFont, 12));
  placeTwips(label1_, 315, 1215, 1425, 540);
  label3_ = makeLabel(this, QStringLiteral("Label3"), QStringLiteral("SMO"), boldFont(kButtonFont, 9.75));
  label3_->adjustSize();
  label3_->resize(label3_->width() + 8, label3_->height() + 4);
  label3_->setVisible(state().EveryOtherMeridian == -1);

  run_.engine().onBallChanged = [this]() { syncBall(); };
  run_.onNotices = [this]() { syncNotices(); };
  run_.onLeave = [this]() { Leave(); };
  run_.onRestart = [this]() { Reload(); };
  run_.onTestEnded = [this]() { finishTest(); };

  const QSize screenPx = ctx.screen ? ctx.screen->sizePx() : QSize(1024, 768);
  setGeometry(QRect(QPoint(0, 0), screenPx));
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) setWindowState(Qt::WindowFullScreen);
  layoutCourt();
  command1_->setFocus(Qt::OtherFocusReason);
}

void CentreBsvScreen::layoutCourt() {
  const SharedState& s = state();
  QSize screenPx(static_cast<int>(std::lround(s.ScreenWidthPx)), static_cast<int>(std::lround(s.ScreenHeightPx)));
  if (screenPx.width() <= 0 || screenPx.height() <= 0)
    screenPx = ctx().screen ? ctx().screen->sizePx() : size();
  const FieldCourt geom = fieldCourtFor(screenPx);
  court_->setGeometry(geom.rect);
  if (canvas_.size() != geom.size() || court_geom_.rect != geom.rect) {
    court_geom_ = geom;
    run_.setCourt(geom);
    canvas_.resize(geom.size());
    drawFieldGrid(canvas_, colourOf(s.CentreBsvScreen.CourtBackColor), s.FieldLinesHidden == -1);
    court_->pictureChanged();
    run_.engine().placeBall();
  }
  label4_->move((court_->width() - label4_->width()) / 2, 12);
  label3_->move(static_cast<int>(0.0647 * twipsX(width())), 10);
}

void CentreBsvScreen::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  layoutCourt();
}

QRect CentreBsvScreen::ballRectPx() const { return court_->shapeRect(ballShape_); }

void CentreBsvScreen::syncBall() {
  const auto at = run_.engine().drawnBall();
  if (!at) {
    court_->setShapeVisible(ballShape_, false);
    return;
  }
  const int r = run_.engine().BallRadius;
  const int left = static_cast<int>(std::lround(at->x() - r));
  const int top = static_cast<int>(std::lround(at->y() - r));
  court_->moveShape(ballShape_, QRect(left, top, 2 * r + 1, 2 * r + 1));
}

void CentreBsvScreen::syncNotices() {
  label4_->setVisible(run_.speedNoticeShown());
  if (run_.startNoticeShown()) {
    label6_->setText(QStringLiteral("Press F12 to Start Test"));
    label6_->show();
    label6_->raise();
  } else {
    label6_->hide();
  }
  label1_->setVisible(run_.pausedShown());
}

// ---- buttons ---------------------------------------------------------------------------

void CentreBsvScreen::StartButton() {
  command1_->hide();
  command2_->hide();
  label1_->hide();
  update();
  court_->setFocus(Qt::OtherFocusReason);
  run_.start();
}

void CentreBsvScreen::DiplopiaButton() {
  if (leaving_) return;
  leaving_ = true;
  handOver(this, QStringLiteral("CentreDipD"));
}

void CentreBsvScreen::Reload() {
  if (leaving_) return;
  leaving_ = true;
  run_.engine().shutDown();
  ctx().windows->reload(formName());
}

void CentreBsvScreen::Leave() {
  if (leaving_) return;
  leaving_ = true;
  handOver(this, QStringLiteral("mainB"));
}

bool CentreBsvScreen::queryClose() {
  // Closing by any route stops the ball; nothing is stored.
  run_.engine().shutDown();
  state().CentreBsvScreen.TestStopped = -1;
  return true;
}

void CentreBsvScreen::finishTest() {
  hide();
  leaving_ = true;
  if (ctx().windows->isLoaded(QStringLiteral("CentreDipD"))) ctx().windows->close(QStringLiteral("CentreDipD"));
  handOver(this, QStringLiteral("BSVShow2"), ShowMode::Modal);
}

// ---- keys -------------------------------------------------------------------------------

void CentreBsvScreen::optionKey(int key) {
  if (leaving_) return;
  SharedState& s = state();
  switch (key) {
    case Qt::Key_Escape: run_.keyEscape(); break;
    case Qt::Key_F1: showHelp(); break;
    case Qt::Key_F3: askBallSize(); break;
    case Qt::Key_F4: pickAndReload(true); break;
    case Qt::Key_F6: pickAndReload(false); break;
    case Qt::Key_F8:
      s.EveryOtherMeridian = s.EveryOtherMeridian == -1 ? 0 : -1;
      label3_->setVisible(s.EveryOtherMeridian == -1);
      break;
    case Qt::Key_F10:
      s.FieldLinesHidden = s.FieldLinesHidden == -1 ? 0 : -1;
      Reload();
      break;
    case Qt::Key_F11: toggleBallCursor(); break;
    default: break;
  }
}

void CentreBsvScreen::courtKey(int key) {
  if (leaving_) return;
  CentreBsvRun& r = run_;
  std::function<void()> action;
  switch (key) {
    case Qt::Key_Escape: action = [&r]() { r.keyEscape(); }; break;
    case Qt::Key_F12: action = [&r]() { r.keyF12(); }; break;
    case Qt::Key_F5: action = [&r]() { r.keyF5(); }; break;
    case Qt::Key_Return:
    case Qt::Key_Enter: action = [&r]() { r.keyEnter(); }; break;
    case Qt::Key_F7: action = [&r]() { r.keyF7(); }; break;
    case Qt::Key_Space: action = [&r]() { r.keySpace(); }; break;
    case Qt::Key_Backspace: action = [&r]() { r.keyBackspace(); }; break;
    case Qt::Key_Up: action = [&r]() { r.keySpeed(true); }; break;
    case Qt::Key_Down: action = [&r]() { r.keySpeed(false); }; break;
    default: return;
  }
  // During the pause before a meridian the key waits for the run's first step.
  QPointer<CentreBsvScreen> self(this);
  run_.engine().deliver([self, action]() {
    if (self && !self->leaving_) action();
  });
}

void CentreBsvScreen::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) optionKey(Qt::Key_Escape);
  else Form::keyPressEvent(e);
}

bool CentreBsvScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == command1_ || watched == command2_)) {
    auto* k = static_cast<QKeyEvent*>(event);
    const int key = k->key();
    if (watched == command2_) {
      if (key == Qt::Key_Escape) optionKey(key);
      else if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Tab)
        DiplopiaButton();
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
      StartButton();
      return true;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return Form::eventFilter(watched, event);
    optionKey(key);
    return true;
  }
  return Form::eventFilter(watched, event);
}

// ---- options before the test -------------------------------------------------------------

void CentreBsvScreen::showHelp() {
  ctx().windows->hide(QStringLiteral("mainC"));
  ctx().windows->hide(QStringLiteral("mainB"));
  ctx().dialogs->message({centreBsvHelpText(state().LineBreak),
                          QStringLiteral("Velmo EVU - Field of BSV Test: Centre BSV"), MsgButtons::Ok,
                          MsgIcon::None});
}

void CentreBsvScreen::askBallSize() {
  if (const auto size = evu::askBallSize(ctx(), state().BallSizePx)) {
    state().BallSizePx = static_cast<float>(*size);
    Reload();
  }
}

void CentreBsvScreen::pickAndReload(bool ball) {
  if (!pickColour) return;
  FieldScreenMemory& m = state().CentreBsvScreen;
  QPointer<CentreBsvScreen> self(this);
  pickColour(colourOf(ball ? m.BallColor : m.CourtBackColor), [self, ball](std::optional<QColor> c) {
    if (!self || !c || self->leaving_) return;
    FieldScreenMemory& mem = self->state().CentreBsvScreen;
    (ball ? mem.BallColor : mem.CourtBackColor) = rgbValue(adjustPickedColour(*c));
    self->Reload();
  });
}

void CentreBsvScreen::toggleBallCursor() {
  if (ballCursorOn_) {
    unsetCursor();
    ballCursorOn_ = false;
    return;
  }
  if (const auto cursor = ballCursorFrom(state().IconFolder)) {
    setCursor(*cursor);
    ballCursorOn_ = true;
  }
}

}  // namespace evu
