#pragma once
// The window router of the running program: a table of window factories by name.
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

#include "platform/app_context.h"

namespace evu {

using WindowFactory = std::function<QWidget*(AppContext&)>;

class WindowFactoryTable {
 public:
  void add(const QString& name, WindowFactory factory) { factories_.insert(name, std::move(factory)); }
  const WindowFactory* get(const QString& name) const {
    auto it = factories_.constFind(name);
    return it == factories_.constEnd() ? nullptr : &it.value();
  }
  QStringList names() const { return factories_.keys(); }

  // The program's way on. `home` is the window the program starts from; once it has
  // opened, `show` is called whenever the last window on screen has gone while the
  // program runs, so that there is always a window to go on from or to leave by.
  void setWayOn(const QString& home, std::function<void(AppContext&)> show) {
    home_ = home;
    showWayOn_ = std::move(show);
  }
  const QString& home() const { return home_; }
  const std::function<void(AppContext&)>& showWayOn() const { return showWayOn_; }

 private:
  QHash<QString, WindowFactory> factories_;
  QString home_;
  std::function<void(AppContext&)> showWayOn_;
};

class QtWindowRouter : public WindowRouter {
 public:
  QtWindowRouter(AppContext& ctx, const WindowFactoryTable& table);
  ~QtWindowRouter() override;

  void open(const QString& name, ShowMode mode = ShowMode::Modeless,
            std::function<void()> onClosed = {}) override;
  void show(const QString& name) override;
  void hide(const QString& name) override;
  void close(const QString& name) override;
  void reload(const QString& name) override;
  bool isLoaded(const QString& name) const override;
  QWidget* find(const QString& name) const override;
  void refreshWindows() override;

  // Texts of the notice shown for a window that this build does not have.
  static QString notAvailableText(const QString& name);

 private:
  QWidget* load(const QString& name);
  // Shows the window, raised, and asks the window manager to give it the keyboard.
  static void bringForward(QWidget* w);
  // A window of ours has left the screen: once the hand-overs waiting in the event loop
  // have run, the way on is shown if no window is left on screen.
  void checkWayOnLater();
  void checkWayOn(int generation, int passesLeft);
  bool anyWindowShown() const;

  AppContext& ctx_;
  const WindowFactoryTable& table_;
  QHash<QString, QPointer<QWidget>> loaded_;
  QHash<const QObject*, QList<std::function<void()>>> onClosed_;
  // What the router does later, from the event loop (after a box waiting then is answered),
  // and what its windows tell it when they go, goes with it.
  std::unique_ptr<QObject> later_ = std::make_unique<QObject>();
  std::unique_ptr<QObject> hideWatcher_;
  bool homeOpened_ = false;
  int wayOnGeneration_ = 0;
};

}  // namespace evu
