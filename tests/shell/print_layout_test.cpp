/*
 * Checks the layout rules used when a window is printed: how a captured picture is scaled and
 * placed on the page, and which result kinds can be printed, from which window and in which
 * orientation. Each fit is compared edge by edge within half a unit, because the expected values
 * carry float rounding.
 */
#include <gtest/gtest.h>

#include "shell/print_layout.h"
#include "support/qt_printers.h"

using namespace evu;

// Each expected rectangle comes from fitting the picture to the whole page and centring it along
// the spare direction, then pulling every edge in by 500. For 1500 x 1000 on 15000 x 11000, full
// width gives height 10000 and top (11000 - 10000) / 2 = 500, so the inset gives (500, 1000,
// 14000, 9000).
TEST(PrintFitRule, PictureFillsThePageKeepingItsProportionsInsideTheMargin) {
  struct Case {
    float picW, picH, pageW, pageH;
    QRectF expected;
  };
  const Case cases[] = {
      // 15000 x 11000 page, capture 1.5 times as wide as high: fills the width.
      {1500, 1000, 15000, 11000, QRectF(500, 1000, 14000, 9000)},
      // A taller picture fills the height and is centred across.
      {1000, 1000, 15000, 11000, QRectF(2500, 500, 10000, 10000)},
      // 1.34:1 capture on a 1.3:1 landscape page: full width, centred vertically.
      {1340, 1000, 13000, 10000, QRectF(500, (10000 - 13000 / 1.34f) / 2 + 500, 12000, 13000 / 1.34f - 1000)},
      // The same capture on a portrait page also fills the width.
      {1340, 1000, 10000, 13000, QRectF(500, (13000 - 10000 / 1.34f) / 2 + 500, 9000, 10000 / 1.34f - 1000)},
  };
  for (const Case& c : cases) {
    const QRectF r = fitPictureOnPage(c.picW, c.picH, c.pageW, c.pageH);
    EXPECT_NEAR(r.x(), c.expected.x(), 0.5) << c.picW << "x" << c.picH << " on " << c.pageW << "x" << c.pageH;
    EXPECT_NEAR(r.y(), c.expected.y(), 0.5);
    EXPECT_NEAR(r.width(), c.expected.width(), 0.5);
    EXPECT_NEAR(r.height(), c.expected.height(), 0.5);
  }
}

// A 900 x 900 page cannot hold a 500 margin on both sides, so there is nothing left to draw into.
// A zero picture side or a zero page side likewise gives an empty rectangle.
TEST(PrintFitRule, NoAreaOrNoRoomForTheMarginGivesNothing) {
  EXPECT_TRUE(fitPictureOnPage(0, 100, 15000, 11000).isEmpty());
  EXPECT_TRUE(fitPictureOnPage(100, 100, 0, 11000).isEmpty());
  EXPECT_TRUE(fitPictureOnPage(100, 100, 900, 900).isEmpty());
}

TEST(PrintKinds, AcuityListPortraitEveryOtherResultLandscapeUnknownNothing) {
  struct Row {
    const char* kind;
    const char* window;
    PageOrientation orientation;
  };
  const Row rows[] = {
      {"Quor", "dou2", PageOrientation::Landscape},      {"Velmo", "dou2", PageOrientation::Landscape},
      {"Torsion", "DTorsion7", PageOrientation::Landscape}, {"BSV", "BSVShow2", PageOrientation::Landscape},
      {"UFF", "DUFOF", PageOrientation::Landscape},      {"PEMG", "graph3", PageOrientation::Landscape},
      {"PLTF", "VAList", PageOrientation::Portrait},
  };
  for (const Row& r : rows) {
    const QString kind = QString::fromLatin1(r.kind);
    EXPECT_TRUE(isPrintableKind(kind)) << r.kind;
    EXPECT_EQ(printedWindowForKind(kind), QString::fromLatin1(r.window));
    EXPECT_EQ(orientationForKind(kind), r.orientation) << r.kind;
  }
  // Kind names must match exactly, so lower case, a shortened name or an unknown name is not
  // printable and maps to no window.
  for (const char* k : {"", "quor", "PLT", "Graph"}) {
    EXPECT_FALSE(isPrintableKind(QString::fromLatin1(k))) << k;
    EXPECT_TRUE(printedWindowForKind(QString::fromLatin1(k)).isEmpty());
  }
}
