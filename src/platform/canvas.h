#pragma once
// Drawing surface of the test screens.
//
// Every test screen draws on a picture that keeps what was drawn on it and that works in
// a user scale of its own (degrees of the chart, for instance), with a current text
// position, a pen, a fill and a raster draw mode. `Canvas` is that picture, without any
// widget: a screen owns one, draws into it when something really changes (a new chart,
// a new colour scheme) and shows `image()` from its paint handler, together with its
// moving shapes drawn on top by `paintShape`/`paintRing`. Paint handlers therefore never
// draw into the canvas themselves; repeated paints show the same picture.
//
// Any numbers: every drawing call takes any coordinates, finite or not. Places are
// worked out in double and clipped to the image (widened by a margin out of sight)
// before any whole pixel is taken of them, so a place far outside the picture draws the
// part that crosses it, a NaN or infinite place draws nothing, and nothing is ever
// written outside the image.
//
// Coordinates: every drawing call takes user units. `setScale(left, top, width, height)`
// maps the rectangle (left, top)-(left + width, top + height) onto the whole image, so
// y may grow downward (positive height) or upward (negative height). Without a scale
// the units are pixels.
//
// Raster draw modes are the sixteen two-operand raster operations of the classic
// drawing interfaces, numbered 1 to 16 (13 copies the pen, 15 ORs it into the screen,
// 12 ORs its inverse in, 10 sets NOT(screen XOR pen), ...). `applyDrawMode` maps a
// number onto a QPainter raster operation; the images are kept in QImage::Format_RGB32
// so that the operations act on the colour bits exactly. Antialiasing is never turned
// on: a shape covers whole pixels, each pixel once, which is what the raster
// operations need.
//
// The kept background: `keepPicture()` stores the current image as the picture's
// background; `cls()` goes back to it (or to plain back colour when none is kept).
//
// Showing it: `CanvasView` (below) is the widget every test screen shows its canvas in.
// It repaints only what moved; see there.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <QVector>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace evu {

// Raster draw modes by their conventional numbers.
namespace DrawMode {
inline constexpr int Blackness = 1;
inline constexpr int NotMergePen = 2;
inline constexpr int MaskNotPen = 3;
inline constexpr int NotCopyPen = 4;
inline constexpr int MaskPenNot = 5;
inline constexpr int Invert = 6;
inline constexpr int XorPen = 7;
inline constexpr int NotMaskPen = 8;
inline constexpr int MaskPen = 9;
inline constexpr int NotXorPen = 10;
inline constexpr int Nop = 11;
inline constexpr int MergeNotPen = 12;
inline constexpr int CopyPen = 13;
inline constexpr int MergePenNot = 14;
inline constexpr int MergePen = 15;
inline constexpr int Whiteness = 16;
}  // namespace DrawMode

// Sets the painter's composition to the raster operation of draw mode `mode` (1..16);
// an unknown number draws as CopyPen. Also turns antialiasing off.
void applyDrawMode(QPainter& painter, int mode);

// Shapes drawn on top of a picture by the screens' paint handlers (the ball, the target
// circle). `rect` is in pixels of `target`; a shape more than 8192 pixels on a side
// draws nothing.
// A filled ellipse in `fill` colour, no border line.
void paintEllipse(QImage& target, const QRect& rect, const QColor& fill, int mode);
// A ring: an ellipse border `borderPx` pixels wide, drawn inside `rect`, no fill.
void paintRing(QImage& target, const QRect& rect, int borderPx, const QColor& colour, int mode);

// Clips the segment a-b to `r`, each end that moves staying on the line (worked out from
// the other end, so a far end costs no precision near `r`; a side along an axis stays
// on it exactly). False, and nothing to draw, when no part of it lies in `r` or an end
// is NaN or infinite. Ends beyond 1e300 are taken at 1e300.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r);

class Canvas {
 public:
  // Solid fills with the fill colour; DiagonalCross hatches with it (the gaps keep what
  // lies beneath); Transparent leaves the inside alone.
  enum class FillStyle { Solid, Transparent, DiagonalCross };

  Canvas() = default;

  // A new image of `sizePx` pixels, cleared to the back colour; the kept picture is
  // dropped and the current position goes to the scale's top left.
  void resize(const QSize& sizePx);
  QSize size() const { return image_.size(); }
  const QImage& image() const { return image_; }

  // ---- scale -----------------------------------------------------------------------
  void setScale(double left, double top, double width, double height);
  // Back to pixels.
  void resetScale();
  double scaleLeft() const { return left_; }
  double scaleTop() const { return top_; }
  double scaleWidth() const { return width_; }
  double scaleHeight() const { return height_; }
  // User units to pixels (fractional) and back.
  QPointF toPixels(double x, double y) const;
  QPointF toUnits(const QPointF& px) const;
  // Lengths: user units along x / y to pixels, and pixels to user units.
  double unitsToPxX(double w) const;
  double unitsToPxY(double h) const;
  double pxToUnitsX(double px) const;
  double pxToUnitsY(double px) const;

  // ---- drawing settings ---------------------------------------------------------------
  void setBackColor(const QColor& c) { back_ = c; }
  QColor backColor() const { return back_; }
  void setForeColor(const QColor& c) { fore_ = c; }
  QColor foreColor() const { return fore_; }
  void setFillColor(const QColor& c) { fill_ = c; }
  QColor fillColor() const { return fill_; }
  void setFillStyle(FillStyle s) { fillStyle_ = s; }
  FillStyle fillStyle() const { return fillStyle_; }
  // Lines wider than one pixel have round ends and joins, as wide pens always had. A
  // width is taken between 1 and kWidestPenPx.
  static constexpr int kWidestPenPx = 4096;
  void setDrawWidth(int px) { drawWidth_ = px < 1 ? 1 : px > kWidestPenPx ? kWidestPenPx : px; }
  int drawWidth() const { return drawWidth_; }
  void setDrawMode(int mode) { drawMode_ = mode; }
  int drawMode() const { return drawMode_; }
  void setFont(const QFont& f) { font_ = f; }
  QFont font() const { return font_; }

  // ---- current position and text --------------------------------------------------
  void setCurrent(double x, double y) { curX_ = x; curY_ = y; }
  double currentX() const { return curX_; }
  double currentY() const { return curY_; }
  // Draws `text` in the fore colour with its top left at the current position, then
  // moves the current position to the start of the next line.
  void print(const QString& text);

  // ---- drawing (user units; colour default: the fore colour) ------------------------
  // Clears to the kept picture, or to the back colour when none is kept; the current
  // position goes to the scale's top left.
  void cls();
  // Keeps the current image as the background that cls() restores.
  void keepPicture() { picture_ = image_; }
  bool hasPicture() const { return !picture_.isNull(); }
  // Sets one pixel (the draw mode applies). Places outside the image are ignored.
  void pset(double x, double y, const QColor& colour);
  void line(double x1, double y1, double x2, double y2, const QColor& colour);
  // A circle of radius `r` (in x units) about (x, y): border in `colour`, filled with
  // the fill colour when the fill style is solid.
  void circle(double x, double y, double r, const QColor& colour);
  // A closed polygon through `points` (user units): its inside filled by the fill style
  // and fill colour, its border drawn in `colour` with the draw width; the draw mode
  // applies to both.
  void polygon(const QVector<QPointF>& points, const QColor& colour);
  // Several closed outlines filled as one area, odd-even: a ring given as its outer and
  // inner outline is filled between them only. Each outline's border is drawn in
  // `colour` (none when `colour` is invalid); the draw mode applies to fill and border.
  void polygons(const QVector<QVector<QPointF>>& outlines, const QColor& colour);
  // An ellipse border about (x, y) with radii `rx` (x units) and `ry` (y units), no fill.
  void ellipse(double x, double y, double rx, double ry, const QColor& colour);
  // A rectangle between two corners; `filled` fills it with `colour` itself.
  void box(double x1, double y1, double x2, double y2, const QColor& colour, bool filled = false);
  // Every pixel outside `keep` (pixels) takes `colour`.
  void keepOnly(const QRegion& keep, const QColor& colour);

 private:
  // The top left corner of the pixel holding user place (x, y), in pixels (whole
  // numbers, in double); nothing when the place is NaN or infinite.
  std::optional<QPointF> pixelCorner(double x, double y) const;
  // An ellipse about `centre` with radii `rx`, `ry` (all in pixels): its border in
  // `colour`; `filled`: its inside by the fill style as well.
  void drawEllipseShape(const QPointF& centre, double rx, double ry, const QColor& colour, bool filled);

  QImage image_;
  QImage picture_;
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;  // 0 width: pixel scale
  QColor back_ = Qt::black, fore_ = Qt::black, fill_ = Qt::black;
  FillStyle fillStyle_ = FillStyle::Transparent;
  int drawWidth_ = 1;
  int drawMode_ = DrawMode::CopyPen;
  QFont font_;
  double curX_ = 0, curY_ = 0;
};

// ---- CanvasView: a canvas on screen, repainted only where something moved ------------
//
// Shows a Canvas's image at the view's top left and, on top of it, the screen's moving
// shapes (ball, target circle, movable line, ...), painted in the order they were added.
// A shape is a rectangle in view pixels that holds every pixel it paints, plus a painter.
//
//   CanvasView* view = new CanvasView(parent);      // or a subclass taking mouse/keys
//   view->setCanvas(&canvas);                       // the canvas outlives the view's use
//   const int ring = view->addRing(6, colour, DrawMode::MergePen);
//   const int ball = view->addEllipse(colour, DrawMode::MergeNotPen);
//   view->moveShape(ball, newBallRect);             // repaints old and new rect only
//   ... redraw into the canvas ...; view->pictureChanged();   // repaints everything
//
// `moveShape` asks Qt for a repaint of the shape's old and new rectangles and nothing
// else (`update(QRect)` twice; Qt merges them into one paint). The paint handler paints
// only the region Qt hands it: where no shape lies the canvas image is blitted as it is
// (no copy), and each part under a shape is copied out of the canvas alone, the shapes
// are drawn into that small copy with their raster modes, and the copy is blitted.
// Pixels come out the same as composing the whole picture at once (`composed()`).
//
// Paint has no side effects: the region of the last paint is only recorded, for tests
// (`lastPaintRegion()`). Never draw into the canvas from a paint handler.
//
// Device pixels: on a scaled desktop a test screen works out its canvas in the monitor's
// own pixels, `ratio` of them to a pixel of the view, and the view shows each canvas pixel
// on one device pixel, at a place of whole device pixels (`setDeviceMapping`). Shape
// rectangles are then in canvas pixels too. The view is placed to cover the canvas
// (`coverDeviceRect`); what it covers beyond the canvas shows its parent's background.
// With the ratio 1 and no offset (the default) canvas pixels are the view's.
class CanvasView : public QWidget {
  Q_OBJECT
 public:
  // Draws one shape into `part`, a piece of the view's picture; `rect` is the shape's
  // rectangle in `part`'s own pixels (it may lie partly outside `part`: just draw, the
  // image clips). Draw relative to `rect`.
  using ShapePainter = std::function<void(QImage& part, const QRect& rect)>;

  explicit CanvasView(QWidget* parent = nullptr);

  // The canvas whose image is shown (nullptr: the view shows black). Repaints all.
  void setCanvas(const Canvas* canvas);
  // `ratio` canvas (device) pixels to a pixel of the view; the canvas's top-left corner
  // `offset` device pixels right of and below the view's. Repaints all.
  void setDeviceMapping(double ratio, QPointF offset);
  double deviceRatio() const { return ratio_; }
  QPointF deviceOffset() const { return offset_; }
  // Places the view over `deviceRect`, given in device pixels of its window (counted
  // from the window's top-left corner, whatever parts of it the view stands in), and maps
  // the canvas onto that rectangle.
  void coverDeviceRect(const QRect& deviceRect, double ratio);
  // A place in the view (its own pixels, as mouse events give it) in canvas pixels.
  QPointF canvasPoint(const QPointF& viewPoint) const;
  // The view's pixels that show the canvas pixels of `canvasRect` (of `canvasRegion`).
  QRect viewRectOf(const QRect& canvasRect) const;
  QRegion viewRegionOf(const QRegion& canvasRegion) const;
  const Canvas* canvas() const { return canvas_; }
  // The canvas image was drawn anew: repaints the whole view.
  void pictureChanged() { update(); }

  // Adds a shape on top of those already added; it starts hidden, with an empty
  // rectangle, until the first `moveShape`. Returns its id.
  int addShape(ShapePainter painter);
  // A filled ellipse in `fill` colour, no border (see paintEllipse).
  int addEllipse(const QColor& fill, int mode);
  // An ellipse border `borderPx` wide inside the rectangle, no fill (see paintRing).
  int addRing(int borderPx, const QColor& colour, int mode);

  // Moves shape `id` to `rect` (view pixels) and shows it; repaints the old and the new
  // rectangle only (nothing when it did not move).
  void moveShape(int id, const QRect& rect);
  // Hides or shows a shape in place; repaints its rectangle only.
  void setShapeVisible(int id, bool visible);
  // The shape's look changed (colour, angle): repaints its rectangle only.
  void repaintShape(int id);
  QRect shapeRect(int id) const;
  bool isShapeVisible(int id) const;

  // The whole view as shown: the canvas image with every visible shape on top.
  QImage composed() const;
  // The region handed to the last paint (empty before the first). For tests.
  QRegion lastPaintRegion() const { return lastPaint_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Shape {
    QRect rect;
    bool visible = false;
    ShapePainter paint;
  };
  bool validId(int id) const { return id >= 0 && id < static_cast<int>(shapes_.size()); }
  // The canvas image from `area` (view pixels), with the visible shapes drawn on it.
  QImage composePart(const QRect& area) const;

  bool deviceMapped() const { return ratio_ != 1.0 || !offset_.isNull(); }
  // The canvas pixels the view's pixels of `viewRect` show (whole pixels, rounded out).
  QRect canvasRectOf(const QRect& viewRect) const;

  const Canvas* canvas_ = nullptr;
  std::vector<Shape> shapes_;
  QRegion lastPaint_;
  double ratio_ = 1.0;
  QPointF offset_;
};

// The rectangle of whole pixels of a widget that covers `deviceRect` (device pixels) at
// `ratio` device pixels to the widget's pixel, and the device pixels from its top-left
// corner to the rectangle's.
struct DeviceCover {
  QRect widget;
  QPointF offset;
};
DeviceCover deviceCover(const QRect& deviceRect, double ratio);
// Places `widget` (a part of a window) over `deviceRect`, device pixels of its window counted
// from the window's top-left corner, whatever parts of it the widget stands in; returns the
// device pixels from the widget's top-left corner to the rectangle's.
QPointF placeOverDeviceRect(QWidget* widget, const QRect& deviceRect, double ratio);
// The device pixel of a window under the pointer at `windowPoint`: its place in the
// window as the window system gives it, on a scaled desktop with the fractions of a pixel
// of the desktop (a mouse event's scenePosition(); the toolkit rounds the position() it
// hands a part of the window to a whole pixel of the desktop, which spans more than one
// device pixel), `ratio` device pixels to a pixel of the desktop.
QPoint devicePixelUnder(const QPointF& windowPoint, double ratio);
// Makes a painter on a widget so placed draw one pixel of a picture on one device pixel,
// the picture's top-left corner `offset` device pixels from the widget's.
void paintInDevicePixels(QPainter& painter, double ratio, QPointF offset);

}  // namespace evu
