// Saves pictures of the deviation results window for the documentation: a curved-grid
// test in prism dioptres and a circular-grid test in degrees. Runs only when
// EVU_SCREENSHOT_DEVIATION names the folder to write into (under a real or virtual X
// display); otherwise skipped.
#include <QApplication>
#include <QDir>
#include <memory>

#include "common/text_codec.h"
#include "deviation_test/deviation_fixture.h"
#include "deviation_test/deviation_results_window.h"

namespace evu::test {
namespace {

class DeviationScreenshot : public DeviationFixture {};

TEST_F(DeviationScreenshot, BothGridsAndUnits) {
  const QString folder = qEnvironmentVariable("EVU_SCREENSHOT_DEVIATION");
  if (folder.isEmpty()) GTEST_SKIP() << "set EVU_SCREENSHOT_DEVIATION to the folder to write into";

  // A right superior oblique palsy: the right eye higher, most in left down gaze, and
  // turned out (excyclotorsion); one position skipped on the left eye.
  DeviationTestData curved, circular;
  for (int i = 0; i < 9; ++i) {
    const int c = 1 - i % 3, r = i / 3 - 1;
    curved.right[i] = {2 + c, -(6 + 4 * r + 3 * c), 4 + 2 * r};
    curved.left[i] = {-(2 + c), 5 + 3 * r + 2 * c, -(1 + r)};
  }
  curved.left[8] = {500, 500, 500};
  circular = curved;
  circular.grid = QStringLiteral("ZC");
  circular.param = QStringLiteral(" 25");
  loadDeviationFile({curved, circular});
  SharedState& s = p.state;
  s.TestInfo.NoteB[0] = QStringLiteral("Right superior oblique palsy");
  s.TestInfo.NoteA[0] = QStringLiteral("Head tilt to the left");
  s.TestInfo.NoteB[1] = QStringLiteral("Right superior oblique palsy");
  s.TestInfo.NoteA[1] = QStringLiteral("Circular grid, 25 degrees");
  s.EncodedViewLabel = Stretch(QStringLiteral("Velmo EVU results"));

  s.ShownTestIndex = 0;
  auto w = std::make_unique<DeviationResultsWindow>(p.ctx);
  w->show();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  ASSERT_TRUE(w->grab().save(QDir(folder).filePath("DTorsion7_curved_pd.png")));
  w->handleKey(Qt::Key_PageDown);
  w->handleKey(Qt::Key_F7);
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  ASSERT_TRUE(w->grab().save(QDir(folder).filePath("DTorsion7_circular_degrees.png")));
}

}  // namespace
}  // namespace evu::test
