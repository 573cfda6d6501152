#pragma once
// The look the results windows share: their design fonts, coloured labels and panels,
// and the window's small emblem.
#include <QColor>
#include <QFont>
#include <QPixmap>

class QWidget;

namespace evu {

QFont designFont(const char* family, double points, bool bold = false);
// Text colour, and a filled background when `back` is valid.
void setDesignColours(QWidget* w, const QColor& text, const QColor& back = QColor());
// The results windows' emblem: an eye with its pupil.
QPixmap resultsLogoPixmap();

}  // namespace evu
