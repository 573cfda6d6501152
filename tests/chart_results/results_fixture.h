#pragma once
// A patient with chart tests, as the result windows find the shared state.
#include <gtest/gtest.h>

#include <cmath>

#include "chart_results/chart_plot.h"
#include "common/chart_geometry.h"
#include "support/chart_samples.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"
#include "shell/resizer.h"

namespace evu::test {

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
    holdCompleteChartTests(s, count);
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
