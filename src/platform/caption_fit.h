#pragma once
// Captions that fit their controls. The designs were laid out for fonts narrower than
// the free families that stand in for them (platform/fonts.h): a control too small for
// its caption grows about its centre, staying inside its parent, instead of cutting the
// caption.
#include <QRect>
#include <QString>

class QFont;
class QWidget;

namespace evu {

// Where a control's caption is drawn: its rectangle less 3 pixels at the sides and 2 at
// the top and bottom.
QRect captionArea(const QRect& controlRect);
// Whether `caption` (a '&' marks a mnemonic and takes no room) fits `controlRect` in
// `font`: on one line, or wrapped at word breaks when `wrap`.
bool captionFits(const QFont& font, const QString& caption, const QRect& controlRect, bool wrap);
// Widens `control` about its centre (its height stays) until `caption` fits in the
// control's font, keeping it inside its parent; a control that fits is left as it is.
void growToCaption(QWidget* control, const QString& caption, bool wrap = false);

}  // namespace evu
