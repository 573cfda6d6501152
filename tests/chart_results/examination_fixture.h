#pragma once
// The chart windows driven as the examiner drives them: the real windows behind the
// router, the hand-overs let run, buttons found by caption, and one eye's 25 points.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "chart_results/results_fixture.h"
#include "platform/window_registration.h"
#include "records/testfile_io.h"
#include "shell/clear_data.h"
#include "shell/settings_file.h"

namespace evu::test {

class ExaminationFixture : public ResultsFixture {
 protected:
  void SetUp() override {
    ResultsFixture::SetUp();
    registerAllWindows(table);
    p.windows.useRealWindows(p.ctx, table);
    SharedState& s = p.state;
    s.PatientName.clear();
    s.DateOfBirth.clear();
    s.Sex.clear();
    s.FileNumber.clear();
    s.ScreenSizeEntered = -1;
  }
  // Lets the hand-overs and the closed windows' callbacks run.
  void settle() {
    for (int i = 0; i < 10; ++i) {
      p.app.runPosted();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QApplication::processEvents();
    }
  }
  // The settings file of a clinic whose test screen measures 530 x 300 mm: the main
  // menu read from it lets the tests run.
  void writeClinicSettings() {
    ASSERT_FALSE(writeInstalledSettings(p, 530, 300, QStringLiteral("City Eye Clinic")).has_value());
  }
  // The program's time moved on by `ms` in steps of 5 ms, the posted work run at each.
  void pump(qint64 ms) {
    for (qint64 i = 0; i < ms; i += 5) {
      p.clock.advance(5);
      p.app.runPosted();
    }
  }
  QWidget* window(const char* name) { return p.windows.find(QString::fromLatin1(name)); }
  static QAbstractButton* buttonByText(QWidget* w, const QString& text) {
    if (!w) return nullptr;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
      if (b->text() == text) return b;
    return nullptr;
  }
  static void click(QAbstractButton* b) {
    ASSERT_NE(b, nullptr);
    b->click();
  }

  // The patient held, as the patient dialog stores it.
  void holdPatient(const char* name, const char* dateOfBirth, const char* sex, const char* fileNumber) {
    SharedState& s = p.state;
    s.PatientName = QString::fromLatin1(name);
    s.DateOfBirth = QString::fromLatin1(dateOfBirth);
    s.Sex = QString::fromLatin1(sex);
    s.FileNumber = QString::fromLatin1(fileNumber);
  }
  void holdBobBaker() { holdPatient("Bob Baker", "01-02-1960", "M", "BOB1"); }
  // Bob Baker's chart file "BOB1.evu" with `tests` complete tests, saved; the state then
  // holds no patient.
  void writeBobsFile(int tests) {
    holdBobBaker();
    completeTests(tests);
    ASSERT_TRUE(saveTestFile(TestFileKind::Chart, p.ctx, QStringLiteral("BOB1.evu")).ok);
    ClearData(p.state);
  }
  // What a test file holds, read as a fresh program would read it.
  SharedState readBack(TestFileKind kind, const QString& name) {
    FakePlatform q;
    EXPECT_TRUE(loadTestFile(kind, q.ctx, p.path(QStringLiteral("Testfiles/") + name)).ok) << name.toStdString();
    return q.state;
  }
  // The patient dialog's four boxes typed in.
  static void typePatient(QWidget* pt, const char* name, const char* dob, const char* sex, const char* number) {
    pt->findChild<QLineEdit*>("Text1")->setText(QString::fromLatin1(name));
    pt->findChild<QLineEdit*>("Text2")->setText(QString::fromLatin1(dob));
    pt->findChild<QLineEdit*>("Text3")->setText(QString::fromLatin1(sex));
    pt->findChild<QLineEdit*>("Text4")->setText(QString::fromLatin1(number));
  }
  // In the open file manager: the file `name` chosen and loaded.
  void loadInFileManager(const QString& name) {
    QWidget* fm = window("FileManager");
    ASSERT_NE(fm, nullptr);
    auto* list = fm->findChild<QListWidget*>();
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchFixedString);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    list->setCurrentItem(found.first());
    click(fm->findChild<QPushButton*>("Command1"));
    settle();
  }

  // New Patient in the test-kind menu `menu`, the patient typed in and accepted, then the
  // test data (examiner "RO") accepted: the test screen opens.
  void newPatientAndTest(const char* menu, const char* name, const char* number) {
    click(buttonByText(window(menu), QStringLiteral("&New Patient")));
    settle();
    QWidget* pt = window("ptdata");
    ASSERT_NE(pt, nullptr);
    typePatient(pt, name, "030471", "f", number);
    click(pt->findChild<QPushButton*>("Command3"));
    settle();
    QWidget* td = window("ttdata");
    ASSERT_NE(td, nullptr);
    td->findChild<QLineEdit*>("Text7")->setText(QStringLiteral("RO"));
    click(td->findChild<QPushButton*>("Command1"));
    settle();
  }

  // In the open test data form: Add Test Data, the examiner "RO", Accept.
  void addTestDataInTheOpenForm() {
    QWidget* td = window("ttdata");
    ASSERT_NE(td, nullptr);
    click(td->findChild<QPushButton*>("Command5"));
    td->findChild<QLineEdit*>("Text7")->setText(QStringLiteral("RO"));
    click(td->findChild<QPushButton*>("Command1"));
    settle();
  }

  // The test-kind menu `menu` opened, "&Test Data" pressed in it and the examiner "RO"
  // typed into the form, not yet accepted: the form (nullptr when none opened).
  QWidget* typeTestDataFrom(const char* menu) {
    p.windows.open(QString::fromLatin1(menu));
    settle();
    QAbstractButton* button = buttonByText(window(menu), QStringLiteral("&Test Data"));
    if (!button) return nullptr;
    button->click();
    settle();
    QWidget* td = window("ttdata");
    if (td) td->findChild<QLineEdit*>("Text7")->setText(QStringLiteral("RO"));
    return td;
  }

  // F10 in the results window and OK in the save dialog.
  void saveFromResults() {
    QWidget* results = window("dou2");
    ASSERT_NE(results, nullptr);
    QTest::keyClick(results->findChild<QPushButton*>("Command3D1"), Qt::Key_F10);
    settle();
    QWidget* save = window("Save2");
    ASSERT_NE(save, nullptr);
    click(save->findChild<QPushButton*>("Command1"));
    settle();
  }

  // Runs one eye: 25 points, each recorded with Enter where the mouse was moved to.
  void runEye(const char* screenName, int seed) {
    QWidget* screen = window(screenName);
    ASSERT_NE(screen, nullptr) << screenName;
    QWidget* area = nullptr;
    for (QWidget* c : screen->findChildren<QWidget*>())
      if (c->inherits("evu::ChartTestArea")) area = c;
    ASSERT_NE(area, nullptr);
    const QRect r = area->rect();
    for (int i = 0; i < 25; ++i) {
      const QPointF at(r.width() / 8 + (r.width() * 3 / 4) * ((i * 7 + seed) % 25) / 25,
                       r.height() / 8 + (r.height() * 3 / 4) * ((i * 11 + seed * 3) % 25) / 25);
      // Handed over as the toolkit does: the place in the area and in its window.
      QMouseEvent move(QEvent::MouseMove, at, area->mapTo(screen, at), area->mapToGlobal(at), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(area, &move);
      QTest::keyClick(area, Qt::Key_Return);
    }
    settle();
  }

  WindowFactoryTable table;
};

}  // namespace evu::test
