#pragma once
// A patient with UFOF tests as the results window finds the shared state: the tests are
// written to a file by the UFF writer and read back by its reader, as a loaded file.
#include <gtest/gtest.h>

#include <cmath>

#include "records/file_manager_rules.h"
#include "records/testfile_io.h"
#include "shell/clear_data.h"
#include "shell/resizer.h"
#include "support/fake_platform.h"

namespace evu::test {

// Offsets from the court's centre, in court pixels, of a meridian at screen angle
// `degrees` (clockwise from the right) and `radius` pixels out.
inline QPoint meridianPoint(double degrees, double radius) {
  const double a = degrees * 3.14159265358979 / 180;
  return {static_cast<int>(std::lround(radius * std::cos(a))), static_cast<int>(std::lround(radius * std::sin(a)))};
}

class UfofFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resetResizerRegistry();
    SharedState& s = p.state;
    // A 530 x 300 mm screen of 1920 x 1080 pixels: pictures of 540 pixels.
    s.ScreenWidthMm = 530;
    s.ScreenHeightMm = 300;
    s.TwipsPerMmY = 1080.0 * 15 / 300;
    s.PxPerMmY = 1080.0 / 300;
    s.ScreenSpanDeg = 80;
    s.TestKind = QStringLiteral("UFF");
    s.HospitalName = QStringLiteral("City Eye Clinic");
  }

  // Full-field points of test t: the twelve odd slots, radii differing by meridian.
  static QPoint fullFieldPoint(int slot, int t, bool right) {
    const double radius = 200 + 40 * (slot % 3) + 10 * t + (right ? 0 : 15);
    return meridianPoint((slot - 1) * 15, radius);
  }
  // Newcastle points: slots 1 to 6 every 60 degrees.
  static QPoint newcastlePoint(int slot, int t, bool right) {
    return meridianPoint((slot - 1) * 60 + (right ? 10 : 170), 250 + 20 * slot + 5 * t);
  }

  // Writes a patient with one test per entry of `modes` ("FF", "NC") to `fileName` with
  // the UFF writer, clears the patient and loads the file as the file manager does.
  void loadTests(const QStringList& modes, const QString& fileName = QStringLiteral("UF100.uff")) {
    SharedState& s = p.state;
    s.PatientName = QStringLiteral("Una Field");
    s.DateOfBirth = QStringLiteral("07-08-1965");
    s.Sex = QStringLiteral("F");
    s.FileNumber = QStringLiteral("UF100");
    s.BallStepPx = 0.2f;
    const int n = static_cast<int>(modes.size());
    s.TestCount = n;
    s.TestInfo.reset(n);
    s.UFOFRightPoints.redim({{{1, 24}, {1, 2}, {0, n - 1}}});
    s.UFOFLeftPoints.redim({{{1, 24}, {1, 2}, {0, n - 1}}});
    for (int t = 0; t < n; ++t) {
      s.TestInfo.Number[t] = QString::number(t + 1);
      s.TestInfo.Date[t] = QStringLiteral("1%1 - 06 - 2026").arg(t);
      s.TestInfo.Examiner[t] = QStringLiteral("Examiner %1").arg(t + 1);
      s.TestInfo.Minutes[t] = QStringLiteral("8.%1").arg(t) + QLatin1Char('5');
      s.TestInfo.Param[t] = QStringLiteral("16777215");
      s.TestInfo.Mode[t] = modes[t];
      const bool ff = modes[t] == QLatin1String("FF");
      for (int slot = 1; slot <= (ff ? 23 : 6); slot += ff ? 2 : 1)
        for (bool right : {true, false}) {
          const QPoint q = ff ? fullFieldPoint(slot, t, right) : newcastlePoint(slot, t, right);
          VArray3<int>& a = right ? s.UFOFRightPoints : s.UFOFLeftPoints;
          a.set(q.x(), slot, 1, t);
          a.set(q.y(), slot, 2, t);
        }
    }
    ASSERT_TRUE(saveTestFile(TestFileKind::UFF, p.ctx, fileName).ok);
    ClearData(s);
    s.TestKind = QStringLiteral("UFF");
    s.UFOFRightPoints.clear();
    s.UFOFLeftPoints.clear();
    ASSERT_TRUE(loadTestFile(TestFileKind::UFF, p.ctx, testFilePath(p.ctx, fileName)).ok);
    applyLoadedFileBookkeeping(s, fileName);
  }

  // The test-data dialog's start of a new test that has not been run: one more column
  // in the test table, no eye done, the test pending.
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
    s.UFOFTestPending = -1;
  }

  // The end of that test's run: both eyes' points stored, the test complete and unsaved.
  void finishNewTest(const QString& mode) {
    SharedState& s = p.state;
    const int t = s.TestCount - 1;
    for (VArray3<int>* a : {&s.UFOFRightPoints, &s.UFOFLeftPoints}) a->redimPreserve({{{1, 24}, {1, 2}, {0, t}}});
    for (int slot = 1; slot <= 23; slot += 2)
      for (bool right : {true, false}) {
        const QPoint q = fullFieldPoint(slot, t, right);
        (right ? s.UFOFRightPoints : s.UFOFLeftPoints).set(q.x(), slot, 1, t);
        (right ? s.UFOFRightPoints : s.UFOFLeftPoints).set(q.y(), slot, 2, t);
      }
    s.UFOFTestPending = 0;
    s.FieldUnsaved = 1;
    s.FileLoaded = 0;
    s.ShownTestIndex = t;
    s.TestInfo.Param[t] = QStringLiteral("16777215");
    s.RightEyeDone = -1;
    s.LeftEyeDone = -1;
    s.TestInfo.Mode[t] = mode;
  }

  FakePlatform p;
};

}  // namespace evu::test
