#pragma once
// Preferential-looking acuity test values.

namespace evu {

struct AcuityState {
  int PLMetricLabels = -1;
  int PLGrayLevel = 0, PLGrayStored = 0;
  int PLTestDone = 0;
};

}  // namespace evu
