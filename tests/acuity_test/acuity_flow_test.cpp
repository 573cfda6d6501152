// The acuity test as the examiner reaches it: the main menu's "Preferential &Looking",
// the instructions, "&Start Test", a whole run of 33 answers, the result list printed
// and left, and the main menu again.
#include <QLineEdit>
#include <QPushButton>

#include "acuity_test/acuity_fixture.h"
#include "acuity_test/result_list.h"
#include "shell/printer_window.h"
#include "shell/main_menu.h"
#include "shell/picture_button.h"
#include "shell/settings_file.h"

namespace evu::test {
namespace {

using AcuityFlow = AcuityFixture;

TEST_F(AcuityFlow, FromTheMainMenuThroughAWholeRun) {
  ASSERT_FALSE(writeInstalledSettings(p, 500, 281, QStringLiteral("Clinic")).has_value());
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
  auto* list = qobject_cast<ResultList*>(p.windows.find("VAList"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->lines().size(), 44);
  const QString side = p.state.PLAnswers.get(1, 1, 1);
  EXPECT_EQ(list->lines().first(), QStringLiteral("6/320\t%1\t%1\tY\t 3/ 3").arg(side));

  // The examiner types the data and prints the list, then leaves it.
  const char* data[] = {"Baby Example", "01-02-2025", "B123", "Dr Who", "13-12-2026"};
  for (int n = 1; n <= 5; ++n) QTest::keyClicks(list->box(n), QString::fromLatin1(data[n - 1]));
  QTest::keyClick(list->printButton(), Qt::Key_Return);
  settle();
  auto* printer = qobject_cast<SPrinter*>(p.windows.find("SPrinter"));
  ASSERT_NE(printer, nullptr);
  printer->PrForm();
  settle();
  EXPECT_EQ(p.printers.pages.size(), 1);
  // Printed: no print question. No gray level kept yet, so the default 127 the run drew
  // with counts as a change; No gives the kept level back.
  p.dialogs.clear();
  p.dialogs.answer(MsgAnswer::No);
  QTest::keyClick(list->exitButton(), Qt::Key_Escape);
  settle();
  EXPECT_EQ(p.dialogs.texts(),
            QStringList{QStringLiteral("The PL Test gray scale has been changed, Would you like to save it for future use")});
  EXPECT_EQ(p.state.PLGrayLevel, 0);
  EXPECT_EQ(p.windows.find("VAList"), nullptr);
  EXPECT_EQ(setup(), nullptr);
  EXPECT_EQ(p.state.PLTestDone, 0);
  EXPECT_NE(qobject_cast<MainMenu*>(p.windows.find("mainC")), nullptr);
}

}  // namespace
}  // namespace evu::test
