#pragma once
// The field of binocular single vision as the results window draws it: the polar grid,
// the outline through the stored points of one test and the hatched area inside it (or,
// reversed, the hatch outside it).
//
// A test's 48 point slots hold places on the test screen's court: slot k + 1 the outer
// edge (or, for a centre test, the only edge) on meridian k, slot 48 - k the inner edge
// of a diplopia-centre test. The results court is the test court scaled by the screen's
// short/long ratio. A slot may hold any whole number the file format allows: a place far
// outside any court (say beyond 100,000 pixels) is a damaged value, kept as loaded and
// drawn as the part of the outline that crosses the court (Canvas clips it).
//
//   FieldArea area;
//   DrawPolarGrid(court, reversed);        // once per court size, kept as its background
//   court.cls();                           // the grid again, nothing else
//   buildFieldArea(area, state);           // the outline(s) of the shown test
//   drawFieldArea(court, legend, area, reversed);
//
// The building steps (Extract, the gap finders) are pure and work on FieldArea alone;
// the drawing steps draw on Canvas pictures in pixels. Nothing here touches a widget.
#include <QColor>
#include <QPoint>
#include <QVector>

namespace evu {

class Canvas;
struct SharedState;

// Colours of the court.
inline const QColor kBsvGridGrey{128, 128, 128};        // spokes, circles, reversed hatch
inline const QColor kBsvSpokeLabel{51, 51, 51};
inline const QColor kBsvCentreOutline{0, 128, 128};     // centre test, palette colour 3
inline const QColor kBsvDiplopiaOutline{0, 128, 0};     // diplopia-centre test, colour 2
inline constexpr int kBsvSlots = 48;
// The fill is drawn with at most this many corners.
inline constexpr int kBsvMaxPolygonPoints = 100;

// The window state the drawing steps share.
struct FieldArea {
  // Row r (1 .. 48, or 1 .. path length) at index r; index 0 is unused. Rows beyond
  // AreaPointCount are left over and never drawn.
  QVector<QPoint> AreaPoints = QVector<QPoint>(kBsvSlots + 1);
  int AreaPointCount = 0;
  bool GapPathBuilt = false;
  // A diplopia ring with no gap: AreaPoints holds the outer edge and this the inner
  // edge, two closed outlines filled between them. Empty otherwise.
  QVector<QPoint> InnerRing;
  // The test screen's pixels to a pixel of the desktop, which the results court is laid
  // out in: a scaled desktop's test screen records its points in the monitor's own pixels.
  // 1 on an unscaled desktop.
  double testScreenRatio = 1.0;

  // Rows 1 .. AreaPointCount.
  QVector<QPoint> path() const;
};

// Test type of the shown test: 1 centre, 2 diplopia centre, 0 anything else.
int bsvTestType(const SharedState& state);

// A test-court coordinate on the results court: v x ratio, the ratio taken to four
// decimals, rounded to a whole pixel with halves to the even neighbour. A coordinate in
// the pixels of a scaled desktop's test screen is divided by `testScreenRatio` (the test
// screen's pixels to the desktop's) before it is rounded.
int scaleToResultsCourt(int v, double shortLongRatio, double testScreenRatio = 1.0);

// ---- building the area (pure) ---------------------------------------------------------
// The shown test's non-empty slots, scaled, in slot order.
void Extract(FieldArea& area, const SharedState& state);
// The gap finders: a diplopia ring with a gap becomes one path round the ring the long
// way (inner edge, then outer edge back). Each returns true when it built the path.
// SupDefect1 loads the 48 scaled slots first; the other two work on what it loaded.
bool SupDefect1(FieldArea& area, const SharedState& state);
bool SupDefect2(FieldArea& area);
bool SupDefect3(FieldArea& area);
// True when every meridian the test ran (all 24, or the even ones when no odd meridian
// holds a point) has both its inner and its outer point.
bool isFullRing(const FieldArea& area);
// The whole choice for the shown test: Extract for a centre test; the gap finders, then
// Extract for a diplopia-centre test, a ring without any gap drawn as two outlines.
// Returns the test type (1, 2, or 0 when nothing is to be drawn).
int buildFieldArea(FieldArea& area, const SharedState& state);

// ---- drawing ------------------------------------------------------------------------------
// The polar grid: 24 spokes with their direction labels, circles every 5 degrees (80
// degrees over the court's height) with their values; `reversed`: the whole court then
// cross-hatched in grey. The result is kept as the court's background.
void DrawPolarGrid(Canvas& court, bool reversed);
// The outline of a centre test (dark cyan) or of a diplopia-centre test (dark green),
// each followed by FillArea.
void lines(Canvas& court, Canvas& legend, const FieldArea& area, bool reversed);
void dlines(Canvas& court, Canvas& legend, const FieldArea& area, bool reversed);
// The area: cross-hatched in black, or (reversed) cleared to white out of the grey
// hatch; then the legend box, hatched like the area or left empty when reversed.
void FillArea(Canvas& court, Canvas& legend, const FieldArea& area, bool reversed);
// By test type: lines (1), dlines (2), nothing (0). Returns true when an area was drawn
// (the legend is to be shown).
bool drawFieldArea(Canvas& court, Canvas& legend, const FieldArea& area, int testType, bool reversed);

}  // namespace evu
