#pragma once
// A patient with deviation tests as the results window finds them after the file
// manager has loaded the patient's deviation test file: the tests are written with the
// file writer and read back by the file reader.
#include <QFile>
#include <array>
#include <functional>

#include "chart_results/results_fixture.h"
#include "common/number_text.h"
#include "records/file_manager_rules.h"
#include "records/testfile_envelope.h"
#include "records/testfile_io.h"
#include "shell/clear_data.h"

namespace evu::test {

// One test as the test screen records it: H, V, T at the nine positions of each eye.
struct DeviationTestData {
  QString grid = QStringLiteral("KR");  // "ZC" circular
  QString param = QStringLiteral(" 20");  // gaze angle as the test screen stores it
  std::array<std::array<int, 3>, 9> right{}, left{};
};

// Readings that differ by test and position: small, both signs, now and then zero.
inline DeviationTestData sampleDeviationTest(int test) {
  DeviationTestData d;
  for (int i = 0; i < 9; ++i) {
    const int c = 1 - i % 3, r = i / 3 - 1;
    d.right[i] = {(c * 6 - 2 * r) * (test + 1), 3 * r - c, (c + r) * (test % 2 ? -1 : 1)};
    d.left[i] = {(-c * 4 + r) * (test + 1), -2 * r, r - c};
  }
  return d;
}

// Puts the tests into the state as the test screen leaves them (patient kept) and
// writes them with the deviation file writer into Testfiles/`fileName`.
inline void writeDeviationFile(AppContext& ctx, const QVector<DeviationTestData>& tests, const QString& fileName) {
  SharedState& s = *ctx.state;
  const int n = tests.size();
  s.TestKind = QStringLiteral("Torsion");
  s.TestCount = n;
  s.TestInfo.reset(n);
  s.RightHvt.redim({{{0, 24}, {0, n - 1}, {1, 3}}});
  s.LeftHvt.redim({{{0, 24}, {0, n - 1}, {1, 3}}});
  for (VArray2<float>* a : {&s.RightDevX, &s.RightDevY, &s.LeftDevX, &s.LeftDevY})
    a->redim({{{0, 24}, {0, n - 1}}});
  for (int t = 0; t < n; ++t) {
    s.TestInfo.Number[t] = numberText(t + 1);
    s.TestInfo.Date[t] = QStringLiteral("1%1 - 05 - 2026").arg(t);
    s.TestInfo.Examiner[t] = QStringLiteral("Examiner %1").arg(t + 1);
    s.TestInfo.Minutes[t] = QStringLiteral("%1.50").arg(t + 4);
    s.TestInfo.Param[t] = tests[t].param;
    s.TestInfo.Mode[t] = tests[t].grid;
    for (int i = 0; i < 9; ++i)
      for (int j = 0; j < 3; ++j) {
        s.RightHvt.set(tests[t].right[i][j], i, t, j + 1);
        s.LeftHvt.set(tests[t].left[i][j], i, t, j + 1);
      }
  }
  ASSERT_TRUE(saveTestFile(TestFileKind::Deviation, ctx, fileName).ok);
}

class DeviationFixture : public ResultsFixture {
 protected:
  void SetUp() override {
    ResultsFixture::SetUp();
    SharedState& s = p.state;
    s.TestKind = QStringLiteral("Torsion");
    s.PdPerDeg = 100.0f / 45.0f;
    s.DeviationViewInPd = -1;
  }

  // Writes the tests into `fileName` with the deviation file writer, clears the patient
  // and loads the file back as the file manager does. `damage`, when given, changes the
  // file's plain text before the load, as a damaged disk or an edit by hand would.
  void loadDeviationFile(const QVector<DeviationTestData>& tests, const QString& fileName = QStringLiteral("A1234.trn"),
                         const std::function<void(QByteArray& plain)>& damage = nullptr) {
    SharedState& s = p.state;
    const int n = tests.size();
    writeDeviationFile(p.ctx, tests, fileName);
    if (HasFatalFailure()) return;
    if (damage) {
      QFile f(testFilePath(p.ctx, fileName));
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      std::optional<QByteArray> plain = DecipherTestFile(f.readAll(), testFileKey(p.ctx));
      ASSERT_TRUE(plain.has_value());
      damage(*plain);
      const QByteArray stored = EncipherTestFile(*plain, testFileKey(p.ctx));
      ASSERT_TRUE(f.resize(0));
      ASSERT_EQ(f.write(stored), stored.size());
    }
    ClearData(s);
    s.RightHvt.clear();
    s.LeftHvt.clear();
    ASSERT_TRUE(loadTestFile(TestFileKind::Deviation, p.ctx, testFilePath(p.ctx, fileName)).ok);
    applyLoadedFileBookkeeping(s, fileName);
    ASSERT_EQ(s.TestCount, n);
    ASSERT_EQ(s.TestKind, QStringLiteral("Torsion"));
  }
  void loadSampleTests(int count) {
    QVector<DeviationTestData> tests;
    for (int t = 0; t < count; ++t) tests.append(sampleDeviationTest(t));
    loadDeviationFile(tests);
  }

  // A new test begun by the test-data dialog and run up to `rightDone` / `leftDone`.
  void startDeviationTest(bool rightDone, bool leftDone) {
    SharedState& s = p.state;
    s.TestCount += 1;
    s.LastTestIndex = s.TestCount - 1;
    s.TestInfo.resize(s.TestCount);
    s.TestInfo.Number[s.TestCount - 1] = numberText(s.TestCount);
    s.TestInfo.Param[s.TestCount - 1] = QStringLiteral(" 20");
    s.TestStartSec = p.clock.secondsSinceMidnight();
    s.RightEyeDone = rightDone ? -1 : 0;
    s.LeftEyeDone = leftDone ? -1 : 0;
  }
};

}  // namespace evu::test
