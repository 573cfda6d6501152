#pragma once
// Qt implementations of the platform seams.
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <random>

#include "platform/app_context.h"

class QTimer;

namespace evu {

class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(const ScreenInfo& screen);
  MsgAnswer message(const MessageRequest& request) override;
  std::optional<QString> input(const InputRequest& request) override;

 private:
  const ScreenInfo& screen_;
};

class QtClock : public QObject, public Clock {
 public:
  QtClock();
  ~QtClock() override;
  qint64 tickMs() const override;
  // The same clock in nanoseconds (for timing measurements).
  qint64 nsecsElapsed() const;
  QDate today() const override;
  double secondsSinceMidnight() const override;
  int callAt(qint64 targetTick, std::function<void()> fn) override;
  int callAtDuringBoxes(qint64 targetTick, std::function<void()> fn) override;
  int every(int intervalMs, std::function<void()> fn) override;
  void cancel(int id) override;

 private:
  int schedule(qint64 targetTick, std::function<void()> fn, bool waitsForBoxes);
  // While a box waits the repeating timers stand still (they miss their turns), so that a
  // waiting box costs no processor; they start afresh once it is answered.
  void holdRepeating();
  void releaseRepeating();

  QElapsedTimer elapsed_;
  QHash<int, QTimer*> timers_;
  QSet<int> repeating_;
  int holdId_ = -1;
  int holds_ = 0;
  // Repeating timers whose call is running, and those of them cancelled meanwhile.
  QSet<int> firing_;
  QHash<int, QTimer*> cancelledWhileFiring_;
  int nextId_ = 1;
};

class QtRandom : public RandomSource {
 public:
  QtRandom();
  double next() override;

 private:
  std::mt19937_64 engine_;
  std::uniform_real_distribution<double> dist_{0.0, 1.0};
};

// Linux desktops have no single taskbar to hide: full-screen windows cover the panels.
// The shell therefore remembers what it was asked (for the windows that read it back)
// and inhibits nothing it could not undo.
class LinuxSystemShell : public SystemShell {
 public:
  void showTaskbar(bool show) override { taskbarHidden_ = !show; }
  void setScreenSaverRunning() override { screenSaverFlag_ = true; }
  void restore() override { taskbarHidden_ = false; screenSaverFlag_ = false; }
  bool taskbarHidden() const { return taskbarHidden_; }
  bool screenSaverFlag() const { return screenSaverFlag_; }

 private:
  bool taskbarHidden_ = false;
  bool screenSaverFlag_ = false;
};

class QtScreenInfo : public ScreenInfo {
 public:
  QSize sizePx() const override;
  QPoint originPx() const override;
  QRect freeAreaPx() const override;
  double devicePixelRatio() const override;
  QSize deviceSizePx() const override;
  double twipsPerPixelX() const override;
  double twipsPerPixelY() const override;
};

class QtAppControl : public AppControl {
 public:
  void quit() override;
  bool quitting() const override { return quitting_; }
  void processEvents() override;
  void post(std::function<void()> fn) override;
  void beep() override;

 private:
  bool quitting_ = false;
  // What is posted runs only while this control lives: work of a program that has ended
  // never runs in a later one (as in the tests, which run many in one process).
  QObject posted_;
};

}  // namespace evu
