#include "platform/qt_platform.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <optional>

#include "platform/box_wait.h"
#include "platform/form.h"
#include "platform/key_order.h"
#include "platform/keyboard_asks.h"
#include "platform/monitor_pixels.h"
#include "platform/run_holds.h"
#include "platform/stand_over.h"

namespace evu {

namespace {

QString boxTitle(const QString& title) {
  return title.isEmpty() ? QString::fromLatin1(kApplicationTitle) : title;
}

// A box on the program's screen. Without a parent window, a box opens on the monitor
// under the pointer; on a desktop of several monitors it is centred on the program's
// screen instead (in the part its panels leave free) once it has sized itself, before it
// is first shown. An input box asked for at a place of its own stands there, counted from
// the screen's top-left corner. A box drawn on a window (BoxOnWindow) is placed there.
template <class Box>
class ScreenBox : public Box {
 public:
  explicit ScreenBox(const ScreenInfo& screen) : screen_(screen) {}
  void placeAt(QPoint topLeft) {
    at_ = topLeft;
    this->move(screen_.originPx() + topLeft);
  }
  std::optional<QPoint> askedPlace() const { return at_; }
  // Runs each time the box has shown itself, its controls laid out.
  std::function<void()> onShown;

 protected:
  void showEvent(QShowEvent* event) override {
    Box::showEvent(event);
    if (event->spontaneous()) return;
    if (onShown) onShown();
    if (!this->isWindow() || at_ || QGuiApplication::screens().size() < 2) return;
    const QRect free = screen_.freeAreaPx();
    const QSize size = this->size();
    const int x = std::clamp(free.x() + (free.width() - size.width()) / 2, free.left(),
                             std::max(free.left(), free.right() + 1 - size.width()));
    const int y = std::clamp(free.y() + (free.height() - size.height()) / 2, free.top(),
                             std::max(free.top(), free.bottom() + 1 - size.height()));
    this->move(x, y);
  }

 private:
  const ScreenInfo& screen_;
  std::optional<QPoint> at_;
};

// Whether a modal window (one of the program's or the toolkit's, such as a colour dialog)
// shuts `w` out: a box drawn on `w` would be under it, and could not be answered.
bool blockedByAModalWindow(const QWidget* w) {
  for (const QWidget* m : QApplication::topLevelWidgets()) {
    if (m == w || !m->isVisible() || m->windowModality() == Qt::NonModal) continue;
    if (m->windowModality() == Qt::ApplicationModal) return true;
    // Window-modal: it shuts out the windows it stands over.
    for (const QWidget* p = m->parentWidget(); p; p = p->parentWidget())
      if (p->window() == w) return true;
  }
  return false;
}

// The window that the box about to open is drawn on, if any: a window that hosts boxes and
// stands in front of the program's windows where the examiner looks, with nothing of the
// program over it. That is the window a command has just shown or brought forward and the
// window manager has yet to give the keyboard to (a test screen's first notice), else the
// window that has the keyboard. A box asked while a modal window stands over that window,
// or while the keyboard is in another program (a question asked by a panel's close of a
// menu), stands as a window of its own above the program's windows instead.
QWidget* boxHost() {
  const auto hosts = [](const QWidget* w) {
    return w->isVisible() && w->property(kHostsBoxesProperty).toBool() && !closingForm(w) && !blockedByAModalWindow(w);
  };
  if (QWidget* coming = KeyOrder::windowComingUp()) return hosts(coming) ? coming : nullptr;
  QWidget* active = QApplication::activeWindow();
  return active && hosts(active) ? active : nullptr;
}

// Covers the window a box is drawn on, with the box in the middle (or at the place asked)
// in a raised frame under its title, as a box's own window would stand over it. While it is
// up, clicks on the rest of the window are shut out, the keys the box does not take go no
// further, and Tab goes round the box's controls only; a click on the frame or beside the
// box leaves the keyboard where it was in the box.
class BoxOnWindow : public QWidget {
 public:
  BoxOnWindow(QWidget* host, QWidget* box, const QString& title, std::optional<QPoint> at)
      : QWidget(host), box_(box), at_(at) {
    // A window of its own for the focus chain: Tab stays among the box's controls.
    setWindowFlags(Qt::SubWindow);
    setFocusPolicy(Qt::ClickFocus);
    // The colours and the font of a box of its own, not those of the window beneath.
    QPalette pal = QApplication::palette();
    pal.setResolveMask(~QPalette::ResolveMask(0));
    setPalette(pal);
    QFont font = QApplication::font();
    font.setResolveMask(QFont::AllPropertiesResolved);
    setFont(font);
    frame_ = new QFrame(this);
    frame_->setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    frame_->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(frame_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const int border = frame_->frameWidth();
    layout->setContentsMargins(border, border, border, border);
    layout->setSpacing(0);
    auto* caption = new QLabel(title, frame_);
    caption->setObjectName(QStringLiteral("BoxTitle"));
    caption->setAutoFillBackground(true);
    caption->setContentsMargins(6, 3, 6, 3);
    QPalette cp = caption->palette();
    cp.setColor(QPalette::Window, cp.color(QPalette::Active, QPalette::Highlight));
    cp.setColor(QPalette::WindowText, cp.color(QPalette::Active, QPalette::HighlightedText));
    caption->setPalette(cp);
    QFont cf = caption->font();
    cf.setBold(true);
    caption->setFont(cf);
    layout->addWidget(caption);
    // Shown by its own loop once it waits, not with the frame.
    box->hide();
    box->setParent(frame_, Qt::Widget);
    box->setAutoFillBackground(true);
    // Placed by the frame, not centred on its parent by the dialog itself.
    box->setAttribute(Qt::WA_Moved);
    layout->addWidget(box);
    host->installEventFilter(this);
    frame_->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
      if (!now || !box_) return;
      if (box_->isAncestorOf(now)) {
        inBox_ = now;
        return;
      }
      // Another part of the window given the keyboard while the box is up (a screen's own
      // code gives it to its court each time the window system shows the screen again, as
      // after a restore): it takes no keys now, so the box keeps the keyboard. Only the
      // innermost box takes it back: a box drawn on the same window from within this one is
      // such another part, and the two would take it from each other without end.
      const std::optional<BoxWait::WaitingBox> innermost = BoxWait::innermost();
      if (!innermost || innermost->box != box_) return;
      if (inBox_ && inBox_->isVisible() && now->window() == window() && now != this && !isAncestorOf(now))
        inBox_->setFocus(Qt::OtherFocusReason);
    });
    setGeometry(host->rect());
    show();
    raise();
  }
  ~BoxOnWindow() override {
    // The box belongs to whoever opened it, not to the window it was drawn on; hidden, it
    // ends its wait when the window goes first.
    if (box_) {
      box_->hide();
      box_->setParent(nullptr);
    }
  }

  // The box is up: the default button and the keyboard as a box's own window would give
  // them, the first control in its Tab order.
  void boxShown() {
    if (!box_) return;
    QWidget* first = nullptr;
    for (QWidget* w = box_->nextInFocusChain(); w != box_ && box_->isAncestorOf(w); w = w->nextInFocusChain())
      if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(box_) && w->isEnabled()) {
        first = w;
        break;
      }
    QPushButton* byDefault = nullptr;
    for (QPushButton* b : box_->findChildren<QPushButton*>())
      if (b->isDefault()) byDefault = b;
    if (!byDefault)
      for (QWidget* w = box_->nextInFocusChain(); w != box_ && box_->isAncestorOf(w); w = w->nextInFocusChain())
        if (auto* b = qobject_cast<QPushButton*>(w); b && b->autoDefault() && b->focusPolicy() != Qt::NoFocus) {
          b->setDefault(true);
          break;
        }
    // A box whose controls are its buttons starts at its default one, as a box of its own
    // does: Return gives the default answer.
    if (byDefault && qobject_cast<QPushButton*>(first) && byDefault->isVisibleTo(box_) && byDefault->isEnabled())
      first = byDefault;
    if (first) {
      inBox_ = first;
      first->setFocus(Qt::ActiveWindowFocusReason);
    }
    place();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      if (watched == parentWidget()) setGeometry(parentWidget()->rect());
      place();
    }
    return QWidget::eventFilter(watched, event);
  }
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    place();
  }
  void mousePressEvent(QMouseEvent* event) override { event->accept(); }
  void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
  void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
  void wheelEvent(QWheelEvent* event) override { event->accept(); }
  void keyPressEvent(QKeyEvent* event) override { event->accept(); }
  void keyReleaseEvent(QKeyEvent* event) override { event->accept(); }
  void focusInEvent(QFocusEvent* event) override {
    QWidget::focusInEvent(event);
    if (inBox_ && inBox_->isVisible()) inBox_->setFocus(event->reason());
  }

 private:
  void place() {
    if (!frame_) return;
    const QSize s = frame_->size();
    frame_->move(at_ ? *at_ : QPoint((width() - s.width()) / 2, (height() - s.height()) / 2));
  }

  QPointer<QWidget> box_;
  QFrame* frame_ = nullptr;
  QPointer<QWidget> inBox_;
  std::optional<QPoint> at_;
};

// Waits in a loop of its own until the box is answered: hidden by the program (its buttons,
// Escape, its close box, or the window it is drawn on going). A box that is minimised, or
// whose window is, still waits.
class AnswerLoop : public QObject {
 public:
  explicit AnswerLoop(QDialog& box) : box_(box) { box.installEventFilter(this); }
  ~AnswerLoop() override { box_.removeEventFilter(this); }
  int exec() {
    box_.setResult(0);
    if (box_.isWindow()) showStandingOver(&box_);
    else box_.show();
    // The keyboard is asked for, as the toolkit asks it for a modal window: with no window
    // manager nobody else gives it to a new window.
    if (box_.isWindow()) askForTheKeyboard(&box_);
    if (box_.isVisible()) loop_.exec(QEventLoop::DialogExec);
    return box_.result();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &box_ && event->type() == QEvent::Hide && !event->spontaneous()) loop_.exit();
    return false;
  }

 private:
  QDialog& box_;
  QEventLoop loop_;
};

// Shows a box and waits for its answer in a loop of its own, drawn on the window that
// hosts boxes when there is one (BoxOnWindow), else as a window of its own over the
// program's window in front. Once it is answered the keyboard goes back to the control and
// the window that had it before the box opened, if they are still shown and nothing else
// has taken it meanwhile: with no window manager no one else gives it back, and the next key
// would go to whatever window the pointer is over.
//
// A box of its own is not modal to the toolkit: the box rule (BoxWait) shuts the program's
// other windows out by hand. The toolkit would drop every key the window system still hands
// to a window behind a modal box, before the program could see it: the keys typed right
// behind the command that asked the box (Alt+A, Alt+Y, 6, 2, Return typed at once) would
// then be lost while the window manager has yet to give the box the keyboard. Seen by the
// program, they wait and go to the box (KeyOrder).
template <class Box>
int runBox(ScreenBox<Box>& box, const QString& title) {
  QPointer<QWidget> hadKeys = QApplication::focusWidget();
  // The window the keyboard belongs to: one just shown that the window manager has yet to
  // give it (a test screen's first notice), not the window that still has it.
  QWidget* const coming = KeyOrder::windowComingUp();
  QPointer<QWidget> hadWindow = coming ? coming : QApplication::activeWindow();
  // A part of the window it is drawn on, which may go first (and take it along).
  QPointer<BoxOnWindow> drawnOn;
  // The control of the window a box is drawn on that had its keyboard: it has it again after
  // the box, whichever window had the keyboard meanwhile.
  QPointer<QWidget> hostHadKeys;
  if (QWidget* host = boxHost()) {
    hostHadKeys = host->focusWidget();
    drawnOn = new BoxOnWindow(host, &box, title, box.askedPlace());
    box.onShown = [drawnOn]() {
      if (drawnOn) drawnOn->boxShown();
    };
    if (!hadWindow) hadWindow = host;
  } else {
    box.setWindowModality(Qt::NonModal);
    // A window of its own: kept above the window it belongs to by the window manager.
    standOver(&box, windowToStandOver(&box));
  }
  int result = 0;
  {
    // Nothing of the program but the box runs until it is answered.
    const BoxWait::Scope wait(&box, drawnOn ? drawnOn->parentWidget() : nullptr, drawnOn.data());
    result = AnswerLoop(box).exec();
    box.onShown = nullptr;
    QWidget* const host = drawnOn ? drawnOn->parentWidget() : nullptr;
    delete drawnOn.data();
    if (host && hostHadKeys && host->isAncestorOf(hostHadKeys) && hostHadKeys->isVisible())
      hostHadKeys->setFocus(Qt::OtherFocusReason);
  }
  const auto gone = [](const QWidget* w) {
    return !w || !w->isVisible() || closingForm(w->window());
  };
  QWidget* const active = QApplication::activeWindow();
  const bool takenMeanwhile = active && active != &box && active != hadWindow && active->isVisible();
  // A window a modal window stands over takes no keys: the keyboard goes to that window.
  if (hadWindow && blockedByAModalWindow(hadWindow))
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) hadWindow = modal;
  if (!takenMeanwhile && !gone(hadWindow)) {
    if (!gone(hadKeys) && hadKeys->window() == hadWindow) hadKeys->setFocus(Qt::ActiveWindowFocusReason);
    if (hadWindow != active) {
      askForTheKeyboard(hadWindow);
      // The keys typed behind the answer go there once the window manager has given it back.
      KeyOrder::awaitKeyboard(hadWindow);
    }
  }
  return result;
}

}  // namespace

QtDialogs::QtDialogs(const ScreenInfo& screen) : screen_(screen) {
  // A control held down when a box comes is let go: known from before the first box.
  BoxWait::watchInput();
}

MsgAnswer QtDialogs::message(const MessageRequest& r) {
  ScreenBox<QMessageBox> box(screen_);
  box.setWindowTitle(boxTitle(r.title));
  box.setTextFormat(Qt::PlainText);
  // Boxes join their lines with carriage returns; Qt wants line feeds.
  QString text = r.text;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  box.setText(text);
  switch (r.icon) {
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::None: break;
  }
  switch (r.buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    case MsgButtons::RetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
  }
  if (r.defaultAnswer) {
    switch (*r.defaultAnswer) {
      case MsgAnswer::Ok: box.setDefaultButton(QMessageBox::Ok); break;
      case MsgAnswer::Cancel: box.setDefaultButton(QMessageBox::Cancel); break;
      case MsgAnswer::Yes: box.setDefaultButton(QMessageBox::Yes); break;
      case MsgAnswer::No: box.setDefaultButton(QMessageBox::No); break;
      case MsgAnswer::Retry: box.setDefaultButton(QMessageBox::Retry); break;
    }
  }
  const int res = runBox(box, boxTitle(r.title));
  switch (res) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Retry: return MsgAnswer::Retry;
    default: break;
  }
  // Escape or the close box: the box's cancelling answer.
  switch (r.buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::YesNo: return MsgAnswer::No;
    default: return MsgAnswer::Cancel;
  }
}

std::optional<QString> QtDialogs::input(const InputRequest& r) {
  ScreenBox<QInputDialog> dlg(screen_);
  dlg.setWindowTitle(boxTitle(r.title));
  QString prompt = r.prompt;
  prompt.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  dlg.setLabelText(prompt);
  dlg.setTextValue(r.proposed);
  dlg.setInputMode(QInputDialog::TextInput);
  if (r.topLeftTwips) {
    const double tx = screen_.twipsPerPixelX() > 0 ? screen_.twipsPerPixelX() : 15.0;
    const double ty = screen_.twipsPerPixelY() > 0 ? screen_.twipsPerPixelY() : 15.0;
    dlg.placeAt(QPoint(static_cast<int>(r.topLeftTwips->x() / tx), static_cast<int>(r.topLeftTwips->y() / ty)));
  }
  if (runBox(dlg, boxTitle(r.title)) != QDialog::Accepted) return std::nullopt;
  return dlg.textValue();
}

QtClock::QtClock() {
  elapsed_.start();
  holdId_ = RunHolds::add([this]() { holdRepeating(); }, [this]() { releaseRepeating(); });
}

QtClock::~QtClock() { RunHolds::remove(holdId_); }

void QtClock::holdRepeating() {
  if (holds_++ > 0) return;
  for (int id : repeating_)
    if (QTimer* t = timers_.value(id)) t->stop();
}

void QtClock::releaseRepeating() {
  if (holds_ == 0 || --holds_ > 0) return;
  for (int id : repeating_)
    if (QTimer* t = timers_.value(id)) t->start();
}

qint64 QtClock::tickMs() const { return elapsed_.elapsed(); }
qint64 QtClock::nsecsElapsed() const { return elapsed_.nsecsElapsed(); }
QDate QtClock::today() const { return QDate::currentDate(); }
double QtClock::secondsSinceMidnight() const {
  const QTime t = QTime::currentTime();
  return t.msecsSinceStartOfDay() / 1000.0;
}

int QtClock::callAt(qint64 targetTick, std::function<void()> fn) { return schedule(targetTick, std::move(fn), true); }

int QtClock::callAtDuringBoxes(qint64 targetTick, std::function<void()> fn) {
  return schedule(targetTick, std::move(fn), false);
}

int QtClock::schedule(qint64 targetTick, std::function<void()> fn, bool waitsForBoxes) {
  const int id = nextId_++;
  auto* timer = new QTimer(this);
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  // Timers count whole milliseconds from now, which lies somewhere inside the current
  // millisecond: the timer is set for the whole milliseconds left and, when it fires a
  // little before the target, once more for the rest, so that the call comes within a
  // fraction of a millisecond after the target rather than up to one after it.
  const qint64 targetNs = targetTick * 1000000;
  auto call = std::make_shared<std::function<void()>>(std::move(fn));
  connect(timer, &QTimer::timeout, this, [this, id, timer, targetNs, call, waitsForBoxes]() {
    const qint64 leftNs = targetNs - elapsed_.nsecsElapsed();
    if (leftNs > 0) {
      timer->start(static_cast<int>(leftNs / 1000000));
      return;
    }
    // Due while a box waits: called once it is answered, unless cancelled meanwhile.
    if (waitsForBoxes && BoxWait::waiting()) {
      BoxWait::afterBoxes(this, [this, id, call]() {
        if (QTimer* t = timers_.take(id)) {
          t->deleteLater();
          const KeyOrder::Upkeep timed;
          (*call)();
        }
      });
      return;
    }
    if (QTimer* t = timers_.take(id)) t->deleteLater();
    // A timer's call carries out no command of the examiner's: keys typed meanwhile do not
    // wait for what it does.
    const KeyOrder::Upkeep timed;
    (*call)();
  });
  timers_.insert(id, timer);
  timer->start(static_cast<int>(std::max<qint64>(0, (targetNs - elapsed_.nsecsElapsed()) / 1000000)));
  return id;
}

int QtClock::every(int intervalMs, std::function<void()> fn) {
  const int id = nextId_++;
  auto* timer = new QTimer(this);
  timer->setTimerType(Qt::PreciseTimer);
  connect(timer, &QTimer::timeout, this, [this, id, fn = std::move(fn)]() {
    // A turn that comes while a box waits is missed.
    if (BoxWait::waiting()) return;
    // Cancelled from within its own call, the timer is stopped at once but deleted only
    // once the call has returned to it.
    firing_.insert(id);
    {
      const KeyOrder::Upkeep timed;
      fn();
    }
    firing_.remove(id);
    if (QTimer* t = cancelledWhileFiring_.take(id)) t->deleteLater();
  });
  timers_.insert(id, timer);
  repeating_.insert(id);
  timer->setInterval(intervalMs);
  if (holds_ == 0) timer->start();
  return id;
}

void QtClock::cancel(int id) {
  QTimer* t = timers_.take(id);
  repeating_.remove(id);
  if (!t) return;
  t->stop();
  if (firing_.contains(id)) cancelledWhileFiring_.insert(id, t);
  else t->deleteLater();
}

QtRandom::QtRandom() : engine_(std::random_device{}()) {}
double QtRandom::next() { return dist_(engine_); }

QSize QtScreenInfo::sizePx() const {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().size() : QSize(1024, 768);
}
QPoint QtScreenInfo::originPx() const {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().topLeft() : QPoint(0, 0);
}
QRect QtScreenInfo::freeAreaPx() const {
  const QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return QRect(QPoint(0, 0), sizePx());
  // The primary monitor less the panels on it; nothing of another monitor.
  const QRect whole = s->geometry();
  const QRect free = s->availableGeometry().intersected(whole);
  return free.isEmpty() ? whole : free;
}
QSize QtScreenInfo::deviceSizePx() const {
  // Scaled, the toolkit's size is the monitor's divided and rounded: the window system's
  // own count where it tells it.
  if (devicePixelRatio() != 1.0)
    if (const std::optional<QRect> native = primaryMonitorDevicePixels(originPx())) return native->size();
  return ScreenInfo::deviceSizePx();
}

double QtScreenInfo::devicePixelRatio() const {
  const QScreen* s = QGuiApplication::primaryScreen();
  const double r = s ? s->devicePixelRatio() : 1.0;
  return r > 0 ? r : 1.0;
}

double QtScreenInfo::twipsPerPixelX() const {
  const QScreen* s = QGuiApplication::primaryScreen();
  const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
  return dpi > 0 ? 1440.0 / dpi : 15.0;
}
double QtScreenInfo::twipsPerPixelY() const {
  const QScreen* s = QGuiApplication::primaryScreen();
  const double dpi = s ? s->logicalDotsPerInchY() : 96.0;
  return dpi > 0 ? 1440.0 / dpi : 15.0;
}

void QtAppControl::quit() {
  quitting_ = true;
  QCoreApplication::exit(0);
}
void QtAppControl::processEvents() { QCoreApplication::processEvents(); }
void QtAppControl::post(std::function<void()> fn) {
  // Posted work waits for a box that is waiting when it comes due.
  BoxWait::post(&posted_, std::move(fn));
}
void QtAppControl::beep() { QApplication::beep(); }

}  // namespace evu
