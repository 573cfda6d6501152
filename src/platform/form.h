#pragma once
// Base of the program's windows: the context, twip geometry, one place where a window
// decides whether it may close, and one hook through which a window that shows shared
// data takes it from the state again.
//
// The rule for shared data: a window fills its fields from the shared state when it
// loads, and again in refreshFromState(), which the router calls whenever the window is
// shown for a new purpose while it is still loaded (open() of a loaded window) and after
// any step that replaces the patient or the test table (WindowRouter::refreshWindows()).
// What an examiner has typed but not yet accepted is kept as long as the state the window
// shows has not changed.
#include <QRect>
#include <functional>
#include <optional>
#include <QWidget>

#include "platform/app_context.h"

class QCloseEvent;

namespace evu {

class Form : public QWidget {
  Q_OBJECT
 public:
  Form(AppContext& ctx, const QString& formName, QWidget* parent = nullptr);

  AppContext& ctx() const { return ctx_; }
  SharedState& state() const { return *ctx_.state; }
  QString formName() const { return formName_; }
  // True once a close was accepted; the window is on its way out.
  bool isClosing() const { return closing_; }
  // True while the window decides whether it may close (its questions wait).
  bool decidingClose() const { return deciding_; }

  // Twips per pixel of the screen (1440 twips to the inch).
  double twipsPerPxX() const;
  double twipsPerPxY() const;
  int pxX(double twips) const;
  int pxY(double twips) const;
  // Closes the window as part of another window's leaving: none of its own leaving steps
  // run (no question, no window shown after it).
  void dismiss();
  // Takes the shared data this window shows from the state again (see the rule above).
  // Windows that show no shared data keep this default, which does nothing.
  virtual void refreshFromState() {}

  double twipsX(double px) const { return px * twipsPerPxX(); }
  double twipsY(double px) const { return px * twipsPerPxY(); }
  QRect rectFromTwips(double left, double top, double width, double height) const;
  // Places a child control at a design position given in twips. The unrounded twips
  // are kept with the control (property "designTwips") for the resizer.
  void placeTwips(QWidget* child, double left, double top, double width, double height) const;
  // Sets the client size in twips (kept unrounded in the property "sizeTwips").
  void resizeTwips(double width, double height);
  // Sets the window's design size in twips (kept unrounded, property
  // "designSizeTwips"; the resizer records the exact size at its first call).
  void setDesignSizeTwips(double width, double height);
  // Centres the whole window, the window manager's frame included, on the screen, whole
  // within the part of it that the desktop's panels leave free; a framed window larger than
  // that keeps its title bar in it (platform/frame_placement.h). The window is then kept
  // where it was put while the window manager frames it and answers (form.cpp).
  void centreOnScreen();
  // True while the place the window was centred to is still being worked out with the
  // window manager: where it shows may yet change. For tests.
  bool placementUnderWay() const;
  // A sizable window whose frame would not fit on the screen is made smaller when it is
  // centred, down to `smallest` at most; its resize handler lays out the controls. Other
  // windows keep the size they are given.
  void fitToScreenWhenCentred(QSize smallest) { fitFloor_ = smallest; }
  std::optional<QSize> screenFitFloor() const { return fitFloor_; }
  // A test screen: the window covers the program's screen (the primary monitor) whole, at
  // its place on the desktop, full-screen on a desktop so that it stands over the panels.
  void coverScreen();

 protected:
  // Called when the window is asked to close (close box, Escape handlers calling
  // close(), the router). Return false to keep it open.
  virtual bool queryClose() { return true; }
  // Called in place of queryClose() when the window system asks the window to close (a
  // close box, Alt+F4) rather than the program. The same by default; a window of a test in
  // progress takes its own way out instead (leaveLater), with its questions.
  virtual bool queryWindowSystemClose() { return queryClose(); }
  void closeEvent(QCloseEvent* event) final;
  bool event(QEvent* event) override;

 private:
  AppContext& ctx_;
  QString formName_;
  bool closing_ = false;
  bool deciding_ = false;
  std::optional<QSize> fitFloor_;
  class PlacementKeeper* keeper_ = nullptr;  // made by the first centring
};

// True when `w` is a window of the program on its way out (its close accepted).
bool closingForm(const QWidget* w);

// The program's top-level widget of the window-system window `window`; none for another.
QWidget* widgetOfWindow(const QObject* window);

// Moves on from one window to the next: `from` closes, and once the event loop is free
// (the closed window gone) `to` opens. A window never opens its successor from inside
// its own key or click handler while it is still on screen. Does nothing more when
// `from` refuses to close.
void handOver(Form* from, const QString& to, ShowMode mode = ShowMode::Modeless);

// Runs `wayOut` once the event loop is free, unless `form` is gone or closing by then: a
// close asked by the window system goes the way the window's own keys leave, outside the
// close event that asked.
void leaveLater(Form* form, std::function<void()> wayOut);

}  // namespace evu
