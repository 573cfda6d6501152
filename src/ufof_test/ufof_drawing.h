#pragma once
// The pictures of the UFOF results: each eye's field of fixation on a polar grid.
//
// Both pictures are square canvases in pixels, white, showing the test court at half
// size: a point stored d court pixels from the court's centre is drawn d/2 pixels from
// the picture's centre, and the grid gives a degree one eightieth of the picture's
// height, as the test screen gives its full height to 80 degrees. So a point lands on
// the grid at the eccentricity at which it was recorded. A point far outside any court
// (a damaged file's, anywhere in the int range) is kept as loaded; the picture shows
// the part of its outline or spoke that crosses it (Canvas clips).
//
// The pictures are laid out in the desktop's pixels; a scaled desktop's test screen
// records its points in the monitor's own pixels, `testScreenRatio` of them to a pixel of
// the desktop (1 on an unscaled desktop), and a point is brought to the desktop's pixels
// before it is halved.
//
//   CircleGridRt(picCourt); CircleGridLt(picture1);   // once per picture size, kept
//   picCourt.cls(); picture1.cls();                   // the grid again, nothing else
//   DrawRt(picCourt, state); DrawLt(picture1, state); // a full-field test ("FF")
//   NewCT(picCourt, picture1, state);                 // a Newcastle test ("NC")
//
// The drawing routines take the test ShownTestIndex of the shared state. The grid
// routines leave the grid as the picture's kept background, so that every later cls()
// brings it back. Nothing here touches a widget.
#include <QColor>
#include <QPoint>
#include <QString>

#include "common/varray.h"

namespace evu {

class Canvas;
struct SharedState;

// Colours of the result pictures.
inline const QColor kUfofGridGrey{51, 51, 51};            // grid circles and all grid text
inline const QColor kUfofZeroMeridian{136, 136, 136};     // pen of the 0-degree meridian
inline const QColor kUfofMeridian{0, 0, 0};               // pen of the other 23 meridians
inline const QColor kUfofFullFieldOutline{0, 128, 128};   // palette colour 3
inline const QColor kUfofNewcastleSpoke{255, 0, 0};       // palette colour 12
inline const QColor kUfofHatch{0, 0, 0};                  // hatch of the full-field area
inline constexpr int kUfofDataLineWidth = 5;
// The face and size of the grid's labels and values.
inline constexpr const char* kUfofGridFontFace = "Times New Roman";
inline constexpr double kUfofGridFontPoints = 8.25;

// The picture's centre: half its width and half its height, single precision.
double ufofPictureCentreX(const Canvas& picture);
double ufofPictureCentreY(const Canvas& picture);

// The picture position of a point stored (x, y) court pixels from the court's centre:
// (cx + x/2, cy + y/2) (x and y first divided by testScreenRatio), each rounded to a
// whole pixel, halves to the even neighbour.
QPoint ufofPicturePoint(double cx, double cy, int x, int y, double testScreenRatio = 1.0);
// Where a Newcastle spoke ends for that point: mirrored about the picture's vertical
// centre line (width minus x), for either eye.
QPoint ufofNewcastleSpokeEnd(int pictureWidth, double cx, double cy, int x, int y, double testScreenRatio = 1.0);

// True when the point array holds a column for `test` (slots 1 to 24, x and y).
bool ufofHasColumn(const VArray3<int>& points, int test);

// ---- the polar grid ------------------------------------------------------------------
// Meridian lines every 15 degrees with their direction labels, circles every 5 degrees
// with their values, drawn on a cleared picture and kept as its background.
void drawUfofGrid(Canvas& picture);
void CircleGridRt(Canvas& picCourt);
void CircleGridLt(Canvas& picture1);

// ---- the data of one test ------------------------------------------------------------
// The full-field drawing of `points`, column `test`: the outline through the twelve
// odd slots with the hatched area inside. Clears the picture back to its grid first.
// Returns false, drawing nothing more, when the array has no such column.
bool drawUfofFullField(Canvas& picture, const VArray3<int>& points, int test, double testScreenRatio = 1.0);
// The Newcastle drawing of `points`, column `test`: a spoke from the centre to each of
// slots 1 to 6, mirrored. The picture is not cleared. False when there is no column.
bool drawUfofNewcastle(Canvas& picture, const VArray3<int>& points, int test, double testScreenRatio = 1.0);

// The right eye's full field on PicCourt, the left eye's on Picture1.
bool DrawRt(Canvas& picCourt, const SharedState& state, double testScreenRatio = 1.0);
bool DrawLt(Canvas& picture1, const SharedState& state, double testScreenRatio = 1.0);
// The Newcastle drawing of the left eye on Picture1, then of the right eye on PicCourt.
// Each flag tells whether that eye had a column to draw.
struct NewcastleDrawn {
  bool right = false, left = false;
};
NewcastleDrawn NewCT(Canvas& picCourt, Canvas& picture1, const SharedState& state, double testScreenRatio = 1.0);

}  // namespace evu
