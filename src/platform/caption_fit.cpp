/*
 * Fits captions by measuring each one against the control's rectangle less fixed margins, and
 * widens a control that is too narrow until the caption fits. growToCaption calls captionFits at
 * each growing width, then keeps the control centred on its old middle and clamped inside its
 * parent's width.
 */
#include "platform/caption_fit.h"

#include <QFontMetrics>
#include <QWidget>
#include <algorithm>

namespace evu {

namespace {
constexpr int kSideMargin = 3, kTopMargin = 2;
}  // namespace

QRect captionArea(const QRect& controlRect) {
  return controlRect.adjusted(kSideMargin, kTopMargin, -kSideMargin, -kTopMargin);
}

bool captionFits(const QFont& font, const QString& caption, const QRect& controlRect, bool wrap) {
  const QFontMetrics fm(font);
  const QRect area = captionArea(QRect(QPoint(0, 0), controlRect.size()));
  // A control narrower than 7 pixels or shorter than 5 never fits, so growToCaption widens it.
  if (area.width() <= 0 || area.height() <= 0) return false;
  const int flags = Qt::AlignCenter | Qt::TextShowMnemonic | (wrap ? Qt::TextWordWrap : 0);
  // Measured without a limit on the height, so that lines that would be cut show.
  const QRect needed = fm.boundingRect(QRect(0, 0, area.width(), 100000), flags, caption);
  return needed.width() <= area.width() && needed.height() <= area.height();
}

void growToCaption(QWidget* control, const QString& caption, bool wrap) {
  if (!control) return;
  const QRect g = control->geometry();
  const int limit = control->parentWidget() ? control->parentWidget()->width() : 1 << 15;
  int width = g.width();
  while (width < limit && !captionFits(control->font(), caption, QRect(0, 0, width, g.height()), wrap)) width += 2;
  if (width == g.width()) return;
  width = std::min(width, limit);
  // This keeps the old centre: x=10 and width 50 grown to 60 gives left = 10 + (50-60)/2 = 5.
  int left = g.x() + (g.width() - width) / 2;
  left = std::clamp(left, 0, std::max(0, limit - width));
  control->setGeometry(left, g.y(), width, g.height());
}

}  // namespace evu
