/*
 * A frameless, full-window Qt screen that runs the deviation test through a RadialRun. The court
 * view forwards keys, mouse buttons, double clicks and wheel turns to the screen. onKey maps them
 * to run commands, court changes, help, unit switches and leaving. Drawing uses a grid picture
 * kept on the canvas, which is redrawn only when the court changes. Three shapes lie over it: the
 * right eye's fixed line, the movable line and the left eye's fixed line, each repainted from the
 * run's offsets by syncLines. A periodic timer applies the wheel notches collected in SharedState,
 * and the leaving_ flag stops every input once the screen hands over or closes.
 */
#include "deviation_test/radial_screen.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWheelEvent>
#include <cmath>

#include "shell/leave_rules.h"
#include "common/chart_geometry.h"
#include "deviation_test/radial_help.h"
#include "shell/system_services.h"

namespace evu {

namespace {

const QString kTitle = QStringLiteral("EVU - Torsion");
const QString kDropQuestion = QStringLiteral("Are you sure you want to cancel testing");
const QString kHeadingRight = QStringLiteral("Testing OD - Fixing OS");
const QString kHeadingLeft = QStringLiteral("Testing OS - Fixing OD");
constexpr double kPi = 3.14159265358979;
// This is pi/180 radians per degree, used to turn T into an angle.
constexpr double kRadPerDeg = (kPi / 180 * 360) / 360;

QString boxLines(std::initializer_list<const char*> lines) {
  QString t;
  // Every line, the last one included, ends in a carriage return.
  for (const char* l : lines) t += QString::fromLatin1(l) + QLatin1Char('\r');
  return t;
}

}  // namespace

// ---- court ------------------------------------------------------------------------------

RadialCourtView::RadialCourtView(RadialScreen* screen) : CanvasView(screen), screen_(screen) {
  setObjectName(QStringLiteral("PicCourt"));
  setFocusPolicy(Qt::StrongFocus);
}

// The auto-repeat flag travels with the key, so move can drop repeats of a held key during a
// pause.
void RadialCourtView::keyPressEvent(QKeyEvent* e) { screen_->onKey(e->key(), e->isAutoRepeat()); }

void RadialCourtView::mousePressEvent(QMouseEvent* e) { screen_->onMouseButton(e->button()); }

void RadialCourtView::mouseDoubleClickEvent(QMouseEvent* e) {
  // The second press of a double click is a press as well (a move in mouse mode).
  screen_->onMouseButton(e->button());
  // In mouse mode onDoubleClick returns at once, so there the second press is only another H step.
  if (e->button() == Qt::LeftButton) screen_->onDoubleClick();
}

void RadialCourtView::wheelEvent(QWheelEvent* e) {
  // The raw vertical delta goes to the state; accepting the event keeps it from reaching the
  // parent.
  screen_->onWheel(e->angleDelta().y());
  e->accept();
}

// ---- screen -----------------------------------------------------------------------------

QRect RadialScreen::courtRect(const QSize& size) {
  // The court is a square as tall as the window, centred across it. For 1920 by 1080 that gives x
  // 420 with side 1080. A zero height still gives side 1.
  const int side = std::max(1, size.height());
  return QRect((size.width() - side) / 2, 0, side, side);
}

RadialScreen::RadialScreen(AppContext& ctx) : Form(ctx, windowName()), run_(*ctx.state) {
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setWindowTitle(QStringLiteral("Velmo EVU"));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, backColour());
  setPalette(pal);
  setAutoFillBackground(true);
  // The cursor is hidden on this window only, so it is back as soon as the window goes.
  setCursor(Qt::BlankCursor);

  SharedState& s = state();
  // Load: the gaze angle is one the test offers, the readouts start in prism dioptres,
  // no wheel notch is left over from an earlier screen.
  s.GazeAngleDeg = static_cast<float>(radialGazeAngle(s.GazeAngleDeg));
  if (s.ScreenSpanDeg > 0) s.ChartSpanDeg = static_cast<int>(s.ScreenSpanDeg);
  s.DeviationUnitsPd = -1;
  s.WheelNotches = 0;
  s.WheelMoved = 0;
  // One step of the line is one prism dioptre in degrees. The 100/45 fallback gives 0.45, the
  // run's own default.
  const float pdPerDeg = s.PdPerDeg > 0 ? s.PdPerDeg : static_cast<float>(100.0 / 45.0);
  s.DeviationStepXDeg = s.DeviationStepYDeg = 1.0 / pdPerDeg;

  court_ = new RadialCourtView(this);
  court_->setCanvas(&canvas_);
  // Shapes in drawing order: the right eye's fixed line, the movable line, the left
  // eye's fixed line (merged on top of the green movable line).
  fixedRightShape_ = court_->addShape([this](QImage& part, const QRect& r) {
    // The part image covers only part of the shape, so the offset maps canvas pixels into it.
    const QPoint offset = r.topLeft() - court_->shapeRect(fixedRightShape_).topLeft();
    // The half-lines across it in the court's colour wipe the grid under them.
    paintLine(part, offset, fixedLinePx(!fixedVertical_), backColour(), DrawMode::CopyPen);
    // fixedVertical_ sets the fixed line at right angles to the movable one.
    LinePx fixed = fixedLinePx(fixedVertical_);
    paintLine(part, offset, fixed, greenColour(), DrawMode::CopyPen);
  });
  mobileShape_ = court_->addShape([this](QImage& part, const QRect& r) {
    const QPoint offset = r.topLeft() - court_->shapeRect(mobileShape_).topLeft();
    // For the right eye the red line is merged over the green fixed line. For the left eye it is
    // drawn green over the grid.
    if (run_.testingLeft()) paintLine(part, offset, mobileLinePx(), greenColour(), DrawMode::CopyPen);
    else paintLine(part, offset, mobileLinePx(), redColour(), DrawMode::MergePen);
  });
  fixedLeftShape_ = court_->addShape([this](QImage& part, const QRect& r) {
    const QPoint offset = r.topLeft() - court_->shapeRect(fixedLeftShape_).topLeft();
    // The left eye's fixed line is always vertical, whatever the line setting.
    paintLine(part, offset, fixedLinePx(true), redColour(), DrawMode::MergePen);
  });

  // The readout column: heading, the three letters and the three readouts.
  const QFont small(QStringLiteral("Tahoma"), 8);
  auto label = [&](const char* name, const QColor& back, double l, double t, double w, double h) {
    auto* lab = new QLabel(this);
    lab->setObjectName(QString::fromLatin1(name));
    QFont f = small;
    f.setPointSizeF(8.25);
    lab->setFont(f);
    QPalette p = lab->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, Qt::black);
    lab->setPalette(p);
    lab->setAutoFillBackground(true);
    // Place and size are given in twips and converted by placeTwips.
    placeTwips(lab, l, t, w, h);
    return lab;
  };
  heading_ = label("Label4", QColor(0, 255, 0), 45, 0, 2175, 255);
  QFont bold = heading_->font();
  bold.setBold(true);
  heading_->setFont(bold);
  heading_->setText(kHeadingRight);
  const char* letterNames[3] = {"Text1", "Text2", "Text3"};
  const char* letters[3] = {"H", "V", "T"};
  const double letterTop[3] = {270, 615, 945}, letterHeight[3] = {360, 360, 375};
  const char* readoutNames[3] = {"Label1", "Label2", "Label3"};
  const double readoutTop[3] = {270, 585, 960}, readoutHeight[3] = {360, 390, 360};
  for (int i = 0; i < 3; ++i) {
    letters_[i] = label(letterNames[i], QColor(255, 192, 192), 45, letterTop[i], 225, letterHeight[i]);
    letters_[i]->setText(QString::fromLatin1(letters[i]));
    letters_[i]->setAlignment(Qt::AlignCenter);
    letters_[i]->setEnabled(false);
    readouts_[i] = label(readoutNames[i], QColor(255, 255, 128), 255, readoutTop[i], 2145, readoutHeight[i]);
    readouts_[i]->setFrameShape(QFrame::Box);
    readouts_[i]->setEnabled(false);  // shown greyed: nobody types there
  }

  help_ = new QPlainTextEdit(this);
  help_->setObjectName(QStringLiteral("Text4"));
  help_->setReadOnly(true);
  // Only a click gives the help focus, so Tab never moves focus into it.
  help_->setFocusPolicy(Qt::ClickFocus);
  help_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  help_->setFont(QFont(QStringLiteral("MS Sans Serif"), 12));
  QPalette hp = help_->palette();
  hp.setColor(QPalette::Base, QColor(255, 255, 128));
  hp.setColor(QPalette::Text, Qt::black);
  help_->setPalette(hp);
  help_->resize(pxX(kHelpWidthTwips), pxY(kHelpHeightTwips));
  help_->hide();
  help_->installEventFilter(this);
  // The viewport gets the mouse events and the editor gets the keys, so both need the filter.
  help_->viewport()->installEventFilter(this);

  // A new test at the right eye's centre.
  canvas_.setBackColor(backColour());
  // The step set above is handed to the run, so the run and the state agree on its size.
  run_.start(courtSpec(), s.DeviationStepXDeg);
  showReadouts(true);

  coverScreen();
  // Its boxes are drawn on it: they take the keys typed ahead while it comes up.
  setProperty(kHostsBoxesProperty, true);

  // The timer applies wheel notches at a fixed rhythm instead of on each wheel event.
  timerId_ = ctx.clock->every(kWheelTimerMs, [this]() { onTimer(); });
}

RadialScreen::~RadialScreen() {
  // Cancelling first stops the clock from calling onTimer on a destroyed screen.
  if (timerId_ >= 0) ctx().clock->cancel(timerId_);
}

RadialCourt RadialScreen::courtSpec() const {
  const SharedState& s = state();
  const TestScreenPixels px = screenPixels();
  RadialCourt c;
  c.circular = s.DeviationGridCircular == -1;
  c.gazeAngle = radialGazeAngle(s.GazeAngleDeg);
  c.scaleHeight = s.ChartSpanDeg > 0 ? s.ChartSpanDeg : 80;
  c.scaleWidth = c.scaleHeight;
  // On the curved grid one degree covers as many millimetres across as down.
  if (!c.circular && px.pxPerMmX > 0 && px.pxPerMmY > 0) c.scaleWidth = c.scaleHeight / (px.pxPerMmX / px.pxPerMmY);
  return c;
}

// Moves are throttled for kMovePauseMs after each one by comparing against the clock's tick.
bool RadialScreen::moveBusy() const { return ctx().clock->tickMs() < busyUntil_; }

// The H letter stands for the whole column, since showReadouts hides and shows everything
// together.
bool RadialScreen::readoutsShown() const { return !letters_[0]->isHidden(); }

// ---- layout and drawing -------------------------------------------------------------------

void RadialScreen::resizeEvent(QResizeEvent* event) {
  Form::resizeEvent(event);
  layoutCourt();
  const QSize screenPx = ctx().screen ? ctx().screen->sizePx() : size();
  // The help is centred on the screen's size when it is known, and otherwise on the window.
  help_->move((screenPx.width() - help_->width()) / 2, (screenPx.height() - help_->height()) / 2);
}

void RadialScreen::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  court_->setFocus(Qt::OtherFocusReason);
  // The start message comes only on the first show. It is posted so it appears after the window is
  // up, and the QPointer skips it if the screen has been deleted or is closing.
  if (shownOnce_) return;
  shownOnce_ = true;
  // Once the screen is up: the start message.
  QPointer<RadialScreen> self(this);
  ctx().app->post([self]() {
    if (self && !self->isClosing()) self->startMessage();
  });
}

void RadialScreen::startMessage() {
  ctx().dialogs->notice(boxLines({"Now testing the Right Eye", "Make sure the goggles are fitting well",
                                  "& the RED is in front of the RIGHT Eye"}));
  court_->setFocus(Qt::OtherFocusReason);
}

void RadialScreen::layoutCourt() {
  // The window in device pixels: the monitor's own count once it covers the screen.
  const TestScreenPixels px = screenPixels();
  courtPx_ = courtRect(px.devicePixelsOf(size()));
  court_->coverDeviceRect(courtPx_, px.ratio);
  court_->lower();
  // The run's places must follow the new aspect before the grid and lines are drawn from them.
  run_.setCourt(courtSpec());
  drawGrid();
  positionRedraw();
}

void RadialScreen::drawGrid() {
  const RadialCourt c = courtSpec();
  const int hidden = state().ChartLinesHidden;
  const QSize sz = courtPx_.size();
  // Redrawing is skipped unless the size, the line setting or any court field changed since the
  // last grid.
  if (gridDrawn_ && gridSize_ == sz && gridLinesHidden_ == hidden && gridCourt_.circular == c.circular &&
      gridCourt_.gazeAngle == c.gazeAngle && gridCourt_.scaleWidth == c.scaleWidth &&
      gridCourt_.scaleHeight == c.scaleHeight)
    return;
  canvas_.setBackColor(backColour());
  canvas_.resize(sz);
  canvas_.setScale(0, 0, c.scaleWidth, c.scaleHeight);
  canvas_.setDrawMode(DrawMode::CopyPen);
  canvas_.setForeColor(greenColour());
  canvas_.setFillColor(greenColour());
  if (c.circular) drawCircularGrid(c);
  else drawCurvedGrid(c);
  // The grid is kept as the canvas picture, so shapes moving over it only restore it and never
  // redraw it.
  canvas_.keepPicture();
  gridDrawn_ = true;
  gridSize_ = sz;
  gridCourt_ = c;
  gridLinesHidden_ = hidden;
  court_->pictureChanged();
}

void RadialScreen::drawCurvedGrid(const RadialCourt& c) {
  canvas_.setDrawWidth(2);
  canvas_.setFillStyle(Canvas::FillStyle::Solid);
  const QColor g = greenColour();
  const double cx = c.scaleWidth / 2, cy = c.scaleHeight / 2;
  // px and py are one pixel in court degrees, used to make each dot 2 pixels square.
  const double px = canvas_.pxToUnitsX(1), py = canvas_.pxToUnitsY(1);
  // A point two pixels wide, as the grid's pen draws it.
  auto dot = [&](double x, double y) {
    canvas_.pset(x, y, g);
    canvas_.pset(x + px, y, g);
    canvas_.pset(x, y + py, g);
    canvas_.pset(x + px, y + py, g);
  };
  auto mirrored = [&](double x, double y) {
    // One quadrant is computed around the origin and mirrored into all four around the centre.
    const ChartPoint p = gazeGridPosition(x, y, 0, 0);
    dot(cx + p.x, cy + p.y);
    dot(cx - p.x, cy + p.y);
    dot(cx + p.x, cy - p.y);
    dot(cx - p.x, cy - p.y);
  };
  // Grid lines are drawn unless the setting is -1. Target circles are drawn only when it is
  // exactly 0.
  if (state().ChartLinesHidden != -1) {
    // Lines every 5 degrees, dotted every degree out to 45.
    for (int y = 0; y <= 45; y += 5)
      for (int x = 0; x <= 45; ++x) mirrored(x, y);
    for (int x = 0; x <= 45; x += 5)
      for (int y = 0; y <= 45; ++y) mirrored(x, y);
    // The axes are dotted every half degree from 1 to 30 degrees.
    for (double t = 1; t <= 30; t += 0.5) {
      dot(cx + t, cy);
      dot(cx - t, cy);
      dot(cx, cy + t);
      dot(cx, cy - t);
    }
    // The axes to 30 degrees and the outlines at 15 and 30 degrees twice as dense.
    for (int x : {0, 15, 30})
      for (double y = 0; y <= 30; y += 0.5)
        if (x == 30 || (x == 15 && y < 15)) mirrored(x, y);
    for (double x = 0; x <= 30; x += 0.5)
      for (int y : {0, 15, 30})
        if (y == 30 || (y == 15 && x < 15)) mirrored(x, y);
  }
  if (state().ChartLinesHidden == 0)
    for (const QPointF& p : radialPlaces(c)) canvas_.circle(p.x(), p.y(), 0.2, g);
}

void RadialScreen::drawCircularGrid(const RadialCourt& c) {
  canvas_.setDrawWidth(1);
  canvas_.setFillStyle(Canvas::FillStyle::Transparent);
  const QColor g = greenColour();
  const double cx = c.scaleWidth / 2, cy = c.scaleHeight / 2;
  const double d = c.gazeAngle;
  const bool shown = state().ChartLinesHidden == 0;
  if (shown) {
    // 24 dotted spokes, 37 degrees long.
    const double lenPx = canvas_.unitsToPxY(37);
    for (int k = 0; k < 24; ++k) {
      const double a = 2 * kPi / 24 * k;
      const int steps = static_cast<int>(lenPx);
      for (int i = 0; i <= steps; ++i) {
        if (i % 6 >= 3) continue;  // three pixels on, three off
        // u is the distance along the spoke in degrees, from 0 to 37.
        const double u = 37.0 * i / std::max(1, steps);
        canvas_.pset(cx + u * std::cos(a), cy + u * std::sin(a), g);
      }
    }
    // The ring through the outer positions, dotted every 4.5 degrees.
    const double s = 2 * kPi / 80;
    // 80 dots at 4.5 degrees each. The tolerance keeps the dot at a full turn, which rounding in
    // the running sum could otherwise drop.
    for (double a = s; a <= 2 * kPi + 1e-9; a += s) canvas_.circle(cx + d * std::cos(a), cy + d * std::sin(a), 0.1, g);
  }
  // The same 0.2-degree target circles as on the curved grid, filled.
  canvas_.setFillStyle(Canvas::FillStyle::Solid);
  if (shown)
    for (const QPointF& p : radialPlaces(c)) canvas_.circle(p.x(), p.y(), 0.2, g);
}

QRect RadialScreen::lineRect(const QPointF& centreUnits) const {
  const QPointF c = canvas_.toPixels(centreUnits.x(), centreUnits.y());
  // The box takes the larger of the half length and the circle radius, plus the pen width and 2
  // pixels. This holds the line at any T.
  const double rx = std::max(canvas_.unitsToPxX(kLineHalfLen), canvas_.unitsToPxX(kLineCircle)) + kLinePx + 2;
  const double ry = std::max(canvas_.unitsToPxY(kLineHalfLen), canvas_.unitsToPxX(kLineCircle)) + kLinePx + 2;
  return QRect(static_cast<int>(std::floor(c.x() - rx)), static_cast<int>(std::floor(c.y() - ry)),
               static_cast<int>(std::ceil(2 * rx)) + 1, static_cast<int>(std::ceil(2 * ry)) + 1);
}

RadialScreen::LinePx RadialScreen::mobileLinePx() const {
  // Horizontal mode: the ends at angle T (positive turns clockwise on the screen);
  // vertical mode: sine and cosine swap, so positive T turns it anticlockwise.
  const QPointF c = run_.mobileCentre();
  const double a = run_.t() * kRadPerDeg;
  // -1 in the state means vertical, the same flag convention used elsewhere on this screen.
  const bool vertical = state().DeviationLineVertical == -1;
  const double ex = kLineHalfLen * (vertical ? std::sin(a) : std::cos(a));
  const double ey = kLineHalfLen * (vertical ? std::cos(a) : std::sin(a));
  LinePx l;
  l.centre = canvas_.toPixels(c.x(), c.y());
  l.a = canvas_.toPixels(c.x() + ex, c.y() + ey);
  // Both ends are symmetric about the centre, so the line turns about its circle.
  l.b = canvas_.toPixels(c.x() - ex, c.y() - ey);
  return l;
}

RadialScreen::LinePx RadialScreen::fixedLinePx(bool vertical) const {
  const QPointF r = run_.reference();
  LinePx l;
  l.centre = canvas_.toPixels(r.x(), r.y());
  if (vertical) {
    l.a = canvas_.toPixels(r.x(), r.y() + kLineHalfLen);
    l.b = canvas_.toPixels(r.x(), r.y() - kLineHalfLen);
  } else {
    l.a = canvas_.toPixels(r.x() + kLineHalfLen, r.y());
    l.b = canvas_.toPixels(r.x() - kLineHalfLen, r.y());
  }
  return l;
}

void RadialScreen::paintLine(QImage& part, const QPoint& offset, const LinePx& line, const QColor& colour,
                             int mode) const {
  // The two halves from the centre and the circle about it. Both modes used here give
  // the same pixel when it is drawn twice, so the overlaps need no care.
  const QPointF o(offset);
  const double r = canvas_.unitsToPxX(kLineCircle);
  QPainter p(&part);
  applyDrawMode(p, mode);
  // The colour is rebuilt from its RGB parts, so any alpha is dropped before drawing.
  p.setPen(QPen(QColor(colour.red(), colour.green(), colour.blue()), kLinePx, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawLine(line.centre + o, line.a + o);
  p.drawLine(line.centre + o, line.b + o);
  p.drawEllipse(line.centre + o, r, r);
}

QRect RadialScreen::mobileRectPx() const { return lineRect(run_.mobileCentre()); }
QRect RadialScreen::fixedRectPx() const { return lineRect(run_.reference()); }

void RadialScreen::positionRedraw() {
  // The fixed line is vertical exactly when the movable line is horizontal.
  fixedVertical_ = state().DeviationLineVertical != -1;
  syncLines(true);
}

void RadialScreen::syncLines(bool fixedToo) {
  auto place = [this](int id, const QRect& rect, bool visible) {
    if (!visible) {
      court_->setShapeVisible(id, false);
      return;
    }
    // Same rectangle: the line turned or changed colour in place.
    if (court_->isShapeVisible(id) && court_->shapeRect(id) == rect) court_->repaintShape(id);
    else court_->moveShape(id, rect);
  };
  const bool left = run_.testingLeft();
  // The fixed line changes only with the position or the eye.
  if (fixedToo) {
    // Both fixed shapes share one rectangle, and only the current eye's shape is visible.
    place(fixedRightShape_, fixedRectPx(), !left);
    place(fixedLeftShape_, fixedRectPx(), left);
  }
  place(mobileShape_, mobileRectPx(), true);
  // The readouts follow every redraw, so they always match the offsets shown.
  writeReadouts();
}

void RadialScreen::writeReadouts() {
  const SharedState& s = state();
  const RadialReadouts r =
      radialReadouts(run_.h(), run_.v(), run_.t(), run_.eye(), s.DeviationUnitsPd == -1, s.PdPerDeg);
  readouts_[0]->setText(r.h);
  readouts_[1]->setText(r.v);
  readouts_[2]->setText(r.t);
  heading_->setText(run_.testingLeft() ? kHeadingLeft : kHeadingRight);
}

void RadialScreen::showReadouts(bool shown) {
  heading_->setVisible(shown);
  for (int i = 0; i < 3; ++i) {
    letters_[i]->setVisible(shown);
    readouts_[i]->setVisible(shown);
  }
}

// ---- commands -------------------------------------------------------------------------------

void RadialScreen::move(Offset which, qint64 by, bool autoRepeat) {
  // Only a repeat of a held key is dropped while the last step pauses; a key pressed
  // again (or a mouse button) is the examiner's step and always counts.
  if (autoRepeat && moveBusy()) return;
  switch (which) {
    case Offset::H: run_.moveH(by); break;
    case Offset::V: run_.moveV(by); break;
    case Offset::T: run_.turn(by); break;
  }
  // The pause starts even when the offset was already at its limit and nothing moved.
  busyUntil_ = ctx().clock->tickMs() + kMovePauseMs;
  syncLines();
}

void RadialScreen::afterPosition(RadialRun::Outcome outcome) {
  switch (outcome) {
    case RadialRun::Outcome::Ignored: return;
    case RadialRun::Outcome::Moved: positionRedraw(); return;
    case RadialRun::Outcome::RightEyeFinished:
      showReadouts(true);
      positionRedraw();
      ctx().dialogs->notice(boxLines({"Now testing the Left Eye", "There is NO need to switch the goggles",
                                      "The GREEN should be in front of the LEFT eye"}));
      court_->setFocus(Qt::OtherFocusReason);
      return;
    case RadialRun::Outcome::Orphaned:
      // leaving_ is set first so that keys and the timer stop acting on a run whose test is gone.
      leaving_ = true;
      dropOrphanedRun(ctx());
      return;
    case RadialRun::Outcome::TestFinished:
      leaving_ = true;
      // The finished test goes on to the DTorsion7 window, shown modally.
      handOver(this, QStringLiteral("DTorsion7"), ShowMode::Modal);
      return;
  }
}

void RadialScreen::restartEye() {
  run_.restartEye();
  positionRedraw();
}

void RadialScreen::changeCourt() {
  // Grid or gaze angle changed: the current eye starts over on the new court.
  run_.restartEye();
  run_.setCourt(courtSpec());
  drawGrid();
  positionRedraw();
}

void RadialScreen::askGazeAngle() {
  InputRequest req;
  req.title = kTitle;
  req.proposed = QStringLiteral("20");
  req.prompt = QStringLiteral("Enter the degrees to tet deviation away from primary positions. Available options are:") +
               QLatin1Char('\r') +
               QStringLiteral("30,25,20 or 15 degrees only. The default is 20 degrees, please enter your choice.");
  // An invalid answer asks again. Only cancel or an empty answer leaves with no change.
  while (true) {
    const std::optional<QString> answer = ctx().dialogs->input(req);
    if (!answer || answer->isEmpty()) return;
    int angle = 0;
    if (parseGazeAngle(*answer, &angle)) {
      state().GazeAngleDeg = static_cast<float>(angle);
      changeCourt();
      return;
    }
  }
}

void RadialScreen::showHelp() {
  // The text is built with the state's line break, which onKey sets on every key.
  help_->setPlainText(radialHelpText(state().LineBreak));
  help_->show();
  help_->raise();
  help_->setFocus(Qt::OtherFocusReason);
}

void RadialScreen::hideHelp() {
  help_->hide();
  court_->setFocus(Qt::OtherFocusReason);
}

bool RadialScreen::confirmDropReadings() {
  // With nothing entered yet, leaving needs no confirmation.
  if (!run_.hasReadings()) return true;
  return ctx().dialogs->askKeepingByDefault(kDropQuestion, kTitle) == MsgAnswer::Yes;
}

bool RadialScreen::queryWindowSystemClose() {
  // As Escape: readings taken are not dropped without asking.
  leaveLater(this, [this]() {
    if (!leaving_) leave();
  });
  return false;
}

void RadialScreen::leave() {
  if (!confirmDropReadings()) return;
  leaving_ = true;
  // A right eye already run goes with the left one.
  undoUnfinishedRun(ctx());
  const QWidget* menu = ctx().windows->find(QStringLiteral("mainA"));
  // If the main menu is showing, closing is enough; otherwise control is handed to it.
  if (menu && menu->isVisible()) close();
  else handOver(this, QStringLiteral("mainA"));
}

void RadialScreen::onKey(int key, bool autoRepeat) {
  SharedState& s = state();
  // This is set before the leaving check, so every key press sets it.
  s.LineBreak = QStringLiteral("\r\n");
  if (leaving_ || isClosing()) return;
  if (key == Qt::Key_F7) {
    mouseInput_ = !mouseInput_;
    return;
  }
  if (key == Qt::Key_F4) {
    wheelRotates_ = !wheelRotates_;
    return;
  }
  // Grid and angle can change only before anything has been entered on the right eye.
  const bool firstRightPosition = run_.pointsDone() == 0 && !run_.testingLeft();
  switch (key) {
    case Qt::Key_Escape:
      if (help_->isVisible()) hideHelp();
      else leave();
      break;
    case Qt::Key_Space:
      // The setting toggles between -1 and 0; any other value becomes -1.
      s.DeviationLineVertical = s.DeviationLineVertical == -1 ? 0 : -1;
      syncLines();
      break;
    case Qt::Key_F3:
      // The colour window takes the screen's place and its Exit starts a new test.
      if (!confirmDropReadings()) break;
      leaving_ = true;
      handOver(this, QStringLiteral("Radial"));
      break;
    case Qt::Key_F6:
      if (firstRightPosition) askGazeAngle();
      break;
    case Qt::Key_F1: showHelp(); break;
    case Qt::Key_F11: showReadouts(!readoutsShown()); break;
    case Qt::Key_F10:
      // Background lines off or on, in a new screen: the test starts again.
      if (!confirmDropReadings()) break;
      // Hidden lines (-1) return to 0, and shown lines (0) hide both chart and field lines. Other
      // values stay as they are but still reload.
      if (s.ChartLinesHidden == 0) {
        s.FieldLinesHidden = -1;
        s.ChartLinesHidden = -1;
      } else if (s.ChartLinesHidden == -1) {
        s.ChartLinesHidden = 0;
      }
      leaving_ = true;
      // Reloading builds a new screen, which starts the test again from the right eye.
      ctx().windows->reload(formName());
      break;
    case Qt::Key_F12:
      showReadouts(true);
      restartEye();
      break;
    case Qt::Key_F8: afterPosition(run_.SkipPoint()); break;
    case Qt::Key_F5:
      if (firstRightPosition) {
        s.DeviationGridCircular = s.DeviationGridCircular == -1 ? 0 : -1;
        changeCourt();
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter: afterPosition(run_.EnterPoint()); break;
    case Qt::Key_Home: restartEye(); break;
    case Qt::Key_Backspace:
      run_.backone();
      positionRedraw();
      break;
    case Qt::Key_F9:
      // 0 becomes -1 (prism dioptres); any other value becomes 0.
      s.DeviationUnitsPd = s.DeviationUnitsPd == 0 ? -1 : 0;
      writeReadouts();
      break;
    case Qt::Key_PageDown: move(Offset::T, 1, autoRepeat); break;
    case Qt::Key_PageUp: move(Offset::T, -1, autoRepeat); break;
    case Qt::Key_Right: move(Offset::H, 1, autoRepeat); break;
    case Qt::Key_Left: move(Offset::H, -1, autoRepeat); break;
    // Up lowers V because court y runs downward.
    case Qt::Key_Up: move(Offset::V, -1, autoRepeat); break;
    case Qt::Key_Down: move(Offset::V, 1, autoRepeat); break;
    default: break;
  }
}

void RadialScreen::onMouseButton(Qt::MouseButton button) {
  if (!mouseInput_ || leaving_) return;
  // In mouse mode the left button moves H by -1 and the right button by +1; other buttons do
  // nothing.
  if (button == Qt::LeftButton) move(Offset::H, -1);
  else if (button == Qt::RightButton) move(Offset::H, 1);
}

void RadialScreen::onDoubleClick() {
  // Outside mouse mode a left double click enters the point; in mouse mode the buttons only move
  // the line.
  if (mouseInput_ || leaving_) return;
  afterPosition(run_.EnterPoint());
}

void RadialScreen::onWheel(int delta) { WheelMessage(state(), delta); }

void RadialScreen::onTimer() {
  SharedState& s = state();
  if (leaving_ || isClosing() || !mouseInput_) return;
  // Notches are applied only after the wheel flag is set to -1. The flag is then cleared for the
  // next turn.
  if (s.WheelMoved != -1) return;
  s.WheelMoved = 0;
  // During a pause the notches wait for the next turn of the wheel.
  if (moveBusy()) return;
  const qint64 notches = s.WheelNotches;
  // A turn moves by the negated notch count, while a vertical move uses it as it stands.
  if (wheelRotates_) run_.turn(-notches);
  else run_.moveV(notches);
  busyUntil_ = ctx().clock->tickMs() + kMovePauseMs;
  // Notches are cleared only once they have been applied.
  s.WheelNotches = 0;
  syncLines();
}

bool RadialScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == help_ || watched == help_->viewport()) {
    if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      switch (k->key()) {
        case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown:
        case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Home: case Qt::Key_End:
          // These keys pass through unhandled, so the editor can scroll the text.
          return Form::eventFilter(watched, event);  // they scroll the text
        default: break;
      }
      // Any character typed (Escape included) puts the help away.
      if (k->key() == Qt::Key_Escape || !k->text().isEmpty()) {
        hideHelp();
        return true;
      }
    }
    // A double click anywhere in the help also puts it away.
    if (event->type() == QEvent::MouseButtonDblClick) {
      hideHelp();
      return true;
    }
  }
  return Form::eventFilter(watched, event);
}

}  // namespace evu
