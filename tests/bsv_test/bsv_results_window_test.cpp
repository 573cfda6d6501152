// The field-of-BSV results window: layout, the grid kept per hatching, the data labels,
// F7 in place, moving among tests with a pending newest test, Insert, the testing-time
// stamp, notes, F10, printing and leaving.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "bsv_test/bsv_results_fixture.h"
#include "bsv_test/bsv_results_window.h"
#include "shell/screen_geometry.h"

namespace evu::test {
namespace {

// Opens the results window straight from the fixture's shared state, with no menus in between, and
// adds helpers for reading its labels, sending it keys and measuring its court picture.
class BsvWindowTest : public BsvFixture {
 protected:
  // Each call builds a new window from the fixture's context. The returned pointer owns it, so the
  // window is destroyed when that pointer leaves scope, which is how the tests below close one
  // window before opening another.
  std::unique_ptr<BsvResultsWindow> open() {
    auto w = std::make_unique<BsvResultsWindow>(p.ctx);
    w->show();
    return w;
  }
  static QString label(const BsvResultsWindow& w, const char* name) {
    auto* l = w.findChild<QLabel*>(name);
    return l ? l->text() : QStringLiteral("<none>");
  }
  static QWidget* exitButton(const BsvResultsWindow& w) { return w.findChild<QPushButton*>("Command3D4"); }
  // Every key goes to the exit button, Command3D4, so these tests exercise the keys as that
  // button's key events reach the window.
  void key(BsvResultsWindow& w, int k) { QTest::keyClick(exitButton(w), static_cast<Qt::Key>(k)); }
  // Counts only pixels exactly equal to the colour. The tests use it as a lower bound on hatched
  // or grey area, not as an exact size.
  static int countColour(const QImage& image, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
    return n;
  }
};

// The window opens on the last test, the diplopia ring. Label13 reads "2/ 2" for it, and the
// examiner, date and time labels use index 1 of loadTests' values: "Examiner 2", "1" + "1" giving
// "11 - 05 - 2026", and "6.1" + "5" giving "6.15".
TEST_F(BsvWindowTest, LaysOutTheCourtAndKeepsOneGridPerHatching) {
  loadTests({centreTest(20), diplopiaTest(8, 25, {5, 6, 7})});
  p.state.EncodedViewLabel.clear();
  auto w = open();
  EXPECT_EQ(w->findChild<QWidget*>("PicCourt")->size(), QSize(767, 611));
  EXPECT_EQ(w->size(), QSize(1012, 786));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Velmo EVU - Field of BSV"));
  EXPECT_EQ(w->gridDrawCount(), 1);
  EXPECT_TRUE(w->legendShown());
  // The diplopia test has 24 meridians minus the 3 in its gap, which leaves 21. Each of those has
  // an outer and an inner edge, so 42 points; the centre test below has one edge per meridian, so
  // 24.
  EXPECT_EQ(w->area().AreaPointCount, 42);
  EXPECT_EQ(label(*w, "Label9"), QStringLiteral("PATIENT NAME: \nBen Single"));
  EXPECT_EQ(label(*w, "Label10"), QStringLiteral("FILE NO:       BS200"));
  EXPECT_EQ(label(*w, "Label11_0"), QStringLiteral("SEX:    M"));
  EXPECT_EQ(label(*w, "Label12"), QStringLiteral("EXAMINER:           Examiner 2"));
  EXPECT_EQ(label(*w, "Label13"), QStringLiteral("Test No:      2/ 2"));
  EXPECT_EQ(label(*w, "Label14"), QStringLiteral("DATE:           11 - 05 - 2026"));
  EXPECT_EQ(label(*w, "Label15"), QStringLiteral("Test Time:     6.15    Minutes"));
  EXPECT_EQ(label(*w, "Label16"), QStringLiteral("File Name:  BS200.bsv"));
  EXPECT_EQ(label(*w, "Label8"), QStringLiteral("City Eye Clinic"));
  EXPECT_GT(countColour(w->court().image(), Qt::black), 2000);

  // Page Up: the centre test, the grid not drawn again.
  key(*w, Qt::Key_PageUp);
  EXPECT_EQ(w->area().AreaPointCount, 24);
  EXPECT_EQ(w->gridDrawCount(), 1);
  // F7: reversed in place (the window stays), its own grid drawn once; F7 again goes
  // back to the first grid without drawing it.
  const QImage normal = w->court().image();
  // F7 sets ReverseHatchedArea to -1 and draws the reversed grid, bringing the count to 2.
  // Switching back and moving between tests later reuses the kept grids, so the count stays 2 and
  // the centre test's picture matches the one taken before F7.
  key(*w, Qt::Key_F7);
  EXPECT_EQ(p.state.ReverseHatchedArea, -1);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->gridDrawCount(), 2);
  EXPECT_GT(countColour(w->court().image(), QColor(128, 128, 128)), 20000);
  EXPECT_EQ(w->legend().image().pixelColor(64, 33), QColor(Qt::white));
  key(*w, Qt::Key_PageDown);
  key(*w, Qt::Key_F7);
  key(*w, Qt::Key_PageUp);
  EXPECT_EQ(p.state.ReverseHatchedArea, 0);
  EXPECT_EQ(w->gridDrawCount(), 2);
  EXPECT_EQ(w->court().image(), normal);
  EXPECT_TRUE(p.dialogs.shown().isEmpty());
}

// A test recorded on a desktop scaled by 2 holds its points in the monitor's own pixels
// (a 1920 x 1080 monitor, its court 1350 x 1080); the results window, laid out in the
// desktop's 960 x 540 pixels, draws it as it draws the same test recorded on an unscaled
// 960 x 540 screen, whose points are half as far out.
TEST_F(BsvWindowTest, ATestOfAScaledDesktopDrawsAsTheSameTestOfAnUnscaledOne) {
  loadTests({centreTest(20), diplopiaTest(8, 25, {5, 6, 7})});
  // Keeps the points as recorded at 1920 x 1080, so each pass of the lambda writes its own scaled
  // or halved copy from the same source.
  const VArray3<int> device = p.state.BSVPoints;
  auto courtsOn = [&](double ratio) {
    SharedState& s = p.state;
    p.screen.size = QSize(960, 540);
    p.screen.ratio = ratio;
    RSZForm(s, p.screen);
    for (int t = 0; t < 2; ++t)
      for (int slot = 1; slot <= 48; ++slot)
        for (int c = 1; c <= 2; ++c) {
          // Rounds down to an even number so that halving is exact. For example, 947 becomes 946,
          // which is stored unchanged at ratio 2 and as 473 at ratio 1; both then stand for the
          // same spot on the court.
          const int even = device.get(slot, c, t) / 2 * 2;
          s.BSVPoints.set(ratio == 2 ? even : even / 2, slot, c, t);
        }
    // Starts on test 2, so the first picture is the diplopia ring and Page Up gives the centre
    // test.
    s.ShownTestIndex = 1;
    auto w = open();
    QList<QImage> courts{w->court().image()};
    key(*w, Qt::Key_PageUp);
    courts << w->court().image();
    return courts;
  };
  const QList<QImage> unscaled = courtsOn(1), scaled = courtsOn(2);
  ASSERT_EQ(scaled.size(), 2);
  for (int t = 0; t < 2; ++t) {
    EXPECT_GT(countColour(unscaled[t], Qt::black), 2000) << "the hatched area of test " << t;
    EXPECT_EQ(scaled[t], unscaled[t]) << "test " << t;
  }
}

// Three tests are loaded and startNewTest adds a fourth that is pending, so moves, Insert and
// saving must stop before index 3.
TEST_F(BsvWindowTest, MovesInsertAndSavingStopAtAPendingNewestTest) {
  loadTests({centreTest(20), centreTest(22), diplopiaTest(8, 25)});
  startNewTest(36000);
  SharedState& s = p.state;
  s.FieldUnsaved = 1;
  s.ShownTestIndex = 2;
  auto w = open();
  const QString refusal = QStringLiteral("Please perform both eyes test no   4");
  // Each step sets the index it starts from, presses one key, and expects an index and either one
  // dialog text or, when the message is null, no dialog at all.
  struct Step {
    int key;
    int from, to;
    const char* message;
  } steps[] = {
      {Qt::Key_PageDown, 2, 2, "Please perform both eyes test no   4"},
      {Qt::Key_End, 0, 2, "Please perform both eyes test no   4"},
      {Qt::Key_End, 2, 2, "Please perform both eyes test no   4"},
      {Qt::Key_PageUp, 2, 1, nullptr},
      {Qt::Key_Home, 1, 0, nullptr},
      {Qt::Key_PageUp, 0, 0, "Test number 1 is displayed"},
      {Qt::Key_Home, 0, 0, "Test number 1 is displayed"},
      {Qt::Key_PageDown, 0, 1, nullptr},
  };
  for (const Step& st : steps) {
    s.ShownTestIndex = st.from;
    // Clearing the dialogs first means last() and shown() refer only to this step's key. As the
    // table shows, End from test 1 still lands on test 3 but also shows the refusal.
    p.dialogs.clear();
    key(*w, st.key);
    EXPECT_EQ(s.ShownTestIndex, st.to) << st.key << " from " << st.from;
    if (st.message) {
      ASSERT_FALSE(p.dialogs.shown().isEmpty());
      EXPECT_EQ(p.dialogs.last().text(), QString::fromLatin1(st.message));
      EXPECT_EQ(p.dialogs.last().title(), kBsvTitle);
    } else {
      EXPECT_TRUE(p.dialogs.shown().isEmpty());
    }
  }
  // After the last step test 2 is shown; the total of 4 counts the pending test.
  EXPECT_EQ(label(*w, "Label13"), QStringLiteral("Test No:      2/ 4"));

  // Insert: the pending test refused; bad answers ask again; 2.5 names no test.
  p.dialogs.type(QStringLiteral("4"));
  key(*w, Qt::Key_Insert);
  EXPECT_EQ(p.dialogs.last().text(), refusal);
  EXPECT_EQ(s.ShownTestIndex, 1);
  p.dialogs.clear();
  // Six answers are queued and six prompts are shown. The first five, including 5 (beyond the 4
  // tests) and 2.5, are each asked again, and "3 tests" is accepted as test 3, which is index 2.
  for (const char* a : {"abc", "0", "-2", "5", "2.5", "3 tests"}) p.dialogs.type(QString::fromLatin1(a));
  key(*w, Qt::Key_Insert);
  EXPECT_EQ(p.dialogs.shown().size(), 6);
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Enter the number of the test to diplay"));
  EXPECT_EQ(p.dialogs.last().title(), kBsvTitle);
  EXPECT_EQ(s.ShownTestIndex, 2);

  // F10 waits for the test; the exit warns that the changes cannot be saved yet.
  key(*w, Qt::Key_F10);
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Before saving your file please complete test no   4"));
  EXPECT_FALSE(p.windows.opened("SaveBSV2"));
  // Cancel to the exit's warning keeps the window open.
  p.dialogs.answer(MsgAnswer::Cancel);
  QTest::mouseClick(exitButton(*w), Qt::LeftButton);
  EXPECT_TRUE(p.dialogs.last().text().startsWith(QStringLiteral("Test no  4 is not complete")));
  EXPECT_TRUE(w->isVisible());
}

TEST_F(BsvWindowTest, TheTestingTimeIsStampedOnceAfterTheTest) {
  loadTests({centreTest(20)});
  // The test runs from 36000 s to 36450 s, which is 450 s, or 7.50 minutes.
  p.clock.setSeconds(36000);
  startNewTest(p.clock.secondsSinceMidnight());
  p.clock.setSeconds(36450);
  finishNewTest(diplopiaTest(10, 25));
  {
    auto w = open();
    EXPECT_EQ(p.state.TestInfo.Minutes[1], QStringLiteral("7.50"));
    EXPECT_EQ(label(*w, "Label15"), QStringLiteral("Test Time:     7.50    Minutes"));
    // Opening the window writes the minutes and zeroes TestStartSec. The later open at 37200 s
    // therefore leaves "7.50" untouched.
    EXPECT_EQ(p.state.TestStartSec, 0);
    EXPECT_FALSE(w->area().InnerRing.isEmpty());
  }
  p.clock.setSeconds(37200);
  auto again = open();
  EXPECT_EQ(p.state.TestInfo.Minutes[1], QStringLiteral("7.50"));
}

TEST_F(BsvWindowTest, NotesAndTheCloseBoxWithItsSaveQuestion) {
  loadTests({centreTest(20), centreTest(24)});
  SharedState& s = p.state;
  auto w = open();
  auto* diagnosis = w->findChild<QPlainTextEdit*>("Text1");
  auto* comment = w->findChild<QPlainTextEdit*>("Text2");
  diagnosis->setFocus();
  QTest::keyClicks(diagnosis, QStringLiteral("Full BSV"));
  // The note typed while test 2 is shown goes to NoteA[1] at once. Home moves to test 1, whose
  // empty note replaces the text, and End from the comment box brings "Full BSV" back.
  EXPECT_EQ(s.TestInfo.NoteA[1], QStringLiteral("Full BSV"));
  EXPECT_EQ(s.FieldUnsaved, 1);
  QTest::keyClick(diagnosis, Qt::Key_Home);
  EXPECT_EQ(s.ShownTestIndex, 0);
  EXPECT_EQ(diagnosis->toPlainText(), QString());
  QTest::keyClick(comment, Qt::Key_End);
  EXPECT_EQ(diagnosis->toPlainText(), QStringLiteral("Full BSV"));

  // Escape on the court does nothing; the close box asks, as Exit does.
  QTest::keyClick(w->findChild<QWidget*>("PicCourt"), Qt::Key_Escape);
  p.app.runPosted();
  EXPECT_TRUE(p.dialogs.shown().isEmpty());
  p.dialogs.answer(MsgAnswer::Cancel);
  // With Cancel answered, close() is refused and the window stays.
  EXPECT_FALSE(w->close());
  p.app.runPosted();
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Would you like to save test no:  2"));
  EXPECT_EQ(p.dialogs.last().title(), kBsvTitle);
  EXPECT_TRUE(w->isVisible());
  // Yes, the save dialog closed unsaved: the window stays.
  p.dialogs.answer(MsgAnswer::Yes);
  // With Yes answered, Escape from the comment box opens the save window modally. Finishing that
  // window without saving leaves the results window open.
  QTest::keyClick(comment, Qt::Key_Escape);
  EXPECT_TRUE(p.windows.openedModal("SaveBSV2"));
  p.windows.finish("SaveBSV2");
  p.app.runPosted();
  EXPECT_TRUE(w->isVisible());
  // No leaves without saving, back to mainB.
  p.dialogs.answer(MsgAnswer::No);
  // With No answered, the window hides, mainB opens, and FieldUnsaved stays 1 because nothing was
  // written.
  QTest::mouseClick(exitButton(*w), Qt::LeftButton);
  p.app.runPosted();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(p.windows.opened("mainB"));
  EXPECT_EQ(s.FieldUnsaved, 1);
}

TEST_F(BsvWindowTest, HelpAndPrinting) {
  loadTests({centreTest(20)});
  auto w = open();
  // LineBreak is set to "\r", yet the help is expected to be joined with "\r\n", so the help text
  // does not follow LineBreak.
  p.state.LineBreak = QStringLiteral("\r");
  key(*w, Qt::Key_F1);
  EXPECT_EQ(p.dialogs.last().title(), kBsvTitle);
  EXPECT_EQ(p.dialogs.last().text(), bsvHelpLines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
  // While the modal printer window is open, the exit button and Label1_0 are hidden; the exit
  // button shows again once printing finishes.
  key(*w, Qt::Key_F9);
  EXPECT_TRUE(p.windows.openedModal("SPrinter"));
  EXPECT_FALSE(exitButton(*w)->isVisible());
  EXPECT_FALSE(w->findChild<QLabel*>("Label1_0")->isVisible());
  p.windows.finish("SPrinter");
  EXPECT_TRUE(exitButton(*w)->isVisible());
}

}  // namespace
}  // namespace evu::test
