/*
 * Forwards every key to onKey and left clicks to onClick, takes focus on a click, and never lets
 * Tab move the focus away.
 */
#include "moving_ball/field_court_view.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace evu {

FieldCourtView::FieldCourtView(QWidget* parent) : CanvasView(parent) {
  setObjectName(QStringLiteral("PicCourt"));
  setFocusPolicy(Qt::ClickFocus);
}

void FieldCourtView::keyPressEvent(QKeyEvent* e) {
  if (onKey) onKey(e->key());
}

void FieldCourtView::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  if (e->button() == Qt::LeftButton && onClick) onClick();
}

}  // namespace evu
