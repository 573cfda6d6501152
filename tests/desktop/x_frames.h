#pragma once
// What the X server itself says of a window: where its window manager's frame is, which
// is what the examiner sees, whatever the toolkit believes. Uses a connection of its own.
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace evu::test {

// One child of the root window, in root coordinates with its border.
struct XTopLevel {
  unsigned long id = 0;
  QRect rect;
  bool viewable = false;
  bool inputOnly = false;  // takes input only: shows nothing
  QString name;            // WM_NAME of the window or of the client it frames, for reports
};

struct XFrame {
  // The frame the window manager drew around the client: as it announces it, or else the
  // outermost window it put around the client.
  QRect frame;
  QRect client;  // the client window, in root coordinates
  bool viewable = false;
};

class XFrames {
 public:
  XFrames();
  ~XFrames();
  XFrames(const XFrames&) = delete;
  XFrames& operator=(const XFrames&) = delete;

  bool connected() const { return display_ != nullptr; }
  // The X server's whole screen: every monitor.
  QSize screenSize() const;
  // The primary monitor, where the program's windows belong: as the run set it up
  // (run_under_wm.sh tells it in EVU_TEST_PRIMARY), the whole screen where it did not.
  QRect screenRect() const;
  // The part of the primary monitor the desktop's panels leave free (_NET_WORKAREA), the
  // whole monitor where the window manager names none.
  QRect freeArea() const;
  // The name the running window manager gives itself (_NET_SUPPORTING_WM_CHECK), empty
  // when none runs yet.
  QString windowManagerName() const;
  std::optional<XFrame> frameOf(unsigned long clientWindow) const;

  // The windows the root holds (window managers' frames, panels, unframed clients),
  // bottom to top as the X server stacks them.
  std::vector<XTopLevel> stackingOrder() const;
  // The root's child that holds the client window: its frame, or the client itself when
  // it has none; 0 when the window is gone.
  unsigned long topLevelOf(unsigned long clientWindow) const;
  // The root's child the examiner sees at `at` (root coordinates): the topmost shown window
  // there, which a click there reaches; 0 where there is none.
  unsigned long topLevelAt(const QPoint& at) const;
  // What the screen shows in `area` (root coordinates), read back from the X server.
  // With no compositor these are the windows' own pixels as they are stacked: what the
  // examiner sees.
  QImage screenImage(const QRect& area) const;
  // The names of the atoms a window's property of atoms holds (_NET_WM_STATE,
  // _NET_WM_WINDOW_TYPE), empty when it has none.
  QStringList atomsOf(unsigned long window, const char* property) const;
  // The shown client window of process `pid` (its _NET_WM_PID) whose title holds
  // `titlePart`, 0 when there is none yet: a window of another program run.
  unsigned long clientOf(qint64 pid, const QString& titlePart) const;
  // Puts the mouse pointer at `at` (root coordinates), as an examiner's hand would.
  void movePointer(const QPoint& at) const;
  // Asks the window manager to close the client window, as its close box, Alt+F4 or
  // `wmctrl -c` do (_NET_CLOSE_WINDOW): it sends the window its close request.
  void askToClose(unsigned long clientWindow) const;
  // Asks the window manager to minimise the client window, as `xdotool windowminimize` does
  // (the ICCCM's WM_CHANGE_STATE to iconic).
  void minimise(unsigned long clientWindow) const;
  // Asks the window manager to bring the client window forward and give it the keyboard, as a
  // panel's task button or `wmctrl -a` do (_NET_ACTIVE_WINDOW): a minimised one is restored.
  void activate(unsigned long clientWindow) const;
  // Whether the X server sends the keys to the client window now (to it or its frame), as the
  // window manager left the input focus, whatever the program has yet to hear of it.
  bool hasTheKeyboard(unsigned long clientWindow) const;
  // Maps the client window again: a minimised window is restored (ICCCM), with or without
  // a window manager's word.
  void map(unsigned long clientWindow) const;
  // Waits until the window manager has dealt with everything asked of it so far, by anyone
  // (it handles what comes in the order the X server got it): true once it has answered a
  // question asked behind all that (_NET_REQUEST_FRAME_EXTENTS), within `ms`.
  bool windowManagerCaughtUp(int ms) const;

 private:
  void* display_ = nullptr;
};

// The window manager stopped (SIGSTOP) while this lives, as a busy computer leaves it for a
// while: what the program asks of it waits. run_under_wm.sh tells its process group.
class StoppedWindowManager {
 public:
  StoppedWindowManager();
  ~StoppedWindowManager();
  StoppedWindowManager(const StoppedWindowManager&) = delete;
  StoppedWindowManager& operator=(const StoppedWindowManager&) = delete;
  bool stopped() const { return group_ > 0; }

 private:
  long group_ = 0;
};

// The requests to bring a window forward with the keyboard (_NET_ACTIVE_WINDOW) that programs
// send the window manager through the root window, which the X server hands to every connection
// that watches the root's windows: those sent from when this is made, on a connection of its own.
class XActivationRequests {
 public:
  XActivationRequests();
  ~XActivationRequests();
  XActivationRequests(const XActivationRequests&) = delete;
  XActivationRequests& operator=(const XActivationRequests&) = delete;

  // How many of the requests the X server has handed round so far an application sent for the
  // client window (not a panel or a tool, as the test's own `activate` is).
  int fromAnApplicationFor(unsigned long clientWindow);

 private:
  void* display_ = nullptr;
  std::vector<unsigned long> fromApplications_;
};

// A plain window of another program on the same desktop, on a connection of its own: the
// examiner turns to it and it takes the keyboard, so that no window of the program has it.
class XOtherProgram {
 public:
  // Shown at the screen's top left corner, `size` large, titled `title`.
  XOtherProgram(const QString& title, const QSize& size);
  ~XOtherProgram();
  XOtherProgram(const XOtherProgram&) = delete;
  XOtherProgram& operator=(const XOtherProgram&) = delete;

  bool connected() const { return display_ != nullptr; }
  unsigned long window() const { return window_; }
  // Raises the window and gives it the keyboard: through the window manager (as a click on it
  // or a panel's task button would) and the X server's input focus.
  void takeTheKeyboard() const;
  // Whether the X server sends the keys to this window now.
  bool hasTheKeyboard() const;

 private:
  void* display_ = nullptr;
  unsigned long window_ = 0;
};

}  // namespace evu::test
