#pragma once
// Whether a control's caption, drawn in the control's own font, fits inside the control
// (3 pixels in at the sides, 2 at the top and bottom): on one line, or wrapped at word
// breaks. A '&' marks a mnemonic and takes no room.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QWidget>

namespace evu::test {

inline ::testing::AssertionResult captionFitsControl(const QWidget* control, const QString& caption, bool wrap) {
  const QFontMetrics fm(control->font());
  const QRect area = control->rect().adjusted(3, 2, -3, -2);
  const int flags = Qt::AlignCenter | Qt::TextShowMnemonic | (wrap ? Qt::TextWordWrap : 0);
  const QRect need = fm.boundingRect(QRect(0, 0, area.width(), 1 << 20), flags, caption);
  if (need.width() <= area.width() && need.height() <= area.height()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << control->objectName().toStdString() << " \"" << caption.toStdString()
                                       << "\" needs " << need.width() << " x " << need.height() << " pixels, has "
                                       << area.width() << " x " << area.height();
}

}  // namespace evu::test
