// The deviation results reached as the examiner reaches them: the chart-and-deviation
// menu, Old Patients, the patient's deviation file loaded in the file manager, View
// Tests; then a move, a print through the print window, a note saved, and back to the
// menu.
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

#include "chart_results/examination_fixture.h"
#include "deviation_test/deviation_fixture.h"
#include "deviation_test/deviation_results_window.h"
#include "platform/printing.h"

namespace evu::test {
namespace {

// Drives the deviation results through the real windows on the examination fixture, in the order
// an examiner would. A two-test file is written, the shared state is cleared, and the file is
// loaded back through the file manager, so the results window sees only what the file holds. Each
// window is reached from the one before, and settle() runs after every step so that a newly opened
// window exists before it is looked up by name. One results window is kept throughout: moving,
// printing and saving redraw it in place, and only Escape closes it.
class DeviationFlow : public ExaminationFixture {};

TEST_F(DeviationFlow, ALoadedDeviationFileIsViewedMovedPrintedAndLeft) {
  SharedState& s = p.state;
  s.PatientName = QStringLiteral("Ann Example");
  s.DateOfBirth = QStringLiteral("03-04-1971");
  s.Sex = QStringLiteral("F");
  s.FileNumber = QStringLiteral("A1234");
  // 100/45 prism dioptres per degree, about 2.22.
  s.PdPerDeg = 100.0f / 45.0f;
  // -1 is the prism-dioptre view; F7 toggles it to 0, degrees.
  s.DeviationViewInPd = -1;
  DeviationTestData first = sampleDeviationTest(0), second = sampleDeviationTest(1);
  second.grid = QStringLiteral("ZC");
  // Position 0 of the second test: the signs pick the direction words and the sizes are shown
  // unsigned, so H -12, V 3, T -2 read as 12 ESO, 3 Hypo, 2 ICT.
  second.right[0] = {-12, 3, -2};
  second.left[3] = {4, 500, 0};
  writeDeviationFile(p.ctx, {first, second}, QStringLiteral("A1234.trn"));
  ASSERT_FALSE(HasFatalFailure());
  // Emptied so that everything the results show must come from the file loaded below.
  ClearData(s);
  s.TestKind = QStringLiteral("Torsion");

  p.windows.open(QStringLiteral("mainA"));
  settle();
  click(buttonByText(window("mainA"), QStringLiteral("&Old Patients")));
  settle();
  QWidget* fm = window("FileManager");
  ASSERT_NE(fm, nullptr);
  auto* files = fm->findChild<QListWidget*>();
  const auto found = files->findItems(QStringLiteral("A1234.trn"), Qt::MatchFixedString);
  ASSERT_EQ(found.size(), 1);
  files->setCurrentItem(found.first());
  click(fm->findChild<QPushButton*>("Command1"));
  settle();
  // Loading the file sets the test count, and the results open on the newest test, 2/2.
  ASSERT_EQ(s.TestCount, 2);

  click(window("mainA")->findChild<QAbstractButton*>("Option3D1"));  // View Tests
  settle();
  auto* w = qobject_cast<DeviationResultsWindow*>(window("DTorsion7"));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->findChild<QLabel*>("Label11_0")->text(), QStringLiteral("Test No:        2/ 2"));
  EXPECT_EQ(w->findChild<QLabel*>("Label12")->text(), QStringLiteral("File Name:     A1234.trn"));
  // The circular charts of test 2.
  EXPECT_EQ(w->rightEyeBox()->textList().mid(0, 3), QStringList({" 12  ESO", " 3  Hypo", " 2  ICT"}));
  EXPECT_EQ(w->leftEyeBox()->textList().mid(9, 1), QStringList({"SKP"}));
  EXPECT_EQ(s.GazeAngleDeg, 20);

  // With two tests, PageUp from index 1 reaches index 0, test 1.
  QTest::keyClick(w->findChild<QPushButton*>("Command3D1"), Qt::Key_PageUp);
  EXPECT_EQ(s.ShownTestIndex, 0);
  EXPECT_EQ(window("DTorsion7"), w);  // redrawn in place

  // F9: the print window captures this window without its exit button and hint.
  QTest::keyClick(w->findChild<QPushButton*>("Command3D1"), Qt::Key_F9);
  settle();
  QWidget* printer = window("SPrinter");
  ASSERT_NE(printer, nullptr);
  auto* printers = printer->findChild<QListWidget*>("List1");
  printers->setCurrentItem(printers->findItems(QString::fromLatin1(kPdfPrinterName), Qt::MatchExactly).first());
  click(printer->findChild<QPushButton*>("cmdPrint"));
  settle();
  ASSERT_EQ(p.printers.pages.size(), 1);
  const QImage page = p.printers.pages.first().picture;
  // The captured page holds the window inside its frame, one pixel in from the left and the bottom
  // edge, so child geometry is offset from there.
  const QPoint origin(1, page.height() - w->height() - 1);  // the window inside its frame
  auto shownAt = [&](const char* name) {
    const QWidget* c = w->findChild<QWidget*>(name);
    return page.pixelColor(origin + c->geometry().center());
  };
  // The exit button and the hint are hidden while the page is captured, so their centres print
  // white.
  EXPECT_EQ(shownAt("Command3D1"), QColor(Qt::white));
  EXPECT_EQ(shownAt("Label1_0"), QColor(Qt::white));
  // They are shown again once printing ends.
  EXPECT_TRUE(w->findChild<QWidget*>("Command3D1")->isVisible());
  EXPECT_TRUE(w->findChild<QWidget*>("Label1_0")->isVisible());
  EXPECT_EQ(s.TestKind, QStringLiteral("Torsion"));

  // A note on test 1, saved with F10 through the save dialog.
  w->findChild<QPlainTextEdit*>("Text1")->setPlainText(QStringLiteral("Reviewed"));
  // An edit typed into the note box marks the chart unsaved.
  EXPECT_EQ(s.ChartUnsaved, 1);
  QTest::keyClick(w->findChild<QPushButton*>("Command3D1"), Qt::Key_F10);
  settle();
  QWidget* save = window("SaveTorsion");
  ASSERT_NE(save, nullptr);
  click(save->findChild<QPushButton*>("Command1"));
  settle();
  EXPECT_TRUE(p.dialogs.sawText(kFileSavedNotice));
  EXPECT_EQ(s.ChartUnsaved, 0);
  EXPECT_EQ(window("DTorsion7"), w);
  {
    FakePlatform q;
    // A separate platform reads the saved file as a fresh program would. RightHvt.get takes
    // position, test and reading, so (0, 1, 1) is H at position 0 of test 2.
    ASSERT_TRUE(loadTestFile(TestFileKind::Deviation, q.ctx, p.path(QStringLiteral("Testfiles/A1234.trn"))).ok);
    EXPECT_EQ(q.state.TestInfo.NoteA.value(0), QStringLiteral("Reviewed"));
    EXPECT_EQ(q.state.RightHvt.get(0, 1, 1), -12);
  }

  // Nothing is unsaved after the save, so Escape closes the window without the save question.
  QTest::keyClick(w->findChild<QPushButton*>("Command3D1"), Qt::Key_Escape);
  settle();
  EXPECT_EQ(window("DTorsion7"), nullptr);
  ASSERT_NE(window("mainA"), nullptr);
  EXPECT_TRUE(window("mainA")->isVisible());
}

}  // namespace
}  // namespace evu::test
