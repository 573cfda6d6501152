#include "acuity_test/face_catch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "acuity_test/setup_window.h"
#include "platform/canvas.h"
#include "platform/keyboard_asks.h"
#include "shell/screen_geometry.h"

namespace evu {

namespace {

// Shows the face picture; it is the window's only control that takes the keys. On a
// scaled desktop each pixel of the picture stands on one of the monitor's own pixels,
// `offset` of them from the control's top-left corner (placeOverDeviceRect); the window's
// gray shows beyond it.
class FacePicture : public QWidget {
 public:
  FacePicture(const QImage* face, QWidget* parent) : QWidget(parent), face_(face) {
    setObjectName(QStringLiteral("Picture1"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  void setDeviceMapping(double ratio, QPointF offset) {
    ratio_ = ratio > 0 ? ratio : 1.0;
    offset_ = offset;
    setAttribute(Qt::WA_OpaquePaintEvent, ratio_ == 1.0 && offset_.isNull());
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (ratio_ != 1.0 || !offset_.isNull()) paintInDevicePixels(p, ratio_, offset_);
    p.drawImage(0, 0, *face_);
  }

 private:
  const QImage* face_;
  double ratio_ = 1.0;
  QPointF offset_;
};

}  // namespace

QImage FaceCatch::drawFace(const QSize& size, const QColor& back) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(back);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink(Qt::black);
  // The face, its eyes and nose.
  p.setPen(QPen(ink, 1));
  p.setBrush(QColor(255, 255, 0));
  p.drawEllipse(QPointF(150, 150), 150, 150);
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(90, 100), 40, 40);
  p.drawEllipse(QPointF(200, 100), 40, 40);
  p.drawEllipse(QPointF(150, 180), 25, 25);
  // The smile: an arc about (150, 200), 70 across and 52.5 high, from 3.4 to 6 radians
  // counter-clockwise from the right (the lower part of the ellipse).
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(ink, 20, Qt::SolidLine, Qt::RoundCap));
  const QRectF box(150 - 70, 200 - 52.5, 140, 105);
  const double startDeg = 3.4 * 180 / M_PI, spanDeg = (6.0 - 3.4) * 180 / M_PI;
  p.drawArc(box, static_cast<int>(std::lround(startDeg * 16)), static_cast<int>(std::lround(spanDeg * 16)));
  return img;
}

QPoint FaceCatch::jumpTarget(double r1, double r2) {
  return QPoint(static_cast<int>(std::floor(r1 * 391 + 20)), static_cast<int>(std::floor(r2 * 231 + 20)));
}

FaceCatch::FaceCatch(AppContext& ctx) : Form(ctx, QStringLiteral("FaceCatch")) {
  const SharedState& s = state();
  const QColor back = s.PLBackColor.isValid() ? s.PLBackColor : QColor(192, 192, 192);
  setWindowTitle(QStringLiteral("Face Catch"));
  // A part of the gray screen, the only place the router opens it (a borderless window
  // should it ever be made without one).
  const bool onGrayScreen = placeOnSetupWindow(ctx, this);
  if (!onGrayScreen) setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, back);
  setPalette(pal);
  setAutoFillBackground(true);
  // Its size, its place and the face's, in the monitor's own pixels: on a scaled desktop
  // the face stands on the gray screen as the same monitor shows it unscaled.
  const QSize windowPx(pxX(kWidthTwips), pxY(kHeightTwips));
  if (onGrayScreen) {
    // The gray screen covers the screen from its top-left corner.
    const QSize screen = ctx.screen ? testScreenPixels(s, ctx.screen).screen : parentWidget()->size();
    origin_ = QPoint((screen.width() - windowPx.width()) / 2, (screen.height() - windowPx.height()) / 2);
    placeOverDeviceRect(this, QRect(origin_, windowPx), deviceRatio());
  } else {
    resizeTwips(kWidthTwips, kHeightTwips);
    centreOnScreen();
  }
  face_ = drawFace(QSize(pxX(kPictureTwips), pxY(kPictureTwips)), back);
  picture_ = new FacePicture(&face_, this);
  placePicture(QPoint(pxX(kPictureLeftTwips), pxY(kPictureTopTwips)));
  picture_->installEventFilter(this);
  // A click on the face's window leaves the keyboard with the face.
  setFocusProxy(picture_);
  picture_->setFocus();
  moveCount_ = 0;
  if (ctx.clock) timer_ = ctx.clock->every(kTickMs, [this]() { tick(); });
}

FaceCatch::~FaceCatch() { stopTimer(); }

double FaceCatch::deviceRatio() const { return testScreenPixels(state(), ctx().screen).ratio; }

void FaceCatch::placePicture(QPoint at) {
  // Counted from the window's own top-left corner; on the gray screen, that screen's.
  auto* picture = static_cast<FacePicture*>(picture_);
  const double r = isWindow() ? 1.0 : deviceRatio();
  picture->setDeviceMapping(r, placeOverDeviceRect(picture, QRect(origin_ + at, face_.size()), r));
}

void FaceCatch::stopTimer() {
  if (timer_ >= 0 && ctx().clock) ctx().clock->cancel(timer_);
  timer_ = -1;
}

void FaceCatch::tick() {
  SharedState& s = state();
  AppContext& c = ctx();
  if (s.FaceCatchRunning == 0) {
    stopTimer();
    close();
    return;
  }
  const double r1 = c.random ? c.random->next() : 0.0;
  const double r2 = c.random ? c.random->next() : 0.0;
  placePicture(jumpTarget(r1, r2));
  if (++moveCount_ < kMoves) return;
  stopTimer();
  s.FaceCatchRunning = 0;
  close();
  c.windows->open(QStringLiteral("pl2"), ShowMode::Modeless);
}

void FaceCatch::showEvent(QShowEvent* event) {
  Form::showEvent(event);
  askForTheKeyboard(this);
  picture_->setFocus();
}

// A click on the face's window stays with it: a click on the gray screen around it would
// draw a grating.
void FaceCatch::mousePressEvent(QMouseEvent* event) { event->accept(); }
void FaceCatch::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

bool FaceCatch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picture_ && event->type() == QEvent::KeyPress) {
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) state().FaceCatchRunning = 0;
    stopTimer();
    close();
    return true;
  }
  return Form::eventFilter(watched, event);
}

}  // namespace evu
