#pragma once
// The ball step of the moving-ball tests (pixels per step), as read from a field test
// file or from "speed.dat": used only when, as the single-precision value the program
// holds, it is finite, above 0 and at most kMaxBallStep (the speed keys reach
// 3.0999992); anything else gives kDefaultBallStep.
namespace evu {

inline constexpr float kDefaultBallStep = 0.2f;
inline constexpr double kMaxBallStep = 3.1;

// True when `step` may be used as it is.
bool isValidBallStep(double step);
// `step` when valid; otherwise kDefaultBallStep.
float validBallStep(double step);

}  // namespace evu
