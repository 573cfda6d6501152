#pragma once
// Chart tests as a loaded chart file leaves them in the shared state, for tests that need a
// patient with results.
#include <QString>

#include "chart_results/chart_plot.h"
#include "common/shared_state.h"

namespace evu::test {

// Deviations of a plausible eye: small misses that grow towards one side, so that
// every test differs.
inline PlotValues sampleDevX(int test, bool right) {
  PlotValues v{};
  for (int n = 0; n < 25; ++n) {
    const int c = n % 5 - 2, r = n / 5 - 2;
    v[n] = static_cast<float>((right ? 1.5 : -1.0) * c * (1 + 0.3 * test) + 0.4 * r);
  }
  return v;
}
inline PlotValues sampleDevY(int test, bool right) {
  PlotValues v{};
  for (int n = 0; n < 25; ++n) {
    const int c = n % 5 - 2, r = n / 5 - 2;
    v[n] = static_cast<float>(0.8 * r * (right ? 1 : 0.5) - 0.3 * c + 0.2 * test);
  }
  return v;
}

// `count` complete chart tests, both eyes of each stored and accepted.
inline void holdCompleteChartTests(SharedState& s, int count) {
  s.TestCount = count;
  s.TestInfo.reset(count);
  for (VArray2<float>* a : {&s.RightDevX, &s.RightDevY, &s.LeftDevX, &s.LeftDevY}) a->redim({{{0, 24}, {0, count - 1}}});
  for (int t = 0; t < count; ++t) {
    s.TestInfo.Number[t] = QString::number(t + 1);
    s.TestInfo.Date[t] = QStringLiteral("1%1 - 05 - 2026").arg(t);
    s.TestInfo.Examiner[t] = QStringLiteral("Examiner %1").arg(t + 1);
    s.TestInfo.Minutes[t] = QStringLiteral("1%1.25").arg(t);
    for (int n = 0; n < 25; ++n) {
      s.RightDevX.set(sampleDevX(t, true)[n], n, t);
      s.RightDevY.set(sampleDevY(t, true)[n], n, t);
      s.LeftDevX.set(sampleDevX(t, false)[n], n, t);
      s.LeftDevY.set(sampleDevY(t, false)[n], n, t);
    }
  }
  s.RightEyeDone = -1;
  s.LeftEyeDone = -1;
  s.RightTested = QStringLiteral("OD");
  s.LeftTested = QStringLiteral("OS");
}

// A patient held with three complete chart tests: both eyes of each, as a loaded chart file
// leaves them and the chart results window shows them, the last one shown.
inline void holdChartPatient(SharedState& s) {
  s.TestKind = QStringLiteral("Quor");
  s.PatientName = QStringLiteral("Ann Example");
  s.DateOfBirth = QStringLiteral("03-04-1971");
  s.Sex = QStringLiteral("F");
  s.FileNumber = QStringLiteral("A1234");
  holdCompleteChartTests(s, 3);
  s.ShownTestIndex = 2;
}

}  // namespace evu::test
