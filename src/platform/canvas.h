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
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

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
// circle). `rect` is in pixels of `target`.
// A filled ellipse in `fill` colour, no border line.
void paintEllipse(QImage& target, const QRect& rect, const QColor& fill, int mode);
// A ring: an ellipse border `borderPx` pixels wide, drawn inside `rect`, no fill.
void paintRing(QImage& target, const QRect& rect, int borderPx, const QColor& colour, int mode);

class Canvas {
 public:
  enum class FillStyle { Solid, Transparent };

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
  void setDrawWidth(int px) { drawWidth_ = px < 1 ? 1 : px; }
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
  // Sets one pixel (the draw mode applies). Positions outside the image are ignored.
  void pset(double x, double y, const QColor& colour);
  void line(double x1, double y1, double x2, double y2, const QColor& colour);
  // A circle of radius `r` (in x units) about (x, y): border in `colour`, filled with
  // the fill colour when the fill style is solid.
  void circle(double x, double y, double r, const QColor& colour);
  // A rectangle between two corners; `filled` fills it with `colour` itself.
  void box(double x1, double y1, double x2, double y2, const QColor& colour, bool filled = false);

 private:
  QPoint pixel(double x, double y) const;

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

}  // namespace evu
