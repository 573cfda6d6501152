#pragma once
// While a box waits for its answer, the program waits with it.
//
// A box waits in an event loop of its own, and the code that asked it goes on only once it
// is answered. In that loop the window system, the program's timers and its posted work
// would go on being served, and any of them could close, reload or delete the very window
// whose code is waiting for the answer: that code would then go on with a window that is
// gone (a crash, or a test screen's parts shown with no screen under them). So, one rule for
// every box and every window: while a box waits, nothing of the program runs but the box.
//  - Input meant for any other window or control (keys, access keys, clicks, the wheel) is
//    shut out, as a box of its own shuts it out; so are the controls' own timers (an access
//    key's delayed click), which come again once the box is answered.
//  - The window manager's close of the window the box is drawn on answers the box as the
//    close of a box of its own would (its cancelling answer); every other window of the
//    program refuses it, as windows behind a box of its own do.
//  - The program's timers and posted work wait for the answer (a repeating timer misses its
//    turns), and so do the runs that move on their own (RunHolds).
//  - No window of the program is deleted.
// What waited runs in order from the event loop once the last box is answered, after the
// code that asked has had its answer and gone on.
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
  // `context` is gone.
  static void post(QObject* context, std::function<void()> fn);

  // A box waits while a Scope lives. Scopes nest: the innermost box is the one answered.
  class Scope {
   public:
    // `box`: the box's own widget, the only one that takes input while it waits (none: a
    // stand-in for a box that has no widget, which shuts out nothing). `drawnOn`: the window
    // the box is drawn on, and `shield` the part of that window that carries the box and
    // shuts out clicks on the rest of it.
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
