#pragma once
// The ball of a colour window's preview: its place and size in twips of the preview, how
// the keys move and size it, which pointer shape shows over it and how a mouse drag
// moves it. Widget-free; the preview widget feeds it events in twips and draws what it
// holds.
//
// Keys move the ball by one pixel step (five with Shift) and size it from its top left
// corner; sizes never go below zero (a step below zero comes out as its distance from
// zero). A press with the move shape showing starts a drag that keeps the ball's offset
// from the pointer; any other press only holds until the release. Place and size are
// never limited: a ball moved out of the preview is clipped and the keys bring it back.
#include <QRectF>
#include <QString>

namespace evu {

// The pointer shapes of the preview, by the toolkit's usual codes.
enum class PointerShape : int {
  Default = 0,
  SizeNESW = 6,
  SizeNS = 7,
  SizeNWSE = 8,
  SizeWE = 9,
  SizeAll = 15,
};

class PreviewBall {
 public:
  // `rightEyeHandling`: the right-eye window's way: every motion shows the move shape, a
  // press anywhere once the pointer has moved starts a drag, and the ball's pixel
  // position is kept for the position text. The steps are the screen's twips per pixel.
  PreviewBall(const QRectF& designTwips, double twipsPerPxX, double twipsPerPxY, bool rightEyeHandling);

  float left() const { return left_; }
  float top() const { return top_; }
  float width() const { return width_; }
  float height() const { return height_; }
  QRectF rect() const { return QRectF(left_, top_, width_, height_); }
  int stepX() const { return stepX_; }
  int stepY() const { return stepY_; }

  // Stores the ball's current rectangle as its bounds (both ends included).
  void GetShapeBounds();
  bool InShapeBounds(float x, float y) const;
  float shapeLeft() const { return shapeLeft_; }
  float shapeTop() const { return shapeTop_; }
  float shapeRight() const { return shapeRight_; }
  float shapeBottom() const { return shapeBottom_; }

  // A key on the preview (a Qt key code). True when the ball changed place or size.
  bool keyDown(int key, bool shift);
  // Pointer positions in twips of the preview.
  void mouseDown(float x, float y);
  // True when the ball moved.
  bool mouseMove(float x, float y);
  void mouseUp();

  PointerShape pointer() const { return pointer_; }
  // The shape the six rules give for a position with no press held (pointer not
  // changed).
  PointerShape shapeAt(float x, float y) const;
  bool dragging() const { return dragging_; }
  bool holding() const { return sizing_; }
  // Where the opposite edge stood when a press landed on an edge (the anchor a resize by
  // dragging would keep); the drag start otherwise.
  float dragStartX() const { return dragStartX_; }
  float dragStartY() const { return dragStartY_; }

  // Right-eye handling: the ball's top left in screen pixels and its text
  // "X: 414  Y: 168".
  int pixelX() const { return pixelX_; }
  int pixelY() const { return pixelY_; }
  QString positionText() const;

 private:
  void storePixelPosition();

  bool rightEye_;
  double tppX_, tppY_;
  int stepX_, stepY_;
  float left_, top_, width_, height_;
  float shapeLeft_ = 0, shapeTop_ = 0, shapeRight_ = 0, shapeBottom_ = 0;
  bool dragging_ = false, sizing_ = false;
  float dragStartX_ = 0, dragStartY_ = 0, dragStartLeft_ = 0, dragStartTop_ = 0;
  int pixelX_ = 0, pixelY_ = 0;
  PointerShape pointer_ = PointerShape::Default;
};

}  // namespace evu
