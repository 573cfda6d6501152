// The UFOF results reached as the examiner reaches them: the field-test menu, the file
// manager, View Tests; a note typed, the exit's save question answered Yes, the file
// saved, loaded again and shown again.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "platform/window_registration.h"
#include "ufof_test/ufof_fixture.h"
#include "ufof_test/ufof_results_window.h"

namespace evu::test {
namespace {

class UfofFlow : public UfofFixture {
 protected:
  void SetUp() override {
    UfofFixture::SetUp();
    registerAllWindows(table);
    p.windows.useRealWindows(p.ctx, table);
    p.state.ScreenSizeEntered = -1;
  }
  void settle() {
    for (int i = 0; i < 10; ++i) {
      p.app.runPosted();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QApplication::processEvents();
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
  void loadAndView(const QString& name) {
    click(buttonByText(window("mainB"), QStringLiteral("&Old Patients")));
    settle();
    QWidget* fm = window("FileManager");
    ASSERT_NE(fm, nullptr);
    auto* list = fm->findChild<QListWidget*>();
    const auto found = list->findItems(name, Qt::MatchFixedString);
    QStringList all;
    for (int i = 0; i < list->count(); ++i) all << list->item(i)->text();
    ASSERT_EQ(found.size(), 1) << all.join("|").toStdString() << " / " << p.dialogs.texts().join("|").toStdString();
    list->setCurrentItem(found.first());
    click(fm->findChild<QPushButton*>("Command1"));
    settle();
    click(buttonByText(window("mainB"), QStringLiteral("&View Tests")));
    settle();
  }
  static QString label(QWidget* w, const char* name) {
    auto* l = w ? w->findChild<QLabel*>(name) : nullptr;
    return l ? l->text() : QStringLiteral("<none>");
  }

  WindowFactoryTable table;
};

TEST_F(UfofFlow, ViewANoteSaveItAndSeeItAgainAfterALoad) {
  // A clinic's file with two tests; the program then holds no patient.
  loadTests({"FF", "NC"});
  ClearData(p.state);
  p.state.TestKind = QStringLiteral("UFF");
  p.windows.open(QStringLiteral("mainB"));
  settle();
  ASSERT_NE(window("mainB"), nullptr);

  loadAndView(QStringLiteral("UF100.uff"));
  QWidget* results = window("DUFOF");
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(results->isVisible());
  EXPECT_EQ(label(results, "Label11_0"), QStringLiteral("Test No:        2/ 2"));
  EXPECT_EQ(label(results, "Label15"), QStringLiteral("Type:   Newcastle Test"));
  EXPECT_EQ(label(results, "Label4"), QStringLiteral("Una Field"));

  // To the first test, a comment typed there.
  auto* exit = results->findChild<QPushButton*>("Command3D1");
  QTest::keyClick(exit, Qt::Key_PageUp);
  EXPECT_EQ(label(results, "Label11_0"), QStringLiteral("Test No:        1/ 2"));
  auto* comment = results->findChild<QPlainTextEdit*>("Text1");
  comment->setFocus();
  QTest::keyClicks(comment, QStringLiteral("Full field, slight nasal loss"));
  EXPECT_EQ(p.state.FieldUnsaved, 1);

  // Escape: the save question, Yes, OK in the save dialog: saved, and back to mainB.
  p.dialogs.answer(MsgAnswer::Yes);
  QTest::keyClick(comment, Qt::Key_Escape);
  settle();
  QWidget* save = window("SaveBSV2");
  ASSERT_NE(save, nullptr);
  click(save->findChild<QPushButton*>("Command1"));
  settle();
  EXPECT_TRUE(p.dialogs.sawText(QStringLiteral("File is saved ")));
  EXPECT_EQ(p.state.FieldUnsaved, 0);
  EXPECT_EQ(window("DUFOF"), nullptr);
  ASSERT_NE(window("mainB"), nullptr);
  EXPECT_TRUE(window("mainB")->isVisible());

  // The patient cleared; the file loaded again shows the note on its first test.
  ClearData(p.state);
  p.state.TestKind = QStringLiteral("UFF");
  p.state.TestInfo.reset(0);
  p.state.UFOFRightPoints.clear();
  p.state.UFOFLeftPoints.clear();
  loadAndView(QStringLiteral("UF100.uff"));
  results = window("DUFOF");
  ASSERT_NE(results, nullptr);
  QTest::keyClick(results->findChild<QPushButton*>("Command3D1"), Qt::Key_Home);
  EXPECT_EQ(results->findChild<QPlainTextEdit*>("Text1")->toPlainText(), QStringLiteral("Full field, slight nasal loss"));
  EXPECT_EQ(label(results, "Label15"), QStringLiteral("Type:   Full Field Test"));
  auto* w = qobject_cast<UfofResultsWindow*>(results);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->rightPictureNotice(), QString());
  EXPECT_EQ(w->gridDrawCount(), 2);
}

}  // namespace
}  // namespace evu::test
