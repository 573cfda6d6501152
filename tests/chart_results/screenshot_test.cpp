// Saves a picture of the results window with a plausible test, for the documentation.
// Runs only when EVU_SCREENSHOT names the file to write (under a real or virtual X
// display); otherwise skipped.
#include <QApplication>
#include <QPixmap>
#include <memory>

#include "chart_results/one_eye_view.h"
#include "chart_results/results_window.h"
#include "chart_results/results_fixture.h"

namespace evu::test {
namespace {

class Screenshot : public ResultsFixture {};

TEST_F(Screenshot, ResultsWindow) {
  const QString target = qEnvironmentVariable("EVU_SCREENSHOT");
  if (target.isEmpty()) GTEST_SKIP() << "set EVU_SCREENSHOT to the picture file to write";

  completeTests(2);
  SharedState& s = p.state;
  // A right lateral rectus weakness: the right eye falls short to the right, the left
  // eye overshoots there.
  for (int n = 0; n < 25; ++n) {
    const int c = n % 5 - 2, r = n / 5 - 2;
    const double shortfall = c > 0 ? c * c * 2.6 : 0.3 * c;
    s.RightDevX.set(static_cast<float>(shortfall + 0.2 * r), n, 1);
    s.RightDevY.set(static_cast<float>(0.4 * r * (c > 0 ? 1 : 0.3) - 0.15 * c), n, 1);
    s.LeftDevX.set(static_cast<float>(c > 0 ? -1.1 * c * c : -0.2 * c), n, 1);
    s.LeftDevY.set(static_cast<float>(-0.3 * r + 0.1 * c), n, 1);
  }
  s.TestInfo.Examiner[1] = QStringLiteral("R. Orthoptist");
  s.TestInfo.Date[1] = QStringLiteral("13 - 12 - 2026");
  s.TestInfo.Minutes[1] = QStringLiteral("11.75");
  s.TestInfo.NoteB[1] = QStringLiteral("Limited abduction of the right eye");
  s.TestInfo.NoteA[1] = QStringLiteral("Second test after three months");
  s.TestFileName = QStringLiteral("A1234.evu");

  auto w = std::make_unique<ResultsWindow>(p.ctx);
  w->show();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  ASSERT_TRUE(w->grab().save(target));
}

TEST_F(Screenshot, RightEyeView) {
  const QString target = qEnvironmentVariable("EVU_SCREENSHOT_ONE_EYE");
  if (target.isEmpty()) GTEST_SKIP() << "set EVU_SCREENSHOT_ONE_EYE to the picture file to write";
  completeTests(1);
  startNewTest();
  SharedState& s = p.state;
  s.PendingChart.valid = true;
  s.PendingChart.rightEye = true;
  s.PendingChart.testIndex = s.TestCount - 1;
  s.PendingChart.devX = sampleDevX(2, true);
  s.PendingChart.devY = sampleDevY(2, true);
  s.PendingChart.devX[14] = 1070;  // a skipped point
  auto v = std::make_unique<OneEyeView>(p.ctx, true);
  v->show();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  ASSERT_TRUE(v->grab().save(target));
}

}  // namespace
}  // namespace evu::test
