#pragma once
// A patient with chart tests, as the result windows find the shared state.
#include <gtest/gtest.h>

#include <cmath>

#include "chart_results/chart_plot.h"
#include "common/chart_geometry.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"
#include "shell/resizer.h"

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

class ResultsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resetResizerRegistry();
    SharedState& s = p.state;
    s.ScreenWidthMm = 530;
    s.ScreenHeightMm = 300;
    s.TwipsPerMmY = 1080.0 * 15 / 300;
    s.PxPerMmY = 1080.0 / 300;
    s.ScreenAspect = 1.7666f;
    s.ScreenSpanDeg = 80;
    s.ChartSpanDeg = 80;
    s.ChartViewMode = -1;
    s.TestKind = QStringLiteral("Quor");
    s.PatientName = QStringLiteral("Ann Example");
    s.DateOfBirth = QStringLiteral("03-04-1971");
    s.Sex = QStringLiteral("F");
    s.FileNumber = QStringLiteral("A1234");
    s.HospitalName = QStringLiteral("City Eye Clinic");
  }

  // `count` complete tests: both eyes stored, the newest one both accepted.
  void completeTests(int count) {
    SharedState& s = p.state;
    s.TestCount = count;
    s.TestInfo.reset(count);
    for (VArray2<float>* a : {&s.RightDevX, &s.RightDevY, &s.LeftDevX, &s.LeftDevY})
      a->redim({{{0, 24}, {0, count - 1}}});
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
    s.ShownTestIndex = count - 1;
  }

  // A new test started by the test-data dialog: one more column in the test table,
  // no results yet, both eyes open.
  void startNewTest() {
    SharedState& s = p.state;
    s.TestCount += 1;
    s.TestInfo.resize(s.TestCount);
    s.TestInfo.Examiner[s.TestCount - 1] = QStringLiteral("Newest Examiner");
    s.TestInfo.Date[s.TestCount - 1] = QStringLiteral("13 - 12 - 2026");
    s.TestStartSec = p.clock.secondsSinceMidnight();
    s.RightEyeDone = 0;
    s.LeftEyeDone = 0;
  }

  // What the chart screen leaves at the end of an eye's run.
  void finishEye(bool right, int seed = 7) {
    SharedState& s = p.state;
    s.PendingChart.valid = true;
    s.PendingChart.rightEye = right;
    s.PendingChart.testIndex = s.TestCount - 1;
    s.PendingChart.devX = sampleDevX(seed, right);
    s.PendingChart.devY = sampleDevY(seed, right);
    (right ? s.RightEyePending : s.LeftEyePending) = 1;
  }

  FakePlatform p;
};

}  // namespace evu::test
