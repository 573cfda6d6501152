// Saves pictures of the acuity windows for the documentation: the set-up window with
// its instructions, the run's first notice on the gray screen, and the screen during a run
// with a round and with a square grating.
// Runs only when EVU_SCREENSHOT_ACUITY names the folder to write into; otherwise skipped.
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include "acuity_test/acuity_fixture.h"
#include "acuity_test/face_catch.h"
#include "acuity_test/result_list.h"
#include "platform/qt_platform.h"

namespace evu::test {
namespace {

using AcuityScreenshot = AcuityFixture;

// The screen as the child sees it: the gray set-up window with the shaped grating on it
// (the display itself where there is one).
QImage screenDuringRun(AcuitySetupWindow* setup, GratingWindow* grating) {
  if (QGuiApplication::platformName() == QLatin1String("xcb"))
    if (QScreen* s = setup->screen()) return s->grabWindow(0).toImage();
  QImage screen = setup->grab().toImage();
  QPainter painter(&screen);
  painter.setClipRegion(grating->mask().translated(grating->pos()));
  painter.drawPixmap(grating->pos(), grating->grab());
  return screen;
}

TEST_F(AcuityScreenshot, SetUpWindowAndGratings) {
  const QString folder = qEnvironmentVariable("EVU_SCREENSHOT_ACUITY");
  if (folder.isEmpty()) GTEST_SKIP() << "set EVU_SCREENSHOT_ACUITY to the folder to write into";
  p.windows.open(QStringLiteral("pl1"));
  settle();
  ASSERT_NE(setup(), nullptr);
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  ASSERT_TRUE(setup()->grab().save(QDir(folder).filePath(QStringLiteral("acuity_pl1.png"))));

  // The run's first notice, drawn on the gray screen as the program's boxes are during a
  // run (the program's own boxes here), looked at while it waits, then answered.
  QtDialogs boxes(p.screen);
  p.ctx.dialogs = &boxes;
  bool noticeSaved = false;
  QTimer looker;
  QObject::connect(&looker, &QTimer::timeout, [&]() {
    auto* box = setup() ? setup()->findChild<QMessageBox*>() : nullptr;
    if (!box || !box->isVisible()) return;
    looker.stop();
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    QImage shot;
    if (QGuiApplication::platformName() == QLatin1String("xcb") && setup()->screen())
      shot = setup()->screen()->grabWindow(0).toImage();
    if (shot.isNull()) shot = setup()->grab().toImage();
    noticeSaved = shot.save(QDir(folder).filePath(QStringLiteral("acuity_notice.png")));
    box->button(QMessageBox::Ok)->click();
  });
  looker.start(20);
  p.random.setFixed(0.5);  // left
  setup()->startButton()->click();
  settle();
  p.ctx.dialogs = &p.dialogs;
  EXPECT_TRUE(noticeSaved);
  ASSERT_NE(grating(), nullptr);
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  ASSERT_TRUE(screenDuringRun(setup(), grating()).save(QDir(folder).filePath(QStringLiteral("acuity_round_grating.png"))));

  p.random.setFixed(0.0);  // right
  key(Qt::Key_4, QStringLiteral("4"));
  key(Qt::Key_F7);
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  ASSERT_TRUE(screenDuringRun(setup(), grating()).save(QDir(folder).filePath(QStringLiteral("acuity_square_grating.png"))));

  // The face over the gray screen, after two jumps.
  key(Qt::Key_F12);
  auto* face = qobject_cast<FaceCatch*>(p.windows.find("FaceCatch"));
  ASSERT_NE(face, nullptr);
  p.random.setFixed(0.3);
  p.clock.advance(1000);
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  QImage faceShot;
  if (QGuiApplication::platformName() == QLatin1String("xcb") && setup()->screen())
    faceShot = setup()->screen()->grabWindow(0).toImage();
  if (faceShot.isNull()) {
    faceShot = setup()->grab().toImage();
    QPainter painter(&faceShot);
    painter.drawPixmap(face->pos(), face->grab());
  }
  ASSERT_TRUE(faceShot.save(QDir(folder).filePath(QStringLiteral("acuity_face.png"))));
  QTest::keyClick(face->picture(), Qt::Key_Escape);
  settle();

  // A run answered in full, some answers wrong, and the list with its test data.
  p.windows.close(QStringLiteral("pl1"));
  settle();
  p.windows.open(QStringLiteral("pl1"));
  settle();
  setup()->startButton()->click();
  settle();
  for (int i = 0; i < 33 && grating(); ++i) {
    p.random.setFixed((i * 7) % 3 == 0 ? 0.0 : 0.5);
    const bool right = p.state.GratingSide == QLatin1String("R");
    const bool miss = p.state.PLLevelIndex >= 8 && i % 2 == 0;
    key(right != miss ? Qt::Key_Right : Qt::Key_Left);
  }
  settle();
  auto* list = qobject_cast<ResultList*>(p.windows.find("VAList"));
  ASSERT_NE(list, nullptr);
  const char* data[] = {"Baby Example", "01-02-2025", "B123", "Dr Rowe", "13-12-2026"};
  for (int n = 1; n <= 5; ++n) list->box(n)->setText(QString::fromLatin1(data[n - 1]));
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
  QPixmap shot;
  if (QScreen* screen = list->screen(); screen && QGuiApplication::platformName() == QLatin1String("xcb")) {
    const QRect frame = list->frameGeometry();
    shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  }
  if (shot.isNull()) shot = list->grab();
  ASSERT_TRUE(shot.save(QDir(folder).filePath(QStringLiteral("VAList.png"))));
}

}  // namespace
}  // namespace evu::test
