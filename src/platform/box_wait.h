#pragma once
// While a box waits for its answer, the program waits with it; and keys act in the order
// they were typed.
//
// A box waits in an event loop of its own, and the code that asked it goes on only once it
// is answered. In that loop the window system, the program's timers and its posted work
// would go on being served, and any of them could close, reload or delete the very window
// whose code is waiting for the answer: that code would then go on with a window that is
// gone (a crash, or a test screen's parts shown with no screen under them). So, one rule for
// every box and every window: while a box waits, nothing of the program runs but the box.
//  - Input meant for another of the program's windows (keys, access keys, clicks, the
//    wheel) is shut out, as a box of its own shuts it out; a key the window system still
//    hands to one of them goes to the box instead. The box and whatever the toolkit opens
//    inside it (a completion list, a context menu, a combo box's list, a file dialog) take
//    their input as ever, whatever their parent.
//  - A control held down when the box comes (a button, a scroll bar's arrow) is let go
//    without its click, so nothing goes on repeating under the box or after it.
//  - The window manager's close of the window the box is drawn on answers the box as the
//    close of a box of its own would (its cancelling answer); the program's other windows
//    refuse it, as windows behind a box of its own do.
//  - The program's timers and posted work wait for the answer (a repeating timer stops and
//    misses its turns), and so do the runs that move on their own (RunHolds).
//  - No window of the program is deleted. A window closed meanwhile goes once control is
//    back below the code that asked the box (as deleteLater asked from there has it go), not
//    in an event loop that code turns after the answer.
// What waited runs in order from the event loop once the last box is answered, after the
// code that asked has had its answer and gone on. Nothing is polled meanwhile: a waiting box
// costs no processor beyond its own drawing.
//
// Keys in the order typed (keepKeysInOrder): a key typed while the program is still
// carrying out an earlier command (its posted steps not yet run, a window it opened not yet
// given the keyboard, a box it asked not yet up) waits, with every key typed after it, and
// then goes to what the command opened: its window, or the box it asked. An access key
// clicks its button at once, as a plain key acts at once. A key never acts after an answer
// the examiner gave to a later box: keys still waiting when a box is answered by other means
// go with it.
#include <QPointer>
#include <functional>
#include <memory>

class QObject;
class QWidget;

namespace evu {

class BoxWait {
 public:
  // True while a box waits for its answer.
  static bool waiting();

  // Runs `fn` from the event loop, in the order asked, once no box waits; never once
  // `context` is gone.
  static void afterBoxes(QObject* context, std::function<void()> fn);
  // Runs `fn` from the event loop (after any box waiting then is answered); never once
  // `context` is gone. A step of a command: keys typed meanwhile wait until it has run.
  static void post(QObject* context, std::function<void()> fn);
  // The same for upkeep that carries out no command of the examiner's (a check): keys do not
  // wait for it.
  static void postUpkeep(QObject* context, std::function<void()> fn);

  // Watches the program's input from now on, so that a control held down when a box comes is
  // known. The boxes call it when they are made.
  static void watchInput();
  // From now on keys act in the order typed (see above). The program calls it at its start.
  static void keepKeysInOrder();

  // The window of the program shown last while it has yet to be given the keyboard (the
  // window manager is still to activate it), within a moment of its showing; else none.
  // A box asked then belongs to it.
  static QWidget* windowComingUp();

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
