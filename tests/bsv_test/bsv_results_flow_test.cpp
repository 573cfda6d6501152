// The field-of-BSV results reached as the examiner reaches them: the field-test menu,
// the file manager, View Tests; a note typed, the exit's save question answered Yes,
// the file saved, loaded again and shown again with the same picture.
#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "bsv_test/bsv_results_fixture.h"
#include "bsv_test/bsv_results_window.h"
#include "platform/window_registration.h"

namespace evu::test {
namespace {

class BsvFlow : public BsvFixture {
 protected:
  void SetUp() override {
    BsvFixture::SetUp();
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
    ASSERT_EQ(found.size(), 1) << p.dialogs.texts().join("|").toStdString();
    list->setCurrentItem(found.first());
    click(fm->findChild<QPushButton*>("Command1"));
    settle();
    click(buttonByText(window("mainB"), QStringLiteral("&View Tests")));
    settle();
  }
  void forgetPatient() {
    ClearData(p.state);
    p.state.TestKind = QStringLiteral("BSV");
    p.state.TestInfo.reset(0);
    p.state.BSVPoints.clear();
  }

  WindowFactoryTable table;
};

TEST_F(BsvFlow, ViewADiplopiaRingNoteItSaveAndSeeTheSamePictureAfterALoad) {
  loadTests({centreTest(22), diplopiaTest(8, 25, {5, 6, 7})});
  forgetPatient();
  p.windows.open(QStringLiteral("mainB"));
  settle();
  ASSERT_NE(window("mainB"), nullptr);

  loadAndView(QStringLiteral("BS200.bsv"));
  auto* results = qobject_cast<BsvResultsWindow*>(window("BSVShow2"));
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(results->isVisible());
  EXPECT_EQ(results->area().AreaPointCount, 42);
  const QImage first = results->court().image();

  // A diagnosis typed; Escape from it: the save question, Yes, OK in the save dialog.
  auto* diagnosis = results->findChild<QPlainTextEdit*>("Text1");
  diagnosis->setFocus();
  QTest::keyClicks(diagnosis, QStringLiteral("Diplopia in the primary position"));
  EXPECT_EQ(p.state.FieldUnsaved, 1);
  p.dialogs.answer(MsgAnswer::Yes);
  QTest::keyClick(diagnosis, Qt::Key_Escape);
  settle();
  QWidget* save = window("SaveBSV2");
  ASSERT_NE(save, nullptr);
  click(save->findChild<QPushButton*>("Command1"));
  settle();
  EXPECT_TRUE(p.dialogs.sawText(QStringLiteral("File is saved ")));
  EXPECT_EQ(p.state.FieldUnsaved, 0);
  EXPECT_EQ(window("BSVShow2"), nullptr);
  ASSERT_NE(window("mainB"), nullptr);
  EXPECT_TRUE(window("mainB")->isVisible());

  // Loaded again: the same picture and the note.
  forgetPatient();
  loadAndView(QStringLiteral("BS200.bsv"));
  results = qobject_cast<BsvResultsWindow*>(window("BSVShow2"));
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->court().image(), first);
  EXPECT_EQ(results->findChild<QPlainTextEdit*>("Text1")->toPlainText(),
            QStringLiteral("Diplopia in the primary position"));
}

// A file damaged on disk or edited by hand: slots 1 and 2 of a centre test and of a
// diplopia-centre test at the int range's ends, whole numbers the format allows.
TEST_F(BsvFlow, AFileWithPointsAtTheIntRangesEndsIsShownAndItsFarEdgeCrossesTheCourt) {
  loadTests({centreTest(22), diplopiaTest(8, 25)}, QStringLiteral("FAR.bsv"), [](SharedState& s) {
    for (int t = 0; t < 2; ++t) {
      s.BSVPoints.set(2147483647, 1, 1, t);
      s.BSVPoints.set(540, 1, 2, t);
      s.BSVPoints.set(-2147483648, 2, 1, t);
      s.BSVPoints.set(-5, 2, 2, t);
    }
  });
  forgetPatient();
  p.windows.open(QStringLiteral("mainB"));
  settle();
  loadAndView(QStringLiteral("FAR.bsv"));
  auto* results = qobject_cast<BsvResultsWindow*>(window("BSVShow2"));
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(results->isVisible());
  // The load keeps the file's numbers; the window shows test 2, the diplopia ring.
  EXPECT_EQ(p.state.BSVPoints.get(1, 1, 0), 2147483647);
  EXPECT_EQ(p.state.BSVPoints.get(2, 1, 1), -2147483648);
  EXPECT_EQ(p.state.ShownTestIndex, 1);

  // The centre test: its outline from slot 1 (far right, row 306 of the court) to slot
  // 2 (far left, row -3) crosses the whole court in rows 151 and 152, black where it
  // crosses white (mode 2), from the first column to the last.
  QTest::keyClick(results->findChild<QPushButton*>("Command3D4"), Qt::Key_PageUp);
  ASSERT_EQ(p.state.ShownTestIndex, 0);
  const QImage court = results->court().image();
  ASSERT_EQ(court.size(), QSize(767, 611));
  const auto crossed = [&court](int x) {
    for (int y = 149; y <= 154; ++y)
      if (court.pixelColor(x, y) == QColor(Qt::black)) return true;
    return false;
  };
  for (const int x : {0, 1, 2, 383, 764, 765, 766}) EXPECT_TRUE(crossed(x)) << x;

  // Reversed hatching and the diplopia ring draw as well; the window stays.
  for (const int key : {Qt::Key_F7, Qt::Key_PageDown, Qt::Key_F7}) {
    QTest::keyClick(results->findChild<QPushButton*>("Command3D4"), static_cast<Qt::Key>(key));
    EXPECT_TRUE(results->isVisible());
    EXPECT_EQ(results->court().image().size(), QSize(767, 611));
  }
  EXPECT_EQ(p.state.ShownTestIndex, 1);
  EXPECT_TRUE(results->legendShown());
}

}  // namespace
}  // namespace evu::test
