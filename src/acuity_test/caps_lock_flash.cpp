#include "acuity_test/caps_lock_flash.h"

#include "platform/keyboard_lights.h"
#include "platform/run_holds.h"
#include "platform/seams.h"

namespace evu {

void CapsLockFlash::start() {
  stop();
  ticks_ = 0;
  if (!clock_) return;
  examinerState_ = lights_ ? lights_->capsLockOn() : std::nullopt;
  // Without a light to switch the ticks still run, so every display keeps one rhythm.
  timer_ = clock_->every(kIntervalMs, [this]() { tick(); });
  // A box stops the program's timers until it is answered: the light is not left flipped.
  hold_ = RunHolds::add([this]() { stop(); }, {});
}

void CapsLockFlash::tick() {
  if (!running()) return;
  ++ticks_;
  if (lights_ && examinerState_) lights_->setCapsLock(ticks_ % 2 == 1 ? !*examinerState_ : *examinerState_);
  if (ticks_ >= kTicks) stop();
}

void CapsLockFlash::stop() {
  if (!running()) return;
  if (clock_) clock_->cancel(timer_);
  timer_ = -1;
  RunHolds::remove(hold_);
  hold_ = -1;
  // Only while a flash runs is the light ours; afterwards it is the examiner's again.
  if (lights_ && examinerState_ && lights_->capsLockOn() != examinerState_) lights_->setCapsLock(*examinerState_);
  examinerState_.reset();
}

}  // namespace evu
