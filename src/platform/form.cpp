#include "platform/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>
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
// window manager answers later, and what comes back is not always the answer:
//  - Before the window is framed the window manager may report the window as it found it.
//    The toolkit takes each report for where the window is: it hands the window the
//    reported size (a menu then runs its resize steps for a size it no longer has), and
//    it works out the frame from the frame window's size less the reported client size.
//  - A window manager may answer a request by leaving the window where it was: the
//    toolkit then sends the window nothing at all, and the window believes it is where it
//    asked to be.
//  - A window manager may keep a window within the part of the screen its panels leave
//    free by its own rule on every request the program makes, a request for the place
//    the window already has included. icewm keeps the client area itself (not the frame)
//    above its taskbar: a window whose client area and title bar are together taller
//    than the free part then has its title bar pushed above the screen by any move or
//    resize the program asks for once it is shown. Only where the window first shows is
//    taken as asked.
// So, for a window that centres itself:
//  - its frame is known before it first shows: the window manager is asked for it then
//    (and the frame last announced for another window stands in where it cannot tell),
//    so that the window shows at once where it belongs and needs no request afterwards;
//  - while the window manager answers, a report of a geometry other than the one asked
//    for is not passed on to the window, and nothing is asked again because of it;
//  - once the window manager has been quiet for a moment, the window's real place is read
//    from the window system. Where it is where the program asked, the toolkit is told so
//    if the last report said otherwise, and the place is checked against the frame the
//    window manager announces and made right, a few times at most. Where the window
//    manager put it elsewhere, the place is asked for again, twice at most (a window
//    manager may first show a window where its own rule puts it and then take the
//    request); after that it has its way and the window is told where it is: the program
//    never fights the window manager, nor an examiner who moved the window.
class PlacementKeeper : public QObject {
 public:
  explicit PlacementKeeper(Form* form) : QObject(form), form_(form), clock_(form->ctx().clock) {}
  ~PlacementKeeper() override { cancelSettle(); }

  void centre() {
    if (centring_) return;  // a resize handler centring from within the fit below
    centring_ = true;
    watch();
    const QRect before = form_->geometry();
    place(frameBeforeShown());
    placing_ = true;
    correctionsLeft_ = kCorrections;
    retriesLeft_ = kRetries;
    centring_ = false;
    // A place that did not change asks the window manager nothing, and is checked all
    // the same.
    if (form_->geometry() == before) expectAnswer();
  }

  // The program asked for a new geometry of the shown window.
  void asked() { expectAnswer(); }

  // Watches the window's reports from the window system, on the desktop's windows only.
  void watch() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    QWindow* w = form_->windowHandle();
    if (!w || w == watched_) return;
    if (watched_) watched_->removeEventFilter(this);
    watched_ = w;
    w->installEventFilter(this);
  }

  // The window is shown again: a placement not yet checked goes on.
  void shown() {
    watch();
    if (placing_ && !awaiting_) expectAnswer();
  }

  // The window manager's answer to the place asked for is still awaited.
  bool underWay() const { return awaiting_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != watched_) return false;
    switch (e->type()) {
      case QEvent::Expose:
        if (awaiting_) settleLater();
        return false;
      case QEvent::Move:
      case QEvent::Resize: {
        if (!e->spontaneous() || !awaiting_ || !inNormalState(form_)) return false;
        settleLater();
        if (watched_->geometry() == asked_) return false;
        // Not where the window is going, or not yet: settled once the window manager
        // is quiet. One that keeps reporting another geometry has its way.
        if (staleLeft_-- > 0) return true;
        awaiting_ = false;
        placing_ = false;
        return false;
      }
      default:
        return false;
    }
  }

 private:
  static constexpr int kStaleReports = 8;
  static constexpr int kCorrections = 3;
  static constexpr int kRetries = 2;
  static constexpr int kWays = 2;
  // How long the window manager may take to tell a window's frame before it shows.
  static constexpr int kFrameAnswerMs = 500;
  // The quiet after the window manager's last report that counts as its answer, and the
  // longest wait for an answer after a request.
  static constexpr int kQuietMs = 120;
  static constexpr int kLongestWaitMs = 2000;

  bool framed() const { return !(form_->windowFlags() & Qt::FramelessWindowHint); }
  QRect screen() const {
    const AppContext& c = form_->ctx();
    return c.screen ? c.screen->screenRectPx() : QRect(0, 0, 1024, 768);
  }
  QRect freeArea() const {
    const AppContext& c = form_->ctx();
    return c.screen ? c.screen->freeAreaPx() : screen();
  }
  Clock* clock() const { return clock_; }

  // The frame to place the window for before the window manager has framed it.
  QMargins frameBeforeShown() {
    if (!framed()) return QMargins();
    if (const std::optional<QMargins> f = announcedFrameExtents(form_)) return *f;
    const bool mapped = watched_ && watched_->isExposed();
    if (!mapped)
      if (const std::optional<QMargins> f = askedFrameExtents(form_, kFrameAnswerMs)) {
        lastAnnouncedFrame = *f;
        return *f;
      }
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

  void expectAnswer() {
    // A window manager that twice put this window elsewhere is not watched any more.
    if (!watched_ || !clock() || waysLeft_ <= 0) return;
    asked_ = form_->geometry();
    awaiting_ = true;
    staleLeft_ = kStaleReports;
    waitUntil_ = clock()->tickMs() + kLongestWaitMs;
    settleLater();
  }

  void settleLater() {
    cancelSettle();
    Clock* c = clock();
    if (!c) return;
    const qint64 at = std::min(c->tickMs() + kQuietMs, std::max(waitUntil_, c->tickMs()));
    QPointer<PlacementKeeper> self(this);
    settleId_ = c->callAtDuringBoxes(at, [self]() {
      if (!self) return;
      self->settleId_ = -1;
      self->settle();
    });
  }
  void cancelSettle() {
    if (settleId_ >= 0 && clock()) clock()->cancel(settleId_);
    settleId_ = -1;
  }

  // The window manager has been quiet for a moment: where the window really is.
  void settle() {
    if (!awaiting_ || !watched_) return;
    if (!form_->isVisible() || !inNormalState(form_)) {
      // Hidden, or made full-screen or maximised: nothing to keep for now.
      awaiting_ = false;
      return;
    }
    const std::optional<ShownPlace> at = shownPlace(form_);
    const bool late = clock()->tickMs() >= waitUntil_;
    if (!at || !at->shown) {
      // Not on the screen yet: looked at again when it shows, or a little later.
      if (late) awaiting_ = placing_ = false;
      else settleLater();
      return;
    }
    if (at->client != asked_) {
      if (placing_ && retriesLeft_-- > 0) {
        askAgain(at->client);
        return;
      }
      awaiting_ = false;
      haveItsWay(at->client);
      return;
    }
    awaiting_ = false;
    // The last report may have been a stale one.
    if (watched_->geometry() != at->client) noticeOwnPlace(form_, at->client);
    if (!placing_) return;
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
    if (form_->geometry() == before) placing_ = false;
  }

  // A window manager may place a new window by a rule of its own when it first shows it
  // (a dialog over the window it belongs to) and then take the program's request: the
  // place is asked for once more. The toolkit asks only for what it does not believe
  // already, so it first learns where the window is.
  void askAgain(const QRect& real) {
    staleLeft_ = kStaleReports;
    waitUntil_ = clock()->tickMs() + kLongestWaitMs;
    if (watched_->geometry() != asked_) watched_->setGeometry(asked_);
    else noticeOwnPlace(form_, real);
    settleLater();
  }

  // The window manager put the window somewhere else than asked: the window is told
  // where it is, and its own steps for that place run as for any move by the window
  // manager.
  void haveItsWay(const QRect& real) {
    placing_ = false;
    --waysLeft_;
    if (watched_->geometry() != real) {
      // The toolkit's own report of it then reaches the window.
      noticeOwnPlace(form_, real);
      return;
    }
    // The toolkit heard of it already and passed nothing on.
    const QRect believed = form_->geometry();
    if (believed.topLeft() != real.topLeft()) {
      QMoveEvent moved(real.topLeft(), believed.topLeft());
      QCoreApplication::sendEvent(watched_, &moved);
    }
    if (watched_ && believed.size() != real.size()) {
      QResizeEvent resized(real.size(), believed.size());
      QCoreApplication::sendEvent(watched_, &resized);
    }
  }

  Form* form_;
  Clock* clock_;
  QPointer<QWindow> watched_;
  QRect asked_;
  bool awaiting_ = false;
  bool placing_ = false;
  bool centring_ = false;
  int staleLeft_ = 0;
  int correctionsLeft_ = 0;
  int retriesLeft_ = 0;
  int waysLeft_ = kWays;
  int settleId_ = -1;
  qint64 waitUntil_ = 0;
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

bool Form::placementUnderWay() const { return keeper_ && keeper_->underWay(); }

void Form::coverScreen() {
  const QRect whole = ctx_.screen ? ctx_.screen->screenRectPx() : QRect(0, 0, 1024, 768);
  // Made on the primary monitor, so that full-screen covers that one and no other.
  if (QScreen* primary = QGuiApplication::primaryScreen(); primary && isWindow() && screen() != primary)
    setScreen(primary);
  setGeometry(whole);
  if (QGuiApplication::platformName() != QLatin1String("offscreen"))
    setWindowState((windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized)) | Qt::WindowFullScreen);
}

bool Form::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
      if (keeper_) keeper_->shown();
      break;
    case QEvent::Move:
    case QEvent::Resize:
      // The program's own change of a shown window: a request the window manager is yet
      // to answer.
      if (keeper_ && !event->spontaneous() && isWindow() && isVisible()) keeper_->asked();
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
  bool may = closing_;
  if (!may) {
    QPointer<Form> self(this);
    deciding_ = true;
    may = event->spontaneous() ? queryWindowSystemClose() : queryClose();
    if (!self) return;
    deciding_ = false;
  }
  if (may) {
    closing_ = true;
    event->accept();
  } else {
    event->ignore();
  }
}

bool closingForm(const QWidget* w) {
  const auto* f = qobject_cast<const Form*>(w);
  return f && f->isClosing();
}

QWidget* widgetOfWindow(const QObject* window) {
  if (!window) return nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowHandle() == window) return top;
  return nullptr;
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
