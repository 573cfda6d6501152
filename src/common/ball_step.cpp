#include "common/ball_step.h"

#include <cmath>

namespace evu {

bool isValidBallStep(double step) {
  // Judged as held: a tiny number that becomes 0 in single precision is no step.
  if (!std::isfinite(step) || step > kMaxBallStep) return false;
  return static_cast<float>(step) > 0.0f;
}

float validBallStep(double step) { return isValidBallStep(step) ? static_cast<float>(step) : kDefaultBallStep; }

}  // namespace evu
