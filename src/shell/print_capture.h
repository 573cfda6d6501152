#pragma once
// The picture of a result window that goes on paper: the window's own rendering
// (QWidget::grab, so nothing that overlaps it on the screen is taken), under a caption
// bar with the window's title and inside a thin frame, as the window looks on screen.
#include <QImage>
#include <QString>

class QWidget;

namespace evu {

// Null image for a missing window or one with no area.
QImage captureWindowPicture(QWidget* window);

// The framing used by captureWindowPicture: `content` below a caption bar showing
// `title`, with a one-pixel frame round both.
QImage framedWindowPicture(const QImage& content, const QString& title);

}  // namespace evu
