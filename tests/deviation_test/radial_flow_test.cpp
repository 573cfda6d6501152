// A whole deviation test with the real windows: the deviation menu, a new patient and
// its test data starting the screen, Escape back to the menu, the menu's run option,
// both eyes driven with keys and the mouse, the results window, then the test saved and
// read back.
#include <QLineEdit>
#include <QPushButton>

#include "chart_results/examination_fixture.h"
#include "deviation_test/radial_screen.h"
#include "records/testfile_io.h"

namespace evu::test {
namespace {

class RadialFlow : public ExaminationFixture {
 protected:
  RadialScreen* screen() { return qobject_cast<RadialScreen*>(window("Radial9D")); }
  void key(int k) {
    p.clock.advance(RadialScreen::kMovePauseMs);
    QTest::keyClick(screen()->court(), static_cast<Qt::Key>(k));
  }
  void keys(int k, int times) {
    for (int i = 0; i < times; ++i) key(k);
  }
};

TEST_F(RadialFlow, BothEyesFromTheMenuRecordedSavedAndReadBack) {
  SharedState& s = p.state;
  s.TestKind = QStringLiteral("Torsion");
  s.ScreenWidthPx = 1920;
  s.ScreenHeightPx = 1080;
  s.PdPerDeg = static_cast<float>(100.0 / 45.0);
  p.windows.open(QStringLiteral("mainA"));
  settle();

  newPatientAndTest("mainA", "Ann Example", "A1234");
  ASSERT_EQ(s.TestCount, 1);
  EXPECT_EQ(s.GazeAngleDeg, 20);
  ASSERT_NE(screen(), nullptr);
  EXPECT_TRUE(p.windows.opened(QStringLiteral("Radial9D")));
  EXPECT_FALSE(p.windows.openedModal(QStringLiteral("Radial9D")));
  EXPECT_TRUE(p.dialogs.sawText(QStringLiteral(
      "Now testing the Right Eye\rMake sure the goggles are fitting well\r& the RED is in front of the RIGHT Eye\r")));

  // Escape leaves for the menu beneath; its run option starts the screen afresh.
  key(Qt::Key_Escape);
  settle();
  EXPECT_EQ(screen(), nullptr);
  ASSERT_TRUE(window("mainA")->isVisible());
  click(window("mainA")->findChild<QAbstractButton*>("Option3D4"));
  settle();
  ASSERT_NE(screen(), nullptr);

  // Circular grid at 25 degrees, then the right eye: the centre at H -12, V 3, T -2,
  // the upper middle skipped, the rest entered where the line stands.
  key(Qt::Key_F5);
  p.dialogs.type(QStringLiteral("25"));
  key(Qt::Key_F6);
  keys(Qt::Key_Left, 12);
  keys(Qt::Key_Down, 3);
  keys(Qt::Key_PageUp, 2);
  key(Qt::Key_Return);
  key(Qt::Key_F8);
  for (int i = 0; i < 7; ++i) key(Qt::Key_Return);
  ASSERT_TRUE(screen()->run().testingLeft());
  EXPECT_EQ(s.RightEyeDone, -1);
  // The left eye: a mouse button and the wheel move the line.
  QMouseEvent pressRight(QEvent::MouseButtonPress, QPointF(50, 50), QPointF(50, 50), Qt::RightButton,
                         Qt::RightButton, Qt::NoModifier);
  QApplication::sendEvent(screen()->court(), &pressRight);
  QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  p.clock.advance(RadialScreen::kMovePauseMs);
  QApplication::sendEvent(screen()->court(), &wheel);
  p.clock.advance(RadialScreen::kWheelTimerMs);
  EXPECT_EQ(screen()->run().h(), 1);
  EXPECT_EQ(screen()->run().v(), -2);
  for (int i = 0; i < 9; ++i) key(Qt::Key_Return);
  settle();
  EXPECT_EQ(screen(), nullptr);
  EXPECT_TRUE(p.windows.openedModal(QStringLiteral("DTorsion7")));
  QWidget* results = window("DTorsion7");
  ASSERT_NE(results, nullptr);

  // What the test recorded.
  EXPECT_EQ(s.RightHvt.get(4, 0, 1), -12);
  EXPECT_EQ(s.RightHvt.get(4, 0, 2), 3);
  EXPECT_EQ(s.RightHvt.get(4, 0, 3), -2);
  EXPECT_EQ(s.RightHvt.get(1, 0, 1), 500);
  EXPECT_EQ(s.LeftHvt.get(8, 0, 1), 1);
  EXPECT_EQ(s.LeftHvt.get(8, 0, 2), -2);
  EXPECT_EQ(s.TestInfo.Param.value(0), QStringLiteral("25"));
  EXPECT_EQ(s.TestInfo.Mode.value(0), QStringLiteral("ZC"));
  EXPECT_EQ(s.TestInfo.Param2.value(0), QStringLiteral("d"));
  EXPECT_EQ(s.RightTested, QStringLiteral("OD"));
  EXPECT_EQ(s.LeftTested, QStringLiteral("OS"));
  EXPECT_EQ(s.ChartUnsaved, 1);

  // F10 in the results saves through the deviation save dialog; the file is read back
  // as a fresh program would.
  QTest::keyClick(results->findChild<QPushButton*>("Command3D1"), Qt::Key_F10);
  settle();
  QWidget* save = window("SaveTorsion");
  ASSERT_NE(save, nullptr);
  save->findChild<QLineEdit*>("Text1")->setText(QStringLiteral("A1234"));
  click(save->findChild<QPushButton*>("Command1"));
  settle();
  EXPECT_EQ(s.ChartUnsaved, 0);
  FakePlatform q;
  ASSERT_TRUE(loadTestFile(TestFileKind::Deviation, q.ctx, p.path(QStringLiteral("Testfiles/A1234.trn"))).ok);
  for (int pos = 0; pos < 25; ++pos) {
    for (int j = 1; j <= 3; ++j) {
      EXPECT_EQ(q.state.RightHvt.get(pos, 0, j), s.RightHvt.get(pos, 0, j)) << pos << "," << j;
      EXPECT_EQ(q.state.LeftHvt.get(pos, 0, j), s.LeftHvt.get(pos, 0, j)) << pos << "," << j;
    }
    EXPECT_NEAR(q.state.RightDevX.get(pos, 0), s.RightDevX.get(pos, 0), 1e-3) << pos;
    EXPECT_NEAR(q.state.LeftDevY.get(pos, 0), s.LeftDevY.get(pos, 0), 1e-3) << pos;
  }
  EXPECT_EQ(q.state.TestInfo.Mode.value(0), QStringLiteral("ZC"));
  EXPECT_EQ(q.state.TestInfo.Param.value(0), QStringLiteral("25"));
}

}  // namespace
}  // namespace evu::test
