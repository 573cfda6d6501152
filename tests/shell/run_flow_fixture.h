#pragma once
// Whole tests of every kind driven through the real windows as the examiner drives them:
// the main menu, a new patient and the test data, each eye run on its screen, the results
// window and the save dialog. The kinds differ in their buttons and in how an eye is run;
// the table below holds what differs, the helpers do the rest.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include "bsv_test/centre_bsv_screen.h"
#include "chart_results/examination_fixture.h"
#include "chart_test/chart_screen.h"
#include "deviation_test/radial_screen.h"
#include "moving_ball/ball_engine.h"
#include "platform/qt_platform.h"
#include "shell/main_menu.h"
#include "shell/picture_button.h"
#include "ufof_test/uff_screen.h"

namespace evu::test {

enum class FlowKind { Chart, Deviation, Ufof, Bsv };

struct FlowSpec {
  const char* label;
  FlowKind kind;
  const char* mainButton;  // the main menu's button of the kind
  const char* menu;        // its test-kind menu
  const char* runOption;   // the menu's run option
  const char* screen;      // the first test screen
  const char* results;     // the results window a finished test opens
  const char* saveDialog;
  const char* extension;
  const char* title;  // the title of the run's own questions
};

inline const FlowSpec kChartFlow{"chart", FlowKind::Chart, "Command3D3", "mainA", "&Plot Eye Movements (PEM)",
                                 "TestRtN", "dou2", "Save2", ".evu", "EVU - PEM"};
inline const FlowSpec kDeviationFlow{"deviation", FlowKind::Deviation, "SSCommand2", "mainA", "&Measure Deviation",
                                     "Radial9D", "DTorsion7", "SaveTorsion", ".trn", "EVU - Torsion"};
inline const FlowSpec kUfofFlow{"UFOF", FlowKind::Ufof, "SSCommand4", "mainB", "Test &UFOF",
                                "uffTestD", "DUFOF", "SaveBSV2", ".uff", "EVU - UFOF"};
inline const FlowSpec kBsvFlow{"centre BSV", FlowKind::Bsv, "Command3D1", "mainB", "Test Field of &BSV",
                               "CentreBSVL", "BSVShow2", "SaveBSV2", ".bsv", "EVU - Field of BSV"};

class RunFlowFixture : public ExaminationFixture {
 public:
  void SetUp() override {
    ExaminationFixture::SetUp();
    writeClinicSettings();
    SharedState& s = p.state;
    s.ScreenWidthPx = 1920;
    s.ScreenHeightPx = 1080;
    s.PdPerDeg = static_cast<float>(100.0 / 45.0);
    p.windows.open(QStringLiteral("mainC"));
    settle();
  }

  MainMenu* mainMenu() { return qobject_cast<MainMenu*>(window("mainC")); }
  QWidget* menuOf(const FlowSpec& f) { return window(f.menu); }
  // The menu's "&Test Data" button.
  QAbstractButton* testDataButton(const FlowSpec& f) { return buttonByText(menuOf(f), QStringLiteral("&Test Data")); }


  // The main menu's button of the kind, then New Patient, the patient and the test data:
  // the test screen opens. The UFOF screen asks for the IPD first.
  void newPatientsFirstTest(const FlowSpec& f, const char* name, const char* number) {
    ASSERT_NE(mainMenu(), nullptr);
    mainMenu()->button(QString::fromLatin1(f.mainButton))->click();
    settle();
    ASSERT_NE(menuOf(f), nullptr);
    p.state.BallStepPx = 3.0f;
    if (f.kind == FlowKind::Ufof) p.dialogs.type(QStringLiteral("62"));
    newPatientAndTest(f.menu, name, number);
    ASSERT_NE(window(f.screen), nullptr) << f.screen;
  }

  // The patient's saved file loaded as the examiner loads it: the menu's Old Patients,
  // the file chosen and loaded, the patient accepted in the patient dialog. The test data
  // dialog opens.
  void loadTheSavedPatient(const FlowSpec& f, const QString& fileNumber) {
    click(buttonByText(menuOf(f), QStringLiteral("&Old Patients")));
    settle();
    ASSERT_NO_FATAL_FAILURE(loadInFileManager(fileNumber + QString::fromLatin1(f.extension)));
    QWidget* pt = window("ptdata");
    ASSERT_NE(pt, nullptr);
    click(pt->findChild<QPushButton*>("Command3"));
    settle();
    ASSERT_NE(window("ttdata"), nullptr);
  }

  // In the open test data dialog: Add Test Data, the examiner, Accept (Yes to "Is the test
  // data correct?"). The test screen opens.
  void addTestData(const FlowSpec& f) {
    ASSERT_NO_FATAL_FAILURE(addTestDataInTheOpenForm());
    ASSERT_NE(window(f.screen), nullptr) << f.screen;
  }

  // The menu's button `caption` opens the dialog `name`; its buttons `presses` are
  // clicked in turn, and the dialog has closed.
  void throughMenuDialog(const FlowSpec& f, const char* caption, const char* name,
                         std::initializer_list<const char*> presses) {
    click(buttonByText(menuOf(f), QString::fromLatin1(caption)));
    settle();
    QWidget* w = window(name);
    ASSERT_NE(w, nullptr) << name;
    for (const char* b : presses) click(w->findChild<QPushButton*>(b));
    settle();
    ASSERT_EQ(window(name), nullptr) << name;
  }

  // The menu's run option on a finished test: "Would you like to repeat test no: 1", Yes.
  void repeatFromTheMenu(const FlowSpec& f) {
    p.dialogs.answer(MsgAnswer::Yes);
    click(buttonByText(menuOf(f), QString::fromLatin1(f.runOption)));
    settle();
    ASSERT_NE(window(f.screen), nullptr) << f.screen;
  }

  // ---- the eyes, each run to its end; `seed` varies where the points fall ----------------

  void key(QWidget* target, int k) {
    p.clock.advance(RadialScreen::kMovePauseMs);
    QTest::keyClick(target, static_cast<Qt::Key>(k));
  }
  void deviationEye(int seed) {
    auto* screen = qobject_cast<RadialScreen*>(window("Radial9D"));
    ASSERT_NE(screen, nullptr);
    for (int pos = 0; pos < 9; ++pos) {
      for (int i = 0; i < (seed + pos) % 4; ++i) key(screen->court(), Qt::Key_Left);
      for (int i = 0; i < (seed * 3 + pos) % 3; ++i) key(screen->court(), Qt::Key_Down);
      if ((seed + pos) % 5 == 0) key(screen->court(), Qt::Key_PageUp);
      key(screen->court(), Qt::Key_Return);
    }
    settle();
  }
  // A moving-ball screen started: the patient answers on the first meridian after a
  // number of steps set by `seed`; every other ball runs to the court's edge. Returns once
  // the screen has gone (reloaded for the other eye, or closed at the end).
  template <class Screen>
  void ballEye(const char* name, qint64 pauseMs, int seed) {
    QPointer<Screen> screen = qobject_cast<Screen*>(window(name));
    ASSERT_NE(screen, nullptr) << name;
    click(screen->startButton());
    pump(pauseMs + (20 + 7 * seed) * 15 + 2);
    QTest::mouseClick(screen->court(), Qt::LeftButton);
    for (int i = 0; i < 400 && screen; ++i) {
      pump(500);
      settle();
    }
    ASSERT_TRUE(screen.isNull()) << name << " never ended";
  }

  // The right eye run and, for the chart test, accepted in its view: the left eye's
  // screen waits.
  void rightEye(const FlowSpec& f, int seed) {
    switch (f.kind) {
      case FlowKind::Chart:
        runEye("TestRtN", seed);
        click(window("dod2")->findChild<QPushButton*>("SSCommand1"));
        settle();
        ASSERT_NE(window("TestLtN"), nullptr);
        break;
      case FlowKind::Deviation:
        deviationEye(seed);
        ASSERT_TRUE(qobject_cast<RadialScreen*>(window("Radial9D"))->run().testingLeft());
        break;
      case FlowKind::Ufof:
        ballEye<UffTestScreen>("uffTestD", BallPause::kUfofMs, seed);
        ASSERT_NE(window("uffTestD"), nullptr);
        ASSERT_EQ(p.state.UFOFEye, QStringLiteral("OS"));
        break;
      case FlowKind::Bsv:
        FAIL() << "a one-pass test has no eyes";
    }
  }
  // The left eye run to its end (accepted for the chart test): the results open.
  void leftEye(const FlowSpec& f, int seed) {
    switch (f.kind) {
      case FlowKind::Chart:
        runEye("TestLtN", seed);
        click(window("dos2")->findChild<QPushButton*>("SSCommand1"));
        settle();
        break;
      case FlowKind::Deviation: deviationEye(seed); break;
      case FlowKind::Ufof: ballEye<UffTestScreen>("uffTestD", BallPause::kUfofMs, seed); break;
      case FlowKind::Bsv: FAIL() << "a one-pass test has no eyes";
    }
    ASSERT_NE(window(f.results), nullptr) << f.results;
  }
  // A whole test from its screen to its results.
  void wholeTest(const FlowSpec& f, int seed) {
    if (f.kind == FlowKind::Bsv) {
      ballEye<CentreBsvScreen>("CentreBSVL", BallPause::kCentreMs, seed);
      ASSERT_NE(window(f.results), nullptr) << f.results;
      return;
    }
    rightEye(f, seed);
    leftEye(f, seed + 1);
  }

  // Escape on the screen of the left eye, the right eye having ended: the run asks
  // whether to cancel testing.
  void escapeOnTheLeftEye(const FlowSpec& f) {
    switch (f.kind) {
      case FlowKind::Chart: QTest::keyClick(qobject_cast<ChartTestScreen*>(window("TestLtN"))->testArea(), Qt::Key_Escape); break;
      case FlowKind::Deviation: QTest::keyClick(qobject_cast<RadialScreen*>(window("Radial9D"))->court(), Qt::Key_Escape); break;
      case FlowKind::Ufof: QTest::keyClick(qobject_cast<UffTestScreen*>(window("uffTestD"))->startButton(), Qt::Key_Escape); break;
      case FlowKind::Bsv: FAIL() << "a one-pass test has no eyes";
    }
    settle();
  }

  // ---- results ------------------------------------------------------------------------------

  // Notes typed into the results window's note boxes.
  void typeNotes(const FlowSpec& f, const QString& note) {
    QWidget* results = window(f.results);
    ASSERT_NE(results, nullptr);
    int i = 0;
    for (QPlainTextEdit* box : results->findChildren<QPlainTextEdit*>())
      box->setPlainText(note + QLatin1Char(' ') + QString::number(++i));
  }
  // F10 in the results window, the file named after the patient's file number and saved.
  void saveFromTheResults(const FlowSpec& f, const QString& fileNumber) {
    QWidget* results = window(f.results);
    ASSERT_NE(results, nullptr);
    QTest::keyClick(buttonByText(results, QStringLiteral("E&xit")), Qt::Key_F10);
    settle();
    QWidget* save = window(f.saveDialog);
    ASSERT_NE(save, nullptr) << f.saveDialog << ": " << p.dialogs.texts().join(QLatin1Char('|')).toStdString();
    save->findChild<QLineEdit*>("Text1")->setText(fileNumber);
    click(save->findChild<QPushButton*>("Command1"));
    settle();
    ASSERT_TRUE(p.dialogs.sawText(QStringLiteral("File is saved ")));
  }
  // The results window's Exit: back to the menu.
  void leaveTheResults(const FlowSpec& f) {
    QWidget* results = window(f.results);
    ASSERT_NE(results, nullptr);
    click(buttonByText(results, QStringLiteral("E&xit")));
    settle();
    ASSERT_EQ(window(f.results), nullptr);
  }
  // The menu's View Tests: the results window.
  void viewFromTheMenu(const FlowSpec& f) {
    click(buttonByText(menuOf(f), QStringLiteral("&View Tests")));
    settle();
    ASSERT_NE(window(f.results), nullptr) << f.results;
  }

  QByteArray fileBytes(const FlowSpec& f, const QString& fileNumber) {
    QFile file(p.path(QStringLiteral("Testfiles/") + fileNumber + QString::fromLatin1(f.extension)));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
  }

  // A new patient's first test run to its end, notes typed, saved; the menu again. The
  // file's bytes (empty when a step failed). `onItsScreen` runs on the test screen before
  // the test (a setting of the examiner's).
  QByteArray savedFirstTest(const FlowSpec& f, const char* number, const std::function<void()>& onItsScreen = [] {}) {
    for (const std::function<void()>& step : std::initializer_list<std::function<void()>>{
             [&] { newPatientsFirstTest(f, "Rae Peat", number); }, onItsScreen, [&] { wholeTest(f, 1); },
             [&] { typeNotes(f, QStringLiteral("Before")); },
             [&] { saveFromTheResults(f, QString::fromLatin1(number)); }, [&] { leaveTheResults(f); }}) {
      step();
      if (HasFatalFailure()) return {};
    }
    return fileBytes(f, QString::fromLatin1(number));
  }
};

// A flow whose boxes are the program's own from a point on (realBoxes()); the fake boxes again
// at its end.
class RealBoxesFlowFixture : public RunFlowFixture {
 public:
  void TearDown() override {
    p.ctx.dialogs = &p.dialogs;
    RunFlowFixture::TearDown();
  }
  void realBoxes() { p.ctx.dialogs = &boxes; }

  QtDialogs boxes{p.screen};
};

}  // namespace evu::test
