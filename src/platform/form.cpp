#include "platform/form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <cmath>

#include "platform/frame_extents.h"
#include "platform/frame_placement.h"

namespace evu {

namespace {

// The frame last announced for one of the program's windows: the best guess for a window
// the window manager has not framed yet. Decorations differ a little between kinds of
// window; the guess is set right once the window is framed.
QMargins lastAnnouncedFrame;

bool inNormalState(const QWidget* w) {
  return !(w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

}  // namespace

// Keeps a centred window where the program put it while the window manager takes it in
// hand.
//
// Under a window manager, every change of a window's size or place is a request that the
// window manager answers later, one answer per request, and before the window is framed
// it may also report the window as it found it. The toolkit takes each report for where
// the window is: it hands the window the reported size (a menu then runs its resize steps
// for a size it no longer has), and it works out the frame from the frame window's size
// less the reported client size, so that a window just resized from its design size has
// a frame too large by the change, and is centred that much too high and too far left,
// with its title bar above the screen. Nothing centred it again once the real answer came.
// So, for a window that centres itself:
//  - what the program asked for last is where the window is until the window manager
//    answers it. A report of another geometry meanwhile is not passed on to the window,
//    and the request is made once more, so the toolkit's own idea of the window stays
//    the one asked for (a later move would otherwise send the old size along with it).
//    A window manager that keeps answering otherwise has its way after a few reports.
//  - the frame is the one the window manager announces for the window, read once it is
//    framed and the request answered; before that, the frame last announced for another
//    window stands in for it, and the place is made right once the real one is known.
class PlacementKeeper : public QObject {
 public:
  explicit PlacementKeeper(Form* form) : QObject(form), form_(form) {}

  void centre() {
    if (centring_) return;  // a resize handler centring from within the fit below
    centring_ = true;
    watch();
    place(standInFrame());
    checking_ = true;
    correctionsLeft_ = kCorrections;
    centring_ = false;
  }

  // The program asked for this client geometry (a resize or move of the shown window).
  void asked(const QRect& r) {
    if (!watched_) return;
    asked_ = r;
    awaiting_ = true;
    staleLeft_ = kStaleReports;
  }

  // Watches the window's reports from the window system, on the desktop's windows only.
  void watch() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    QWindow* w = form_->windowHandle();
    if (!w || w == watched_) return;
    if (watched_) watched_->removeEventFilter(this);
    watched_ = w;
    w->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != watched_) return false;
    switch (e->type()) {
      case QEvent::Expose:
        checkLater();
        return false;
      case QEvent::Move:
      case QEvent::Resize: {
        if (!e->spontaneous() || !awaiting_ || !inNormalState(form_)) return false;
        const QRect reported = watched_->geometry();
        if (reported == asked_) {
          awaiting_ = false;
          checkLater();
          return false;
        }
        if (staleLeft_-- > 0) {
          // An answer to an earlier request: not where the window is going.
          watched_->setGeometry(asked_);
          return true;
        }
        awaiting_ = false;
        return false;
      }
      default:
        return false;
    }
  }

 private:
  static constexpr int kStaleReports = 8;
  static constexpr int kCorrections = 3;

  bool framed() const { return !(form_->windowFlags() & Qt::FramelessWindowHint); }
  QSize screen() const {
    const AppContext& c = form_->ctx();
    return c.screen ? c.screen->sizePx() : QSize(1024, 768);
  }
  QRect freeArea() const {
    const AppContext& c = form_->ctx();
    return c.screen ? c.screen->freeAreaPx() : QRect(QPoint(0, 0), screen());
  }
  QMargins standInFrame() const {
    if (!framed()) return QMargins();
    if (const std::optional<QMargins> f = announcedFrameExtents(form_)) return *f;
    return lastAnnouncedFrame;
  }

  // Sizes (a window fitted to the screen) and places the window for this frame.
  void place(const QMargins& frame) {
    QSize size = form_->size();
    if (form_->screenFitFloor() && framed()) {
      const QSize fit = clientSizeFitting(freeArea(), size, frame, *form_->screenFitFloor());
      if (fit != size) {
        form_->resize(fit);
        size = form_->size();
      }
    }
    form_->setGeometry(QRect(centredClientTopLeft(screen(), freeArea(), size, frame, framed()), size));
  }

  void checkLater() {
    if (!checking_ || checkPosted_) return;
    checkPosted_ = true;
    QTimer::singleShot(0, this, [this]() {
      checkPosted_ = false;
      check();
    });
  }

  // Once the window is framed and where it was asked to be: the place for its real frame.
  void check() {
    if (!checking_ || awaiting_ || !watched_ || !watched_->isExposed() || !form_->isVisible() ||
        !inNormalState(form_))
      return;
    std::optional<QMargins> frame;
    if (framed()) {
      frame = announcedFrameExtents(form_);
      // A window manager that announces no frames: the toolkit finds the frame window,
      // which is right now that the window is where it was asked to be.
      if (!frame && !watched_->frameMargins().isNull()) frame = watched_->frameMargins();
      if (frame) lastAnnouncedFrame = *frame;
    }
    const QRect before = form_->geometry();
    if (correctionsLeft_-- > 0) {
      centring_ = true;
      place(frame.value_or(QMargins()));
      centring_ = false;
    }
    if (form_->geometry() == before) checking_ = false;
  }

  Form* form_;
  QPointer<QWindow> watched_;
  QRect asked_;
  bool awaiting_ = false;
  int staleLeft_ = 0;
  bool checking_ = false;
  bool checkPosted_ = false;
  int correctionsLeft_ = 0;
  bool centring_ = false;
};

Form::Form(AppContext& ctx, const QString& formName, QWidget* parent)
    : QWidget(parent), ctx_(ctx), formName_(formName) {
  setObjectName(formName);
}

double Form::twipsPerPxX() const {
  const double t = ctx_.screen ? ctx_.screen->twipsPerPixelX() : 15.0;
  return t > 0 ? t : 15.0;
}
double Form::twipsPerPxY() const {
  const double t = ctx_.screen ? ctx_.screen->twipsPerPixelY() : 15.0;
  return t > 0 ? t : 15.0;
}
int Form::pxX(double twips) const { return static_cast<int>(std::lround(twips / twipsPerPxX())); }
int Form::pxY(double twips) const { return static_cast<int>(std::lround(twips / twipsPerPxY())); }

QRect Form::rectFromTwips(double left, double top, double width, double height) const {
  return QRect(pxX(left), pxY(top), pxX(width), pxY(height));
}

void Form::placeTwips(QWidget* child, double left, double top, double width, double height) const {
  child->setProperty("designTwips", QRectF(left, top, width, height));
  child->setGeometry(rectFromTwips(left, top, width, height));
}

void Form::resizeTwips(double width, double height) {
  // The exact size asked for, so that the resizer's ratios are not pixel-rounded.
  setProperty("sizeTwips", QSizeF(width, height));
  resize(pxX(width), pxY(height));
}

void Form::setDesignSizeTwips(double width, double height) {
  setProperty("designSizeTwips", QSizeF(width, height));
  resizeTwips(width, height);
}

void Form::centreOnScreen() {
  if (!keeper_) keeper_ = new PlacementKeeper(this);
  keeper_->centre();
}

bool Form::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
      if (keeper_) keeper_->watch();
      break;
    case QEvent::Move:
    case QEvent::Resize:
      // The program's own change of a shown window: a request the window manager is yet
      // to answer.
      if (keeper_ && !event->spontaneous() && isWindow() && isVisible()) keeper_->asked(geometry());
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void Form::dismiss() {
  closing_ = true;
  close();
}

void Form::closeEvent(QCloseEvent* event) {
  if (closing_ || (event->spontaneous() ? queryWindowSystemClose() : queryClose())) {
    closing_ = true;
    event->accept();
  } else {
    event->ignore();
  }
}

void leaveLater(Form* form, std::function<void()> wayOut) {
  QPointer<Form> self(form);
  form->ctx().app->post([self, wayOut = std::move(wayOut)]() {
    if (self && !self->isClosing()) wayOut();
  });
}

void handOver(Form* from, const QString& to, ShowMode mode) {
  AppContext& ctx = from->ctx();
  if (!from->close()) return;
  ctx.app->post([&ctx, to, mode]() { ctx.windows->open(to, mode); });
}

}  // namespace evu
