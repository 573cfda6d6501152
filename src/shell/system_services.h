#pragma once
// Small services the windows of several subsystems use: the desktop's taskbar and
// screen saver, waiting for a tick of the clock, and the mouse-wheel accumulator.
#include <QObject>
#include <cstdint>
#include <functional>

#include "common/shared_state.h"

namespace evu {

struct AppContext;

// Non-zero shows the taskbar, 0 hides it.
void ShowTaskbar(AppContext& ctx, int show);
// Keeps the screen saver from starting; undone when the program ends.
void SetScreenSaverRunning(AppContext& ctx);

// Waits, without blocking the event loop, until the clock reaches `targetTick`
// (milliseconds of ctx.clock, 64-bit), letting pending events run at least once, then
// calls `then`. `owner` is the window that waits: when it is destroyed or closed while
// waiting, `then` is never called. Returns at once; the wait goes on in the event loop.
// A moving-ball test steps by calling it with (start + 15 ms x step) and doing the next
// step in `then`.
void WaitUntilTick(AppContext& ctx, qint64 targetTick, QObject* owner, std::function<void()> then);

// The high 16 bits of a 32-bit value, as a signed 16-bit number.
int16_t HiWord(int32_t value);
// WheelNotches += notches; WheelMoved := -1.
void AddWheelNotches(SharedState& s, int16_t notches);
// One wheel message: `delta` in wheel units (120 per notch, forward positive). Partial
// movements add up in WheelDelta across messages; whole notches go to
// AddWheelNotches, which sets WheelMoved even for 0 notches. A window's wheelEvent
// feeds it with the event's vertical angle delta.
void WheelMessage(SharedState& s, int delta);
// The same from the word parameter of a wheel message (delta in its high word).
void WheelProc(SharedState& s, int32_t wordParam);

}  // namespace evu
