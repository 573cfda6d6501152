#include "acuity_test/setup_window.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "acuity_test/acuity_levels.h"
#include "acuity_test/acuity_run.h"
#include "acuity_test/grating_window.h"
#include "acuity_test/result_list.h"
#include "platform/keyboard_asks.h"
#include "platform/taskbar_hint.h"
#include "shell/password_file.h"
#include "shell/screen_geometry.h"

namespace evu {

namespace {

const QColor kBackColour(192, 192, 192);

QFont fontOf(const char* family, double points, bool bold) {
  QFont f(QString::fromLatin1(family));
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

// Texts keep CR LF or a lone CR as their line breaks; the widgets take line feeds.
QString shownText(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

const QString kSetup = QStringLiteral("pl1");
const QString kGrating = QStringLiteral("pl2");
const QString kResultList = QStringLiteral("VAList");

// The grating window when it is loaded and shown.
GratingWindow* shownGrating(const AppContext& ctx) {
  auto* grating = qobject_cast<GratingWindow*>(ctx.windows->find(kGrating));
  return grating && grating->isVisible() ? grating : nullptr;
}

}  // namespace

AcuitySetupWindow::AcuitySetupWindow(AppContext& ctx) : Form(ctx, kSetup) {
  SharedState& s = state();
  // An ordinary window that only has no taskbar button. A tool window would do that too,
  // but on X11 it is made the transient of the whole program, which some window managers
  // keep above every other window of it: the result list would open beneath it.
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  keepOffTaskbar(this);
  setFocusPolicy(Qt::StrongFocus);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, kBackColour);
  setPalette(pal);
  setAutoFillBackground(true);
  setFont(fontOf("MS Sans Serif", 9.75, false));
  setDesignSizeTwips(kDesignWidth, kDesignHeight);

  // The load, in order.
  if (s.PLDistanceCm == 0) s.PLDistanceCm = 100;
  s.LineBreak = QStringLiteral("\r\n");
  // The kept gray level counts from the start of the test (the file is the only place
  // a saved level lives between runs of the program).
  // A level outside the scroll bar's range (only a hand-made file holds one) is taken
  // at the nearest end, so the bar, its caption and the stripes show the same gray.
  if (const auto kept = readSavedPLGrayLevel(ctx)) s.PLGrayStored = std::clamp(*kept, kGrayMin, kGrayMax);
  if (s.PLGrayLevel == 0) s.PLGrayLevel = s.PLGrayStored;
  const QString distance = InitPLTest(s);
  // The stripe widths come from the screen's own pixels and the width entered in mm: the
  // monitor's own pixels, on a scaled desktop as well, where the gratings are drawn in them.
  // The program-wide screen geometry is left as the main menu computed it.
  const QSize screenPx = ctx.screen ? testScreenPixels(s, ctx.screen).screen : QSize(1024, 768);
  s.GratingPxPerMm = s.ScreenWidthMm > 0 ? double(screenPx.width()) / s.ScreenWidthMm : 0;

  label1_ = new QLabel(QStringLiteral("VA Level"), this);
  label1_->setObjectName(QStringLiteral("Label1"));
  label1_->setAlignment(Qt::AlignCenter);
  label1_->setFont(fontOf("Arial Black", 12, true));
  placeTwips(label1_, 120, 240, 1335, 375);

  label2_ = new QLabel(distance, this);
  label2_->setObjectName(QStringLiteral("Label2"));
  label2_->setAlignment(Qt::AlignCenter);
  label2_->setFont(fontOf("Arial", 12, true));
  placeTwips(label2_, 12210, 270, 3495, 375);

  text1_ = new QPlainTextEdit(this);
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text1_->setTabChangesFocus(true);
  placeTwips(text1_, 750, 1440, 13815, 8175);

  command1_ = new QPushButton(QStringLiteral("&Start Test"), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setFont(fontOf("MS Sans Serif", 12, true));
  placeTwips(command1_, 4620, 10080, 1575, 615);

  command2_ = new QPushButton(QStringLiteral("E&xit"), this);
  command2_->setObjectName(QStringLiteral("Command2"));
  command2_->setFont(fontOf("MS Sans Serif", 12, true));
  placeTwips(command2_, 10440, 10200, 1575, 615);

  hscroll1_ = new QScrollBar(Qt::Horizontal, this);
  hscroll1_->setObjectName(QStringLiteral("HScroll1"));
  hscroll1_->setRange(kGrayMin, kGrayMax);
  hscroll1_->setValue(124);
  // Right and Left step the level the way the bar's arrows do: Right raises it.
  hscroll1_->setInvertedControls(false);
  hscroll1_->hide();
  placeTwips(hscroll1_, 1320, 11010, 2385, 345);

  command3_ = new QPushButton(this);
  command3_->setObjectName(QStringLiteral("Command3"));
  command3_->setStyleSheet(QStringLiteral("background-color: rgb(255, 224, 192);"));
  command3_->hide();
  placeTwips(command3_, 480, 11400, 7545, 705);

  label1_->setVisible(true);
  label2_->setVisible(true);
  command1_->setVisible(true);
  command2_->setVisible(true);
  s.PLLevelLabelShown = -1;
  command3_->setText(shownText(grayButtonCaption(s.PLGrayLevel)));
  // The grating's places on the same monitor's own pixels, in their twips.
  computeGratingPlacement(s, screenPx.width() * twipsPerPxX(), screenPx.height() * twipsPerPxY());
  s.PLBackColor = kBackColour;
  QFont textFont = font();
  textFont.setPointSizeF(14);
  text1_->setFont(textFont);
  QPalette textPal = text1_->palette();
  textPal.setColor(QPalette::Text, QColor(0, 128, 0));
  text1_->setPalette(textPal);
  text1_->setPlainText(shownText(acuityInstructions()));
  text1_->moveCursor(QTextCursor::Start);

  for (QWidget* w : {static_cast<QWidget*>(text1_), static_cast<QWidget*>(command1_), static_cast<QWidget*>(command2_),
                     static_cast<QWidget*>(command3_), static_cast<QWidget*>(hscroll1_), static_cast<QWidget*>(label1_)})
    w->installEventFilter(this);
  connect(command1_, &QPushButton::clicked, this, &AcuitySetupWindow::startTest);
  connect(command2_, &QPushButton::clicked, this, &AcuitySetupWindow::leaveTest);
  connect(command3_, &QPushButton::clicked, this, &AcuitySetupWindow::finishGrayAdjustment);
  connect(hscroll1_, &QScrollBar::valueChanged, this, &AcuitySetupWindow::grayScrolled);
  if (ctx.clock) labelTimer_ = ctx.clock->every(kLabelTimerMs, [this]() { labelTick(); });
}

AcuitySetupWindow::~AcuitySetupWindow() {
  if (labelTimer_ >= 0 && ctx().clock) ctx().clock->cancel(labelTimer_);
}

void AcuitySetupWindow::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  if (shownOnce_) return;
  shownOnce_ = true;
  centreOnScreen();
  text1_->setFocus();
  if (state().PLGrayAdjusting != -1) return;
  // A gray adjustment goes on at once with the run and the scroll bar, once the window
  // is up.
  text1_->hide();
  QPointer<AcuitySetupWindow> self(this);
  ctx().app->post([self]() {
    if (self && !self->isClosing()) self->startTest();
  });
}

void AcuitySetupWindow::tellFineLevels() {
  SharedState& s = state();
  const QString key = QStringLiteral("%1/%2/%3").arg(s.GratingPxPerMm, 0, 'g', 12).arg(s.PLDistanceCm).arg(s.ScreenWidthMm);
  if (s.PLFineLevelNoticeFor == key) return;
  s.PLFineLevelNoticeFor = key;
  const QString notice = fineLevelNotice(s.GratingPxPerMm, s.PLDistanceCm);
  if (!notice.isEmpty()) ctx().dialogs->notice(notice, QStringLiteral("EVU - PL Test"));
}

void AcuitySetupWindow::startTest() {
  SharedState& s = state();
  hideInstructions();
  // The gray screen covers the screen first, so that the notice below stands on it whole.
  fillScreen();
  // Before the first display: levels this screen cannot show at their own stripe width.
  tellFineLevels();
  ctx().windows->open(kGrating, ShowMode::Modeless);
  testStarted_ = true;
  if (s.PLGrayAdjusting == -1) {
    hscroll1_->blockSignals(true);
    hscroll1_->setValue(s.PLGrayLevel);
    hscroll1_->blockSignals(false);
    const int h = height();
    hscroll1_->move(150, h - 200);
    command3_->move(50, h - 150);
    hscroll1_->show();
    command3_->show();
    // The bar has the keyboard when no grating is up to take it; while one is, the
    // grating keeps it and passes its arrows on to the bar.
    QWidget* grating = ctx().windows->find(kGrating);
    if (!grating || !grating->isVisible()) hscroll1_->setFocus();
    // Presses that came while the windows were loading again count as well, in order.
    for (const int step : std::exchange(s.PLGrayStepsWaiting, {})) stepGray(step);
  }
}

bool AcuitySetupWindow::grayBarUp() const { return testStarted_ && !isClosing() && !hscroll1_->isHidden(); }

void AcuitySetupWindow::stepGray(int step) {
  if (step == 0) return;
  hscroll1_->triggerAction(step > 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
}

void AcuitySetupWindow::hideInstructions() {
  text1_->hide();
  label2_->hide();
  command1_->hide();
  command2_->hide();
}

void AcuitySetupWindow::fillScreen() {
  // The whole screen (the primary monitor), the desktop's panels included: a window marked
  // full-screen is one a window manager puts above its panels while it has the keyboard and
  // no other window of the program is shown over it (the grating, the face and the run's
  // boxes are drawn on it, see placeOnSetupWindow). Not every panel yields: under xfwm4 a
  // panel that asks to stay above all windows (tint2's "panel_layer = top") stays above
  // full-screen ones too, by that window manager's own rule; no request of the program can
  // change that, so the test-screen computer's panel must not be set so (see the README).
  if (!(windowState() & Qt::WindowFullScreen)) coverScreen();
  if (!runOver()) setProperty(kHostsBoxesProperty, true);
  update();
}

bool AcuitySetupWindow::runOver() const { return testStarted_ && state().PLTestDone == -1; }

bool AcuitySetupWindow::keysToGrating() {
  GratingWindow* grating = shownGrating(ctx());
  if (!grating) return false;
  if (!grating->hasFocus()) grating->setFocus(Qt::OtherFocusReason);
  return true;
}

void AcuitySetupWindow::keysToResultList() {
  QWidget* list = ctx().windows->find(kResultList);
  if (!list || !list->isVisible()) return;
  list->raise();
  askForTheKeyboard(list);
}

void AcuitySetupWindow::setLevelText(const QString& text) {
  label1_->setText(text);
  label1_->update();
}

void AcuitySetupWindow::labelTick() { label1_->setVisible(state().PLLevelLabelShown == -1); }

void AcuitySetupWindow::toggleDistance(bool startRun) {
  SharedState& s = state();
  s.PLDistanceCm = s.PLDistanceCm == 50 ? 100 : 50;
  ctx().dialogs->notice(QStringLiteral("Testing Distance changed to %1 cm").arg(s.PLDistanceCm));
  reloadSetupWindow(ctx(), startRun);
}

void AcuitySetupWindow::leaveTest() { leaveAcuityTest(ctx()); }

void AcuitySetupWindow::newGrating() { showNewGrating(ctx()); }

void AcuitySetupWindow::toggleGrating() {
  QWidget* grating = ctx().windows->find(kGrating);
  if (grating && grating->isVisible()) {
    grating->hide();
    ctx().windows->close(kGrating);
    askForTheKeyboard(this);
    setFocus();
    return;
  }
  state().PLAttemptIndex = 1;
  ctx().windows->close(kGrating);
  ctx().windows->open(kGrating, ShowMode::Modeless);
}

void AcuitySetupWindow::grayScrolled(int value) {
  SharedState& s = state();
  s.PLGrayLevel = value;
  command3_->setText(shownText(grayButtonCaption(s.PLGrayLevel)));
  hscroll1_->update();
  newGrating();
  grayChanged_ = true;
}

void AcuitySetupWindow::finishGrayAdjustment() {
  SharedState& s = state();
  s.PLGrayAdjusting = 0;
  s.PLGrayStepsWaiting.clear();
  hscroll1_->hide();
  command3_->hide();
  s.PLTestDone = 0;
  if (grayChanged_) s.PLGrayLevel = hscroll1_->value();
  grayChanged_ = false;
  reloadSetupWindow(ctx(), true);
}

void AcuitySetupWindow::keyPressEvent(QKeyEvent* event) {
  // The run is over: no key of the gray screen's may start a display or leave the results.
  if (runOver()) {
    keysToResultList();
    return;
  }
  if (const int step = grayStepOfKey(state(), event->key())) {
    pressGrayStep(ctx(), step);
    return;
  }
  // A shown grating answers the keys, whichever part of the gray screen they landed on.
  if (GratingWindow* grating = shownGrating(ctx())) {
    keysToGrating();
    grating->onKey(event->key(), event->modifiers(), event->text());
    return;
  }
  switch (event->key()) {
    case Qt::Key_F6: toggleDistance(true); return;
    case Qt::Key_F9: toggleGrating(); return;
    case Qt::Key_Escape: leaveTest(); return;
    default: Form::keyPressEvent(event);
  }
}

bool AcuitySetupWindow::eventFilter(QObject* watched, QEvent* event) {
  // The run is over: the gray bar and its button, still on the screen after a run that
  // ended during a gray adjustment, take no click and no key either.
  if (runOver()) switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
        keysToResultList();
        return true;
      default:
        break;
    }
  // The buttons would take the arrows to move the focus: during a gray adjustment they
  // are the bar's, whichever control has the keyboard.
  if (event->type() == QEvent::KeyPress)
    if (const int step = grayStepOfKey(state(), static_cast<QKeyEvent*>(event)->key())) {
      pressGrayStep(ctx(), step);
      return true;
    }
  if (event->type() == QEvent::KeyPress && (watched == text1_ || watched == command1_)) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
      leaveTest();
      return true;
    }
    if (key == Qt::Key_F6) {
      // From the instructions the run starts at once; from the button they stay.
      toggleDistance(watched == text1_);
      return true;
    }
  }
  return Form::eventFilter(watched, event);
}

void AcuitySetupWindow::mousePressEvent(QMouseEvent* event) {
  clickedDuringRun();
  Form::mousePressEvent(event);
}

void AcuitySetupWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  clickedDuringRun();
  Form::mouseDoubleClickEvent(event);
}

void AcuitySetupWindow::clickedDuringRun() {
  if (!testStarted_) return;
  if (runOver()) {
    keysToResultList();
    return;
  }
  // A new display, which keeps the keyboard as the one before it had it.
  newGrating();
  keysToGrating();
}

void AcuitySetupWindow::focusInEvent(QFocusEvent* event) {
  Form::focusInEvent(event);
  // A click on the gray, on the level's label or on the gray bar gives the keyboard to this
  // window (the first part of it that takes a click): it goes on to what is shown on it.
  if (runOver()) keysToResultList();
  else if (testStarted_) keysToGrating();
}

void AcuitySetupWindow::changeEvent(QEvent* event) {
  Form::changeEvent(event);
  // The window manager gave the gray screen the keyboard after its run: the list has it.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && runOver()) {
    QPointer<AcuitySetupWindow> self(this);
    ctx().app->post([self]() {
      if (self && !self->isClosing() && self->isActiveWindow() && self->runOver()) self->keysToResultList();
    });
  }
}

bool AcuitySetupWindow::queryClose() {
  // The grating window never outlives the window it stands on.
  if (ctx().windows->isLoaded(kGrating)) ctx().windows->close(kGrating);
  return true;
}

bool AcuitySetupWindow::queryWindowSystemClose() {
  // Never closed on its own: the way out closes every acuity window in turn, and with the
  // result list up it goes through the list's print question first (the list and this
  // window close together, or not at all).
  AppContext* c = &ctx();
  leaveLater(this, [c]() { leaveAcuityTest(*c); });
  return false;
}

// ---- ways through the acuity windows ---------------------------------------------------

namespace {
// The attention face never brings a grating back over windows that have gone.
void endFace(AppContext& ctx) {
  ctx.windows->close(QStringLiteral("FaceCatch"));
  ctx.state->FaceCatchRunning = 0;
}
}  // namespace

bool placeOnSetupWindow(AppContext& ctx, QWidget* part) {
  QWidget* setup = ctx.windows->find(kSetup);
  if (!setup || !part || part == setup) return false;
  part->setParent(setup);
  return true;
}

void standOnSetupWindow(AppContext& ctx, QWidget* window) {
  QWidget* setup = ctx.windows->find(kSetup);
  if (!setup || !window || window == setup) return;
  setup->setProperty(kHostsBoxesProperty, false);
  window->winId();
  setup->winId();
  if (window->windowHandle() && setup->windowHandle())
    window->windowHandle()->setTransientParent(setup->windowHandle());
}

void closeAcuityWindows(AppContext& ctx) {
  endFace(ctx);
  ctx.windows->close(kGrating);
  ctx.windows->close(kSetup);
  // The list's questions were asked on the way here (leaveAcuityTest, the list's leaving).
  if (auto* list = qobject_cast<Form*>(ctx.windows->find(kResultList))) list->dismiss();
  ctx.state->PLFineLevelNoticeFor.clear();
  ctx.state->PLGrayStepsWaiting.clear();
}

void leaveAcuityTest(AppContext& ctx) {
  SharedState& s = *ctx.state;
  if (auto* list = qobject_cast<ResultList*>(ctx.windows->find(kResultList))) {
    list->leave();
    return;
  }
  closeAcuityWindows(ctx);
  s.PLGrayLevel = s.PLGrayStored;
  ctx.windows->open(QStringLiteral("mainC"), ShowMode::Modeless);
}

void reloadSetupWindow(AppContext& ctx, bool startRun) {
  endFace(ctx);
  ctx.windows->close(kGrating);
  ctx.windows->close(kSetup);
  AppContext* c = &ctx;
  c->app->post([c, startRun]() {
    c->windows->open(kSetup, ShowMode::Modeless);
    if (!startRun) return;
    if (auto* setup = qobject_cast<AcuitySetupWindow*>(c->windows->find(kSetup)))
      if (!setup->testStarted()) setup->startTest();
  });
}

void showNewGrating(AppContext& ctx) {
  if (auto* grating = qobject_cast<GratingWindow*>(ctx.windows->find(kGrating))) {
    grating->newDisplay();
    ctx.windows->show(kGrating);
    return;
  }
  ctx.windows->open(kGrating, ShowMode::Modeless);
}

void pressGrayStep(AppContext& ctx, int step) {
  SharedState& s = *ctx.state;
  if (step == 0 || s.PLGrayAdjusting != -1) return;
  // A window on its way out is not found: its presses wait for the next one.
  auto* setup = qobject_cast<AcuitySetupWindow*>(ctx.windows->find(kSetup));
  if (setup && setup->grayBarUp()) setup->stepGray(step);
  else s.PLGrayStepsWaiting.append(step);
}

}  // namespace evu
