// The deviation results window: layout, the test-data panel and the test-time stamp,
// the keys (help, moves, Insert, the unit view, print, save), the notes, leaving with
// the save question, and redrawing in place over the kept grids.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <map>
#include <memory>

#include "deviation_test/deviation_fixture.h"
#include "deviation_test/deviation_results_window.h"
#include "records/testfile_text.h"

namespace evu::test {
namespace {

class DeviationWindowTest : public DeviationFixture {
 protected:
  std::unique_ptr<DeviationResultsWindow> open() {
    auto w = std::make_unique<DeviationResultsWindow>(p.ctx);
    w->show();
    return w;
  }
  static QString label(const QWidget& w, const char* name) {
    auto* l = w.findChild<QLabel*>(name);
    return l ? l->text() : QStringLiteral("<none>");
  }
  static QPushButton* exitButton(const QWidget& w) { return w.findChild<QPushButton*>("Command3D1"); }
  static QStringList texts(const ChartPicture* box) { return box->textList(); }
};

TEST_F(DeviationWindowTest, LaysOutTwoSquareBoxesWithNasalBetween) {
  loadSampleTests(1);
  auto w = open();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Velmo EVU - Torsion and Deviation Measurements"));
  EXPECT_EQ(w->height(), 875);
  EXPECT_EQ(w->width(), 1172);
  // Each chart box is 540 square, starting at x 20 and x 590.
  EXPECT_EQ(w->rightEyeBox()->geometry(), QRect(20, 15, 540, 540));
  EXPECT_EQ(w->leftEyeBox()->geometry(), QRect(590, 15, 540, 540));
  // Each panel is 10 pixels wider than its box on every side: 560 square from x 10 and x 580.
  EXPECT_EQ(w->findChild<QFrame*>("SSPanel1")->geometry(), QRect(10, 5, 560, 560));
  EXPECT_EQ(w->findChild<QFrame*>("SSPanel2")->geometry(), QRect(580, 5, 560, 560));
  auto* nasal = w->findChild<QLineEdit*>("Text2");
  EXPECT_EQ(nasal->text(), QStringLiteral("NASAL"));
  // The NASAL field reaches past the right-eye box edge at 560 and starts before the left-eye box
  // edge at 590, so it lies between the two charts.
  EXPECT_GT(nasal->x(), 560 - nasal->width());
  EXPECT_LT(nasal->x(), 590);
  auto* right = w->findChild<QLabel*>("Text4");
  EXPECT_EQ(right->text(), QStringLiteral("RIGHT EYE - Fixing OS"));
  // Centred under the box at 20 + 540/2 = 290, and one label height below the box bottom at 15 +
  // 540.
  EXPECT_NEAR(right->geometry().center().x(), 20 + 270, 1);
  EXPECT_EQ(right->y(), 15 + 540 + right->height());
  EXPECT_EQ(label(*w, "Text3"), QStringLiteral("LEFT EYE - Fixing OD"));
}

TEST_F(DeviationWindowTest, PanelShowsTheLoadedTest) {
  loadSampleTests(3);
  SharedState& s = p.state;
  // Index 1 is the second of three tests, so the label reads 2/ 3.
  s.ShownTestIndex = 1;
  // The CRLF stored in the note shows as a plain newline in the box.
  s.TestInfo.NoteA[1] = QStringLiteral("first\r\nsecond");
  s.TestInfo.NoteB[1] = QStringLiteral("Right SO palsy");
  auto w = open();
  EXPECT_EQ(label(*w, "Label3"), QStringLiteral("PATIENT NAME: "));
  EXPECT_EQ(label(*w, "Label4"), QStringLiteral("Ann Example"));
  EXPECT_EQ(label(*w, "Label7"), QStringLiteral("FILE NO:        A1234"));
  EXPECT_EQ(label(*w, "Label11_0"), QStringLiteral("Test No:        2/ 3"));
  EXPECT_EQ(label(*w, "Label5"), QStringLiteral("DOB:             03-04-1971"));
  EXPECT_EQ(label(*w, "Label10"), QStringLiteral("DATE:           11 - 05 - 2026"));
  EXPECT_EQ(label(*w, "Label6"), QStringLiteral("SEX:              F"));
  EXPECT_EQ(label(*w, "Label9"), QStringLiteral("Test Time:    5.50    Minutes"));
  EXPECT_EQ(label(*w, "Label8"), QStringLiteral("EXAMINER:     Examiner 2"));
  EXPECT_EQ(label(*w, "Label15"), QStringLiteral("Units:            Prism Diopters"));
  EXPECT_EQ(label(*w, "Label12"), QStringLiteral("File Name:     A1234.trn"));
  EXPECT_EQ(label(*w, "Label14"), QStringLiteral("Degrees away from PPN:   20"));
  EXPECT_EQ(label(*w, "Label2"), QStringLiteral("City Eye Clinic"));
  EXPECT_EQ(w->findChild<QPlainTextEdit*>("Text1")->toPlainText(), QStringLiteral("first\nsecond"));
  EXPECT_EQ(w->findChild<QPlainTextEdit*>("Text5")->toPlainText(), QStringLiteral("Right SO palsy"));
  EXPECT_EQ(s.ChartUnsaved, 0);  // filling the notes is no edit
  EXPECT_EQ(s.GazeAngleDeg, 20);
  // The right eye in the left box, the left eye in the right box.
  const EyeReadings right = eyeReadings(s, true, 1);
  EXPECT_EQ(texts(w->rightEyeBox()).mid(0, 3), readoutLines(right[0], true, false, s.PdPerDeg));
  EXPECT_EQ(texts(w->leftEyeBox()).mid(0, 3), readoutLines(eyeReadings(s, false, 1)[0], false, false, s.PdPerDeg));
  // No file name until the patient has one.
  s.TestFileName.clear();
  w->redrawResults();
  EXPECT_EQ(label(*w, "Label12"), QString());
}

// A test file's gaze angle is taken as the test screen takes one: 15, 20, 25 or 30 in
// whole degrees, anything else 20; the charts are those drawn at that angle.
TEST_F(DeviationWindowTest, GazeAngleOfATestFileIsOneTheTestScreenOffers) {
  struct Case { const char* param; int angle; };
  // Rounded to whole degrees, 24.6 gives 25 and 30.0 gives 30. 22.5 and 17 fall between the
  // offered angles and give 20, as do negatives, 0, 1, 45, 89, an empty or non-numeric text, and
  // 1E30.
  const Case cases[] = {{" 15", 15}, {" 20", 20}, {" 25", 25}, {" 30", 30}, {"25", 25},   {"30.0", 30},
                        {"24.6", 25}, {"22.5", 20}, {"17", 20},  {"-20", 20}, {"-25", 20}, {"89", 20},
                        {"45", 20},  {"0", 20},    {"1", 20},   {"", 20},    {"abc", 20}, {"1E30", 20}};
  QVector<DeviationTestData> tests;
  for (const Case& c : cases) {
    DeviationTestData t = sampleDeviationTest(0);
    t.param = QString::fromLatin1(c.param);
    tests.append(t);
  }
  loadDeviationFile(tests);
  SharedState& s = p.state;
  // Filled by the first four cases, one for each offered angle. Every later case must draw charts
  // pixel-equal to those of the case with its angle.
  std::map<int, std::pair<QImage, QImage>> drawnAt;  // the charts of the first four tests
  for (int i = 0; i < int(std::size(cases)); ++i) {
    const Case& c = cases[i];
    ASSERT_EQ(s.TestInfo.Param[i], QString::fromLatin1(c.param));
    // Zeroed so the check below proves that opening the window sets the angle.
    s.GazeAngleDeg = 0;
    s.ShownTestIndex = i;
    auto w = open();
    EXPECT_EQ(s.GazeAngleDeg, c.angle) << c.param;
    // Copied so the images outlive the window, which is destroyed at the end of each pass.
    const std::pair<QImage, QImage> charts{w->rightEyeBox()->image().copy(), w->leftEyeBox()->image().copy()};
    if (i < 4) {
      drawnAt[c.angle] = charts;
      continue;
    }
    EXPECT_TRUE(charts.first == drawnAt[c.angle].first) << c.param;
    EXPECT_TRUE(charts.second == drawnAt[c.angle].second) << c.param;
  }
}

TEST_F(DeviationWindowTest, TestTimeIsStampedOnceOnACompleteNewestTest) {
  loadSampleTests(1);
  SharedState& s = p.state;
  // Started at 23:58:00, shown at 00:04:00: six minutes, never negative.
  p.clock.setSeconds(86280);
  // Begins test 2 with both eyes done, so the newest test is complete.
  startDeviationTest(true, true);
  s.ShownTestIndex = 1;
  s.ChartUnsaved = 1;
  p.clock.setSeconds(240);
  auto w = open();
  EXPECT_EQ(s.TestInfo.Minutes[1], QStringLiteral("6.00"));
  EXPECT_EQ(label(*w, "Label9"), QStringLiteral("Test Time:    6.00    Minutes"));
  // The start time is cleared once the stamp is written.
  EXPECT_EQ(s.TestStartSec, 0);
  // Later showings stamp nothing.
  p.clock.setSeconds(900);
  QTest::keyClick(exitButton(*w), Qt::Key_Home);
  QTest::keyClick(exitButton(*w), Qt::Key_End);
  EXPECT_EQ(s.TestInfo.Minutes[1], QStringLiteral("6.00"));

  // A newest test whose left eye is still open is not stamped: its start waits.
  startDeviationTest(true, false);
  s.ChartUnsaved = 1;
  const double started = s.TestStartSec;
  w->redrawResults();
  // Index 2 gets no stamp, and its start time is kept for later.
  EXPECT_EQ(s.TestInfo.Minutes[2], QString());
  EXPECT_EQ(s.TestStartSec, started);
}

TEST_F(DeviationWindowTest, KeysMoveAmongTestsAndRedrawInPlace) {
  loadSampleTests(3);
  SharedState& s = p.state;
  auto w = open();
  // Without a chosen index the window opens on the newest test, index 2 of 3.
  ASSERT_EQ(s.ShownTestIndex, 2);
  const QStringList newest = texts(w->rightEyeBox());
  QTest::keyClick(exitButton(*w), Qt::Key_PageUp);
  EXPECT_EQ(s.ShownTestIndex, 1);
  EXPECT_EQ(label(*w, "Label11_0"), QStringLiteral("Test No:        2/ 3"));
  EXPECT_NE(texts(w->rightEyeBox()), newest);
  // The keys act from the note boxes and the chart boxes too.
  QTest::keyClick(w->findChild<QPlainTextEdit*>("Text5"), Qt::Key_Home);
  EXPECT_EQ(s.ShownTestIndex, 0);
  // PageUp at index 0 stays put and reports that test 1 is already shown.
  QTest::keyClick(w->rightEyeBox(), Qt::Key_PageUp);
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Test number 1 is displayed"));
  EXPECT_EQ(p.dialogs.last().title(), QStringLiteral("EVU - Torsion"));
  QTest::keyClick(w->leftEyeBox(), Qt::Key_End);
  EXPECT_EQ(s.ShownTestIndex, 2);
  EXPECT_EQ(texts(w->rightEyeBox()), newest);
  QTest::keyClick(exitButton(*w), Qt::Key_PageDown);
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("The last test is displayed"));
  // No window was opened for a move.
  EXPECT_TRUE(p.windows.calls().isEmpty());
  EXPECT_TRUE(w->isVisible());
}

TEST_F(DeviationWindowTest, NavigationTable) {
  struct Case {
    const char* name;
    // An incomplete newest test is begun as test tests + 1 after the complete ones.
    int tests;  // complete tests loaded; one more is begun when an eye is missing
    bool rightDone, leftDone;
    int shown;
    int key;
    QString message;
    int shownAfter;
  };
  const QString first = "Test number 1 is displayed", last = "The last test is displayed";
  const Case cases[] = {
      {"one test, up", 1, true, true, 0, Qt::Key_PageUp, first, 0},
      {"one test, home", 1, true, true, 0, Qt::Key_Home, first, 0},
      {"one test, down", 1, true, true, 0, Qt::Key_PageDown, last, 0},
      {"one test, end", 1, true, true, 0, Qt::Key_End, last, 0},
      {"down", 3, true, true, 0, Qt::Key_PageDown, {}, 1},
      {"end", 3, true, true, 0, Qt::Key_End, {}, 2},
      {"up", 3, true, true, 2, Qt::Key_PageUp, {}, 1},
      {"home", 3, true, true, 2, Qt::Key_Home, {}, 0},
      {"left missing, down from 2", 2, true, false, 1, Qt::Key_PageDown, "Please perform left test no   3", 1},
      {"left missing, end from 2", 2, true, false, 1, Qt::Key_End, "Please perform left test no   3", 1},
      {"left missing, end from 1", 2, true, false, 0, Qt::Key_End, "Please perform left test no   3", 1},
      {"right missing, down from 2", 2, false, true, 1, Qt::Key_PageDown, "Please perform right test no   3", 1},
      {"both missing, end from 1", 2, false, false, 0, Qt::Key_End, "Please perform both eyes test no   3", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p.dialogs.clear();
    loadSampleTests(c.tests);
    // Adds test 3 with whichever eye is missing; any move that would reach it is refused with a
    // message naming that eye.
    if (!c.rightDone || !c.leftDone) startDeviationTest(c.rightDone, c.leftDone);
    p.state.ShownTestIndex = c.shown;
    auto w = open();
    QTest::keyClick(exitButton(*w), static_cast<Qt::Key>(c.key));
    EXPECT_EQ(p.dialogs.last().text(), c.message);
    EXPECT_EQ(p.state.ShownTestIndex, c.shownAfter);
    // countText supplies the leading space seen in the label, as in "Test No:        2/ 3".
    EXPECT_EQ(label(*w, "Label11_0"),
              QStringLiteral("Test No:       ") + countText(c.shownAfter + 1) + "/" + countText(p.state.TestCount));
  }
}

TEST_F(DeviationWindowTest, NewestTestMissingAnEyeIsRefused) {
  loadSampleTests(2);
  SharedState& s = p.state;
  startDeviationTest(true, false);  // test 3: the screen closed during the left eye
  s.ShownTestIndex = 1;
  auto w = open();
  QTest::keyClick(exitButton(*w), Qt::Key_PageDown);
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Please perform left test no   3"));
  EXPECT_EQ(s.ShownTestIndex, 1);
  QTest::keyClick(exitButton(*w), Qt::Key_Home);
  QTest::keyClick(exitButton(*w), Qt::Key_End);
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Please perform left test no   3"));
  EXPECT_EQ(s.ShownTestIndex, 1);

  // Insert: whole test numbers from 1 to 3 only; "3" names the test not yet run.
  p.dialogs.clear();
  // Six answers are queued. The prompt is shown once for each answer, six in all, and the refusal
  // for test 3 makes the seventh dialog. So 2.5, 0.4, abc, 4 and 0 are each met by the prompt
  // again, with no message of their own.
  for (const char* answer : {"2.5", "0.4", "abc", "4", "0", "3"}) p.dialogs.type(answer);
  QTest::keyClick(exitButton(*w), Qt::Key_Insert);
  ASSERT_EQ(p.dialogs.shown().size(), 7);
  EXPECT_EQ(p.dialogs.shown()[0].text(), QStringLiteral("Enter the number of the test to diplay"));
  EXPECT_EQ(p.dialogs.shown()[0].title(), QStringLiteral("EVU - Torsion"));
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Please perform left test no   3"));
  EXPECT_EQ(s.ShownTestIndex, 1);
  // "1" is a complete test and selects index 0.
  p.dialogs.type("1");
  QTest::keyClick(exitButton(*w), Qt::Key_Insert);
  EXPECT_EQ(s.ShownTestIndex, 0);
  // An empty answer or Cancel keeps the shown test.
  p.dialogs.type("");
  QTest::keyClick(exitButton(*w), Qt::Key_Insert);
  // The second press has no answer typed, which is the Cancel case.
  QTest::keyClick(exitButton(*w), Qt::Key_Insert);
  EXPECT_EQ(s.ShownTestIndex, 0);

  // Saving waits for the test to be complete.
  QTest::keyClick(exitButton(*w), Qt::Key_F10);
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Before saving your file please complete test no   3"));
  EXPECT_FALSE(p.windows.opened("SaveTorsion"));
}

TEST_F(DeviationWindowTest, F7SwitchesUnitsInPlaceFromTheBoxesAsDesigned) {
  DeviationTestData circular = sampleDeviationTest(0), curved = sampleDeviationTest(1);
  // The circular test comes first, so the curved chart is drawn after it.
  circular.grid = QStringLiteral("ZC");
  curved.right[4] = {30, -10, 5};
  loadDeviationFile({circular, curved});
  SharedState& s = p.state;
  s.ShownTestIndex = 0;
  auto w = open();
  QTest::keyClick(exitButton(*w), Qt::Key_PageDown);  // curved after circular
  // In the prism view, the curved chart's marks keep the fill left by the circular chart drawn
  // before; after F7 they are black.
  EXPECT_EQ(w->curvedMarkFill(true), kCircularGridColour);  // the fill the circular chart left
  EXPECT_EQ(w->curvedMarkFill(false), kCircularGridColour);
  EXPECT_EQ(texts(w->rightEyeBox()).mid(12, 3), QStringList({" 30  EXO", " 10  Hyper", " 5  ECT"}));

  QTest::keyClick(exitButton(*w), Qt::Key_F7);
  EXPECT_EQ(s.DeviationViewInPd, 0);
  EXPECT_EQ(s.ShownTestIndex, 1);
  EXPECT_EQ(label(*w, "Label15"), QStringLiteral("Units:            Degress"));
  // 30 and 10 prism dioptres at 100/45 per degree are 13.5 and 4.5 degrees, shown as 13 and 4.
  // Torsion is already in degrees and stays 5.
  EXPECT_EQ(texts(w->rightEyeBox()).mid(12, 3), QStringList({" 13  EXO", " 4  Hyper", " 5  ECT"}));
  EXPECT_EQ(w->curvedMarkFill(true), QColor(Qt::black));
  // F7 redraws the open window rather than opening a new one.
  EXPECT_TRUE(p.windows.calls().isEmpty());  // not reopened
  QTest::keyClick(exitButton(*w), Qt::Key_F7);
  // A second F7 returns to -1, prism dioptres.
  EXPECT_EQ(s.DeviationViewInPd, -1);
  EXPECT_EQ(label(*w, "Label15"), QStringLiteral("Units:            Prism Diopters"));
}

// A file damaged on disk or edited by hand: H, V and T readings far below the int range
// (-1E+30, and -3.5E+38, beyond even single precision) load as the lowest int. Both
// views show them as the largest size, never a negative one.
TEST_F(DeviationWindowTest, ReadingsFarBelowTheIntRangeShowTheLargestSizeNeverANegativeOne) {
  DeviationTestData t = sampleDeviationTest(0);
  // Marks the writer stores, replaced in the file.
  t.right[4] = {4241, 4242, 4243};
  t.left[0] = {4244, 4245, 4246};
  // The lambda edits the written file bytes before they are loaded.
  loadDeviationFile({t}, QStringLiteral("A1234.trn"), [](QByteArray& plain) {
    for (int mark = 4241; mark <= 4246; ++mark) {
      const auto quoted = [](const QByteArray& number) {
        return "\"" + ScaledNumber(QString::fromLatin1(number)) + "\"";
      };
      // The stored form of each mark is " 4241" and so on, passed through ScaledNumber and quoted.
      // It must occur exactly once, so the replacement touches one field only.
      const QByteArray from = quoted(QByteArray(" ") + QByteArray::number(mark));
      ASSERT_EQ(plain.count(from), 1) << mark;
      // Odd marks become -1E+30 and even marks -3.5E+38.
      plain.replace(from, quoted(mark % 2 ? "-1E+30" : "-3.5E+38"));
    }
  });
  SharedState& s = p.state;
  for (int j = 1; j <= 3; ++j) {
    // All three readings, j = 1 to 3, of the right position 4 and the left position 0 in test 0.
    EXPECT_EQ(s.RightHvt.get(4, 0, j), INT32_MIN);
    EXPECT_EQ(s.LeftHvt.get(0, 0, j), INT32_MIN);
  }
  auto w = open();
  const auto damaged = [&](const char* size) {
    const QString n = QString::fromLatin1(size);
    return std::pair{QStringList({n + "  ESO", n + "  Hyper", n + "  ICT"}),
                     QStringList({n + "  EXO", n + "  Hyper", n + "  ICT"})};
  };
  const auto noNegativeSize = [](const QStringList& lines) {
    for (const QString& l : lines)
      if (l.trimmed().startsWith(QLatin1Char('-'))) return false;
    return true;
  };
  // Prism dioptres, then degrees (torsion is in degrees in both).
  const auto pd = damaged(" 2.147484E+09");
  EXPECT_EQ(texts(w->rightEyeBox()).mid(12, 3), pd.first);
  EXPECT_EQ(texts(w->leftEyeBox()).mid(0, 3), pd.second);
  EXPECT_TRUE(noNegativeSize(texts(w->rightEyeBox()) + texts(w->leftEyeBox())));
  QTest::keyClick(exitButton(*w), Qt::Key_F7);
  ASSERT_EQ(s.DeviationViewInPd, 0);
  // The H and V sizes divided by 100/45 give 2147483648 × 0.45 ≈ 9.663676E+08. Torsion keeps the
  // undivided size.
  auto degrees = damaged(" 9.663676E+08");
  degrees.first[2] = degrees.second[2] = QStringLiteral(" 2.147484E+09  ICT");
  EXPECT_EQ(texts(w->rightEyeBox()).mid(12, 3), degrees.first);
  EXPECT_EQ(texts(w->leftEyeBox()).mid(0, 3), degrees.second);
  EXPECT_TRUE(noNegativeSize(texts(w->rightEyeBox()) + texts(w->leftEyeBox())));
}

TEST_F(DeviationWindowTest, RedrawsOverTheKeptGridsGiveTheFullDrawingsPixels) {
  DeviationTestData t2 = sampleDeviationTest(2);
  t2.grid = QStringLiteral("ZC");
  loadDeviationFile({sampleDeviationTest(0), sampleDeviationTest(1), t2, sampleDeviationTest(3)});
  SharedState& s = p.state;
  s.ShownTestIndex = 1;
  auto w = open();
  const QImage first = w->leftEyeBox()->image().copy();
  const uchar* bits = w->leftEyeBox()->image().constBits();
  // The keys run from index 1: down to 2, down to 3, Home to 0, down back to 1, then F7 twice,
  // which returns to prism dioptres. The window ends where it began.
  for (int key : {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_PageDown, Qt::Key_F7, Qt::Key_F7})
    w->handleKey(key);
  ASSERT_EQ(s.ShownTestIndex, 1);
  EXPECT_EQ(w->leftEyeBox()->image(), first);
  // Each grid was drawn once; every redraw went into the boxes' own images.
  EXPECT_EQ(w->gridDrawCount(), 2);
  // Redraws reuse the box's own image buffer instead of allocating a new one.
  EXPECT_EQ(w->leftEyeBox()->image().constBits(), bits);
  // And what reaches the screen is the box's picture.
  QApplication::processEvents();
  // Converted to RGB32 so that only pixels are compared, not the image formats.
  EXPECT_EQ(w->leftEyeBox()->grab().toImage().convertToFormat(QImage::Format_RGB32), first);
}

TEST_F(DeviationWindowTest, NotesStoreTheirTextOnTheShownTest) {
  loadSampleTests(2);
  SharedState& s = p.state;
  s.ShownTestIndex = 0;
  auto w = open();
  auto* comment = w->findChild<QPlainTextEdit*>("Text1");
  auto* diagnosis = w->findChild<QPlainTextEdit*>("Text5");
  // Typing stores the note on the shown test, index 0, and marks the chart unsaved.
  QTest::keyClicks(comment, "Head tilt");
  EXPECT_EQ(s.TestInfo.NoteA[0], QStringLiteral("Head tilt"));
  EXPECT_EQ(s.ChartUnsaved, 1);
  QTest::keyClicks(diagnosis, "SO palsy");
  EXPECT_EQ(s.TestInfo.NoteB[0], QStringLiteral("SO palsy"));
  // Moving refills the boxes without marking; the note stays with its test.
  s.ChartUnsaved = 0;
  QTest::keyClick(exitButton(*w), Qt::Key_PageDown);
  // Test 2 has no comment, so the box is emptied.
  EXPECT_EQ(comment->toPlainText(), QString());
  EXPECT_EQ(s.ChartUnsaved, 0);
  QTest::keyClick(exitButton(*w), Qt::Key_PageUp);
  EXPECT_EQ(comment->toPlainText(), QStringLiteral("Head tilt"));
}

TEST_F(DeviationWindowTest, LeavingAsksToSaveUnsavedTests) {
  loadSampleTests(3);
  SharedState& s = p.state;
  s.ChartUnsaved = 1;
  auto w = open();
  // Escape in a chart box does nothing.
  QTest::keyClick(w->rightEyeBox(), Qt::Key_Escape);
  EXPECT_TRUE(p.dialogs.shown().isEmpty());
  // Cancel keeps the window.
  p.dialogs.answer(MsgAnswer::Cancel);
  QTest::keyClick(w->findChild<QPlainTextEdit*>("Text1"), Qt::Key_Escape);
  // The question names the shown newest test, number 3.
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Would you like to save test no:  3"));
  EXPECT_EQ(p.dialogs.last().title(), QStringLiteral("EVU - Torsion"));
  EXPECT_EQ(p.dialogs.last().message.buttons, MsgButtons::YesNoCancel);
  // Leaving is acted on in posted events, so they run before visibility is checked.
  p.app.runPosted();
  EXPECT_TRUE(w->isVisible());
  // The close box asks the same question.
  p.dialogs.answer(MsgAnswer::Cancel);
  w->close();
  p.app.runPosted();
  // The close box added one more question, two in all; Cancel kept the window open.
  EXPECT_EQ(p.dialogs.shown().size(), 2);
  EXPECT_TRUE(w->isVisible());
  // Yes: the save dialog first; the window goes, and mainA shows, once it has closed.
  p.dialogs.answer(MsgAnswer::Yes);
  QTest::mouseClick(exitButton(*w), Qt::LeftButton);
  // Yes opens the save dialog modally, and the window stays until that dialog finishes.
  EXPECT_TRUE(p.windows.openedModal("SaveTorsion"));
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(p.windows.opened("mainA"));
  p.windows.finish("SaveTorsion");
  p.app.runPosted();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(p.windows.opened("mainA"));
}

TEST_F(DeviationWindowTest, LeavingWithChangesThatCannotBeSavedWarns) {
  loadSampleTests(1);
  SharedState& s = p.state;
  // Test 2 is begun without its left eye, while the note is typed on test 1.
  startDeviationTest(true, false);
  s.ShownTestIndex = 0;
  auto w = open();
  QTest::keyClicks(w->findChild<QPlainTextEdit*>("Text5"), "x");
  ASSERT_EQ(s.ChartUnsaved, 1);
  p.dialogs.answer(MsgAnswer::Cancel);
  QTest::keyClick(exitButton(*w), Qt::Key_Escape);
  // The changes cannot be saved yet, so only OK or Cancel is offered, not Yes, No and Cancel.
  EXPECT_EQ(p.dialogs.last().message.buttons, MsgButtons::OkCancel);
  EXPECT_TRUE(p.dialogs.last().text().startsWith(
      QStringLiteral("Test no  2 is not complete: the changes cannot be saved yet, but they stay with the patient")));
  p.app.runPosted();
  EXPECT_TRUE(w->isVisible());
  p.dialogs.answer(MsgAnswer::Ok);
  w->close();  // the close box
  p.app.runPosted();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(p.windows.opened("mainA"));
}

TEST_F(DeviationWindowTest, SavingShowsTheNewFileNameAtOnce) {
  loadSampleTests(1);
  auto w = open();
  QTest::keyClick(exitButton(*w), Qt::Key_F10);
  EXPECT_TRUE(p.windows.openedModal("SaveTorsion"));
  // The name changes while the save dialog is open; the label shows it as soon as the dialog
  // finishes.
  p.state.TestFileName = QStringLiteral("NEWNAME.trn");
  p.windows.finish("SaveTorsion");
  EXPECT_EQ(label(*w, "Label12"), QStringLiteral("File Name:     NEWNAME.trn"));
  EXPECT_TRUE(w->isVisible());
}

TEST_F(DeviationWindowTest, PrintingHidesTheExitButtonAndHint) {
  loadSampleTests(1);
  auto w = open();
  QTest::keyClick(exitButton(*w), Qt::Key_F9);
  // F9 opens the print window modally, and the test kind stays Torsion.
  EXPECT_TRUE(p.windows.openedModal("SPrinter"));
  EXPECT_EQ(p.state.TestKind, QStringLiteral("Torsion"));
  // The exit button and the hint are hidden for the capture, while the clinic name in Label2 stays
  // visible.
  EXPECT_FALSE(exitButton(*w)->isVisible());
  EXPECT_FALSE(w->findChild<QLabel*>("Label1_0")->isVisible());
  EXPECT_TRUE(w->findChild<QLabel*>("Label2")->isVisible());
  p.windows.finish("SPrinter");
  // Both are shown again once the print window finishes.
  EXPECT_TRUE(exitButton(*w)->isVisible());
  EXPECT_TRUE(w->findChild<QLabel*>("Label1_0")->isVisible());
}

TEST_F(DeviationWindowTest, HelpListsSixLines) {
  loadSampleTests(1);
  auto w = open();
  QTest::keyClick(exitButton(*w), Qt::Key_F1);
  const QString text = p.dialogs.last().text();
  EXPECT_EQ(p.dialogs.last().title(), QStringLiteral("EVU - Torsion"));
  EXPECT_TRUE(text.startsWith("1. Press ESCAPE or click the 'Exit' button to return to the main menu\r\n"
                              "2. Press F7 toggle measurements in degrees or prims diopters\r\n"));
  EXPECT_TRUE(text.endsWith("6. Press INSERT to enter the test number to view\r\n"));
  // Each of the six lines ends with CRLF, so six pairs in all.
  EXPECT_EQ(text.count("\r\n"), 6);
}

}  // namespace
}  // namespace evu::test
