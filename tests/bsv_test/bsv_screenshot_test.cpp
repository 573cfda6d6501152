// Saves pictures of the field-of-BSV results window with plausible tests, for the
// documentation. Runs only when EVU_SCREENSHOT_BSV (a centre test), EVU_SCREENSHOT_BSV_DIP
// (a diplopia-centre ring with a gap) or EVU_SCREENSHOT_BSV_REV (the centre test
// reversed) names the file to write; otherwise skipped.
#include <QApplication>
#include <QPixmap>
#include <cmath>
#include <memory>

#include "bsv_test/bsv_results_fixture.h"
#include "bsv_test/bsv_results_window.h"

namespace evu::test {
namespace {

class BsvScreenshot : public BsvFixture {
 protected:
  void save(const char* variable, int shown, int reversed) {
    const QString target = qEnvironmentVariable(variable);
    if (target.isEmpty()) GTEST_SKIP() << "set " << variable << " to the picture file to write";
    // Single vision limited upward and to the right; a ring of diplopia-free vision
    // from 6 to 28 degrees, double down and to the left.
    BsvTestSpec centre{QStringLiteral("1"), [](int k) {
                         const double a = 15 * k * 3.14159265358979 / 180;
                         return 30 - 8 * std::max(0.0, -std::sin(a)) - 6 * std::max(0.0, std::cos(a)) +
                                2 * std::cos(3 * a);
                       }};
    loadTests({centre, diplopiaTest(6, 28, {4, 5, 6, 7})});
    SharedState& s = p.state;
    for (int t = 0; t < 2; ++t) {
      s.TestInfo.Examiner[t] = QStringLiteral("R. Orthoptist");
      s.TestInfo.Date[t] = QStringLiteral("13 - 12 - 2026");
    }
    s.TestInfo.NoteA[0] = QStringLiteral("BSV limited in up-gaze and right gaze");
    s.TestInfo.NoteA[1] = QStringLiteral("Diplopia in the primary position");
    s.TestInfo.NoteB[1] = QStringLiteral("Double down and to the left");
    s.ShownTestIndex = shown;
    s.ReverseHatchedArea = reversed;
    auto w = std::make_unique<BsvResultsWindow>(p.ctx);
    w->show();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    ASSERT_TRUE(w->grab().save(target));
  }
};

TEST_F(BsvScreenshot, Centre) { save("EVU_SCREENSHOT_BSV", 0, 0); }
TEST_F(BsvScreenshot, Diplopia) { save("EVU_SCREENSHOT_BSV_DIP", 1, 0); }
TEST_F(BsvScreenshot, Reversed) { save("EVU_SCREENSHOT_BSV_REV", 0, -1); }

}  // namespace
}  // namespace evu::test
