#pragma once
// Field-of-BSV tests as the results window finds them in the shared state: written to a
// file by the BSV writer and read back by its reader, as a loaded file.
#include <gtest/gtest.h>

#include <QSet>
#include <cmath>
#include <functional>

#include "records/file_manager_rules.h"
#include "records/testfile_io.h"
#include "shell/clear_data.h"
#include "shell/resizer.h"
#include "support/fake_platform.h"

namespace evu::test {

// The test screen's court on a 1920 x 1080 screen: 1350 x 1080 pixels, 13.5 to a degree.
inline constexpr double kTestCourtCentreX = 675, kTestCourtCentreY = 540, kPxPerDegree = 13.5;

// Where meridian k (15k degrees clockwise from the right) is `degrees` out on the test
// court.
inline QPoint testCourtPoint(int k, double degrees) {
  const double a = 15 * k * 3.14159265358979 / 180;
  return {static_cast<int>(std::lround(kTestCourtCentreX + degrees * kPxPerDegree * std::cos(a))),
          static_cast<int>(std::lround(kTestCourtCentreY + degrees * kPxPerDegree * std::sin(a)))};
}

// One field test: its type ("1" centre, "2" diplopia centre) and its edges in degrees by
// meridian (0 = no point: not tested, or diplopia all along).
struct BsvTestSpec {
  QString type = QStringLiteral("1");
  std::function<double(int)> outer;            // slot k + 1
  std::function<double(int)> inner = nullptr;  // slot 48 - k (diplopia centre only)
};

inline BsvTestSpec centreTest(double degrees, bool everyOther = false) {
  return {QStringLiteral("1"), [=](int k) { return everyOther && k % 2 ? 0.0 : degrees + (k % 3); }};
}
// A ring from `inner` to `outer` degrees; the meridians in `gap` diplopia all along.
inline BsvTestSpec diplopiaTest(double inner, double outer, QSet<int> gap = {}, bool everyOther = false) {
  auto skip = [=](int k) { return gap.contains(k) || (everyOther && k % 2); };
  return {QStringLiteral("2"), [=](int k) { return skip(k) ? 0.0 : outer; },
          [=](int k) { return skip(k) ? 0.0 : inner; }};
}

class BsvFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resetResizerRegistry();
    SharedState& s = p.state;
    // A 530 x 300 mm screen of 1920 x 1080 pixels.
    s.ScreenWidthMm = 530;
    s.ScreenHeightMm = 300;
    s.ScreenShortLongRatio = 0.566;
    s.TwipsPerMmY = 1080.0 * 15 / 300;
    s.TwipsPerMmX = 1920.0 * 15 / 530;
    s.PxPerMmY = 1080.0 / 300;
    s.PxPerMmX = 1920.0 / 530;
    s.ScreenSpanDeg = 80;
    s.TestKind = QStringLiteral("BSV");
    s.HospitalName = QStringLiteral("City Eye Clinic");
  }

  static void storeTest(SharedState& s, int t, const BsvTestSpec& spec) {
    s.TestInfo.Param[t] = spec.type;
    for (int k = 0; k < 24; ++k) {
      const double o = spec.outer ? spec.outer(k) : 0, i = spec.inner ? spec.inner(k) : 0;
      const QPoint po = o > 0 ? testCourtPoint(k, o) : QPoint(), pi = i > 0 ? testCourtPoint(k, i) : QPoint();
      s.BSVPoints.set(po.x(), k + 1, 1, t);
      s.BSVPoints.set(po.y(), k + 1, 2, t);
      s.BSVPoints.set(pi.x(), 48 - k, 1, t);
      s.BSVPoints.set(pi.y(), 48 - k, 2, t);
    }
  }

  // Writes a patient with these tests with the BSV writer, clears the patient and loads
  // the file as the file manager does. `edit` may change the points before the write.
  void loadTests(const QVector<BsvTestSpec>& tests, const QString& fileName = QStringLiteral("BS200.bsv"),
                 const std::function<void(SharedState&)>& edit = nullptr) {
    SharedState& s = p.state;
    s.PatientName = QStringLiteral("Ben Single");
    s.DateOfBirth = QStringLiteral("03-04-1971");
    s.Sex = QStringLiteral("M");
    s.FileNumber = QStringLiteral("BS200");
    s.BallStepPx = 0.2f;
    const int n = static_cast<int>(tests.size());
    s.TestCount = n;
    s.TestInfo.reset(n);
    s.BSVPoints.redim({{{1, 48}, {1, 2}, {0, n - 1}}});
    for (int t = 0; t < n; ++t) {
      s.TestInfo.Number[t] = QString::number(t + 1);
      s.TestInfo.Date[t] = QStringLiteral("1%1 - 05 - 2026").arg(t);
      s.TestInfo.Examiner[t] = QStringLiteral("Examiner %1").arg(t + 1);
      s.TestInfo.Minutes[t] = QStringLiteral("6.%1").arg(t) + QLatin1Char('5');
      storeTest(s, t, tests[t]);
    }
    if (edit) edit(s);
    ASSERT_TRUE(saveTestFile(TestFileKind::BSV, p.ctx, fileName).ok);
    ClearData(s);
    s.TestKind = QStringLiteral("BSV");
    s.BSVPoints.clear();
    ASSERT_TRUE(loadTestFile(TestFileKind::BSV, p.ctx, testFilePath(p.ctx, fileName)).ok);
    applyLoadedFileBookkeeping(s, fileName);
  }

  // The test-data dialog's start of a new field test that has not been run.
  void startNewTest(double startSec) {
    SharedState& s = p.state;
    s.TestCount += 1;
    s.LastTestIndex = s.TestCount - 1;
    s.TestInfo.resize(s.TestCount);
    s.TestInfo.Number[s.TestCount - 1] = QString::number(s.TestCount);
    s.TestInfo.Examiner[s.TestCount - 1] = QStringLiteral("Newest Examiner");
    s.TestStartSec = startSec;
    s.RightEyeDone = 0;
    s.LeftEyeDone = 0;
    s.BSVTestPending = -1;
  }

  // The end of that test's run: its points stored, complete and unsaved, shown.
  void finishNewTest(const BsvTestSpec& spec) {
    SharedState& s = p.state;
    const int t = s.TestCount - 1;
    s.BSVPoints.redimPreserve({{{1, 48}, {1, 2}, {0, t}}});
    storeTest(s, t, spec);
    s.BSVTestPending = 0;
    s.FieldUnsaved = 1;
    s.FileLoaded = 0;
    s.ShownTestIndex = t;
  }

  FakePlatform p;
};

}  // namespace evu::test
