// The acuity test as the examiner reaches it: the main menu's "Preferential &Looking",
// the instructions, "&Start Test", a whole run of 33 answers and its end.
#include <QPushButton>

#include "acuity_test/acuity_fixture.h"
#include "shell/main_menu.h"
#include "shell/picture_button.h"
#include "shell/settings_file.h"

namespace evu::test {
namespace {

using AcuityFlow = AcuityFixture;

TEST_F(AcuityFlow, FromTheMainMenuThroughAWholeRun) {
  ShellState installed;
  installed.AppFolder = p.state.AppFolder;
  installed.ScreenWidthMm = 500;
  installed.ScreenHeightMm = 281;
  installed.HospitalName = QStringLiteral("Clinic");
  ASSERT_FALSE(WriteSettingsFile(installed).has_value());
  p.windows.open(QStringLiteral("mainC"));
  settle();
  auto* menu = qobject_cast<MainMenu*>(p.windows.find("mainC"));
  ASSERT_NE(menu, nullptr);
  QTest::mouseClick(menu->button(QStringLiteral("SSCommand5")), Qt::LeftButton);
  settle();
  EXPECT_EQ(p.windows.find("mainC"), nullptr);
  ASSERT_NE(setup(), nullptr);
  EXPECT_TRUE(setup()->isVisible());
  EXPECT_EQ(grating(), nullptr);

  setup()->startButton()->click();
  settle();
  ASSERT_NE(grating(), nullptr);
  EXPECT_TRUE(grating()->isVisible());
  p.dialogs.clear();
  for (int i = 0; i < 33; ++i) {
    p.random.setFixed((i * 7 % 5) / 5.0);
    ASSERT_NE(grating(), nullptr) << i;
    p.clock.advance(700);  // the flash runs out between answers
    key(p.state.GratingSide == QLatin1String("L") ? Qt::Key_Left : Qt::Key_Right);
  }
  EXPECT_EQ(p.app.beeps, 32);
  EXPECT_EQ(p.state.PLTestDone, -1);
  EXPECT_EQ(grating(), nullptr);
  EXPECT_EQ(p.lights.toggles, 33 * 6);
  EXPECT_FALSE(p.lights.on);
  for (int level = 1; level <= 11; ++level)
    for (int attempt = 1; attempt <= 3; ++attempt)
      EXPECT_EQ(p.state.PLAnswers.get(level, attempt, 1), p.state.PLAnswers.get(level, attempt, 2));
  // The set-up window stays behind the list that the end of the run opens.
  EXPECT_NE(setup(), nullptr);
  EXPECT_TRUE(p.windows.opened("VAList"));
}

}  // namespace
}  // namespace evu::test
