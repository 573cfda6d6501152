// "Are you sure you want to cancel testing" throws away a test in progress on Yes: wherever
// the program asks it, No is its default answer, so that a Return typed ahead of the box, or
// one that lands on it, keeps the test. Throwing the test away takes a deliberate Yes.
#include <QAction>
#include <QPushButton>
#include <cctype>
#include <optional>

#include "shell/main_menu.h"
#include "shell/run_flow_fixture.h"
#include "support/box_watch.h"

namespace evu::test {
namespace {

// Declared ahead so that WayToTheQuestion's callbacks can take the fixture by reference before its
// class is defined.
class CancelQuestion;

// A test in progress, and one way of the examiner's that asks whether to cancel it.
struct WayToTheQuestion {
  // Also the source of the generated test name, so labels must stay distinct once their spaces and
  // punctuation are dropped.
  const char* label;
  // Puts a test in progress. It runs under ASSERT_NO_FATAL_FAILURE, so a fatal assertion inside it
  // ends the case before anything is asked.
  std::function<void(CancelQuestion&)> reach;
  std::function<void(CancelQuestion&)> ask;
  // Compared exactly with each shown box's text; a way whose box reads differently supplies its
  // own text.
  const char* question = "Are you sure you want to cancel testing";
};

class CancelQuestion : public RunFlowFixture, public ::testing::WithParamInterface<WayToTheQuestion> {
 public:
  using ExaminationFixture::click;
  using ExaminationFixture::runEye;
  using ExaminationFixture::window;

  ChartTestScreen* chartScreen(const char* name) { return qobject_cast<ChartTestScreen*>(window(name)); }
  // A new patient's first test of the kind, on its first screen.
  void newTest(const FlowSpec& f) { newPatientsFirstTest(f, "Kay Keep", "7001"); }
  // The chart test's right eye with three points taken.
  void chartWithPoints() {
    // The wrapper is needed because a failed assertion in the helper only returns from the helper;
    // without it, the loop would run on a screen that may be missing.
    ASSERT_NO_FATAL_FAILURE(newTest(kChartFlow));
    // Each Return in the test area takes one point, so three presses should leave the three points
    // checked next.
    for (int i = 0; i < 3; ++i) QTest::keyClick(chartScreen("TestRtN")->testArea(), Qt::Key_Return);
    ASSERT_EQ(chartScreen("TestRtN")->run().pointCount(), 3);
  }
  // Captions keep the '&' of their access keys, as in "E&xit", because they must match the button
  // text exactly.
  void chartMenuButton(const char* caption) { click(buttonByText(menuOf(kChartFlow), QString::fromLatin1(caption))); }
};

// The first eight ways share chartWithPoints and differ only in what they press to ask; the rest
// reach a test in their own way.
const WayToTheQuestion kWays[] = {
    {"chart menu: New Patient", &CancelQuestion::chartWithPoints,
     [](CancelQuestion& t) { t.chartMenuButton("&New Patient"); }},
    {"chart menu: Old Patients", &CancelQuestion::chartWithPoints,
     [](CancelQuestion& t) { t.chartMenuButton("&Old Patients"); }},
    {"chart menu: Exit", &CancelQuestion::chartWithPoints, [](CancelQuestion& t) { t.chartMenuButton("E&xit"); }},
    {"main menu: exit button", &CancelQuestion::chartWithPoints,
     [](CancelQuestion& t) { t.mainMenu()->button(QStringLiteral("Command3D4"))->click(); }},
    {"main menu: Exit entry", &CancelQuestion::chartWithPoints,
     [](CancelQuestion& t) { t.mainMenu()->menuEntry(QStringLiteral("Exit"))->trigger(); }},
    {"main menu: the window manager's close", &CancelQuestion::chartWithPoints,
     [](CancelQuestion& t) { closeFromTheWindowSystem(t.mainMenu()); }},
    {"chart screen: Escape with points", &CancelQuestion::chartWithPoints,
     [](CancelQuestion& t) { QTest::keyClick(t.chartScreen("TestRtN")->testArea(), Qt::Key_Escape); }},
    {"chart screen: F3 with points", &CancelQuestion::chartWithPoints,
     [](CancelQuestion& t) { QTest::keyClick(t.chartScreen("TestRtN")->testArea(), Qt::Key_F3); }},
    {"chart left eye: Escape",
     [](CancelQuestion& t) {
       ASSERT_NO_FATAL_FAILURE(t.newTest(kChartFlow));
       t.rightEye(kChartFlow, 2);
     },
     [](CancelQuestion& t) { t.escapeOnTheLeftEye(kChartFlow); }},
    {"deviation screen: Escape with readings",
     [](CancelQuestion& t) {
       ASSERT_NO_FATAL_FAILURE(t.newTest(kDeviationFlow));
       auto* screen = qobject_cast<RadialScreen*>(t.window("Radial9D"));
       for (int i = 0; i < 3; ++i) t.key(screen->court(), Qt::Key_Return);
       ASSERT_EQ(screen->run().pointsDone(), 3);
     },
     [](CancelQuestion& t) {
       QTest::keyClick(qobject_cast<RadialScreen*>(t.window("Radial9D"))->court(), Qt::Key_Escape);
     }},
    {"UFOF screen: Escape after the right eye",
     [](CancelQuestion& t) {
       ASSERT_NO_FATAL_FAILURE(t.newTest(kUfofFlow));
       t.rightEye(kUfofFlow, 2);
     },
     [](CancelQuestion& t) { t.escapeOnTheLeftEye(kUfofFlow); }},
    {"chart right eye's view: Cancel",
     [](CancelQuestion& t) {
       ASSERT_NO_FATAL_FAILURE(t.newTest(kChartFlow));
       t.runEye("TestRtN", 1);
       // The ask step clicks a button inside this window without a null check, so the window must
       // be open first.
       ASSERT_NE(t.window("dod2"), nullptr);
     },
     [](CancelQuestion& t) { t.click(t.window("dod2")->findChild<QPushButton*>("SSCommand3")); },
     "Are you sure to you to cancel testing?\r"},
};

TEST_P(CancelQuestion, HasNoAsItsDefaultAnswer) {
  const WayToTheQuestion& way = GetParam();
  ASSERT_NO_FATAL_FAILURE(way.reach(*this));
  // Settles before clearing, so that boxes raised while reaching the test are not counted as the
  // question.
  settle();
  p.dialogs.clear();
  // No is the answer given, so the test in progress survives the question whichever way asks it.
  p.dialogs.answer(MsgAnswer::No);
  ASSERT_NO_FATAL_FAILURE(way.ask(*this));
  settle();
  const QString question = QString::fromLatin1(way.question);
  int asked = 0;
  for (const FakeDialogs::Shown& box : p.dialogs.shown()) {
    // Input boxes and boxes with other text are skipped; only matching question boxes are counted
    // and checked.
    if (box.isInput || box.text() != question) continue;
    ++asked;
    EXPECT_EQ(box.message.buttons, MsgButtons::YesNo);
    EXPECT_EQ(box.message.defaultAnswer, std::optional<MsgAnswer>(MsgAnswer::No));
  }
  // On a wrong count, the failure message lists every shown box's text joined by '|', to show what
  // was asked instead.
  EXPECT_EQ(asked, 1) << p.dialogs.texts().join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ways, CancelQuestion, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<WayToTheQuestion>& info) {
                           // Keeps only letters and digits, so "chart menu: Exit" becomes
                           // "chartmenuExit". The cast to unsigned char keeps std::isalnum defined
                           // for bytes above 127.
                           std::string name;
                           for (const char* c = info.param.label; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace
}  // namespace evu::test
