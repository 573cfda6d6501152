/*
 * Wrappers that call the system service only when one is present, a tick wait that runs a callback
 * on the event loop unless its owner has gone, and a wheel accumulator that turns raw deltas into
 * whole notches and carries the remainder in the shared state.
 */
#include "shell/system_services.h"

#include <QPointer>

#include "platform/app_context.h"
#include "platform/form.h"

namespace evu {

void ShowTaskbar(AppContext& ctx, int show) {
  if (ctx.system) ctx.system->showTaskbar(show != 0);
}

void SetScreenSaverRunning(AppContext& ctx) {
  if (ctx.system) ctx.system->setScreenSaverRunning();
}

namespace {

// No owner given means the callback always runs; an owner that was given but has been destroyed,
// or is a Form that is closing, cancels it.
bool ownerGone(const QPointer<QObject>& owner, bool hadOwner) {
  if (!hadOwner) return false;
  if (!owner) return true;
  if (auto* f = qobject_cast<Form*>(owner.data()); f && f->isClosing()) return true;
  return false;
}

}  // namespace

void WaitUntilTick(AppContext& ctx, qint64 targetTick, QObject* owner, std::function<void()> then) {
  const bool hadOwner = owner != nullptr;
  QPointer<QObject> guard(owner);
  AppContext* c = &ctx;
  // Posting first lets the events already pending run before the tick is read.
  ctx.app->post([c, targetTick, guard, hadOwner, then = std::move(then)]() mutable {
    if (ownerGone(guard, hadOwner)) return;
    if (c->clock->tickMs() >= targetTick) {
      if (then) then();
      return;
    }
    // The owner is checked again at the tick, since it may close while the wait is pending.
    c->clock->callAt(targetTick, [guard, hadOwner, then = std::move(then)]() {
      if (ownerGone(guard, hadOwner)) return;
      if (then) then();
    });
  });
}

int16_t HiWord(int32_t value) {
  return static_cast<int16_t>(static_cast<uint32_t>(value) >> 16);
}

void AddWheelNotches(SharedState& s, int16_t notches) {
  s.WheelNotches += notches;
  s.WheelMoved = -1;
}

void WheelMessage(SharedState& s, int delta) {
  // 64-bit sum so that a stream of large deltas cannot overflow the remainder.
  const int64_t total = static_cast<int64_t>(s.WheelDelta) + delta;
  // With WheelDelta 50 and a delta of 200, the total of 250 gives 2 notches and keeps 10; a total
  // of -130 gives -1 notch and keeps -10.
  int64_t notches = total / 120;  // truncates toward zero
  const int64_t rest = total % 120;  // same sign as total
  if (notches > INT16_MAX) notches = INT16_MAX;
  if (notches < INT16_MIN) notches = INT16_MIN;
  AddWheelNotches(s, static_cast<int16_t>(notches));
  s.WheelDelta = static_cast<int32_t>(rest);
}

void WheelProc(SharedState& s, int32_t wordParam) { WheelMessage(s, HiWord(wordParam)); }

}  // namespace evu
