/*
 * Builds the two field-of-BSV screens from one FieldTestScreen, told apart by a FieldScreenKind
 * and a run factory. The constructor loads the run, creates the court view, buttons and notices,
 * and wires the engine's ball callback and the run's four handlers back to the screen. layoutCourt
 * sizes the court in device pixels; when its size or place changes, it hands the court to the run,
 * redraws the grid into the canvas and re-places the ball. Keys take two routes: optionKey before
 * the test, through the buttons' event filter or the window, and courtKey during it from the court
 * view; both ignore keys once leaving_ is set. Leave, Reload, DiplopiaButton and finishTest each
 * set leaving_ first, so only one hand-over happens.
 */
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
#include "shell/leave_rules.h"
#include "shell/screen_geometry.h"
#include "platform/caption_fit.h"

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
  WrappingButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setProperty("wordWrap", true);
  }

 protected:
  // Draws the button frame with an empty caption, then draws the caption word-wrapped inside a 3
  // by 2 pixel inset, so a long caption breaks over lines instead of being clipped. The pen colour
  // follows the enabled state.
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

// Each notice starts hidden, opaque grey with black text; syncNotices decides when each one is
// shown.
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

// ---- the two screens ----------------------------------------------------------------------

namespace {

// Matches RunFactory: wraps a run policy in FieldRunOf so the screen deals only with
// FieldScreenRun.
template <class Run>
std::unique_ptr<FieldScreenRun> makeRun(AppContext& ctx, QObject* owner) {
  return std::make_unique<FieldRunOf<Run>>(ctx, owner);
}

// The centre screen leaves to the menu and has the diplopia button but no first-point notice.
// helpDuringTest stays false, so F1 on the court goes to the run's key action instead of help.
FieldScreenKind centreKind() {
  FieldScreenKind k;
  k.name = CentreBsvScreen::windowName();
  k.leaveTo = QStringLiteral("mainB");
  k.memory = &FieldState::CentreBsvScreen;
  k.startCaption = QStringLiteral("&Start Test");
  k.startTwips = QRect(315, 450, 1425, 540);
  k.startFont = boldFont(kButtonFont, 9.75);
  k.diplopiaButton = true;
  // An empty twips rectangle: layoutCourt places this notice, centred at the top of the court.
  k.speedNotice = {QStringLiteral("Label4"), QRect(), QFont(kButtonFont, 12)};
  QFont startNoticeFont(QStringLiteral("Microsoft Sans Serif"));
  startNoticeFont.setPointSizeF(9.75);
  k.startNotice = {QStringLiteral("Label6"), QRect(315, 450, 1425, 540), startNoticeFont};
  k.pausedNotice = {QStringLiteral("Label1"), QRect(315, 1215, 1425, 540), boldFont(kButtonFont, 12)};
  k.helpText = [](const QString& lineBreak, bool) { return centreBsvHelpText(lineBreak); };
  k.helpTitle = [](bool) { return QStringLiteral("Velmo EVU - Field of BSV Test: Centre BSV"); };
  return k;
}

// The diplopia screen leaves back to the centre screen and keeps its own FieldState memory. It
// adds the first-point notice and also shows help during the test.
FieldScreenKind diplopiaKind() {
  const QString tahoma = QStringLiteral("Tahoma");
  QFont tahoma975(tahoma);
  tahoma975.setPointSizeF(9.75);
  FieldScreenKind k;
  k.name = DiplopiaScreen::windowName();
  k.leaveTo = CentreBsvScreen::windowName();
  k.memory = &FieldState::DiplopiaScreen;
  k.startCaption = QStringLiteral("&Start Test (Diplopia in PP)");
  k.startTwips = QRect(270, 330, 1590, 705);
  k.startFont = tahoma975;
  k.speedNotice = {QStringLiteral("Label5"), QRect(), QFont(kButtonFont, 12)};
  k.startNotice = {QStringLiteral("Label6"), QRect(300, 360, 1500, 615), tahoma975};
  k.pausedNotice = {QStringLiteral("Label2"), QRect(315, 405, 960, 360), QFont(tahoma, 12)};
  k.firstPointNotice = FieldLabelSpec{QStringLiteral("Label1"), QRect(330, 390, 1410, 600), boldFont(kButtonFont, 9.75)};
  k.helpText = diplopiaHelpText;
  k.helpTitle = diplopiaHelpTitle;
  k.helpDuringTest = true;
  return k;
}

}  // namespace

// Both screens share the whole constructor; only the kind and the run type differ.
CentreBsvScreen::CentreBsvScreen(AppContext& ctx) : FieldTestScreen(ctx, centreKind(), makeRun<CentreBsvRun>) {}

DiplopiaScreen::DiplopiaScreen(AppContext& ctx) : FieldTestScreen(ctx, diplopiaKind(), makeRun<DiplopiaRun>) {}

// ---- screen -------------------------------------------------------------------------------

FieldTestScreen::FieldTestScreen(AppContext& ctx, FieldScreenKind kind, RunFactory makeRun)
    : Form(ctx, kind.name), kind_(std::move(kind)), run_(makeRun(ctx, this)) {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle(QStringLiteral("Bounce2"));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  setAutoFillBackground(true);
  pickColour = qtColourPicker(this);

  // load runs before the court exists; the run gets its court later from layoutCourt.
  run_->load();

  court_ = new FieldCourtView(this);
  court_->setCanvas(&canvas_);
  ballShape_ = court_->addEllipse(colourOf(memory().BallColor), DrawMode::CopyPen);
  court_->onKey = [this](int key) { courtKey(key); };
  // A click reaches the run through the engine's deliver, not by a direct call.
  court_->onClick = [this]() { run_->engine().deliver([this]() { run_->click(); }); };

  // Captions wrap as the designs' buttons do, and a button still too small for its
  // caption grows about its centre.
  command1_ = new WrappingButton(kind_.startCaption, this);
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setFont(kind_.startFont);
  const QRect& st = kind_.startTwips;
  placeTwips(command1_, st.x(), st.y(), st.width(), st.height());
  growToCaption(command1_, kind_.startCaption, true);
  connect(command1_, &QPushButton::clicked, this, [this]() { StartButton(); });
  // The filter sees key presses on the button before it does, so eventFilter can route them.
  command1_->installEventFilter(this);
  if (kind_.diplopiaButton) {
    command2_ = new WrappingButton(QStringLiteral("&Diplopia in Primary Position"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setFont(boldFont(kButtonFont, 9.75));
    placeTwips(command2_, 315, 1215, 1425, 855);
    growToCaption(command2_, command2_->text(), true);
    connect(command2_, &QPushButton::clicked, this, [this]() { DiplopiaButton(); });
    command2_->installEventFilter(this);
  }

  // Parented to the court view rather than the window, so layoutCourt moves it in court
  // coordinates.
  speedLabel_ = makeLabel(court_, kind_.speedNotice.name, QStringLiteral("Press 'Enter' at the desired speed"),
                          kind_.speedNotice.font);
  {
    QPalette p = speedLabel_->palette();
    p.setColor(QPalette::WindowText, QColor(128, 0, 0));
    speedLabel_->setPalette(p);
  }
  speedLabel_->adjustSize();
  // Pads the fitted text by 16 by 6 pixels.
  speedLabel_->resize(speedLabel_->width() + 16, speedLabel_->height() + 6);
  auto place = [this](QLabel* l, const FieldLabelSpec& spec) {
    placeTwips(l, spec.twips.x(), spec.twips.y(), spec.twips.width(), spec.twips.height());
  };
  startLabel_ = makeLabel(this, kind_.startNotice.name, QString(), kind_.startNotice.font);
  startLabel_->setWordWrap(true);
  place(startLabel_, kind_.startNotice);
  pausedLabel_ = makeLabel(this, kind_.pausedNotice.name, QStringLiteral(" Paused"), kind_.pausedNotice.font);
  place(pausedLabel_, kind_.pausedNotice);
  if (kind_.firstPointNotice) {
    firstLabel_ = makeLabel(this, kind_.firstPointNotice->name, QString(), kind_.firstPointNotice->font);
    firstLabel_->setWordWrap(true);
    place(firstLabel_, *kind_.firstPointNotice);
  }
  label3_ = makeLabel(this, QStringLiteral("Label3"), QStringLiteral("SMO"), boldFont(kButtonFont, 9.75));
  label3_->adjustSize();
  label3_->resize(label3_->width() + 8, label3_->height() + 4);
  // The label is shown only while EveryOtherMeridian is -1; F8 in optionKey keeps it in step.
  label3_->setVisible(state().EveryOtherMeridian == -1);

  run_->engine().onBallChanged = [this]() { syncBall(); };
  // The lambdas follow Handlers' member order: leave, restart, testEnded, notices.
  run_->setHandlers({[this]() { Leave(); }, [this]() { Reload(); }, [this]() { finishTest(); },
                     [this]() { syncNotices(); }});

  coverScreen();
  // Its boxes are drawn on it: they take the keys typed ahead while it comes up.
  setProperty(kHostsBoxesProperty, true);
  layoutCourt();
  // Focus on Start makes keys typed before the test pass through eventFilter's start-button route.
  command1_->setFocus(Qt::OtherFocusReason);
}

// The member pointer picks this screen's own block of FieldState, so the two screens keep separate
// colours and TestStopped values.
FieldScreenMemory& FieldTestScreen::memory() { return state().*kind_.memory; }

void FieldTestScreen::layoutCourt() {
  const SharedState& s = state();
  // The court, its grid and the ball are worked out in the monitor's own pixels and shown
  // one to one, so that a scaled desktop shows them as the same monitor does unscaled.
  const TestScreenPixels t = testScreenPixels(s, ctx().screen);
  QSize screenPx(static_cast<int>(std::lround(t.widthPx)), static_cast<int>(std::lround(t.heightPx)));
  // When the monitor size is not known or is zero, it falls back to t.screen if there is a screen
  // in the context, else to the window's own size.
  if (screenPx.width() <= 0 || screenPx.height() <= 0) screenPx = ctx().screen ? t.screen : size();
  const FieldCourt geom = fieldCourtFor(screenPx);
  court_->coverDeviceRect(geom.rect, t.ratio);
  // Only a changed court size or place redoes the run's court and the grid; a resize that leaves
  // the court alone only moves the two labels.
  if (canvas_.size() != geom.size() || court_geom_.rect != geom.rect) {
    court_geom_ = geom;
    run_->setCourt(geom);
    canvas_.resize(geom.size());
    drawFieldGrid(canvas_, colourOf(memory().CourtBackColor), s.FieldLinesHidden == -1);
    court_->pictureChanged();
    // Placed after setCourt and the canvas resize so the ball is positioned on the new court.
    run_->engine().placeBall();
  }
  speedLabel_->move((court_->width() - speedLabel_->width()) / 2, 12);
  label3_->move(static_cast<int>(0.0647 * twipsX(width())), 10);
}

void FieldTestScreen::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  layoutCourt();
}

QRect FieldTestScreen::ballRectPx() const { return court_->shapeRect(ballShape_); }

void FieldTestScreen::syncBall() {
  const auto at = run_->engine().drawnBall();
  // No drawn ball: the shape is hidden rather than moved.
  if (!at) {
    court_->setShapeVisible(ballShape_, false);
    return;
  }
  // The square has side 2r + 1 and is centred on the ball. For example, r 10 at (100.4, 50.6)
  // gives left 90, top 41 and a 21 by 21 square.
  const int r = run_->engine().BallRadius;
  const int left = static_cast<int>(std::lround(at->x() - r));
  const int top = static_cast<int>(std::lround(at->y() - r));
  court_->moveShape(ballShape_, QRect(left, top, 2 * r + 1, 2 * r + 1));
}

void FieldTestScreen::syncNotices() {
  speedLabel_->setVisible(run_->speedNoticeShown());
  if (run_->startNoticeShown()) {
    startLabel_->setText(QStringLiteral("Press F12 to Start Test"));
    startLabel_->show();
    // Raised so the notice sits above the court view.
    startLabel_->raise();
  } else {
    startLabel_->hide();
  }
  pausedLabel_->setVisible(run_->pausedShown());
  if (firstLabel_) {
    if (run_->firstPointNoticeShown()) {
      firstLabel_->setText(QStringLiteral(" First point entered "));
      firstLabel_->show();
      firstLabel_->raise();
    } else {
      firstLabel_->hide();
    }
  }
}

// ---- buttons ---------------------------------------------------------------------------

void FieldTestScreen::StartButton() {
  command1_->hide();
  if (command2_) command2_->hide();
  pausedLabel_->hide();
  update();
  // Focus moves to the court so that keys from now on reach courtKey, not optionKey.
  court_->setFocus(Qt::OtherFocusReason);
  run_->start();
}

void FieldTestScreen::DiplopiaButton() {
  // The guard stops a second press or key from starting another hand-over.
  if (leaving_) return;
  leaving_ = true;
  handOver(this, DiplopiaScreen::windowName());
}

void FieldTestScreen::Reload() {
  if (leaving_) return;
  leaving_ = true;
  // The engine is stopped before the form is reloaded by its name.
  run_->engine().shutDown();
  ctx().windows->reload(formName());
}

void FieldTestScreen::Leave() {
  if (leaving_) return;
  leaving_ = true;
  // Back to the menu, the run ends without a test: one added for it is gone again. The
  // diplopia screen goes back to the centre screen, where the run goes on.
  if (kind_.leaveTo == QLatin1String("mainB")) undoUnfinishedRun(ctx());
  handOver(this, kind_.leaveTo);
}

bool FieldTestScreen::queryClose() {
  // Closing by any route stops the ball; nothing is stored.
  run_->engine().shutDown();
  // -1 is kept in the screen's memory across reloads; load leaves TestStopped as the screen set
  // it.
  memory().TestStopped = -1;
  return true;
}

bool FieldTestScreen::queryWindowSystemClose() {
  // As Escape.
  leaveLater(this, [this]() {
    if (!leaving_) run_->keyEscape();
  });
  return false;
}

void FieldTestScreen::finishTest() {
  // Hidden and marked as leaving before the modal BSVShow2 opens, so no key reaches this screen
  // while that window is shown.
  hide();
  leaving_ = true;
  // The twin screen is closed whenever this one opens; one still open now holds a run of
  // its own, which this end must not drop.
  handOver(this, QStringLiteral("BSVShow2"), ShowMode::Modal);
}

// ---- keys -------------------------------------------------------------------------------

void FieldTestScreen::optionKey(int key) {
  if (leaving_) return;
  SharedState& s = state();
  // Shared option keys are handled first; the keys below act only when sharedOptionKey returns
  // false.
  if (sharedOptionKey(key, s, [this]() { Reload(); }, [this]() { toggleBallCursor(); })) return;
  switch (key) {
    case Qt::Key_Escape: run_->keyEscape(); break;
    case Qt::Key_F1: showHelp(false); break;
    case Qt::Key_F3: askBallSize(); break;
    case Qt::Key_F4: pickAndReload(true); break;
    case Qt::Key_F6: pickAndReload(false); break;
    case Qt::Key_F8:
      // Toggles between -1 and 0. The run reads the setting when it steps, so the change applies
      // from the next meridian.
      s.EveryOtherMeridian = s.EveryOtherMeridian == -1 ? 0 : -1;
      label3_->setVisible(s.EveryOtherMeridian == -1);
      break;
    default: break;
  }
}

void FieldTestScreen::courtKey(int key) {
  if (leaving_) return;
  // Help on the court only on the diplopia screen; on the centre screen F1 falls through to the
  // run.
  if (key == Qt::Key_F1 && kind_.helpDuringTest) {
    showHelp(true);
    return;
  }
  // An empty action means the run has no use for the key, and it is dropped.
  if (std::function<void()> action = run_->keyAction(key)) deliverCourtKey(this, run_->engine(), std::move(action));
}

void FieldTestScreen::keyPressEvent(QKeyEvent* e) {
  // Escape reaching the window goes through optionKey, so the leaving_ check applies to it too.
  if (e->key() == Qt::Key_Escape) optionKey(Qt::Key_Escape);
  else Form::keyPressEvent(e);
}

bool FieldTestScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && (watched == command1_ || watched == command2_)) {
    auto* k = static_cast<QKeyEvent*>(event);
    const int key = k->key();
    // On the diplopia button, Escape leaves and any other key except Shift, Control, Alt or Tab
    // presses the button. Every key is consumed.
    if (watched == command2_) {
      if (key == Qt::Key_Escape) optionKey(key);
      else if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Tab)
        DiplopiaButton();
      return true;
    }
    // startButtonKey decides which keys start the test and which go to optionKey; keys it refuses
    // pass on to the base filter.
    if (startButtonKey(key, [this]() { StartButton(); }, [this](int k) { optionKey(k); })) return true;
  }
  return Form::eventFilter(watched, event);
}

// ---- options before the test -------------------------------------------------------------

void FieldTestScreen::showHelp(bool duringTest) {
  // Drawn on the screen; the menus stay shown beside it, as beside every window of a test.
  run_->engine().showBox({kind_.helpText(state().LineBreak, duringTest), kind_.helpTitle(duringTest), MsgButtons::Ok,
                          MsgIcon::None});
}

void FieldTestScreen::askBallSize() {
  // A reload follows only when a new size was kept, so the next load uses it.
  if (askAndKeepBallSize(ctx())) Reload();
}

void FieldTestScreen::pickAndReload(bool ball) {
  // Without a picker, F4 and F6 do nothing.
  if (!pickColour) return;
  FieldScreenMemory& m = memory();
  // The answer may come after the screen is gone or has begun leaving, so the callback checks
  // self, the colour and leaving_.
  QPointer<FieldTestScreen> self(this);
  pickColour(colourOf(ball ? m.BallColor : m.CourtBackColor), [self, ball](std::optional<QColor> c) {
    if (!self || !c || self->leaving_) return;
    FieldScreenMemory& mem = self->memory();
    (ball ? mem.BallColor : mem.CourtBackColor) = rgbValue(adjustPickedColour(*c));
    self->Reload();
  });
}

void FieldTestScreen::toggleBallCursor() {
  if (ballCursorOn_) {
    unsetCursor();
    ballCursorOn_ = false;
    return;
  }
  // With no cursor from IconFolder, the ball cursor stays off.
  if (const auto cursor = ballCursorFrom(state().IconFolder)) {
    setCursor(*cursor);
    ballCursorOn_ = true;
  }
}

}  // namespace evu
