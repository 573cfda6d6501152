/*
 * Models the preview ball in twips: the constructor turns screen twips per pixel into whole-twip
 * key steps, keyDown moves and sizes the rectangle, and mouseDown, mouseMove and mouseUp run a
 * drag. A drag changes only left_ and top_, and mouseUp copies the rectangle back into the bounds
 * that shapeAt and InShapeBounds test. With right-eye handling, the top left is also rounded to
 * screen pixels for positionText.
 */
#include "colour_settings/preview_ball.h"

#include <Qt>
#include <cmath>

#include "common/number_text.h"

namespace evu {

// A twips-per-pixel of zero or below falls back to 15, so the steps are 15 twips rather than zero;
// 15.0 gives a step of 15.
PreviewBall::PreviewBall(const QRectF& design, double twipsPerPxX, double twipsPerPxY, bool rightEyeHandling)
    : rightEye_(rightEyeHandling),
      tppX_(twipsPerPxX > 0 ? twipsPerPxX : 15.0),
      tppY_(twipsPerPxY > 0 ? twipsPerPxY : 15.0),
      stepX_(roundToInt32(tppX_)),
      stepY_(roundToInt32(tppY_)),
      left_(static_cast<float>(design.left())),
      top_(static_cast<float>(design.top())),
      width_(static_cast<float>(design.width())),
      height_(static_cast<float>(design.height())) {
  GetShapeBounds();
  storePixelPosition();
}

void PreviewBall::GetShapeBounds() {
  shapeLeft_ = left_;
  shapeTop_ = top_;
  shapeRight_ = left_ + width_;
  shapeBottom_ = top_ + height_;
}

bool PreviewBall::InShapeBounds(float x, float y) const {
  return shapeLeft_ <= x && x <= shapeRight_ && shapeTop_ <= y && y <= shapeBottom_;
}

bool PreviewBall::keyDown(int key, bool shift) {
  // At 15 twips per pixel, Shift makes the step 75 twips.
  const float sx = static_cast<float>(shift ? 5 * stepX_ : stepX_);
  const float sy = static_cast<float>(shift ? 5 * stepY_ : stepY_);
  float l = left_, t = top_, w = width_, h = height_;
  bool known = true;
  switch (key) {
    case Qt::Key_Right: l += sx; break;
    case Qt::Key_Left: l -= sx; break;
    case Qt::Key_Up: t -= sy; break;
    case Qt::Key_Down: t += sy; break;
    case Qt::Key_PageUp: w += sx; h += sy; break;
    case Qt::Key_PageDown: w -= sx; h -= sy; break;
    case Qt::Key_W: w += sx; break;
    case Qt::Key_Q: w -= sx; break;
    case Qt::Key_H: h += sy; break;
    case Qt::Key_G: h -= sy; break;
    default: known = false; break;
  }
  if (known) {
    // Moved and sized in one step; a size below zero comes out as its distance from zero.
    left_ = l;
    top_ = t;
    // A width of 10 with PageDown at step 15 gives -5, which is stored as 5.
    width_ = std::fabs(w);
    height_ = std::fabs(h);
    GetShapeBounds();
  }
  if (rightEye_) storePixelPosition();
  return known;
}

PointerShape PreviewBall::shapeAt(float x, float y) const {
  if (rightEye_) return PointerShape::SizeAll;
  if (!InShapeBounds(x, y)) return PointerShape::Default;
  // The test is exact float equality, so only a pointer lying exactly on a stored bound counts as
  // an edge or corner.
  const bool onLeft = x == shapeLeft_, onRight = x == shapeRight_;
  const bool onTop = y == shapeTop_, onBottom = y == shapeBottom_;
  if ((onLeft && onTop) || (onRight && onBottom)) return PointerShape::SizeNWSE;
  if ((onLeft && onBottom) || (onRight && onTop)) return PointerShape::SizeNESW;
  if (onLeft || onRight) return PointerShape::SizeWE;
  if (onTop || onBottom) return PointerShape::SizeNS;
  return PointerShape::SizeAll;
}

void PreviewBall::mouseDown(float x, float y) {
  if (pointer_ == PointerShape::SizeAll) {
    // A second press during a drag starts it afresh from here.
    dragging_ = true;
    dragStartX_ = x;
    dragStartY_ = y;
    dragStartLeft_ = left_;
    dragStartTop_ = top_;
    return;
  }
  sizing_ = true;
  // On an edge or corner: the opposite bound of each axis the pointer lies on.
  dragStartX_ = x == shapeLeft_ ? shapeRight_ : x == shapeRight_ ? shapeLeft_ : x;
  dragStartY_ = y == shapeTop_ ? shapeBottom_ : y == shapeBottom_ ? shapeTop_ : y;
}

bool PreviewBall::mouseMove(float x, float y) {
  if (dragging_) {
    // Keeps the press offset: a drag started at x 100 with the ball's left at 50 gives a left of
    // 80 when the pointer reaches 130.
    const float l = x - dragStartX_ + dragStartLeft_;
    const float t = y - dragStartY_ + dragStartTop_;
    const bool moved = l != left_ || t != top_;
    left_ = l;
    top_ = t;
    return moved;
  }
  // While a press that is not a move is held, the pointer shape stays as it was until mouseUp.
  if (sizing_) return false;
  pointer_ = shapeAt(x, y);
  return false;
}

void PreviewBall::mouseUp() {
  dragging_ = false;
  sizing_ = false;
  GetShapeBounds();
  if (rightEye_) storePixelPosition();
}

void PreviewBall::storePixelPosition() {
  // A top left of 6210 twips at 15 twips per pixel gives pixel 414.
  pixelX_ = roundToInt32(left_ / tppX_);
  pixelY_ = roundToInt32(top_ / tppY_);
}

QString PreviewBall::positionText() const {
  return QStringLiteral("X: ") + QString::number(pixelX_) + QStringLiteral("  Y: ") + QString::number(pixelY_);
}

}  // namespace evu
