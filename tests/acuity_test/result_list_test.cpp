// The result list and the attention face behind the real router.
#include <QFile>
#include <QLineEdit>
#include <QTreeWidget>

#include "acuity_test/acuity_fixture.h"
#include "acuity_test/face_catch.h"
#include "acuity_test/result_list.h"
#include "shell/password_file.h"
#include "shell/printer_window.h"

namespace evu::test {
namespace {

class ResultListTest : public AcuityFixture {
 protected:
  // A whole run answered, always with the side shown; the list opens.
  void finishRun() {
    // The main menu a list left open reads the settings anew: the screen again.
    p.windows.close(QStringLiteral("mainC"));
    settle();
    p.state.ScreenWidthMm = 500;
    p.state.ScreenHeightMm = 281;
    startRun();
    for (int i = 0; i < 33 && grating(); ++i)
      key(p.state.GratingSide == QLatin1String("L") ? Qt::Key_Left : Qt::Key_Right);
    settle();
    ASSERT_NE(list(), nullptr);
    p.dialogs.clear();
  }
  ResultList* list() const { return qobject_cast<ResultList*>(p.windows.find("VAList")); }
  SPrinter* printer() const { return qobject_cast<SPrinter*>(p.windows.find("SPrinter")); }
  void fillData(const char* date = "13-12-2026") {
    list()->box(1)->setText(QStringLiteral("Baby Example"));
    list()->box(2)->setText(QStringLiteral("01-02-2025"));
    list()->box(3)->setText(QStringLiteral("B123"));
    list()->box(4)->setText(QStringLiteral("Dr Who"));
    list()->box(5)->setText(QString::fromLatin1(date));
  }
  void escapeOnPrintButton() {
    QTest::keyClick(list()->printButton(), Qt::Key_Escape);
    settle();
  }
};

TEST_F(ResultListTest, OpensScoredWithTheDistanceAndTheFocusOnPrint) {
  finishRun();
  ResultList* l = list();
  EXPECT_EQ(l->windowTitle(), QStringLiteral("Velmo EVU - Prefrential Looking Cards Test"));
  EXPECT_EQ(l->box(6)->text(), QStringLiteral(" 100 cm"));
  EXPECT_FALSE(l->box(6)->isEnabled());
  ASSERT_EQ(l->lines().size(), 44);
  EXPECT_EQ(l->list()->topLevelItemCount(), 44);
  EXPECT_EQ(l->list()->topLevelItem(0)->text(0), QStringLiteral("6/320"));
  EXPECT_EQ(l->list()->topLevelItem(0)->text(4), QStringLiteral(" 3/ 3"));
  EXPECT_EQ(l->height(), 972);  // nine tenths of 1080
  EXPECT_EQ(l->width(), l->pxX(0.7 * 16200 * 0.9));
  EXPECT_EQ(l->focusWidget(), l->printButton());
  EXPECT_NE(setup(), nullptr);  // still beneath
}

TEST_F(ResultListTest, PrintingNeedsTheTestData) {
  finishRun();
  for (const char* date : {"", "thirteenth"}) {
    fillData(date);
    list()->printButton()->click();
    settle();
    EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Please enter test data"));
    EXPECT_EQ(p.dialogs.last().title(), QString());
    EXPECT_EQ(printer(), nullptr);
  }
  fillData("13/12");
  list()->box(1)->clear();
  list()->printButton()->click();
  settle();
  EXPECT_EQ(printer(), nullptr);

  // Complete data: the print window, modal, with the buttons off the picture.
  fillData("2026");
  list()->printButton()->click();
  settle();
  ASSERT_NE(printer(), nullptr);
  EXPECT_TRUE(p.windows.openedModal("SPrinter"));
  EXPECT_EQ(p.state.TestKind, QStringLiteral("PLTF"));
  EXPECT_FALSE(list()->printButton()->isVisible());
  printer()->PrForm();
  settle();
  ASSERT_EQ(p.printers.pages.size(), 1);
  EXPECT_EQ(p.printers.pages.first().orientation, PageOrientation::Portrait);
  EXPECT_TRUE(list()->printButton()->isVisible());
  EXPECT_TRUE(list()->listPrinted());
  EXPECT_NE(p.state.TestKind, QStringLiteral("PLTF"));
}

TEST_F(ResultListTest, ACancelledPrintIsNoPrintAndTheListStays) {
  finishRun();
  fillData();
  p.dialogs.answer(MsgAnswer::Yes);  // print this test?
  escapeOnPrintButton();
  EXPECT_EQ(p.dialogs.shown().first().text(), QStringLiteral("Would you like to print this test, if not data will be lost "));
  EXPECT_EQ(p.dialogs.shown().first().title(), QStringLiteral("EVU - PL Test"));
  EXPECT_EQ(p.dialogs.shown().first().message.buttons, MsgButtons::YesNoCancel);
  ASSERT_NE(printer(), nullptr);
  printer()->close();  // cancelled
  settle();
  ASSERT_NE(list(), nullptr);
  EXPECT_FALSE(list()->listPrinted());
  EXPECT_EQ(p.state.PLTestDone, -1);

  // Cancel to the question: nothing changes.
  p.dialogs.answer(MsgAnswer::Cancel);
  escapeOnPrintButton();
  ASSERT_NE(list(), nullptr);

  // Yes and a page printed: the list goes, the main menu comes.
  p.dialogs.answer(MsgAnswer::Yes);
  escapeOnPrintButton();
  ASSERT_NE(printer(), nullptr);
  printer()->PrForm();
  settle();
  EXPECT_EQ(list(), nullptr);
  EXPECT_EQ(setup(), nullptr);
  EXPECT_TRUE(p.windows.opened("mainC"));
  EXPECT_EQ(p.state.PLTestDone, 0);
}

TEST_F(ResultListTest, AChangedGrayLevelIsKeptOrGivenBack) {
  // Yes: a 12-byte file that reads back to the level.
  finishRun();
  p.state.PLGrayLevel = 150;
  p.dialogs.answer(MsgAnswer::No);   // print? no
  p.dialogs.answer(MsgAnswer::Yes);  // keep the gray level? yes
  QTest::mouseClick(list()->exitButton(), Qt::LeftButton);
  settle();
  EXPECT_TRUE(p.dialogs.sawText(QStringLiteral("PL Gray contrast change has been saved")));
  QFile f(p.path(QStringLiteral("proguser.dat")));
  EXPECT_EQ(f.size(), 12);
  EXPECT_EQ(readSavedPLGrayLevel(p.ctx), 150);
  EXPECT_EQ(p.state.PLGrayStored, 150);
  EXPECT_EQ(p.state.PLTestDone, 0);
  EXPECT_EQ(list(), nullptr);

  // No: the level goes back, nothing written.
  p.dialogs.clear();
  finishRun();
  p.state.PLGrayLevel = 170;
  p.dialogs.answer(MsgAnswer::No);
  p.dialogs.answer(MsgAnswer::No);
  QTest::mouseClick(list()->exitButton(), Qt::LeftButton);
  settle();
  EXPECT_EQ(p.state.PLGrayLevel, 150);
  EXPECT_EQ(readSavedPLGrayLevel(p.ctx), 150);
  EXPECT_EQ(p.state.PLTestDone, 0);
}

TEST_F(ResultListTest, AFailedGraySaveSaysSoAndTheRunIsOver) {
  finishRun();
  p.state.AppFolder = p.path(QStringLiteral("missing/"));
  p.state.PLGrayLevel = 150;
  p.dialogs.answer(MsgAnswer::No);
  p.dialogs.answer(MsgAnswer::Yes);
  QTest::mouseClick(list()->exitButton(), Qt::LeftButton);
  settle();
  EXPECT_TRUE(p.dialogs.last().text().startsWith(QStringLiteral("The PL Test gray scale could not be saved.")));
  EXPECT_EQ(p.state.PLTestDone, 0);
  EXPECT_EQ(list(), nullptr);
  EXPECT_TRUE(p.windows.opened("mainC"));
}

TEST_F(ResultListTest, TheCloseBoxLeavesAsExitDoes) {
  finishRun();
  p.dialogs.answer(MsgAnswer::Cancel);
  list()->close();
  settle();
  ASSERT_NE(list(), nullptr);  // Cancel keeps it
  p.dialogs.answer(MsgAnswer::No);
  list()->close();
  settle();
  EXPECT_EQ(list(), nullptr);
  EXPECT_EQ(setup(), nullptr);
  EXPECT_EQ(p.state.PLTestDone, 0);
  EXPECT_TRUE(p.windows.opened("mainC"));
}

// Once the run has ended, the gray screen under the list starts no display and lets
// nothing of the run go: its clicks and keys give the keyboard back to the list, as does the
// window manager giving it to the gray screen.
TEST_F(ResultListTest, TheGrayScreenUnderTheListTakesNoClickAndNoKey) {
  finishRun();
  QWindow* gray = setup()->windowHandle();
  const int gratings = p.windows.countOf(QStringLiteral("open"), QStringLiteral("pl2"));
  const int menus = p.windows.countOf(QStringLiteral("open"), QStringLiteral("mainC"));
  const int distance = p.state.PLDistanceCm;
  setup()->activateWindow();  // as a click-to-focus window manager does
  settle();
  EXPECT_EQ(QApplication::activeWindow(), list());
  QTest::mouseClick(gray, Qt::LeftButton, Qt::NoModifier, QPoint(10, 500));
  QTest::mouseDClick(gray, Qt::LeftButton, Qt::NoModifier, QPoint(10, 500));
  settle();
  for (Qt::Key k : {Qt::Key_Escape, Qt::Key_F9, Qt::Key_F6, Qt::Key_F4, Qt::Key_Right, Qt::Key_Space}) {
    QTest::keyClick(gray, k);
    press(setup(), k);
    settle();
  }
  EXPECT_EQ(p.windows.countOf(QStringLiteral("open"), QStringLiteral("pl2")), gratings);
  EXPECT_EQ(p.windows.countOf(QStringLiteral("open"), QStringLiteral("mainC")), menus);
  EXPECT_EQ(p.state.PLDistanceCm, distance);
  EXPECT_TRUE(p.dialogs.shown().isEmpty());
  ASSERT_NE(list(), nullptr);
  EXPECT_NE(setup(), nullptr);
  EXPECT_EQ(p.state.PLTestDone, -1);
  EXPECT_EQ(QApplication::activeWindow(), list());
}

// A run that ended during a gray adjustment leaves the gray bar and its button on the gray
// screen under the list: they take nothing either.
TEST_F(ResultListTest, TheGrayBarUnderTheListTakesNoClick) {
  p.windows.close(QStringLiteral("mainC"));
  settle();
  startRun();
  key(Qt::Key_F4);
  key(Qt::Key_F3);  // up and down: the arrows Up and Down answer during the adjustment
  for (int i = 0; i < 33 && grating(); ++i) key(p.state.GratingSide == QLatin1String("U") ? Qt::Key_Up : Qt::Key_Down);
  settle();
  ASSERT_NE(list(), nullptr);
  ASSERT_TRUE(setup()->grayBarUp());
  const int level = p.state.PLGrayLevel;
  QScrollBar* bar = setup()->grayScrollBar();
  QTest::mouseClick(setup()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    bar->mapTo(setup(), QPoint(bar->width() - 3, bar->height() / 2)));
  QTest::mouseClick(setup()->grayFinishButton(), Qt::LeftButton);
  settle();
  EXPECT_EQ(p.state.PLGrayLevel, level);
  EXPECT_EQ(grating(), nullptr);
  ASSERT_NE(list(), nullptr);
  EXPECT_EQ(p.state.PLGrayAdjusting, -1);
}

// Every way out of the test with the list up goes through the list's questions and closes
// the list: a way out of the gray screen's is the list's own.
TEST_F(ResultListTest, EveryWayOutAsksThePrintQuestionAndClosesTheList) {
  finishRun();
  p.dialogs.answer(MsgAnswer::Cancel);
  leaveAcuityTest(p.ctx);
  settle();
  EXPECT_EQ(p.dialogs.texts(), QStringList{QStringLiteral("Would you like to print this test, if not data will be lost ")});
  ASSERT_NE(list(), nullptr);
  EXPECT_NE(setup(), nullptr);

  p.dialogs.clear();
  p.dialogs.answer(MsgAnswer::No);  // print? no
  p.dialogs.answer(MsgAnswer::No);  // keep the gray? no
  leaveAcuityTest(p.ctx);
  settle();
  EXPECT_EQ(p.dialogs.shown().size(), 2);
  EXPECT_EQ(list(), nullptr);
  EXPECT_EQ(setup(), nullptr);
  EXPECT_TRUE(p.windows.opened("mainC"));

  // Closing the acuity windows closes the list with them.
  finishRun();
  closeAcuityWindows(p.ctx);
  settle();
  EXPECT_EQ(list(), nullptr);
  EXPECT_EQ(setup(), nullptr);
}

TEST_F(ResultListTest, TheFaceJumpsTenTimesThenTheGratingComesBack) {
  EXPECT_EQ(FaceCatch::jumpTarget(0, 0), QPoint(20, 20));
  EXPECT_EQ(FaceCatch::jumpTarget(0.9999999, 0.9999999), QPoint(410, 250));
  startRun();
  key(Qt::Key_F12);
  EXPECT_EQ(grating(), nullptr);
  EXPECT_EQ(p.state.FaceCatchRunning, -1);
  auto* face = qobject_cast<FaceCatch*>(p.windows.find("FaceCatch"));
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->size(), QSize(733, 597));
  EXPECT_EQ(face->picture()->pos(), QPoint(32, 48));
  p.random.setFixed(0.0);
  p.clock.advance(500);
  EXPECT_EQ(face->picture()->pos(), QPoint(20, 20));
  p.random.setFixed(0.9999999);
  p.clock.advance(4000);  // ticks 2 .. 9
  EXPECT_EQ(face->picture()->pos(), QPoint(410, 250));
  EXPECT_EQ(face->moveCount(), 9);
  p.clock.advance(500);
  settle();
  EXPECT_EQ(p.windows.find("FaceCatch"), nullptr);
  EXPECT_EQ(p.state.FaceCatchRunning, 0);
  EXPECT_NE(grating(), nullptr);

  // A key ends it at once and leaves the grating away; Escape also ends the flag.
  for (int k : {Qt::Key_F2, Qt::Key_Escape}) {
    key(Qt::Key_F12);
    face = qobject_cast<FaceCatch*>(p.windows.find("FaceCatch"));
    ASSERT_NE(face, nullptr);
    QTest::keyClick(face->picture(), static_cast<Qt::Key>(k));
    settle();
    EXPECT_EQ(p.windows.find("FaceCatch"), nullptr);
    EXPECT_EQ(p.state.FaceCatchRunning, k == Qt::Key_Escape ? 0 : -1);
    EXPECT_EQ(grating(), nullptr);
    p.clock.advance(5000);
    settle();
    EXPECT_EQ(grating(), nullptr);
    setup()->toggleGrating();  // brought back from the set-up window
    settle();
  }

  // Leaving the test while the face runs ends it: no grating comes back afterwards.
  key(Qt::Key_F12);
  ASSERT_NE(p.windows.find("FaceCatch"), nullptr);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(setup(), &esc);
  settle();
  EXPECT_EQ(p.windows.find("FaceCatch"), nullptr);
  EXPECT_EQ(p.state.FaceCatchRunning, 0);
  p.clock.advance(6000);
  settle();
  EXPECT_EQ(grating(), nullptr);
  EXPECT_EQ(setup(), nullptr);
}

TEST_F(ResultListTest, TheFaceIsYellowOnTheTestsGray) {
  const QImage face = FaceCatch::drawFace(QSize(308, 308), QColor(192, 192, 192));
  EXPECT_EQ(face.pixelColor(150, 30), QColor(255, 255, 0));   // the face
  EXPECT_EQ(face.pixelColor(90, 100), QColor(0, 0, 0));       // an eye
  EXPECT_EQ(face.pixelColor(150, 180), QColor(0, 0, 0));      // the nose
  EXPECT_EQ(face.pixelColor(150, 252), QColor(0, 0, 0));      // the smile's lowest point
  EXPECT_EQ(face.pixelColor(150, 120), QColor(255, 255, 0));  // above the smile
  EXPECT_EQ(face.pixelColor(305, 305), QColor(192, 192, 192));
}

}  // namespace
}  // namespace evu::test
