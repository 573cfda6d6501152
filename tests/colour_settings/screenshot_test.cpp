// Saves pictures of the three colour windows for the documentation. Runs only when
// EVU_SCREENSHOT_COLOURS names the folder to write into (under a real or virtual X
// display); otherwise skipped.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include "colour_settings/colour_window.h"
#include "support/fake_platform.h"

using namespace evu;
using namespace evu::test;

TEST(Screenshot, ColourWindows) {
  const QString folder = qEnvironmentVariable("EVU_SCREENSHOT_COLOURS");
  if (folder.isEmpty()) GTEST_SKIP() << "set EVU_SCREENSHOT_COLOURS to the folder to write into";
  for (ColourWindowKind kind : {ColourWindowKind::RightEye, ColourWindowKind::LeftEye, ColourWindowKind::Deviation}) {
    FakePlatform p;
    ColourWindow w(p.ctx, kind);
    w.show();
    // The ball moved over the line bar, as an examiner compares the colours.
    const bool bar = kind == ColourWindowKind::Deviation;
    for (int i = 0; i < (bar ? 12 : 14); ++i)
      QTest::keyClick(w.preview(), bar ? Qt::Key_Right : Qt::Key_Down, Qt::ShiftModifier);
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    // The whole window with its frame and caption when the display draws one.
    QPixmap shot;
    if (QScreen* screen = w.screen(); screen && QGuiApplication::platformName() == QLatin1String("xcb")) {
      const QRect frame = w.frameGeometry();
      shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    }
    if (shot.isNull()) shot = w.grab();
    ASSERT_TRUE(shot.save(QDir(folder).filePath(w.objectName() + QStringLiteral(".png"))));
  }
}
