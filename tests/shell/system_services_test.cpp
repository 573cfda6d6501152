/*
 * Tests wheel accumulation, HiWord, the taskbar and screen-saver calls made through the fake
 * shell, and WaitUntilTick. WheelMessage adds each delta to WheelDelta, turns every whole 120 into
 * a notch in WheelNotches and keeps the remainder; WheelMoved is set on every message.
 * WaitUntilTick runs nothing inside the call: it posts its step, fires it from clock advances once
 * the target tick is reached, and drops it if the given window is closed or destroyed first.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <memory>

#include "platform/form.h"
#include "shell/system_services.h"
#include "support/fake_platform.h"

using namespace evu;
using evu::test::FakePlatform;

TEST(Wheel, NotchesAndRemainders) {
  SharedState s;
  // 40 plus 40 makes 80, below the 120 of one notch. The third 40 reaches 120 and leaves a delta
  // of 0.
  WheelMessage(s, 40);
  WheelMessage(s, 40);
  EXPECT_EQ(s.WheelNotches, 0);
  EXPECT_EQ(s.WheelMoved, -1);  // set even without a whole notch
  WheelMessage(s, 40);
  EXPECT_EQ(s.WheelNotches, 1);
  EXPECT_EQ(s.WheelDelta, 0);

  SharedState back;
  WheelMessage(back, -240);
  EXPECT_EQ(back.WheelNotches, -2);
  EXPECT_EQ(back.WheelDelta, 0);

  SharedState part;
  WheelMessage(part, 60);
  EXPECT_EQ(part.WheelNotches, 0);
  EXPECT_EQ(part.WheelMoved, -1);
  EXPECT_EQ(part.WheelDelta, 60);
  WheelMessage(part, -200);  // -140: one notch back, -20 left over
  EXPECT_EQ(part.WheelNotches, -1);
  EXPECT_EQ(part.WheelDelta, -20);
}

TEST(Wheel, HiWordAndTheMessageForm) {
  // HiWord reads the upper 16 bits as signed: 0x0078 gives 120 and 0xFF88 gives -120. The low word
  // is ignored.
  EXPECT_EQ(HiWord(0x00780000), 120);
  EXPECT_EQ(HiWord(static_cast<int32_t>(0xFF880000u)), -120);
  EXPECT_EQ(HiWord(0x0000FFFF), 0);
  SharedState s;
  WheelProc(s, static_cast<int32_t>(0xFE200008u));  // -480 with a key state in the low word
  EXPECT_EQ(s.WheelNotches, -4);
  // Notches are added directly, without touching WheelDelta: -4 + 3 = -1.
  AddWheelNotches(s, 3);
  EXPECT_EQ(s.WheelNotches, -1);
}

TEST(SystemServices, TaskbarAndScreenSaverGoThroughTheShell) {
  FakePlatform p;
  // 0 hides the taskbar and -1 shows it, and each call reaches the shell in order.
  ShowTaskbar(p.ctx, 0);
  EXPECT_TRUE(p.shell.taskbarHidden);
  ShowTaskbar(p.ctx, -1);
  EXPECT_FALSE(p.shell.taskbarHidden);
  SetScreenSaverRunning(p.ctx);
  EXPECT_TRUE(p.shell.screenSaverSet);
  EXPECT_EQ(p.shell.calls, QStringList({"hideTaskbar", "showTaskbar", "screenSaver"}));
}

TEST(WaitUntilTick, PassedTargetReturnsAfterPendingEvents) {
  FakePlatform p;
  std::vector<std::string> order;
  p.app.post([&] { order.push_back("pending event"); });
  WaitUntilTick(p.ctx, p.clock.tickMs() - 5, nullptr, [&] { order.push_back("step"); });
  EXPECT_TRUE(order.empty());  // nothing runs inside the call
  p.app.runPosted();
  EXPECT_EQ(order, (std::vector<std::string>{"pending event", "step"}));
}

TEST(WaitUntilTick, WaitsForTheClockWithoutSpinning) {
  FakePlatform p;
  p.clock.setTick(3'000'000'000LL);  // far past the 32-bit wrap (24.8 days)
  int steps = 0;
  const qint64 target = p.clock.tickMs() + 15;
  WaitUntilTick(p.ctx, target, nullptr, [&] { ++steps; });
  p.app.runPosted();
  // The wait is driven by the clock, not by a loop that pumps events.
  EXPECT_EQ(p.app.processCount, 0);  // no busy loop pumping events
  p.clock.advance(14);
  EXPECT_EQ(steps, 0);
  p.clock.advance(1);
  EXPECT_EQ(steps, 1);
}

TEST(WaitUntilTick, NeverTouchesAWindowClosedWhileWaiting) {
  FakePlatform p;
  auto form = std::make_unique<Form>(p.ctx, "uffTestD");
  form->show();
  int steps = 0;
  WaitUntilTick(p.ctx, p.clock.tickMs() + 15, form.get(), [&] { ++steps; });
  p.app.runPosted();
  // The form is closed before the target tick, so advancing past it must not run the step.
  form->close();  // closed while waiting
  p.clock.advance(20);
  EXPECT_EQ(steps, 0);

  auto other = std::make_unique<Form>(p.ctx, "CentreBSVL");
  WaitUntilTick(p.ctx, p.clock.tickMs() + 15, other.get(), [&] { ++steps; });
  other.reset();  // destroyed before the posted step ran
  p.app.runPosted();
  p.clock.advance(20);
  EXPECT_EQ(steps, 0);
}
