// Saves pictures of the UFOF results window with plausible tests, for the
// documentation. Runs only when EVU_SCREENSHOT_DUFOF (full field) or
// EVU_SCREENSHOT_DUFOF_NC (Newcastle) names the file to write; otherwise skipped.
#include <QApplication>
#include <QPixmap>
#include <memory>

#include "ufof_test/ufof_fixture.h"
#include "ufof_test/ufof_results_window.h"

namespace evu::test {
namespace {

class UfofScreenshot : public UfofFixture {
 protected:
  // A right eye that does not turn out (limited abduction to the right), a left eye
  // with a full field; 13.5 court pixels to a degree.
  void realisticTests() {
    loadTests({"NC", "FF"});
    SharedState& s = p.state;
    for (int slot = 1; slot <= 23; slot += 2) {
      const double deg = (slot - 1) * 15;
      const double rad = deg * 3.14159265358979 / 180;
      const double rightward = std::max(0.0, std::cos(rad));
      const double upward = std::max(0.0, -std::sin(rad));
      const double rightEyeDeg = 36 - 21 * rightward * rightward - 8 * upward;
      const double leftEyeDeg = 37 - 7 * upward + 2 * std::cos(3 * rad);
      const QPoint r = meridianPoint(deg, rightEyeDeg * 13.5), l = meridianPoint(deg, leftEyeDeg * 13.5);
      s.UFOFRightPoints.set(r.x(), slot, 1, 1);
      s.UFOFRightPoints.set(r.y(), slot, 2, 1);
      s.UFOFLeftPoints.set(l.x(), slot, 1, 1);
      s.UFOFLeftPoints.set(l.y(), slot, 2, 1);
    }
    // The Newcastle test before it, along each eye's six meridians.
    const double od[6] = {0, 67, 144, 180, 219, 293}, os[6] = {0, 36, 113, 180, 247, 321};
    for (int slot = 1; slot <= 6; ++slot) {
      const double rightwardR = std::max(0.0, std::cos(od[slot - 1] * 3.14159265358979 / 180));
      const QPoint r = meridianPoint(od[slot - 1], (34 - 20 * rightwardR * rightwardR) * 13.5);
      const QPoint l = meridianPoint(os[slot - 1], (35 - (slot % 2) * 2) * 13.5);
      s.UFOFRightPoints.set(r.x(), slot, 1, 0);
      s.UFOFRightPoints.set(r.y(), slot, 2, 0);
      s.UFOFLeftPoints.set(l.x(), slot, 1, 0);
      s.UFOFLeftPoints.set(l.y(), slot, 2, 0);
    }
    s.TestInfo.Examiner[0] = QStringLiteral("R. Orthoptist");
    s.TestInfo.NoteB[0] = QStringLiteral("Right abduction limited");
    s.TestInfo.Examiner[1] = QStringLiteral("R. Orthoptist");
    s.TestInfo.Date[1] = QStringLiteral("13 - 12 - 2026");
    s.TestInfo.Minutes[1] = QStringLiteral("12.50");
    s.TestInfo.NoteB[1] = QStringLiteral("Limited abduction of the right eye");
    s.TestInfo.NoteA[1] = QStringLiteral("Second test, three months after the first");
  }
  void save(const char* variable) {
    const QString target = qEnvironmentVariable(variable);
    if (target.isEmpty()) GTEST_SKIP() << "set " << variable << " to the picture file to write";
    realisticTests();
    if (QString::fromLatin1(variable).endsWith(QLatin1String("_NC"))) p.state.ShownTestIndex = 0;
    auto w = std::make_unique<UfofResultsWindow>(p.ctx);
    w->show();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    ASSERT_TRUE(w->grab().save(target));
  }
};

TEST_F(UfofScreenshot, FullField) { save("EVU_SCREENSHOT_DUFOF"); }
TEST_F(UfofScreenshot, Newcastle) { save("EVU_SCREENSHOT_DUFOF_NC"); }

}  // namespace
}  // namespace evu::test
