#include "platform/qt_platform.h"

#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

namespace evu {

namespace {

QString boxTitle(const QString& title) {
  return title.isEmpty() ? QString::fromLatin1(kApplicationTitle) : title;
}

// A box on the program's screen. Without a parent window, a box opens on the monitor
// under the pointer; on a desktop of several monitors it is centred on the program's
// screen instead (in the part its panels leave free) once it has sized itself, before it
// is first shown. An input box asked for at a place of its own stands there, counted from
// the screen's top-left corner.
template <class Box>
class ScreenBox : public Box {
 public:
  explicit ScreenBox(const ScreenInfo& screen) : screen_(screen) {}
  void placeAt(QPoint topLeft) {
    at_ = topLeft;
    this->move(screen_.originPx() + topLeft);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    Box::showEvent(event);
    if (event->spontaneous() || at_ || QGuiApplication::screens().size() < 2) return;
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

}  // namespace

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
  const int res = box.exec();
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
  if (dlg.exec() != QDialog::Accepted) return std::nullopt;
  return dlg.textValue();
}

QtClock::QtClock() { elapsed_.start(); }

qint64 QtClock::tickMs() const { return elapsed_.elapsed(); }
qint64 QtClock::nsecsElapsed() const { return elapsed_.nsecsElapsed(); }
QDate QtClock::today() const { return QDate::currentDate(); }
double QtClock::secondsSinceMidnight() const {
  const QTime t = QTime::currentTime();
  return t.msecsSinceStartOfDay() / 1000.0;
}

int QtClock::callAt(qint64 targetTick, std::function<void()> fn) {
  const int id = nextId_++;
  auto* timer = new QTimer(this);
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  // Timers count whole milliseconds from now, which lies somewhere inside the current
  // millisecond: the timer is set for the whole milliseconds left and, when it fires a
  // little before the target, once more for the rest, so that the call comes within a
  // fraction of a millisecond after the target rather than up to one after it.
  const qint64 targetNs = targetTick * 1000000;
  connect(timer, &QTimer::timeout, this, [this, id, timer, targetNs, fn = std::move(fn)]() {
    const qint64 leftNs = targetNs - elapsed_.nsecsElapsed();
    if (leftNs > 0) {
      timer->start(static_cast<int>(leftNs / 1000000));
      return;
    }
    if (QTimer* t = timers_.take(id)) t->deleteLater();
    fn();
  });
  timers_.insert(id, timer);
  timer->start(static_cast<int>(std::max<qint64>(0, (targetNs - elapsed_.nsecsElapsed()) / 1000000)));
  return id;
}

int QtClock::every(int intervalMs, std::function<void()> fn) {
  const int id = nextId_++;
  auto* timer = new QTimer(this);
  timer->setTimerType(Qt::PreciseTimer);
  connect(timer, &QTimer::timeout, this, std::move(fn));
  timers_.insert(id, timer);
  timer->start(intervalMs);
  return id;
}

void QtClock::cancel(int id) {
  if (QTimer* t = timers_.take(id)) {
    t->stop();
    t->deleteLater();
  }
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
  QTimer::singleShot(0, &posted_, std::move(fn));
}
void QtAppControl::beep() { QApplication::beep(); }

}  // namespace evu
