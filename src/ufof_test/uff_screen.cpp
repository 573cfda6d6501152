/*
 * Runs the UFOF test window: a frameless window covering the screen that holds the court view, the
 * start button and the notice labels, and passes its keys and clicks to the UffRun it owns. The
 * constructor loads the run, asks for the IPD until one is stored, builds the controls, wires the
 * run's callbacks to them, covers the screen and lays out the court; a 50 ms timer then keeps "
 * Paused" current. Option keys change values in the shared state and then reload the window, so
 * the next layout reads them. The `leaving_` flag, set once a reload, leave or test end begins,
 * makes every later button, key and move do nothing.
 */
#include "ufof_test/uff_screen.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "common/number_text.h"
#include "shell/leave_rules.h"
#include "shell/screen_geometry.h"

namespace evu {

namespace {
const QString kUfofTitle = QStringLiteral("EVU - UFOF");

QFont sansFont(double size) {
  QFont f(QStringLiteral("MS Sans Serif"));
  f.setPointSizeF(size);
  return f;
}

// The notices below are made disabled, so their text takes the grey Disabled colour set here
// instead of black.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QColor& back) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setFont(sansFont(9.75));
  l->setAlignment(Qt::AlignCenter);
  l->setAutoFillBackground(true);
  QPalette p = l->palette();
  p.setColor(QPalette::Window, back);
  p.setColor(QPalette::WindowText, Qt::black);
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
  l->setPalette(p);
  return l;
}
}  // namespace

// Every line, blank ones included, is followed by `lineBreak` (the shared LineBreak as showHelp
// passes it); the closing Escape line has none after it.
QString uffHelpText(const QString& lineBreak) {
  static const char* const lines[] = {
      "The UFOF varies among individuals, on average: 54\xb0 down, 46\xb0 nasal, 42\xb0 temporal and 34\xb0 up.",
      "This screen is to test the UFOF; it tests up to 45\xb0 in all directions.",
      "You will be asked to enter the IPD distance in mm for new patients.",
      "To adjust the ball speed at start by pressing UP & Down arrow and press Enter.",
      "F3-change the ball diameter",
      "F4-change the ball colour",
      "F5-toggles pause/re-start test. ",
      "F6-change the background colour",
      "F7-switch between Newcastle Test and standard test",
      "F8-enter IPD",
      "F10-background lines ON/OFF.",
      "F11-cursor as a ball ON/OFF.",
      "F12-restart test from beginning.",
      "'Back Arrow' = take you back one step at a time.",
      "'Space Bar' = retest the same meridian. ",
      "",
      "The patient is seated and chin on the chin-rest.",
      "The patient follows the ball as it moves along a meridian using the mouse cursor or a ",
      "ball cursor (Press F11). Once he/she stops seeing/following the ball along a particular ",
      "meridian,the operator should press 'ENTER' to enter a point,or the patient clicks the mouse.",
      "",
  };
  QString text;
  // The strings hold Latin-1 bytes, so each is read with fromLatin1.
  for (const char* line : lines) text += QString::fromLatin1(line) + lineBreak;
  return text + QStringLiteral("Press ESCAPE to exit");
}

UffTestScreen::UffTestScreen(AppContext& ctx) : Form(ctx, windowName()), run_(ctx, this) {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle(QStringLiteral("UFOF"));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::black);
  setPalette(pal);
  setAutoFillBackground(true);
  pickColour = qtColourPicker(this);

  SharedState& s = state();
  // load fills the UFOFEye and UFOFMode defaults, so it must come before rightEye() and layout
  // read them.
  run_.load();
  // The screen does not open without a distance.
  while (s.IPDMm == 0) askIpd(ctx, false);

  court_ = new FieldCourtView(this);
  court_->setCanvas(&canvas_);
  ballShape_ = court_->addEllipse(colourOf(s.UfofScreen.BallColor), DrawMode::CopyPen);
  court_->onKey = [this](int key) { courtKey(key); };
  // A click goes through the engine's deliver, as court keys go through deliverCourtKey.
  court_->onClick = [this]() { run_.engine().deliver([this]() { run_.click(); }); };

  const bool right = run_.rightEye();
  command1_ = new QPushButton(right ? QStringLiteral("Test OD") : QStringLiteral("Test OS"), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setFont(sansFont(9.75));
  placeTwips(command1_, 315, 810, 1140, 375);
  connect(command1_, &QPushButton::clicked, this, [this]() { StartButton(); });
  // The filter lets keys typed while the button has focus reach startButtonKey (see eventFilter).
  command1_->installEventFilter(this);

  label3_ = makeLabel(this, QStringLiteral("Label3"), right ? QStringLiteral("OD") : QStringLiteral("OS"),
                      QColor(0xE0, 0xE0, 0xE0));
  placeTwips(label3_, 360, 270, 510, 345);
  label1_ = makeLabel(this, QStringLiteral("Label1"), QStringLiteral(" Paused"), QColor(192, 192, 192));
  label1_->setEnabled(false);
  label1_->adjustSize();
  // Just beneath the start button, never over it: after a reload " Paused" shows while
  // the button waits to be pressed.
  label1_->move(pxX(360), pxY(1200));
  label1_->hide();
  label2_ = makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Press 'Enter' at the desired speed"),
                      QColor(192, 192, 192));
  label2_->setEnabled(false);
  label2_->setWordWrap(true);
  placeTwips(label2_, 315, 765, 1650, 615);
  label2_->hide();
  label4_ = makeLabel(this, QStringLiteral("Label4"), QStringLiteral("Press F12 to Start Test"), QColor(192, 192, 192));
  label4_->setEnabled(false);
  label4_->setWordWrap(true);
  placeTwips(label4_, 360, 1485, 1185, 450);
  label4_->hide();

  // Wired before layout and the timer, so any ball or notice change from then on reaches the
  // widgets.
  run_.engine().onBallChanged = [this]() { syncBall(); };
  run_.onNotices = [this]() { syncNotices(); };
  run_.onLeave = [this]() { Leave(); };
  run_.onReload = [this]() { Reload(); };
  run_.onTestEnded = [this]() { finishTest(); };

  coverScreen();
  // Its boxes are drawn on it: they take the keys typed ahead while it comes up.
  setProperty(kHostsBoxesProperty, true);
  layout();
  // After coverScreen, so width() is the covered screen's width that a left eye's controls are
  // moved against.
  placeControlsForEye();
  // -1 means the ball cursor is on; its icon is set again for the new window.
  if (s.BallCursorOn == -1) ChangeCursor();
  command1_->setFocus(Qt::OtherFocusReason);
  // " Paused" while the run stands halted, checked as often as the eye can tell.
  QPointer<UffTestScreen> self(this);
  // The callback holds a QPointer, so a tick arriving after the window is gone does nothing.
  timer_ = ctx.clock->every(50, [self]() {
    if (self) self->run_.tick();
  });
  // After layout, which filled placement_.
  warnWhenOffScreen();
}

UffTestScreen::~UffTestScreen() {
  // timer_ is 0 once queryClose has cancelled it, so it is never cancelled twice.
  if (timer_ != 0) ctx().clock->cancel(timer_);
}

void UffTestScreen::layout() {
  const SharedState& s = state();
  // The court, its background and the ball are worked out in the monitor's own pixels and
  // shown one to one, so that a scaled desktop shows them as the same monitor does
  // unscaled.
  const ScreenInfo* screen = ctx().screen;
  const TestScreenPixels t = testScreenPixels(s, screen);
  int side = static_cast<int>(std::lround(t.heightPx));
  // The court's side is the screen height in pixels; this fallback applies only when the computed
  // height rounds to 0 or less.
  if (side <= 0) side = screen ? t.screen.height() : height();
  const bool newcastle = s.UFOFMode == QLatin1String("NC");
  // The screen's width and pixels per millimetre, taken here and never written back:
  // other windows read the shared screen geometry.
  float screenWidth = screen ? uffScreenWidthPx(t.screen.width() * screen->twipsPerPixelX(), screen->twipsPerPixelX())
                             : static_cast<float>(width());
  // Width in pixels times twips per pixel gives twips; uffScreenWidthPx rounds both and divides
  // back: 1920 x 15 = 28800, / 15 = 1920. Over a 480 mm screen that is 4 px/mm; 0 when
  // ScreenWidthMm is unset.
  double pxPerMm = s.ScreenWidthMm > 0 ? screenWidth / s.ScreenWidthMm : 0;
  // For Newcastle the test-screen width and pixels per millimetre replace these when both are
  // positive; full field keeps the values above.
  if (newcastle && t.widthPx > 0 && t.pxPerMmX > 0) {
    screenWidth = t.widthPx;
    pxPerMm = t.pxPerMmX;
  }
  // With IPD 64, ball 20 and 4 px/mm the court moves (64 + 20) / 2 x 4 = 168 pixels toward the
  // tested eye.
  placement_ = placeUffCourt(screenWidth, pxPerMm, s.IPDMm, static_cast<int>(std::lround(s.BallSizePx)),
                             run_.rightEye(), side);
  court_->coverDeviceRect(QRect(static_cast<int>(std::lround(placement_.left)), 0, side, side), t.ratio);
  // Sized before drawing: both DrawBG functions clear the canvas as the court's background.
  canvas_.resize(QSize(side, side));
  const QColor back = colourOf(s.UfofScreen.CourtBackColor);
  const bool hidden = s.FieldLinesHidden == -1;
  std::array<float, 6> angles{};
  // For full field the angles stay zero; meridianAngle reads them only when not full field.
  if (newcastle) angles = DrawBGNC(canvas_, back, hidden, run_.rightEye());
  else DrawBGFF(canvas_, back, hidden);
  // setCourt comes before placeBall so the ball is placed on this layout's court.
  run_.setCourt(side, angles);
  court_->pictureChanged();
  run_.engine().placeBall();  // CentreBall
}

void UffTestScreen::placeControlsForEye() {
  // Right-eye controls keep their places near the left edge.
  if (run_.rightEye()) return;
  // The left eye's court lies left of the centre: the controls go to the right edge.
  for (QWidget* w : {static_cast<QWidget*>(command1_), static_cast<QWidget*>(label1_),
                     static_cast<QWidget*>(label2_), static_cast<QWidget*>(label3_),
                     static_cast<QWidget*>(label4_)})
    w->move(width() - (w->width() + 2), w->y());
}

void UffTestScreen::warnWhenOffScreen() {
  if (placement_.pastEdge <= 0) return;
  // The court is left where the distance puts it; the examiner is told, since the
  // patient cannot see the part off the screen.
  const double past = roundHalfEven(placement_.pastEdge * 10.0) / 10.0;
  // past is pastEdge to one decimal, halves to even: 12.34 gives 123.4, then 123, then 12.3.
  ctx().dialogs->message({QStringLiteral("The test court reaches") + numberText(past) +
                              QStringLiteral(" pixels past the edge of the screen. Please check the IPD and the "
                                             "screen size."),
                          kUfofTitle, MsgButtons::Ok, MsgIcon::Exclamation});
}

void UffTestScreen::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  // Only the left eye's controls hang on the right edge, so only they follow the width.
  if (!run_.rightEye()) placeControlsForEye();
}

QRect UffTestScreen::ballRectPx() const { return court_->shapeRect(ballShape_); }

void UffTestScreen::syncBall() {
  const auto at = run_.engine().drawnBall();
  // No ball to draw: the shape is hidden and keeps its old rectangle.
  if (!at) {
    court_->setShapeVisible(ballShape_, false);
    return;
  }
  const int r = run_.engine().BallRadius;
  const int left = static_cast<int>(std::lround(at->x() - r));
  const int top = static_cast<int>(std::lround(at->y() - r));
  // A square of 2r + 1 around the rounded centre: at (300.4, 200.6) with r 10, left 290, top 191,
  // 21 x 21.
  court_->moveShape(ballShape_, QRect(left, top, 2 * r + 1, 2 * r + 1));
}

void UffTestScreen::syncNotices() {
  label2_->setVisible(run_.speedNoticeShown());
  label4_->setVisible(run_.startNoticeShown());
  label1_->setVisible(run_.pausedShown());
  // Visible notices are raised above the court and the start button.
  for (QLabel* l : {label1_, label2_, label4_})
    if (l->isVisible()) l->raise();
}

// ---- buttons and window moves -----------------------------------------------------------------

void UffTestScreen::StartButton() {
  if (leaving_) return;
  command1_->hide();
  update();
  court_->setFocus(Qt::OtherFocusReason);
  run_.start();
}

void UffTestScreen::Reload() {
  if (leaving_) return;
  // Set before the engine stops, so a key or click already queued finds the window leaving.
  leaving_ = true;
  run_.engine().shutDown();
  ctx().windows->reload(formName());
}

void UffTestScreen::Leave() {
  if (leaving_) return;
  leaving_ = true;
  // A right eye already run goes with the test.
  undoUnfinishedRun(ctx());
  handOver(this, QStringLiteral("mainB"));
}

bool UffTestScreen::queryClose() {
  // Closing by any route halts the run; nothing more is stored for it.
  run_.engine().shutDown();
  // Kept in the shared state so that the next opening of the screen finds the run halted.
  state().UfofScreen.TestStopped = -1;
  if (timer_ != 0) ctx().clock->cancel(timer_);
  timer_ = 0;
  return true;
}

// The system's close is refused here; Escape, run later, asks first on the left eye and leaves
// through Leave.
bool UffTestScreen::queryWindowSystemClose() {
  // As Escape: a right eye already run is not dropped without asking.
  leaveLater(this, [this]() {
    if (!leaving_) run_.keyEscape();
  });
  return false;
}

void UffTestScreen::finishTest() {
  hide();
  leaving_ = true;
  AppContext& c = ctx();
  // If the close is refused the window stays hidden and DUFOF is not opened.
  if (!close()) return;
  // Posted, so DUFOF opens from the event loop after this close has returned; when it is done the
  // newest test is shown.
  c.app->post([&c]() {
    c.windows->open(QStringLiteral("DUFOF"), ShowMode::Modal, [&c]() {
      c.state->ShownTestIndex = c.state->TestCount - 1;
    });
  });
}

// ---- keys -------------------------------------------------------------------------------------

void UffTestScreen::optionKey(int key) {
  if (leaving_) return;
  SharedState& s = state();
  // Keys the shared handler takes stop here; the switch covers only this screen's own.
  if (sharedOptionKey(key, s, [this]() { Reload(); }, [this]() { toggleBallCursor(); })) return;
  switch (key) {
    case Qt::Key_Escape: run_.keyEscape(); break;
    case Qt::Key_F1: showHelp(); break;
    case Qt::Key_F3:
      if (askAndKeepBallSize(ctx())) Reload();
      break;
    case Qt::Key_F4:
      PickColor(s.UfofScreen.BallColor, [this](qint64 picked) {
        // Below 0 means no colour was chosen: nothing changes and the window is not reloaded.
        if (picked < 0) return;
        SharedState& st = state();
        st.UfofScreen.BallColor = static_cast<unsigned int>(picked);
        const int column = std::max(0, st.ShownTestIndex);
        if (st.TestInfo.columns() <= column) st.TestInfo.resize(column + 1);
        // The ball colour is also recorded for the shown test, its TestInfo column added first
        // when missing.
        st.TestInfo.Param[column] = recordedColourText(st.UfofScreen.BallColor);
        Reload();
      });
      break;
    case Qt::Key_F6:
      PickColor(s.UfofScreen.CourtBackColor, [this](qint64 picked) {
        if (picked < 0) return;
        state().UfofScreen.CourtBackColor = static_cast<unsigned int>(picked);
        Reload();
      });
      break;
    case Qt::Key_F7: run_.keyF7(); break;
    case Qt::Key_F8:
      // Only on the right eye, and a reload only when an IPD was accepted, so the court is placed
      // again with it.
      if (run_.rightEye() && askIpd(ctx(), true)) Reload();
      break;
    default: break;
  }
}

void UffTestScreen::courtKey(int key) {
  if (leaving_) return;
  if (key == Qt::Key_F11) {
    toggleBallCursor();
    return;
  }
  // courtKeyAction gives an empty function for keys that do nothing here.
  if (std::function<void()> action = courtKeyAction(run_, key)) deliverCourtKey(this, run_.engine(), std::move(action));
}

void UffTestScreen::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) optionKey(Qt::Key_Escape);
  else Form::keyPressEvent(e);
}

bool UffTestScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched == command1_) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Keys that startButtonKey handles go no further.
    if (startButtonKey(key, [this]() { StartButton(); }, [this](int k) { optionKey(k); })) return true;
  }
  return Form::eventFilter(watched, event);
}

// ---- options ---------------------------------------------------------------------------------

void UffTestScreen::showHelp() {
  // Drawn on the screen; the menus stay shown beside it, as beside every window of a test.
  run_.engine().showBox(
      {uffHelpText(state().LineBreak), QStringLiteral("Velmo EVU - UFOF Test"), MsgButtons::Ok, MsgIcon::None});
}

void UffTestScreen::PickColor(unsigned int current, std::function<void(qint64)> done) {
  if (!pickColour) {
    // Without a picker the caller hears -1 at once, as for a cancelled choice.
    if (done) done(-1);
    return;
  }
  QPointer<UffTestScreen> self(this);
  pickColour(colourOf(current), [self, done](std::optional<QColor> c) {
    // The window may have closed or begun leaving while the picker was open; then the choice is
    // dropped.
    if (!self || self->leaving_ || !done) return;
    done(c ? static_cast<qint64>(rgbValue(adjustPickedColour(*c))) : -1);
  });
}

void UffTestScreen::ChangeCursor() {
  // The icon comes from the program folder, wherever the program was started from.
  const QString folder = !ctx().programFolder.isEmpty() ? ctx().programFolder : state().IconFolder;
  if (const auto cursor = ballCursorFrom(folder)) setCursor(*cursor);
  else setCursor(Qt::CrossCursor);
}

void UffTestScreen::toggleBallCursor() {
  SharedState& s = state();
  // -1 means on: the cursor goes back to the default and the flag to 0.
  if (s.BallCursorOn == -1) {
    s.BallCursorOn = 0;
    unsetCursor();
    return;
  }
  ChangeCursor();
  s.BallCursorOn = -1;
}

}  // namespace evu
