#pragma once
// The main menu's pictures, drawn by the program itself: the window background, the
// picture of the test buttons, of the two caption panels and of the exit button.
#include <QColor>
#include <QPixmap>
#include <QSize>

class QPainter;

namespace evu {

// Background colour of the main menu window.
inline QColor mainMenuColour() { return QColor(136, 112, 26); }

// Paints the window background over the rectangle (0, 0, size) of `p`.
void paintMainMenuBackground(QPainter& p, QSizeF size);
QPixmap testButtonPicture(QSize size);
QPixmap captionPanelPicture(QSize size);
QPixmap exitButtonPicture(QSize size);

}  // namespace evu
