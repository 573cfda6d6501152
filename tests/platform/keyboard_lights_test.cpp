// The Caps Lock light: switched through the X keyboard extension on an X display (run
// the suite under Xvfb to see it), nothing at all elsewhere.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "platform/keyboard_lights.h"

using namespace evu;

TEST(KeyboardLights, SwitchedOnXAndLeftAloneElsewhere) {
  const auto lights = makeSystemKeyboardLights();
  ASSERT_NE(lights, nullptr);
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    EXPECT_EQ(lights->capsLockOn(), std::nullopt);
    lights->setCapsLock(true);  // does nothing, fails nothing
    EXPECT_EQ(lights->capsLockOn(), std::nullopt);
    return;
  }
  const std::optional<bool> before = lights->capsLockOn();
  ASSERT_TRUE(before.has_value());
  lights->setCapsLock(!*before);
  EXPECT_EQ(lights->capsLockOn(), !*before);
  lights->setCapsLock(*before);
  EXPECT_EQ(lights->capsLockOn(), *before);
}
