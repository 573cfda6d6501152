#pragma once
// Keys act in the order they were typed, on what the examiner's command opened.
//
// The window manager gives the keyboard to a window a moment after the program shows it or
// brings it to the front, and a box the program asks comes up a moment after it is asked. A
// key typed meanwhile still goes to the window the command left: Escape typed right behind
// a menu's run option would leave the menu instead of answering the test screen's first
// notice. So a key typed while the program is still carrying out a command waits, with
// every key typed after it, and then goes to what the command opened or brought forward,
// however long that takes, or is dropped; it never acts on the window the command left:
//  - while the command's posted steps have yet to run (BoxWait::post);
//  - while a window the command showed or brought forward has yet to be given the keyboard
//    (awaitKeyboard); a window the window manager never gives it to has the keys dropped;
//  - while a box it asked is not yet shown and given the keyboard: the keys then go to the
//    box (a window a box waits behind never takes them), however the box came up;
//  - while a box that was answered is still unwinding: the keys go where the keyboard goes
//    back to once the code that asked the box has gone on.
// A key typed at a window a box shuts out goes to the box only when typed ahead of it: before
// the box first has the keyboard, and within a second and a half of its asking. Any other is
// dropped (the examiner clicked that window, or turned to it, or the box never came up with the
// keyboard): the box may be out of sight then, and a key typed where no box is in sight never
// answers one.
// A window the window system shows again (restored) is no command: keys do not wait for it.
// A key never acts after an answer the examiner gave to a later box: keys still waiting
// when a box is answered by a click (or taken away) go with it. Work that is not the
// examiner's command (a timer's call: a moving ball's step) holds no keys. An access key
// (Alt and the underlined letter) clicks its button at once, as a plain key acts at once.
// Keys are handed on through the toolkit's entry for keys from the window system, as if
// the window system had sent them to the window that is to take them.
class QWidget;

namespace evu {

class Clock;

class KeyOrder {
 public:
  // From now on keys act in the order typed. The program calls it at its start.
  static void start();
  // The clock the waits are counted in from now on (a test's fake one; none: the toolkit's
  // own time).
  static void useClock(const Clock* clock);
  static bool started();

  // The examiner's command made `w` the window that is to have the keyboard (shown, brought
  // to the front, given the keyboard back after a box): keys typed from now on wait until
  // the window manager has given it to `w`, and go there.
  static void awaitKeyboard(QWidget* w);
  // The window of the program shown or brought forward last while it has yet to be given
  // the keyboard, however long that takes, unless the examiner has clicked another window
  // since or the keys typed for it were dropped; else none. A box asked meanwhile belongs to
  // it.
  static QWidget* windowComingUp();

  // One step of a command under way (posted, not yet run): keys wait until it has run or
  // gone.
  class Step {
   public:
    Step();
    ~Step();
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;
  };
  // Work that carries out no command of the examiner's (a timer's call) runs within one: what
  // it posts is no step, and the windows it shows are not awaited.
  class Upkeep {
   public:
    Upkeep();
    ~Upkeep();
    Upkeep(const Upkeep&) = delete;
    Upkeep& operator=(const Upkeep&) = delete;
  };
  static bool inUpkeep();

  // What the box rule tells of its boxes (BoxWait::Scope).
  static void boxAsked();
  // The box was answered (the program hid it): by a key, or by a click or a close.
  static void boxAnswered();
  static void boxGone();
};

}  // namespace evu
