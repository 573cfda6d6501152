#pragma once
// Fakes of the platform seams: they record what the program asked for and answer from a
// script, so tests drive windows without real boxes, clocks or desktops.
#include <QDate>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "common/app_settings.h"
#include "common/shared_state.h"
#include "fake_printing.h"
#include "platform/app_context.h"
#include "platform/keyboard_lights.h"
#include "platform/window_router.h"

namespace evu::test {

class FakeDialogs : public Dialogs {
 public:
  struct Shown {
    bool isInput = false;
    MessageRequest message;
    InputRequest input;
    QString text() const { return isInput ? input.prompt : message.text; }
    QString title() const { return isInput ? input.title : message.title; }
  };

  MsgAnswer message(const MessageRequest& r) override;
  std::optional<QString> input(const InputRequest& r) override;

  // Scripted answers, used in order. Without one, a message gets its first button
  // (OK or Yes) and an input box is cancelled.
  void answer(MsgAnswer a) { answers_.push_back(a); }
  void type(const QString& text) { inputs_.push_back(text); }
  void cancelInput() { inputs_.push_back(std::nullopt); }

  const QList<Shown>& shown() const { return shown_; }
  QStringList texts() const;
  // The last box shown (an empty record when none).
  Shown last() const { return shown_.isEmpty() ? Shown{} : shown_.last(); }
  bool sawText(const QString& text) const { return texts().contains(text); }
  void clear() { shown_.clear(); }
  int pendingAnswers() const { return static_cast<int>(answers_.size() + inputs_.size()); }

  // Runs while a box is "open", after it is recorded and before it is answered: what a
  // real box's own event loop lets happen meanwhile (a test advances the fake clock and
  // runs posted work here). As with a real box, the program waits for the answer
  // (platform/box_wait.h): its timers and posted work wait (unless the fakes are told to
  // go on, FakePlatform::runDuringBoxes), its runs hold.
  std::function<void(const Shown&)> whileOpen;

 private:
  QList<Shown> shown_;
  std::deque<MsgAnswer> answers_;
  std::deque<std::optional<QString>> inputs_;
};

// Records every window request; with a factory table it also loads real windows.
class RecordingRouter : public WindowRouter {
 public:
  struct Call {
    QString op;  // "open", "show", "hide", "close", "reload", "refresh"
    QString name;
    ShowMode mode = ShowMode::Modeless;
  };

  void open(const QString& name, ShowMode mode = ShowMode::Modeless,
            std::function<void()> onClosed = {}) override;
  void show(const QString& name) override { record("show", name); if (real_) real_->show(name); }
  void hide(const QString& name) override { record("hide", name); if (real_) real_->hide(name); }
  void close(const QString& name) override { record("close", name); if (real_) real_->close(name); }
  void reload(const QString& name) override { record("reload", name); if (real_) real_->reload(name); }
  bool isLoaded(const QString& name) const override { return real_ ? real_->isLoaded(name) : false; }
  QWidget* find(const QString& name) const override { return real_ ? real_->find(name) : nullptr; }
  void refreshWindows() override { record("refresh", QString()); if (real_) real_->refreshWindows(); }

  // Lets the named windows (or all, with an empty list) really load through `table`.
  void useRealWindows(AppContext& ctx, const WindowFactoryTable& table);
  // The real windows destroyed now, while the clock and the other fakes they use live.
  void dropRealWindows() { real_.reset(); }

  const QList<Call>& calls() const { return calls_; }
  bool opened(const QString& name) const;
  bool openedModal(const QString& name) const;
  int countOf(const QString& op, const QString& name) const;
  void clear() { calls_.clear(); }
  // Runs the stored onClosed callbacks of a window that was opened without a real one.
  void finish(const QString& name);

 private:
  void record(const char* op, const QString& name, ShowMode mode = ShowMode::Modeless) {
    calls_.append({QString::fromLatin1(op), name, mode});
  }
  QList<Call> calls_;
  std::unique_ptr<QtWindowRouter> real_;
  QMap<QString, QList<std::function<void()>>> pending_;
};

class FakeClock : public Clock {
 public:
  qint64 tickMs() const override { return tick_; }
  QDate today() const override { return today_; }
  double secondsSinceMidnight() const override { return seconds_; }
  int callAt(qint64 targetTick, std::function<void()> fn) override;
  int every(int intervalMs, std::function<void()> fn) override;
  int callAtDuringBoxes(qint64 targetTick, std::function<void()> fn) override;
  void cancel(int id) override { jobs_.erase(id); }

  void setToday(QDate d) { today_ = d; }
  void setSeconds(double s) { seconds_ = s; }
  void setTick(qint64 t) { tick_ = t; }
  // Moves the clock forward, firing every due job in time order. While a box waits only
  // the jobs meant for that time fire (callAtDuringBoxes), unless runDuringBoxes is set.
  void advance(qint64 ms);
  int pendingJobs() const { return static_cast<int>(jobs_.size()); }

  // Every job fires while a box waits too, as if the platform did not hold the program's
  // timers: a test of a run's own hold sets it, so that nothing but that hold keeps the run
  // still while the box is open.
  bool runDuringBoxes = false;

 private:
  struct Job {
    qint64 due;
    int interval;
    std::function<void()> fn;
    bool duringBoxes = false;
  };
  qint64 tick_ = 1000;
  QDate today_ = QDate(2026, 12, 13);
  double seconds_ = 36000;
  int nextId_ = 1;
  std::map<int, Job> jobs_;
};

class FakeRandom : public RandomSource {
 public:
  double next() override {
    if (values_.empty()) return fixed_;
    const double v = values_.front();
    values_.pop_front();
    return v;
  }
  void setFixed(double v) { fixed_ = v; }
  void push(double v) { values_.push_back(v); }

 private:
  double fixed_ = 0.5;
  std::deque<double> values_;
};

class FakeShell : public SystemShell {
 public:
  void showTaskbar(bool show) override { calls.append(show ? "showTaskbar" : "hideTaskbar"); taskbarHidden = !show; }
  void setScreenSaverRunning() override { calls.append("screenSaver"); screenSaverSet = true; }
  void restore() override { calls.append("restore"); taskbarHidden = false; screenSaverSet = false; }
  QStringList calls;
  bool taskbarHidden = false;
  bool screenSaverSet = false;
};

class FakeScreen : public ScreenInfo {
 public:
  QSize sizePx() const override { return size; }
  QPoint originPx() const override { return origin; }
  QRect freeAreaPx() const override { return freeArea.isValid() ? freeArea : QRect(origin, size); }
  double twipsPerPixelX() const override { return twips; }
  double twipsPerPixelY() const override { return twips; }
  double devicePixelRatio() const override { return ratio; }
  QSize deviceSizePx() const override { return device.isValid() ? device : ScreenInfo::deviceSizePx(); }
  QSize size{1920, 1080};
  QSize device;  // the monitor's own pixels where `size` times `ratio` rounds off them
  QPoint origin{0, 0};  // the primary monitor's top-left on the desktop
  QRect freeArea;       // the whole screen while not set
  double twips = 15.0;
  double ratio = 1.0;  // device pixels per desktop pixel
};

class FakeApp : public AppControl {
 public:
  void quit() override { ++quitCount; }
  bool quitting() const override { return quitCount > 0; }
  void processEvents() override { ++processCount; }
  void post(std::function<void()> fn) override { posted.push_back(std::move(fn)); }
  void beep() override { ++beeps; }
  // Runs what was posted (and whatever that posts in turn); nothing while a box waits,
  // unless runDuringBoxes is set.
  void runPosted();
  // Posted work runs while a box waits too (see FakeClock::runDuringBoxes).
  bool runDuringBoxes = false;
  int quitCount = 0;
  int processCount = 0;
  int beeps = 0;
  std::deque<std::function<void()>> posted;
};

// A Caps Lock light that records every switch.
class FakeKeyboardLights : public KeyboardLights {
 public:
  std::optional<bool> capsLockOn() const override { return on; }
  void setCapsLock(bool value) override {
    if (value != on) ++toggles;
    on = value;
    ++sets;
  }
  bool on = false;
  int toggles = 0;  // changes of state
  int sets = 0;     // every call, changing or not
};

// A fresh shared state, every fake, a context over them, and an empty program folder
// with Testfiles/ and work/ as the installation lays it out.
struct FakePlatform {
  FakePlatform();
  // The windows go first: a test that ends with a test screen open leaves a window whose
  // destructor still cancels its timers.
  ~FakePlatform() { windows.dropRealWindows(); }
  SharedState state;
  FakeDialogs dialogs;
  RecordingRouter windows;
  FakeClock clock;
  FakeRandom random;
  FakeShell shell;
  FakeScreen screen;
  FakeApp app;
  FakePrinterService printers;
  FakeKeyboardLights lights;
  AppSettings settings = AppSettings::defaults();
  QTemporaryDir folder;
  AppContext ctx;

  QString path(const QString& relative) const { return folder.filePath(relative); }

  // The fake clock's jobs and the posted work go on while a fake box waits: what then keeps
  // a run still while its box is open is the run's own hold (RunHolds, its own pause).
  void runDuringBoxes() { clock.runDuringBoxes = app.runDuringBoxes = true; }
};

// The program folder's settings file as an installation with its screen size and hospital
// entered leaves it. The write error, if any.
std::optional<QString> writeInstalledSettings(const FakePlatform& p, int screenWidthMm, int screenHeightMm,
                                              const QString& hospital);

}  // namespace evu::test
