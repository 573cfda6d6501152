// The one-eye acceptance views: header, labels, plot, and the bookkeeping of Accept,
// Repeat and Cancel.
#include <QPushButton>
#include <QTest>
#include <memory>

#include "chart_results/chart_drawing.h"
#include "chart_results/chart_picture.h"
#include "chart_results/one_eye_view.h"
#include "chart_results/result_rules.h"
#include "chart_results/results_fixture.h"

namespace evu::test {
namespace {

class OneEyeViewTest : public ResultsFixture {
 protected:
  std::unique_ptr<OneEyeView> open(bool right) {
    auto v = std::make_unique<OneEyeView>(p.ctx, right);
    v->show();
    return v;
  }
};

TEST_F(OneEyeViewTest, HeaderShowsTheNewestTestWhileItsResultsWait) {
  completeTests(2);
  startNewTest();  // test 3 of 3
  p.state.ShownTestIndex = 0;  // still where the results window left it
  finishEye(true);
  EXPECT_EQ(oneEyeTestNumberParts(p.state, true),
            (QStringList{"Test No: ", " 3 ", "/", " 3 "}));
  auto v = open(true);
  const auto& h = v->headerLines();
  ASSERT_EQ(h.size(), 9);
  EXPECT_EQ(h[0].text, QStringLiteral("Test No:  3 / 3 "));
  EXPECT_TRUE(h[0].bold);
  EXPECT_EQ(h[1].text, QStringLiteral("PATIENT NAME:  "));
  EXPECT_EQ(h[2].text, QStringLiteral("Ann Example"));
  EXPECT_EQ(h[3].text, QStringLiteral("FILE NO:      A1234"));
  EXPECT_EQ(h[4].text, QStringLiteral("DOB:           03-04-1971"));
  EXPECT_EQ(h[5].text, QStringLiteral("SEX:             F"));
  EXPECT_EQ(h[6].text, QStringLiteral("EXAMINER:   Newest Examiner"));
  EXPECT_EQ(h[7].text, QStringLiteral("DATE:           13 - 12 - 2026"));
  EXPECT_EQ(h[8].text, QStringLiteral("RIGHT EYE"));
  // One fixed layout: first line at 8.05, last at 36.05, whatever the screen's ratio,
  // and the shared ratio is not touched.
  EXPECT_NEAR(h[0].y, 8.05, 1e-3);
  EXPECT_NEAR(h[7].y, 36.05, 1e-3);
  EXPECT_DOUBLE_EQ(h[0].x, 117);
  EXPECT_FLOAT_EQ(p.state.ScreenAspect, 1.7666f);
  // Without waiting results the header names the shown test.
  p.state.PendingChart.valid = false;
  p.state.RightEyePending = 0;
  EXPECT_EQ(oneEyeTestNumberParts(p.state, true), (QStringList{"Test No: ", " 1 ", "/", " 3 "}));
}

TEST_F(OneEyeViewTest, HeaderStaysOnASquareScreen) {
  p.screen.size = QSize(1080, 1080);
  completeTests(1);
  p.state.PatientName = QStringLiteral("Alexandra Montgomery-Featherstonehaugh");
  finishEye(false);
  auto v = open(false);
  ASSERT_EQ(v->width(), 1080);
  for (const QRect& r : v->headerRectsPx()) {
    EXPECT_GE(r.left(), 0);
    EXPECT_LE(r.right(), 1080);
  }
}

// The program's screen beside the examiner's, below it, or of a desktop that starts left
// of it: each view covers that monitor and no other, its buttons on it.
TEST_F(OneEyeViewTest, EachViewCoversTheProgramsMonitorWithItsButtons) {
  completeTests(1);
  for (const QRect monitor : {QRect(1366, 0, 1920, 1080), QRect(0, 768, 1280, 1024), QRect(-1920, 0, 1920, 1080)}) {
    p.screen.origin = monitor.topLeft();
    p.screen.size = monitor.size();
    for (const bool right : {true, false}) {
      finishEye(right);
      auto v = open(right);
      EXPECT_EQ(v->geometry(), monitor) << (right ? "right eye" : "left eye");
      for (QPushButton* b : v->findChildren<QPushButton*>())
        EXPECT_TRUE(QRect(QPoint(0, 0), monitor.size()).contains(b->geometry())) << qPrintable(b->text());
    }
  }
}

TEST_F(OneEyeViewTest, MuscleLabelsAndSideLettersAreMirroredBetweenTheEyes) {
  EXPECT_EQ(oneEyeMuscleLabel(10, true), QStringLiteral("LR"));
  EXPECT_EQ(oneEyeMuscleLabel(10, false), QStringLiteral("MR"));
  EXPECT_EQ(oneEyeMuscleLabel(12, true), QString());
  EXPECT_EQ(oneEyeMuscleLabel(0, false), QStringLiteral("IO"));
  EXPECT_EQ(oneEyeMuscleLabel(24, true), QStringLiteral("SO"));

  completeTests(1);
  finishEye(false);
  auto left = open(false);
  const auto& texts = left->testPic()->texts();
  // Ten labelled targets (two of them twice), then the two side letters.
  ASSERT_EQ(texts.size(), 14);
  EXPECT_EQ(texts[12].text, QStringLiteral("T"));  // left of the chart in the left-eye view
  EXPECT_LT(texts[12].x, 10);
  EXPECT_EQ(texts[13].text, QStringLiteral("N"));
  auto right = open(true);
  EXPECT_EQ(right->testPic()->texts()[12].text, QStringLiteral("N"));
}

TEST_F(OneEyeViewTest, PlotsTheWaitingResultsOfTheEye) {
  completeTests(1);
  startNewTest();
  finishEye(false, 3);
  auto v = open(false);
  ASSERT_TRUE(v->plotted());
  EXPECT_EQ(v->plot().joins().size(), 28u);
  const ChartPoint t7 = chartPosition(0, -15, 40, 40);
  EXPECT_FLOAT_EQ(v->plot().measuredX[7], t7.x - sampleDevX(3, false)[7]);
  EXPECT_FLOAT_EQ(p.state.MeasuredY.get(7), t7.y - sampleDevY(3, false)[7]);
  // The left-eye view fits its panel a second time and centres it in height.
  EXPECT_GT(v->testPic()->y(), 0);
  // An eye with no results for the newest test shows its grid only.
  p.state.PendingChart.valid = false;
  p.state.LeftEyePending = 0;
  auto empty = open(true);
  EXPECT_FALSE(empty->plotted());
}

TEST_F(OneEyeViewTest, RightAcceptStoresTheEyeAndStartsTheLeftEye) {
  completeTests(1);
  startNewTest();
  finishEye(true);
  auto v = open(true);
  QTest::mouseClick(v->findChild<QPushButton*>("SSCommand1"), Qt::LeftButton);
  p.app.runPosted();
  SharedState& s = p.state;
  EXPECT_EQ(s.RightEyeDone, -1);
  EXPECT_EQ(s.RightTested, QStringLiteral("OD"));
  EXPECT_EQ(s.RightEyePending, 0);
  EXPECT_FALSE(s.PendingChart.valid);
  EXPECT_EQ(s.FileLoaded, 0);
  EXPECT_EQ(s.RightDevX.ubound(1), 1);
  EXPECT_FLOAT_EQ(s.RightDevX.get(4, 1), sampleDevX(7, true)[4]);
  EXPECT_FLOAT_EQ(s.RightDevX.get(4, 0), sampleDevX(0, true)[4]);  // the earlier test intact
  EXPECT_TRUE(p.windows.opened("TestLtN"));
  EXPECT_FALSE(v->isVisible());
}

TEST_F(OneEyeViewTest, LeftAcceptCompletesTheTestAndOpensTheResults) {
  completeTests(1);
  startNewTest();
  finishEye(true);
  acceptPendingEye(p.state, true);
  SharedState& s = p.state;
  // Notes typed on the test while it was incomplete.
  s.TestInfo.NoteA[1] = QStringLiteral("early comment");
  s.TestInfo.NoteB[1] = QStringLiteral("early diagnosis");
  s.ShownTestIndex = 0;
  finishEye(false);
  auto v = open(false);
  v->accept();
  p.app.runPosted();
  EXPECT_EQ(s.LeftEyeDone, -1);
  EXPECT_EQ(s.ChartUnsaved, 1);
  EXPECT_EQ(s.LeftTested, QStringLiteral("OS"));
  EXPECT_EQ(s.ShownTestIndex, 1);
  EXPECT_EQ(s.TestInfo.NoteA[1], QStringLiteral("early comment"));
  EXPECT_EQ(s.TestInfo.NoteB[1], QStringLiteral("early diagnosis"));
  EXPECT_EQ(s.TestInfo.Param[1], QStringLiteral("0"));
  EXPECT_TRUE(p.windows.openedModal("dou2"));
  EXPECT_FLOAT_EQ(s.LeftDevY.get(20, 1), sampleDevY(7, false)[20]);
}

TEST_F(OneEyeViewTest, LeftAcceptWithoutTheRightEyeRunsTheRightEye) {
  completeTests(1);
  startNewTest();
  p.state.ShownTestIndex = 0;
  finishEye(false);
  auto v = open(false);
  v->accept();
  p.app.runPosted();
  EXPECT_EQ(p.state.LeftEyeDone, -1);
  EXPECT_EQ(p.state.ChartUnsaved, 1);
  EXPECT_EQ(p.state.ShownTestIndex, 0);
  EXPECT_TRUE(p.windows.opened("TestRtN"));
  EXPECT_FALSE(p.windows.opened("dou2"));
  // The right eye accepted next leaves the left eye of this run in place.
  finishEye(true);
  acceptPendingEye(p.state, true);
  EXPECT_EQ(p.state.LeftEyeDone, -1);
  EXPECT_TRUE(newestComplete(p.state));
}

TEST_F(OneEyeViewTest, RepeatAndCancelDropTheNewResultsOnly) {
  completeTests(2);
  SharedState& s = p.state;
  const VArray2<float> before = s.RightDevX;
  // Repeating the right eye of the complete newest test, then repeating the run.
  finishEye(true);
  auto v = open(true);
  v->repeat();
  p.app.runPosted();
  EXPECT_FALSE(s.PendingChart.valid);
  EXPECT_EQ(s.RightEyePending, 0);
  EXPECT_TRUE(s.RightDevX == before);
  EXPECT_TRUE(p.windows.opened("TestRtN"));

  // Cancel answered No keeps the view and the waiting results.
  finishEye(true);
  auto w = open(true);
  p.dialogs.answer(MsgAnswer::No);
  w->cancelTesting();
  EXPECT_EQ(p.dialogs.last().text(), QStringLiteral("Are you sure to you to cancel testing?\r"));
  EXPECT_EQ(p.dialogs.last().title(), QStringLiteral("EVU - PEM"));
  EXPECT_EQ(p.dialogs.last().message.buttons, MsgButtons::YesNo);
  EXPECT_TRUE(w->isVisible());
  EXPECT_TRUE(s.PendingChart.valid);
  // Yes drops them and returns to the menu; the test stays complete as accepted.
  p.dialogs.answer(MsgAnswer::Yes);
  w->cancelTesting();
  p.app.runPosted();
  EXPECT_FALSE(s.PendingChart.valid);
  EXPECT_TRUE(s.RightDevX == before);
  EXPECT_EQ(s.RightEyeDone, -1);
  EXPECT_EQ(s.LeftEyeDone, -1);
  EXPECT_TRUE(p.windows.opened("mainA"));
}

TEST_F(OneEyeViewTest, LeftCancelClosesBothViewsAndKeepsTheRightEye) {
  completeTests(1);
  startNewTest();
  finishEye(true);
  acceptPendingEye(p.state, true);
  finishEye(false);
  auto v = open(false);
  p.dialogs.answer(MsgAnswer::Yes);
  v->cancelTesting();
  p.app.runPosted();
  EXPECT_EQ(p.windows.countOf("close", "dod2"), 1);
  EXPECT_TRUE(p.windows.opened("mainA"));
  EXPECT_EQ(p.state.RightEyeDone, -1);
  EXPECT_EQ(p.state.LeftEyeDone, 0);
  EXPECT_FALSE(p.state.PendingChart.valid);
}

TEST_F(OneEyeViewTest, NewRightEyeOfACompleteTestWaitsForItsNewLeftEye) {
  completeTests(2);
  SharedState& s = p.state;
  const VArray2<float> oldLeft = s.LeftDevX;
  finishEye(true, 9);
  ASSERT_TRUE(acceptPendingEye(s, true));
  // The test is no longer complete: not saved, not analysed, and its old left eye is
  // not shown beside the new right eye.
  EXPECT_EQ(s.LeftEyeDone, 0);
  EXPECT_FALSE(newestMaySave(s));
  EXPECT_FALSE(newestComplete(s));
  EXPECT_TRUE(eyeHasResults(s, true, 1));
  EXPECT_FALSE(eyeHasResults(s, false, 1));
  EXPECT_TRUE(eyeHasResults(s, false, 0));
  EXPECT_TRUE(s.LeftDevX == oldLeft);  // kept in memory until replaced
  finishEye(false, 9);
  ASSERT_TRUE(acceptPendingEye(s, false));
  EXPECT_TRUE(newestComplete(s));
  EXPECT_TRUE(eyeHasResults(s, false, 1));
}

TEST_F(OneEyeViewTest, ButtonsWithNothingWaitingOnlyClose) {
  completeTests(1);
  SharedState before = p.state;
  auto v = open(true);
  v->accept();
  p.app.runPosted();
  EXPECT_FALSE(v->isVisible());
  EXPECT_EQ(p.state.RightEyeDone, before.RightEyeDone);
  EXPECT_EQ(p.state.FileLoaded, before.FileLoaded);
  EXPECT_TRUE(p.windows.calls().isEmpty());
  auto w = open(false);
  w->repeat();
  p.app.runPosted();
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(p.windows.calls().isEmpty());
}

TEST_F(OneEyeViewTest, F1ShowsFourLinesAndOtherKeysDoNothing) {
  completeTests(1);
  finishEye(true);
  auto v = open(true);
  p.state.LineBreak = QStringLiteral("|");
  QTest::keyClick(v->testPic(), Qt::Key_Escape);
  QTest::keyClick(v->testPic(), Qt::Key_Return);
  EXPECT_EQ(p.state.LineBreak, QStringLiteral("\r\n"));
  EXPECT_TRUE(p.dialogs.shown().isEmpty());
  EXPECT_TRUE(v->isVisible());
  QTest::keyClick(v->testPic(), Qt::Key_F1);
  ASSERT_EQ(p.dialogs.shown().size(), 1);
  const QStringList lines = p.dialogs.last().text().split("\r\n");
  EXPECT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[0].startsWith("1. Press Accept test"));
  EXPECT_EQ(p.dialogs.last().title(), QStringLiteral("EVU - PEM"));
}

}  // namespace
}  // namespace evu::test
