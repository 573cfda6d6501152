// The moving-ball rules without a run: where the ball stops at the court's limits, the
// speed keys' steps and the ball-size answer.
#include <gtest/gtest.h>

#include "moving_ball/ball_engine.h"
#include "moving_ball/field_keys.h"

using namespace evu;

namespace {

TEST(BallLimits, TheRunEndsAtEveryLimitAndNeverTurnsBack) {
  const struct {
    float pos, step, r, max;
    float next;
    bool ends;
  } cases[] = {
      {1340.f, 0.2f, 5, 1349, 1340.2f, false}, {1343.9f, 0.2f, 5, 1349, 1344.1f, true},  // right
      {10.1f, -0.2f, 5, 1349, 9.9f, true},                                               // left, small ball
      {10.1f, -0.2f, 10, 1349, 9.9f, true},  // large ball: stops, no mirror across the court
      {12.0f, -3.0f, 10, 1349, 9.0f, true},  {10.3f, -0.2f, 10, 1349, 10.1f, false},
      {540.f, 0.f, 5, 1079, 540.f, false},
  };
  for (const auto& c : cases) {
    const AxisMove m = moveAlongAxis(c.pos, c.step, c.r, c.max);
    EXPECT_FLOAT_EQ(m.pos, c.next) << c.pos << " " << c.step << " r " << c.r;
    EXPECT_EQ(m.ends, c.ends) << c.pos << " " << c.step << " r " << c.r;
  }
}

TEST(SpeedRule, LimitsAndSinglePrecision) {
  SpeedChange up = changeBallSpeed(2.95f, true);
  EXPECT_TRUE(up.changed);
  EXPECT_FLOAT_EQ(up.step, 3.05f);
  up = changeBallSpeed(up.step, true);
  EXPECT_FALSE(up.changed);
  EXPECT_EQ(up.refusal, QStringLiteral("This is as fast as it goes"));
  SpeedChange down = changeBallSpeed(0.2f, false);
  EXPECT_TRUE(down.changed);
  EXPECT_FLOAT_EQ(down.step, 0.1f);
  down = changeBallSpeed(down.step, false);
  EXPECT_FALSE(down.changed);
  EXPECT_EQ(down.refusal, QStringLiteral("This is as slow as it goes"));
  // From the default, 28 presses stay below 3.0 and the 29th passes it.
  float s = 0.2f;
  for (int i = 0; i < 28; ++i) s = changeBallSpeed(s, true).step;
  EXPECT_FLOAT_EQ(s, 2.9999993f);
  s = changeBallSpeed(s, true).step;
  EXPECT_FALSE(changeBallSpeed(s, true).changed);
}

TEST(BallSizeRule, AnswersAskedAgainOrMadeWhole) {
  const struct {
    const char* answer;
    int size;  // 0: asked again
  } cases[] = {{"7.5", 8}, {"6.5", 6}, {"5", 5}, {"10", 10}, {" 9", 9}, {"10.4", 0},
               {"4", 0},   {"4.99", 0}, {"abc", 0}, {"7abc", 0}, {"-6", 0}};
  for (const auto& c : cases) {
    const auto size = ballSizeFromAnswer(QString::fromLatin1(c.answer));
    EXPECT_EQ(size.value_or(0), c.size) << c.answer;
  }
}

}  // namespace
