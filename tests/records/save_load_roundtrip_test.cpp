// A patient saved through a save dialog and loaded back through the file manager, with
// the program's own writers and readers: every value of every test comes back.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include "common/chart_geometry.h"
#include "records/file_manager.h"
#include "records/save_dialog.h"
#include "support/fake_platform.h"
#include "support/qt_printers.h"

using namespace evu;
using evu::test::FakePlatform;

namespace {

// The test kind, the dialog that saves it, the extension its file must get and how many tests to
// fill.
struct KindCase {
  const char* testKind;
  SaveKind saveKind;
  const char* extension;
  int tests;
};

// Skipped points (1000, -1000) among ordinary values; sums with the point number stay exact.
const float kChartValues[] = {1.5f, -0.25f, 1000.f, -1000.f, 12.375f, 0.f, -7.125f};

// Fills every value that the kind's file stores, so the round trip can compare them. Each
// deviation value is a kChartValues entry, cycled through the four arrays, plus the point number.
// For test 0, point 0 gives RightDevX 1.5, RightDevY -0.25, LeftDevX 1000 and LeftDevY -1000.
// Point 1 of RightDevX uses entry 4, so it is 12.375 + 1 = 13.375.
void fillPatient(SharedState& s, const KindCase& c) {
  s.TestKind = c.testKind;
  s.PatientName = "Ann O'Neil-Smith";
  s.DateOfBirth = "01/02/1990";
  s.Sex = "F";
  s.FileNumber = "A-1234";
  s.TestCount = c.tests;
  s.FillerBase = 31234;
  const int n = c.tests;
  const bool chart = s.TestKind == QLatin1String("Quor") || s.TestKind == QLatin1String("Velmo");
  const bool bsv = s.TestKind == QLatin1String("BSV");
  s.TestInfo.reset(n);
  for (int t = 0; t < n; ++t) {
    s.TestInfo.Number[t] = QString::number(t + 1);
    s.TestInfo.Date[t] = QString("%1 - 12 - 2026").arg(10 + t);
    s.TestInfo.Examiner[t] = "Dr. Weiss";
    s.TestInfo.NoteA[t] = QString("Note %1\r\nsecond line, with comma").arg(t);
    s.TestInfo.NoteB[t] = t == 0 ? QString() : QString("b%1").arg(t);  // an empty field too
    s.TestInfo.Param[t] = "p=1.5";
    s.TestInfo.Minutes[t] = QString::number(4 + t);
    // Chart and BSV files keep seven fields a test; the other two come back empty.
    s.TestInfo.Param2[t] = (chart || bsv) ? QString() : QString("q%1").arg(t);
    s.TestInfo.Mode[t] = (chart || bsv) ? QString() : QString("mode %1").arg(t);
  }
  if (chart || s.TestKind == QLatin1String("Torsion")) {
    // Points 0 to 24 and tests 0 to n-1.
    for (auto* a : {&s.RightDevX, &s.RightDevY, &s.LeftDevX, &s.LeftDevY}) a->redim({{{0, 24}, {0, n - 1}}});
    int i = 0;
    for (int t = 0; t < n; ++t)
      for (int pt = 0; pt < 25; ++pt)
        for (auto* a : {&s.RightDevX, &s.RightDevY, &s.LeftDevX, &s.LeftDevY})
          a->set(kChartValues[i++ % 7] + static_cast<float>(pt), pt, t);
    // These two overwrite filled values to check that fine digits come back unchanged.
    s.RightDevX.set(3.141593f, 3, 0);  // seven significant digits survive
    s.LeftDevY.set(-0.0001234f, 5, 0);
  }
  if (s.TestKind == QLatin1String("Torsion")) {
    // One column more than tests: the column a new deviation test records into.
    s.RightHvt.redim({{{0, 24}, {0, n}, {1, 3}}});
    s.LeftHvt.redim({{{0, 24}, {0, n}, {1, 3}}});
    for (int t = 0; t < n; ++t)
      for (int pt = 0; pt < 9; ++pt)
        for (int j = 1; j <= 3; ++j) {
          s.RightHvt.set(pt == 4 ? 500 : pt - 3 + j, pt, t, j);
          s.LeftHvt.set(-(pt + j + t), pt, t, j);
        }
  }
  if (bsv) {
    s.BallStepPx = 0.5f;
    // 48 points with two coordinates each. Point 1 of test 0 is (1*10-200, -7) = (-190, -7).
    s.BSVPoints.redim({{{1, 48}, {1, 2}, {0, n - 1}}});
    for (int t = 0; t < n; ++t)
      for (int i = 1; i <= 48; ++i) {
        s.BSVPoints.set(i * 10 - 200 + t, i, 1, t);
        s.BSVPoints.set(-i * 7 + t, i, 2, t);
      }
  }
  if (s.TestKind == QLatin1String("UFF")) {
    s.BallStepPx = 2.25f;
    // 24 points per side. Point 1 of test 0 is (-119, -11) on the right and (-9, 299) on the left.
    s.UFOFRightPoints.redim({{{1, 24}, {1, 2}, {0, n - 1}}});
    s.UFOFLeftPoints.redim({{{1, 24}, {1, 2}, {0, n - 1}}});
    for (int t = 0; t < n; ++t)
      for (int i = 1; i <= 24; ++i) {
        s.UFOFRightPoints.set(i * 11 - 130 + t, i, 1, t);
        s.UFOFRightPoints.set(i - 12, i, 2, t);
        s.UFOFLeftPoints.set(-i * 9 + t, i, 1, t);
        s.UFOFLeftPoints.set(300 - i, i, 2, t);
      }
  }
}

// Another patient, so that a load must replace every value.
void fillOtherPatient(SharedState& s) {
  // Every identity field differs, the kind arrays are emptied and both flags are 0. Any value the
  // load failed to set would therefore show up as a mismatch.
  s.PatientName = "Bob Other";
  s.DateOfBirth = "03/04/1950";
  s.Sex = "M";
  s.FileNumber = "9999";
  s.TestCount = 1;
  s.TestInfo.reset(1);
  s.TestInfo.Number[0] = "7";
  s.BallStepPx = 9;
  for (auto* a : {&s.RightDevX, &s.RightDevY, &s.LeftDevX, &s.LeftDevY}) a->redim({{{0, 24}, {0, 0}}});
  s.RightHvt.clear();
  s.LeftHvt.clear();
  s.BSVPoints.clear();
  s.UFOFRightPoints.clear();
  s.UFOFLeftPoints.clear();
  s.ChartUnsaved = 0;
  s.FieldUnsaved = 0;
}

// Bounds are compared first, and ASSERT stops there on a mismatch, before any out-of-range read.
// The values are then compared exactly, which the chosen floats allow.
void expectSameValues(const VArray2<float>& a, const VArray2<float>& b, const char* what) {
  ASSERT_EQ(a.bounds(), b.bounds()) << what;
  for (int t = a.lbound(1); t <= a.ubound(1); ++t)
    for (int i = a.lbound(0); i <= a.ubound(0); ++i)
      ASSERT_EQ(a.get(i, t), b.get(i, t)) << what << " point " << i << " test " << t;
}

// Compares identity fields and every TestInfo field by index, then only the arrays that b's kind
// keeps. BallStepPx is compared only for the two field kinds.
void expectSameTests(const SharedState& a, const SharedState& b) {
  EXPECT_EQ(a.PatientName, b.PatientName);
  EXPECT_EQ(a.DateOfBirth, b.DateOfBirth);
  EXPECT_EQ(a.Sex, b.Sex);
  EXPECT_EQ(a.FileNumber, b.FileNumber);
  EXPECT_EQ(a.TestKind, b.TestKind);
  EXPECT_EQ(a.TestCount, b.TestCount);
  for (int f = 0; f < TestInfoTable::kFieldCount; ++f)
    EXPECT_EQ(*a.TestInfo.field(f), *b.TestInfo.field(f)) << "field " << f;
  const QString k = b.TestKind;
  if (k == "Quor" || k == "Velmo" || k == "Torsion") {
    expectSameValues(a.RightDevX, b.RightDevX, "RightDevX");
    expectSameValues(a.RightDevY, b.RightDevY, "RightDevY");
    expectSameValues(a.LeftDevX, b.LeftDevX, "LeftDevX");
    expectSameValues(a.LeftDevY, b.LeftDevY, "LeftDevY");
  }
  if (k == "Torsion") {
    EXPECT_TRUE(a.RightHvt == b.RightHvt);
    EXPECT_TRUE(a.LeftHvt == b.LeftHvt);
  }
  if (k == "BSV") {
    EXPECT_TRUE(a.BSVPoints == b.BSVPoints);
  }
  if (k == "UFF") {
    EXPECT_TRUE(a.UFOFRightPoints == b.UFOFRightPoints);
    EXPECT_TRUE(a.UFOFLeftPoints == b.UFOFLeftPoints);
  }
  if (k == "BSV" || k == "UFF") {
    EXPECT_EQ(a.BallStepPx, b.BallStepPx);
  }
}

// saveAs passes no writer, so the program's own writer is used. load selects the exact-name entry
// in the file manager and presses OK. Both assert that their window closes, and print any shown
// messages if it does not.
class RoundTrip : public ::testing::TestWithParam<KindCase> {
 protected:
  void saveAs(const QString& typed) {
    SaveDialog d(p.ctx, GetParam().saveKind);
    d.show();
    d.nameBox()->setText(typed);
    d.okButton()->click();
    ASSERT_TRUE(d.isClosing()) << p.dialogs.texts().join(" | ").toStdString();
  }
  void load(const QString& name) {
    FileManager m(p.ctx);
    m.show();
    const auto found = m.fileList()->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    m.fileList()->setCurrentItem(found.first());
    m.okButton()->click();
    ASSERT_TRUE(m.isClosing()) << p.dialogs.texts().join(" | ").toStdString();
  }
  FakePlatform p;
};

// The saved file must begin with the marker, and the work folder must be left empty. The state is
// then copied, overwritten with another patient and loaded back. The load must show no message,
// restore every value and select the last test with both eye flags at -1.
TEST_P(RoundTrip, EveryValueOfEveryTestComesBack) {
  const KindCase c = GetParam();
  fillPatient(p.state, c);
  p.state.ChartUnsaved = -1;
  p.state.FieldUnsaved = -1;
  saveAs("roundtrip");
  const QString name = QString("roundtrip") + c.extension;
  EXPECT_EQ(p.dialogs.texts(), QStringList{"File is saved "});
  EXPECT_EQ(p.state.TestFileName, name);
  // The stored form only: enciphered behind its marker, no plain copy left anywhere.
  QFile f(p.path("Testfiles/" + name));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().startsWith("[vevu@!]"));
  EXPECT_TRUE(QDir(p.path("work")).isEmpty());

  const SharedState saved = p.state;
  fillOtherPatient(p.state);
  p.dialogs.clear();
  load(name);
  EXPECT_TRUE(p.dialogs.shown().isEmpty()) << p.dialogs.texts().join(" | ").toStdString();
  expectSameTests(p.state, saved);
  EXPECT_EQ(p.state.TestFileName, name);
  EXPECT_EQ(p.state.ShownTestIndex, c.tests - 1);
  EXPECT_EQ(p.state.LastTestIndex, c.tests - 1);
  EXPECT_EQ(p.state.RightEyeDone, -1);
  EXPECT_EQ(p.state.LeftEyeDone, -1);
  EXPECT_EQ(p.state.RightTested, "OD");
  EXPECT_EQ(p.state.LeftTested, "OS");
  EXPECT_EQ(p.state.OpenedFromFile, 1);
  // Posted events are run before checking that the ptdata window opened.
  p.app.runPosted();
  EXPECT_TRUE(p.windows.opened("ptdata"));
}

// The name generator uses the test kind, so each instance is reported as Quor, Velmo and so on.
INSTANTIATE_TEST_SUITE_P(Kinds, RoundTrip,
                         ::testing::Values(KindCase{"Quor", SaveKind::Chart, ".evu", 2},
                                           KindCase{"Velmo", SaveKind::Chart, ".evu", 1},
                                           KindCase{"Torsion", SaveKind::Deviation, ".trn", 2},
                                           KindCase{"BSV", SaveKind::Field, ".bsv", 3},
                                           KindCase{"UFF", SaveKind::Field, ".uff", 2}),
                         [](const auto& info) { return std::string(info.param.testKind); });

// A Velmo file is loaded while the state's kind is Quor. The kind is taken from the file, and the
// targets must equal what CVpoints gives a fresh state, with a screen span of 80. Row 0 is the
// only file in the folder.
TEST(RoundTripChart, ARadialChartFileLoadedFromTheChartMenuFillsTheRadialTargets) {
  FakePlatform p;
  fillPatient(p.state, {"Velmo", SaveKind::Chart, ".evu", 1});
  {
    SaveDialog d(p.ctx, SaveKind::Chart);
    d.show();
    d.nameBox()->setText("radial");
    d.okButton()->click();
  }
  fillOtherPatient(p.state);
  p.state.TestKind = "Quor";
  FileManager m(p.ctx);
  m.show();
  m.fileList()->setCurrentRow(0);
  m.okButton()->click();
  EXPECT_EQ(p.state.TestKind, "Velmo");
  SharedState radial;
  CVpoints(radial);
  EXPECT_TRUE(p.state.TargetX == radial.TargetX);
  EXPECT_TRUE(p.state.TargetY == radial.TargetY);
  EXPECT_EQ(p.state.ScreenSpanDeg, 80);
}

// A plain text file under the BSV extension is refused with one message naming it. The held
// patient, name, shown index and load flags are unchanged, work stays empty and ptdata is not
// opened.
TEST(RoundTripChart, ATextFileIsNoTestFileAndTheHeldPatientStays) {
  FakePlatform p;
  fillPatient(p.state, {"BSV", SaveKind::Field, ".bsv", 2});
  p.state.TestFileName = "A-1234.bsv";
  p.state.ShownTestIndex = 0;
  p.state.FieldUnsaved = 0;
  {
    QFile f(p.path("Testfiles/letter.bsv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Dear colleague,\r\nplease find the results enclosed.\r\n");
  }
  const SharedState before = p.state;
  FileManager m(p.ctx);
  m.show();
  m.fileList()->setCurrentRow(0);
  m.okButton()->click();
  ASSERT_EQ(p.dialogs.shown().size(), 1);
  EXPECT_TRUE(p.dialogs.last().text().contains("letter.bsv"));
  EXPECT_FALSE(m.isClosing());
  expectSameTests(p.state, before);
  EXPECT_EQ(p.state.TestFileName, "A-1234.bsv");
  EXPECT_EQ(p.state.ShownTestIndex, 0);
  EXPECT_EQ(p.state.FileLoaded, before.FileLoaded);
  EXPECT_EQ(p.state.OpenedFromFile, before.OpenedFromFile);
  EXPECT_EQ(p.state.PatientEntered, before.PatientEntered);
  EXPECT_TRUE(QDir(p.path("work")).isEmpty());
  p.app.runPosted();
  EXPECT_FALSE(p.windows.opened("ptdata"));
}

// Under the UFF kind, field.bsv is saved as field.bsv.uff and then renamed so it appears in the
// BSV listing. Loading it with kind BSV gives one message and keeps the held patient.
TEST(RoundTripChart, AFileOfTheOtherFieldKindIsRefused) {
  FakePlatform p;
  fillPatient(p.state, {"UFF", SaveKind::Field, ".uff", 1});
  {
    SaveDialog d(p.ctx, SaveKind::Field);
    d.show();
    d.nameBox()->setText("field.bsv");  // a UFOF file under the other kind's extension
    d.okButton()->click();
  }
  ASSERT_TRUE(QFile::exists(p.path("Testfiles/field.bsv.uff")));
  QFile::rename(p.path("Testfiles/field.bsv.uff"), p.path("Testfiles/field.bsv"));
  fillOtherPatient(p.state);
  p.state.TestKind = "BSV";
  p.dialogs.clear();
  FileManager m(p.ctx);
  m.show();
  m.fileList()->setCurrentRow(0);
  m.okButton()->click();
  ASSERT_EQ(p.dialogs.shown().size(), 1);
  EXPECT_EQ(p.state.PatientName, "Bob Other");
  EXPECT_FALSE(m.isClosing());
}

}  // namespace

namespace {

// With Testfiles removed, the program's writer cannot create the file. The one message names
// elsewhere.evu, nothing counts as saved, and the folder is not recreated, so only work remains.
TEST(RoundTripChart, AFailedWriteIsReportedAndNothingCountsAsSaved) {
  FakePlatform p;
  fillPatient(p.state, {"Quor", SaveKind::Chart, ".evu", 1});
  p.state.TestFileName = "A-1234.evu";
  p.state.ChartUnsaved = -1;
  ASSERT_TRUE(QDir(p.path("Testfiles")).removeRecursively());
  SaveDialog d(p.ctx, SaveKind::Chart);
  d.show();
  d.nameBox()->setText("elsewhere");
  d.okButton()->click();
  ASSERT_EQ(p.dialogs.shown().size(), 1);
  EXPECT_TRUE(p.dialogs.last().text().contains("elsewhere.evu"));
  EXPECT_FALSE(p.dialogs.sawText("File is saved "));
  EXPECT_FALSE(d.isClosing());
  EXPECT_EQ(p.state.TestFileName, "A-1234.evu");
  EXPECT_EQ(p.state.ChartUnsaved, -1);
  EXPECT_EQ(QDir(p.path("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"work"});
}

}  // namespace
