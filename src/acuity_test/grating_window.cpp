#include "acuity_test/grating_window.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "acuity_test/acuity_levels.h"
#include "acuity_test/acuity_run.h"
#include "acuity_test/setup_window.h"
#include "platform/keyboard_asks.h"
#include "shell/screen_geometry.h"

namespace evu {

namespace {
const QString kSetup = QStringLiteral("pl1");
}

GratingWindow::GratingWindow(AppContext& ctx)
    : Form(ctx, QStringLiteral("pl2")), flash_(ctx.keyboardLights, ctx.clock) {
  runsCancelledAtOpen_ = state().RunsCancelled;
  // A part of the gray screen, the only place the router opens it (a borderless window
  // above the others should it ever be made without one).
  if (!placeOnSetupWindow(ctx, this)) setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setFocusPolicy(Qt::StrongFocus);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(kBackGray, kBackGray, kBackGray));
  setPalette(pal);
  setAutoFillBackground(true);
  canvas_.setBackColor(QColor(kBackGray, kBackGray, kBackGray));
  view_ = new CanvasView(this);
  view_->setObjectName(QStringLiteral("Stripes"));
  view_->setFocusPolicy(Qt::NoFocus);
  view_->setCanvas(&canvas_);
  view_->installEventFilter(this);
  newDisplay();
}

GratingWindow::~GratingWindow() { flash_.stop(); }

AcuitySetupWindow* GratingWindow::setupWindow() const {
  return qobject_cast<AcuitySetupWindow*>(ctx().windows->find(kSetup));
}

// The gray screen's monitor in its own pixels: on a scaled desktop the grating is worked
// out and drawn there, as the same monitor shows it unscaled.
QSize GratingWindow::screenPx() const {
  return ctx().screen ? testScreenPixels(state(), ctx().screen).screen : QSize(1024, 768);
}

double GratingWindow::deviceRatio() const { return testScreenPixels(state(), ctx().screen).ratio; }

void GratingWindow::sizeWindow() {
  const SharedState& s = state();
  const QSize screen = screenPx();
  const double W = screen.width() * twipsPerPxX();
  const double H = screen.height() * twipsPerPxY();
  // A third of the screen height in millimetres, square on the screen whatever the
  // shape of its pixels (twips per mm of this screen, kept to this window).
  const double twipsPerMmX = s.ScreenWidthMm > 0 ? W / s.ScreenWidthMm : 0;
  const double twipsPerMmY = s.ScreenHeightMm > 0 ? H / s.ScreenHeightMm : 0;
  heightTwips_ = s.ScreenHeightMm / 3.0 * twipsPerMmY;
  widthTwips_ = s.ScreenHeightMm / 3.0 * twipsPerMmX;
  windowPx_ = QSize(std::max(1, pxX(widthTwips_)), std::max(1, pxY(heightTwips_)));
  if (canvas_.size() != windowPx_) canvas_.resize(windowPx_);
}

void GratingWindow::placeWindow() {
  const SharedState& s = state();
  const QPoint at = s.GratingUpDown == -1 ? QPoint(pxX(s.GratingColumnLeftTwips), pxY(s.GratingYTwips))
                                          : QPoint(pxX(s.GratingXTwips), pxY(s.GratingRowTopTwips));
  deviceRect_ = QRect(at, windowPx_);
  // The window covers its rectangle of the monitor's pixels; the stripes stand on them one
  // to one (on an unscaled desktop the window is that rectangle).
  placeOverDeviceRect(this, deviceRect_, deviceRatio());
  view_->coverDeviceRect(deviceRect_, deviceRatio());
  applyOutline();
}

void GratingWindow::newDisplay() {
  SharedState& s = state();
  const double r = ctx().random ? ctx().random->next() : 0.0;
  if (s.PLGrayLevel == 0) s.PLGrayLevel = 127;
  sizeWindow();
  if (AcuitySetupWindow* setup = setupWindow()) setup->fillScreen();
  s.GratingSide = drawGratingSide(r, s.GratingUpDown);
  if (s.GratingSide == QLatin1String("L")) {
    if (s.HeldLeftXTwips == 0) s.HeldLeftXTwips = s.GratingLeftXTwips;
    s.GratingXTwips = s.GratingLeftXTwips;
  } else if (s.GratingSide == QLatin1String("R")) {
    if (s.HeldRightXTwips == 0) s.HeldRightXTwips = s.GratingRightXTwips;
    s.GratingXTwips = s.GratingRightXTwips;
  } else if (s.GratingSide == QLatin1String("U")) {
    s.GratingYTwips = s.GratingUpYTwips;
  } else {
    s.GratingYTwips = s.GratingDownYTwips;
  }
  placeWindow();
  Stripes();
}

void GratingWindow::Stripes() {
  SharedState& s = state();
  placeWindow();
  canvas_.resetScale();
  canvas_.cls();
  const double frequency = s.GratingFrequencies.get(s.PLLevelIndex);
  const int stripe = stripeWidthPx(s.GratingPxPerMm, frequency);
  s.StripeWidthPx = stripe;
  const int g = std::clamp(s.PLGrayLevel, 0, kDarkCap);
  const QColor dark(g, g, g), light(kLightGray, kLightGray, kLightGray);
  // Dark and light bands in turn, a dark one centred on the left edge.
  const int w = canvas_.size().width(), h = canvas_.size().height();
  const int offset = stripe / 2;
  for (int x = 0; x - offset < w; x += 2 * stripe) {
    canvas_.box(x - offset, 0, x - offset + stripe - 1, h - 1, dark, true);
    canvas_.box(x - offset + stripe, 0, x - offset + 2 * stripe - 1, h - 1, light, true);
  }
  // On a scaled desktop the window's mask, in the desktop's pixels, can only cover the
  // outline whole: the outline to the monitor's pixel is drawn, the gray screen's own gray
  // beyond it. (Unscaled the mask is the outline itself.)
  if (deviceRatio() != 1.0)
    canvas_.keepOnly(outline(outlineShape(), windowPx_), QColor(kBackGray, kBackGray, kBackGray));
  view_->pictureChanged();
  flash_.start();
  if (AcuitySetupWindow* setup = setupWindow()) setup->setLevelText(acuityLabel(s, s.PLLevelIndex));
}

QRegion GratingWindow::outline(const QString& shape, const QSize& size) {
  if (shape == QLatin1String("C")) return QRegion(0, 0, size.width(), size.height(), QRegion::Ellipse);
  return QRegion(kSquareCutPx, kSquareCutPx, std::max(0, size.width() - kSquareCutPx),
                 std::max(0, size.height() - kSquareCutPx));
}

QString GratingWindow::outlineShape() const {
  return state().GratingShape == QLatin1String("C") ? QStringLiteral("C") : QStringLiteral("S");
}

void GratingWindow::applyOutline() {
  const QString shape = outlineShape();
  const QRegion mask = view_->viewRegionOf(outline(shape, windowPx_));
  if (shape == outlineShape_ && mask == outlineMask_) return;
  outlineShape_ = shape;
  outlineMask_ = mask;
  setMask(mask);
}

void GratingWindow::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  applyOutline();
  askForTheKeyboard(this);
  setFocus();
}

void GratingWindow::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  applyOutline();
}

bool GratingWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view_ && event->type() == QEvent::Paint) ++paintCount_;
  return Form::eventFilter(watched, event);
}

void GratingWindow::keyPressEvent(QKeyEvent* event) {
  onKey(event->key(), event->modifiers(), event->text());
}

// Tab is a key like the others, never a move of the keyboard to the gray screen's controls.
bool GratingWindow::focusNextPrevChild(bool) { return false; }

// A click on the grating stays with it: only a click on the gray around it draws a new
// display (the set-up window's).
void GratingWindow::mousePressEvent(QMouseEvent* event) { event->accept(); }
void GratingWindow::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void GratingWindow::answer(const QString& letter) {
  switch (recordAnswer(state(), letter)) {
    case AnswerOutcome::Ignored: return;
    case AnswerOutcome::NextDisplay:
      ctx().app->beep();
      newDisplay();
      return;
    case AnswerOutcome::RunComplete:
      // The unload opens the result list.
      ctx().windows->close(formName());
      return;
  }
}

void GratingWindow::keypadMove(bool plus) {
  SharedState& s = state();
  if (s.GratingUpDown == -1) return;
  const double S = screenPx().width() * twipsPerPxX();
  if (s.GratingSide == QLatin1String("R")) {
    s.HeldRightXTwips = keypadMovedEdge(s.HeldRightXTwips, true, plus, s.GratingMarginTwips, S, widthTwips_);
    s.GratingRightXTwips = s.HeldRightXTwips;
    s.GratingXTwips = s.HeldRightXTwips;
  } else {
    s.HeldLeftXTwips = keypadMovedEdge(s.HeldLeftXTwips, false, plus, s.GratingMarginTwips, S, widthTwips_);
    s.GratingLeftXTwips = s.HeldLeftXTwips;
    s.GratingXTwips = s.HeldLeftXTwips;
  }
  placeWindow();
}

void GratingWindow::onKey(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  SharedState& s = state();
  AppContext& c = ctx();
  // During a gray adjustment each redraw brings this window forward with the keyboard:
  // Right and Left stay the gray bar's steps here, never answers, and none is lost.
  if (const int step = grayStepOfKey(s, key)) {
    pressGrayStep(c, step);
    return;
  }
  const GratingKey action = gratingKeyAction(key, modifiers, text);
  switch (action) {
    case GratingKey::None: return;
    case GratingKey::ToggleUpDown:
      s.GratingUpDown = s.GratingUpDown == -1 ? 0 : -1;
      newDisplay();
      return;
    case GratingKey::GrayAdjust:
      if (s.PLGrayAdjusting == -1) return;
      s.PLGrayAdjusting = -1;
      s.PLTestDone = 0;
      reloadSetupWindow(c, false);
      return;
    case GratingKey::ToggleNotation:
      s.PLMetricLabels = s.PLMetricLabels == -1 ? 0 : -1;
      if (AcuitySetupWindow* setup = setupWindow()) {
        setup->setLevelText(acuityLabel(s, s.PLLevelIndex));
        setup->hideInstructions();
      }
      newDisplay();
      return;
    case GratingKey::ToggleDistance:
      s.PLDistanceCm = s.PLDistanceCm == 50 ? 100 : 50;
      c.dialogs->notice(QStringLiteral("Testing Distance changed to %1 cm; restarting test").arg(s.PLDistanceCm));
      reloadSetupWindow(c, true);
      return;
    case GratingKey::ToggleShape:
      s.GratingShape = s.GratingShape == QLatin1String("C") ? QStringLiteral("S") : QStringLiteral("C");
      newDisplay();
      return;
    case GratingKey::ToggleLabel:
      s.PLLevelLabelShown = s.PLLevelLabelShown == -1 ? 0 : -1;
      return;
    case GratingKey::HideGrating:
      hide();
      c.windows->close(formName());
      if (AcuitySetupWindow* setup = setupWindow()) {
        askForTheKeyboard(setup);
        setup->setFocus();
      }
      return;
    case GratingKey::FaceCatch:
      c.windows->close(formName());
      s.FaceCatchRunning = -1;
      c.windows->open(QStringLiteral("FaceCatch"), ShowMode::Modeless);
      return;
    case GratingKey::KeypadPlus: keypadMove(true); return;
    case GratingKey::KeypadMinus: keypadMove(false); return;
    case GratingKey::AnswerRight:
    case GratingKey::AnswerLeft:
    case GratingKey::AnswerUp:
    case GratingKey::AnswerDown: answer(answerLetter(action)); return;
    case GratingKey::RepeatLevel:
      repeatLevel(s);
      newDisplay();
      return;
    case GratingKey::Leave:
      s.PLTestDone = 0;
      leaveAcuityTest(c);
      return;
    case GratingKey::LevelUp:
    case GratingKey::LevelDown:
    case GratingKey::FirstLevel:
    case GratingKey::LastLevel:
      if (stepLevel(s, action)) Stripes();
      return;
    case GratingKey::NewDisplay: newDisplay(); return;
    case GratingKey::Digit:
      chooseSingleLevel(s, text.at(0).digitValue());
      Stripes();
      return;
  }
}

bool GratingWindow::queryClose() {
  // A flash cut short leaves the examiner's Caps Lock as it was.
  flash_.stop();
  if (state().PLTestDone == -1 && state().RunsCancelled == runsCancelledAtOpen_) {
    AppContext* c = &ctx();
    c->app->post([c]() { c->windows->open(QStringLiteral("VAList"), ShowMode::Modeless); });
  }
  return true;
}

}  // namespace evu
