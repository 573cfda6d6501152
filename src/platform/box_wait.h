#pragma once
// While a box waits for its answer, the program waits with it.
//
// A box waits in an event loop of its own, and the code that asked it goes on only once it
// is answered. In that loop the window system, the program's timers and its posted work
// would go on being served, and any of them could close, reload or delete the very window
// whose code is waiting for the answer: that code would then go on with a window that is
// gone (a crash, or a test screen's parts shown with no screen under them). So, one rule for
// every box and every window: while a box waits, nothing of the program runs but the box.
//  - Input meant for another of the program's windows (keys, access keys, clicks, the
//    wheel, touch, what another program drops, an input method's text) is shut out, and so
//    is input for a box that waits outside the innermost one. The innermost box and whatever
//    the toolkit opens inside it (a completion list, a context menu, a combo box's list, a
//    file dialog) take their input as ever, whatever their parent. (Where a key the window
//    system still hands to another window goes: platform/key_order.h.)
//  - The box stays in front: whenever the examiner turns to a window it shuts out (a click
//    on it, a panel's task button, Alt+Tab), the box, or the window it is drawn on, is
//    brought back in front of it with the keyboard, as the toolkit brings a modal window
//    back; one that is down (minimised, or taken down with the window it stands over) is
//    restored. Only the window manager's handing on of the keyboard as the box, or a window
//    it stands over, goes down with the keyboard leaves it down: the first window given the
//    keyboard then (or none), before any other input of the examiner's.
//  - A control held down when the box comes (a button, a scroll bar's arrow) is let go
//    without its click, so nothing goes on repeating under the box or after it.
//  - No window of the program goes because of the window manager's close while a box
//    waits. A window whose own close asked the box refuses every further close, and the box
//    goes on waiting. Else the close of the window the box is drawn on answers the box as the
//    close of a box of its own would (its cancelling answer); every other window of the
//    program, and a box waiting outside the innermost one, refuses it.
//  - The program's timers and posted work wait for the answer (a repeating timer stops and
//    misses its turns), and so do the runs that move on their own (RunHolds).
//  - No window of the program is deleted. A window closed meanwhile goes once control is
//    back below the code that asked the box (as deleteLater asked from there has it go), not
//    in an event loop that code turns after the answer, whatever other boxes come and go
//    in that loop meanwhile.
// What waited runs in order from the event loop once the last box is answered, after the
// code that asked has had its answer and gone on. Nothing is polled meanwhile: a waiting box
// costs no processor beyond its own drawing. A box that is minimised, or whose window is,
// still waits: only its answer ends it.
#include <functional>
#include <memory>
#include <optional>

class QEvent;
class QObject;
class QWidget;

namespace evu {

class BoxWait {
 public:
  // True while a box waits for its answer.
  static bool waiting();

  // The innermost box that waits.
  struct WaitingBox {
    // A real box (not a stand-in that shuts out nothing).
    bool real = false;
    QWidget* box = nullptr;
    // The window that takes the box's keys: the one it is drawn on, or its own.
    QWidget* keyWindow = nullptr;
  };
  static std::optional<WaitingBox> innermost();
  // Whether `o` is a part of the innermost box (its window, or what the toolkit opens in it).
  static bool partOfTheBox(const QObject* o);
  // Whether `o` belongs to one of the program's own windows.
  static bool isProgramWindow(const QObject* o);
  // Whether `o` is in a window the innermost box shuts out: one of the program's windows or
  // an outer box, and no part of the innermost box.
  static bool shutOutByTheBox(const QObject* o);
  // The rule: whether the event `e` for `o` is shut out now.
  static bool shutsOut(QObject* o, QEvent* e);
  // Work that waited for the boxes is about to run: the program is still busy.
  static bool releasePending();

  // Runs `fn` from the event loop, in the order asked, once no box waits; never once
  // `context` is gone.
  static void afterBoxes(QObject* context, std::function<void()> fn);
  // Runs `fn` from the event loop (after any box waiting then is answered); never once
  // `context` is gone. A step of a command: keys typed meanwhile wait until it has run.
  static void post(QObject* context, std::function<void()> fn);
  // The same for upkeep that carries out no command of the examiner's (a check): keys do not
  // wait for it, nor for what it does.
  static void postUpkeep(QObject* context, std::function<void()> fn);

  // Watches the program's input from now on, so that a control held down when a box comes is
  // known. The boxes call it when they are made.
  static void watchInput();

  // A box waits while a Scope lives. Scopes nest: the innermost box is the one answered.
  class Scope {
   public:
    // `box`: the box's own widget, the only one of the program's that takes input while it
    // waits (none: a stand-in for a box that has no widget, which shuts out nothing).
    // `drawnOn`: the window the box is drawn on, and `shield` the part of that window that
    // carries the box and shuts out clicks on the rest of it.
    explicit Scope(QWidget* box = nullptr, QWidget* drawnOn = nullptr, QWidget* shield = nullptr);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    struct Held;
    std::unique_ptr<Held> held_;
  };
};

}  // namespace evu
