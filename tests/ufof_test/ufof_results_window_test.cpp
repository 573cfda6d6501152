// The UFOF results window: layout and grids kept, the header lines, the testing-time
// stamp, moving among tests, a test index that names no test, notes, saving, printing
// and leaving.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "platform/window_registration.h"
#include "records/testfile_envelope.h"
#include "ufof_test/ufof_drawing.h"
#include "ufof_test/ufof_results_rules.h"
#include "ufof_test/ufof_results_window.h"
#include "ufof_test/ufof_fixture.h"
#include "shell/screen_geometry.h"

namespace evu::test {
namespace {

class UfofWindowTest : public UfofFixture {
 protected:
  std::unique_ptr<UfofResultsWindow> open() {
    auto w = std::make_unique<UfofResultsWindow>(p.ctx);
    w->show();
    return w;
  }
  static QString label(const UfofResultsWindow& w, const char* name) {
    auto* l = w.findChild<QLabel*>(name);
    return l ? l->text() : QStringLiteral("<none>");
  }
  static QWidget* exitButton(const UfofResultsWindow& w) { return w.findChild<QPushButton*>("Command3D1"); }
  static int countColour(const QImage& image, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
    return n;
  }
  void key(UfofResultsWindow& w, int k) { QTest::keyClick(exitButton(w), static_cast<Qt::Key>(k)); }
};

TEST_F(UfofWindowTest, LaysOutTwoHalfScreenPicturesAndDrawsTheGridsOnce) {
  loadTests({"FF", "NC", "FF"});
  auto w = open();
  EXPECT_EQ(w->findChild<QWidget*>("PicCourt")->geometry(), QRect(20, 15, 540, 540));
  EXPECT_EQ(w->findChild<QWidget*>("Picture1")->geometry(), QRect(590, 15, 540, 540));
  EXPECT_EQ(w->findChild<QFrame*>("SSPanel1")->geometry(), QRect(10, 5, 560, 560));
  EXPECT_EQ(w->findChild<QFrame*>("SSPanel2")->geometry(), QRect(580, 5, 560, 560));
  EXPECT_EQ(w->height(), 875);
  EXPECT_EQ(w->width(), 1172);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Velmo EVU - Uniocular Field of Fixation (UFOF)"));
  EXPECT_EQ(w->gridDrawCount(), 2);
  EXPECT_TRUE(w->gridsDrawn());
  // The newest test, full field: outlined on both pictures.
  EXPECT_GT(countColour(w->rightPicture().image(), kUfofFullFieldOutline), 500);
  EXPECT_GT(countColour(w->leftPicture().image(), kUfofFullFieldOutline), 500);

  // Page Up: the Newcastle test, spokes only; the grids are not drawn again.
  key(*w, Qt::Key_PageUp);
  EXPECT_EQ(p.state.ShownTestIndex, 1);
  EXPECT_EQ(countColour(w->rightPicture().image(), kUfofFullFieldOutline), 0);
  EXPECT_GT(countColour(w->rightPicture().image(), kUfofNewcastleSpoke), 300);
  EXPECT_EQ(label(*w, "Label15"), QStringLiteral("Type:   Newcastle Test"));
  w->resize(w->size() + QSize(10, 10));  // a resize lays out again, same picture size
  key(*w, Qt::Key_Home);
  EXPECT_EQ(w->gridDrawCount(), 2);
  EXPECT_EQ(countColour(w->rightPicture().image(), kUfofNewcastleSpoke), 0);
  EXPECT_TRUE(p.dialogs.shown().isEmpty());
}

// A test recorded on a desktop scaled by 2 holds its points in the monitor's own pixels
// (a 1920 x 1080 monitor, its court 1080 pixels high); the results window, laid out in the
// desktop's 960 x 540 pixels, draws it as it draws the same test recorded on an unscaled
// 960 x 540 screen, whose points are half as far out.
TEST_F(UfofWindowTest, ATestOfAScaledDesktopDrawsAsTheSameTestOfAnUnscaledOne) {
  loadTests({"FF", "NC"});
  const VArray3<int> deviceRight = p.state.UFOFRightPoints, deviceLeft = p.state.UFOFLeftPoints;
  auto picturesOn = [&](double ratio) {
    SharedState& s = p.state;
    p.screen.size = QSize(960, 540);
    p.screen.ratio = ratio;
    RSZForm(s, p.screen);
    for (int t = 0; t < 2; ++t)
      for (int slot = 1; slot <= 24; ++slot)
        for (int c = 1; c <= 2; ++c) {
          const int right = deviceRight.get(slot, c, t) / 2 * 2, left = deviceLeft.get(slot, c, t) / 2 * 2;
          s.UFOFRightPoints.set(ratio == 2 ? right : right / 2, slot, c, t);
          s.UFOFLeftPoints.set(ratio == 2 ? left : left / 2, slot, c, t);
        }
    s.ShownTestIndex = 1;
    auto w = open();
    QList<QImage> pictures{w->rightPicture().image(), w->leftPicture().image()};
    key(*w, Qt::Key_PageUp);
    pictures << w->rightPicture().image() << w->leftPicture().image();
    return pictures;
  };
  const QList<QImage> unscaled = picturesOn(1), scaled = picturesOn(2);
  ASSERT_EQ(scaled.size(), 4);
  EXPECT_GT(countColour(unscaled[0], kUfofNewcastleSpoke), 100);
  EXPECT_GT(countColour(unscaled[2], kUfofFullFieldOutline), 100);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(scaled[i], unscaled[i]) << "picture " << i;
}

TEST_F(UfofWindowTest, HeaderNamesTheShownTestByItsPosition) {
  loadTests({"FF", "NC", "FF"});
  SharedState& s = p.state;
  s.TestInfo.Number[1] = QStringLiteral("5");  // typed number differs from the position
  s.TestInfo.Param[1] = QStringLiteral("255");
  s.ShownTestIndex = 1;
  s.EncodedViewLabel.clear();
  auto w = open();
  EXPECT_EQ(label(*w, "Label3"), QStringLiteral("PATIENT NAME: "));
  EXPECT_EQ(label(*w, "Label4"), QStringLiteral("Una Field"));
  EXPECT_EQ(label(*w, "Label7"), QStringLiteral("FILE NO:          UF100"));
  EXPECT_EQ(label(*w, "Label5"), QStringLiteral("DOB:               07-08-1965"));
  EXPECT_EQ(label(*w, "Label6"), QStringLiteral("SEX:                F"));
  EXPECT_EQ(label(*w, "Label8"), QStringLiteral("EXAMINER:       Examiner 2"));
  EXPECT_EQ(label(*w, "Label12"), QStringLiteral("File Name:    UF100.uff"));
  EXPECT_EQ(label(*w, "Label11_0"), QStringLiteral("Test No:        2/ 3"));
  EXPECT_EQ(label(*w, "Label10"), QStringLiteral("DATE:           11 - 06 - 2026"));
  EXPECT_EQ(label(*w, "Label9"), QStringLiteral("Test Time:    8.15    Minutes"));
  EXPECT_EQ(label(*w, "Label15"), QStringLiteral("Type:   Newcastle Test"));
  EXPECT_EQ(label(*w, "Label14"), QStringLiteral("Target Colour:       Red"));
  EXPECT_EQ(label(*w, "Label2"), QStringLiteral("City Eye Clinic"));
  EXPECT_EQ(w->findChild<QLineEdit*>("Text2")->text(), QStringLiteral("NASAL"));

  // No file name yet: the line stays empty.
  s.TestFileName.clear();
  key(*w, Qt::Key_Home);
  EXPECT_EQ(label(*w, "Label12"), QString());
  EXPECT_EQ(label(*w, "Label15"), QStringLiteral("Type:   Full Field Test"));
  EXPECT_EQ(label(*w, "Label14"), QStringLiteral("Target Colour:       White"));
}

TEST(UfofHeaderTexts, ColourAndTypeNames) {
  const std::pair<const char*, const char*> colours[] = {
      {"16777215", "White"}, {"255", "Red"}, {"65280", "Green"}, {" 255", "Red"}, {"0", "Non-white"},
      {"12345", "Non-white"}, {"", "Not recorded"}, {"abc", "Not recorded"}};
  for (const auto& [param, name] : colours) EXPECT_EQ(ufofColourName(QString::fromLatin1(param)), QString::fromLatin1(name)) << param;
  EXPECT_EQ(ufofTypeName(QStringLiteral("FF")), QStringLiteral("Full Field Test"));
  EXPECT_EQ(ufofTypeName(QStringLiteral("NC")), QStringLiteral("Newcastle Test"));
  EXPECT_EQ(ufofTypeName(QString()), QStringLiteral("Not recorded"));
}

TEST_F(UfofWindowTest, TheTestingTimeIsStampedOnceAtTheFirstShowingAfterTheTest) {
  loadTests({"FF", "FF"});
  p.clock.setSeconds(36000);
  startNewTest(p.clock.secondsSinceMidnight());
  // A note edited on an earlier test meanwhile does not stamp the unfinished test.
  p.state.FieldUnsaved = 1;
  p.state.ShownTestIndex = 0;
  open()->close();
  p.app.runPosted();
  EXPECT_EQ(p.state.TestInfo.Minutes[2], QString());

  p.clock.setSeconds(36750);
  finishNewTest(QStringLiteral("FF"));
  {
    auto w = open();
    EXPECT_EQ(p.state.TestInfo.Minutes[2], QStringLiteral("12.50"));
    EXPECT_EQ(p.state.TestStartSec, 0);
    EXPECT_EQ(label(*w, "Label11_0"), QStringLiteral("Test No:        3/ 3"));
    EXPECT_EQ(label(*w, "Label9"), QStringLiteral("Test Time:    12.50    Minutes"));
  }
  p.clock.setSeconds(37200);
  auto again = open();
  EXPECT_EQ(p.state.TestInfo.Minutes[2], QStringLiteral("12.50"));
}

TEST_F(UfofWindowTest, MovesStopAtTheIncompleteNewestTest) {
  loadTests({"FF", "NC"});
  startNewTest(36000);
  SharedState& s = p.state;
  s.ShownTestIndex = 1;  // as mainB leaves it while the newest test is pending
  auto w = open();
  // Page Down from test 2: refused, test 2 stays.
  key(*w, Qt::Key_PageDown);
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Please perform both eyes test no   3"));
  EXPECT_EQ(p.dialogs.last().title(), QStringLiteral("EVU - UFOF"));
  EXPECT_EQ(s.ShownTestIndex, 1);
  // Home, then Page Up on the first test.
  key(*w, Qt::Key_Home);
  EXPECT_EQ(s.ShownTestIndex, 0);
  key(*w, Qt::Key_PageUp);
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Test number 1 is displayed"));
  // End from test 1: the refusal, then test 2.
  key(*w, Qt::Key_End);
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Please perform both eyes test no   3"));
  EXPECT_EQ(s.ShownTestIndex, 1);
  EXPECT_EQ(label(*w, "Label11_0"), QStringLiteral("Test No:        2/ 3"));
  // Only the left eye missing.
  s.RightEyeDone = -1;
  key(*w, Qt::Key_PageDown);
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Please perform left test no   3"));

  // Insert shows any test, the incomplete one too: its pictures hold the grids alone.
  p.dialogs.type(QStringLiteral("3"));
  key(*w, Qt::Key_Insert);
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Enter the number of the test to diplay"));
  EXPECT_EQ(p.dialogs.last().title(), QStringLiteral("EVU -  UFOF"));
  EXPECT_EQ(s.ShownTestIndex, 2);
  EXPECT_EQ(countColour(w->rightPicture().image(), kUfofNewcastleSpoke), 0);
  EXPECT_EQ(countColour(w->rightPicture().image(), kUfofFullFieldOutline), 0);
  EXPECT_EQ(w->rightPictureNotice(), QString());
  key(*w, Qt::Key_PageDown);
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("The last test is displayed"));

  // Answers that name no whole test bring the box back; an empty one ends the key.
  p.dialogs.clear();
  for (const char* a : {"abc", "0", "-2", "4", "2.5", ""}) p.dialogs.type(QString::fromLatin1(a));
  key(*w, Qt::Key_Insert);
  EXPECT_EQ(p.dialogs.shown().size(), 6);
  EXPECT_EQ(s.ShownTestIndex, 2);
  p.dialogs.type(QStringLiteral(" 1 "));
  key(*w, Qt::Key_Insert);
  EXPECT_EQ(s.ShownTestIndex, 0);
  // Showing tests marks nothing unsaved.
  EXPECT_EQ(s.FieldUnsaved, 0);
}

TEST_F(UfofWindowTest, AShownIndexThatNamesNoTestShowsTheGridsAndSaysSo) {
  loadTests({"FF", "FF", "NC"});
  SharedState& s = p.state;
  s.ShownTestIndex = 5;
  auto w = open();
  EXPECT_EQ(w->rightPictureNotice(), QStringLiteral("There is no test no  6: tests held 3"));
  EXPECT_EQ(w->leftPictureNotice(), w->rightPictureNotice());
  EXPECT_EQ(countColour(w->rightPicture().image(), kUfofFullFieldOutline), 0);
  EXPECT_EQ(label(*w, "Label11_0"), QStringLiteral("Test No:        6/ 3"));
  // Typing a note there keeps it nowhere.
  w->findChild<QPlainTextEdit*>("Text1")->setPlainText(QStringLiteral("lost"));
  EXPECT_EQ(s.FieldUnsaved, 0);
  EXPECT_EQ(s.TestInfo.columns(), 3);
  // Page Up goes to the nearest test held.
  key(*w, Qt::Key_PageUp);
  EXPECT_EQ(s.ShownTestIndex, 2);
  EXPECT_EQ(w->rightPictureNotice(), QString());
  EXPECT_GT(countColour(w->rightPicture().image(), kUfofNewcastleSpoke), 300);

  // A test whose points the arrays do not hold: the grids, and the pictures say so.
  s.TestCount = 4;
  s.TestInfo.resize(4);
  s.TestInfo.Mode[3] = QStringLiteral("FF");
  s.ShownTestIndex = 3;
  w->RedrawTest();
  EXPECT_EQ(w->rightPictureNotice(), QStringLiteral("No points of this eye are held for this test"));
  EXPECT_EQ(countColour(w->rightPicture().image(), kUfofFullFieldOutline), 0);
  EXPECT_GT(countColour(w->rightPicture().image(), QColor(160, 0, 0)), 20);
}

TEST_F(UfofWindowTest, NotesBelongToTheShownTestAndMarkTheFileUnsaved) {
  loadTests({"FF", "FF"});
  SharedState& s = p.state;
  s.TestInfo.NoteA[0] = QStringLiteral("first\r\nline two");
  auto w = open();
  auto* comment = w->findChild<QPlainTextEdit*>("Text1");
  auto* diagnosis = w->findChild<QPlainTextEdit*>("Text5");
  EXPECT_EQ(s.FieldUnsaved, 0);
  diagnosis->setFocus();
  QTest::keyClicks(diagnosis, QStringLiteral("Constricted"));
  EXPECT_EQ(s.TestInfo.NoteB[1], QStringLiteral("Constricted"));
  EXPECT_EQ(s.FieldUnsaved, 1);
  // Page Up typed in a note box moves among the tests.
  QTest::keyClick(diagnosis, Qt::Key_PageUp);
  EXPECT_EQ(s.ShownTestIndex, 0);
  EXPECT_EQ(comment->toPlainText(), QStringLiteral("first\nline two"));
  EXPECT_EQ(diagnosis->toPlainText(), QString());
  EXPECT_EQ(s.TestInfo.NoteB[1], QStringLiteral("Constricted"));
}

TEST_F(UfofWindowTest, TheCloseBoxAsksAndYesClosesOnlyOnceTheFileIsSaved) {
  loadTests({"FF", "FF", "FF"});
  p.state.FieldUnsaved = 1;
  auto w = open();
  // The close box runs the exit with its question.
  p.dialogs.answer(MsgAnswer::Cancel);
  EXPECT_FALSE(w->close());
  p.app.runPosted();
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Would you like to save test no:  3"));
  EXPECT_EQ(p.dialogs.last().title(), QStringLiteral("EVU -  UFOF"));
  EXPECT_EQ(p.dialogs.last().message.buttons, MsgButtons::YesNoCancel);
  EXPECT_TRUE(w->isVisible());
  // Yes, then the save dialog closed without saving: the window stays.
  p.dialogs.answer(MsgAnswer::Yes);
  w->close();
  p.app.runPosted();
  EXPECT_TRUE(p.windows.openedModal("SaveBSV2"));
  p.windows.finish("SaveBSV2");
  p.app.runPosted();
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(p.windows.opened("mainB"));
  // Yes, and the file saved: the window closes and mainB shows.
  p.dialogs.answer(MsgAnswer::Yes);
  QTest::keyClick(exitButton(*w), Qt::Key_Escape);
  p.state.FieldUnsaved = 0;
  p.windows.finish("SaveBSV2");
  p.app.runPosted();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(p.windows.opened("mainB"));
}

TEST_F(UfofWindowTest, NoLeavesWithoutSavingAndNothingUnsavedLeavesAtOnce) {
  loadTests({"FF"});
  {
    auto w = open();
    // Escape on a picture does nothing; on the exit button it leaves.
    QTest::keyClick(w->findChild<QWidget*>("PicCourt"), Qt::Key_Escape);
    p.app.runPosted();
    EXPECT_TRUE(w->isVisible());
    QTest::keyClick(exitButton(*w), Qt::Key_Escape);
    p.app.runPosted();
    EXPECT_TRUE(p.dialogs.shown().isEmpty());
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->gridsDrawn());
    EXPECT_TRUE(p.windows.opened("mainB"));
  }
  p.windows.clear();
  p.state.FieldUnsaved = 1;
  auto w = open();
  p.dialogs.answer(MsgAnswer::No);
  QTest::mouseClick(exitButton(*w), Qt::LeftButton);
  p.app.runPosted();
  EXPECT_FALSE(w->isVisible());
  EXPECT_FALSE(p.windows.opened("SaveBSV2"));
  EXPECT_TRUE(p.windows.opened("mainB"));
  EXPECT_EQ(p.state.FieldUnsaved, 1);
}

TEST_F(UfofWindowTest, F10SavesEveryTestEvenWithTheNewestUnfinished) {
  WindowFactoryTable table;
  registerFileDialogs(table);
  p.windows.useRealWindows(p.ctx, table);
  loadTests({"FF", "NC"});
  startNewTest(36000);
  p.state.ShownTestIndex = 1;
  auto w = open();
  key(*w, Qt::Key_F10);
  QWidget* save = p.windows.find(QStringLiteral("SaveBSV2"));
  ASSERT_NE(save, nullptr);
  QTest::mouseClick(save->findChild<QPushButton*>("Command1"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(p.dialogs.sawText(QStringLiteral("File is saved "))) << p.dialogs.texts().join("|").toStdString();
  QFile f(testFilePath(p.ctx, QStringLiteral("UF100.uff")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const auto plain = DecipherTestFile(f.readAll(), testFileKey(p.ctx));
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->count("\r\n"), 5 + 105 * 3);
  EXPECT_EQ(label(*w, "Label12"), QStringLiteral("File Name:    UF100.uff"));
}

TEST_F(UfofWindowTest, HelpAndPrinting) {
  loadTests({"FF"});
  auto w = open();
  p.state.LineBreak = QStringLiteral("\r");
  key(*w, Qt::Key_F1);
  EXPECT_EQ(p.dialogs.last().title(), QStringLiteral("EVU - UFOF"));
  EXPECT_EQ(p.dialogs.last().text(), ufofHelpLines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
  EXPECT_EQ(p.state.LineBreak, QStringLiteral("\r\n"));

  // F9: the print window captures this window without the exit button and the hint.
  key(*w, Qt::Key_F9);
  EXPECT_TRUE(p.windows.openedModal("SPrinter"));
  EXPECT_FALSE(exitButton(*w)->isVisible());
  EXPECT_FALSE(w->findChild<QLabel*>("Label1_0")->isVisible());
  EXPECT_EQ(p.state.TestKind, QStringLiteral("UFF"));
  p.windows.finish("SPrinter");
  EXPECT_TRUE(exitButton(*w)->isVisible());
  EXPECT_TRUE(w->findChild<QLabel*>("Label1_0")->isVisible());
}

}  // namespace
}  // namespace evu::test
