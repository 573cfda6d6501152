#pragma once
// The main menu's pictures, drawn by the program itself: the window background, the
// picture of the test buttons, of the two caption panels and of the exit button.
#include <QColor>
#include <QPixmap>
#include <QSize>

namespace evu {

// Background colour of the main menu window.
inline QColor mainMenuColour() { return QColor(136, 112, 26); }

QPixmap mainMenuBackground(QSize size);
QPixmap testButtonPicture(QSize size);
QPixmap captionPanelPicture(QSize size);
QPixmap exitButtonPicture(QSize size);

}  // namespace evu
