/*
 * Turns a result window into an image for paper: captureWindowPicture grabs the widget's own
 * rendering, brings it to one image pixel per logical pixel when the device pixel ratio is not 1,
 * and hands it with the window title to framedWindowPicture, which puts a dark blue caption bar
 * above it and a grey one-pixel border around both.
 */
#include "shell/print_capture.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace evu {

QImage framedWindowPicture(const QImage& content, const QString& title) {
  if (content.isNull()) return QImage();
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(13);
  font.setBold(true);
  // The bar is the font's line height plus 8 pixels, with the title centred vertically in it; for
  // a 16-pixel line and 100x50 content the bar is 24 high and the image 102x76.
  const int barH = QFontMetrics(font).height() + 8;
  const int w = content.width() + 2;
  const int h = content.height() + barH + 2;
  QImage out(w, h, QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter p(&out);
  p.fillRect(QRect(1, 1, w - 2, barH), QColor(0, 0, 128));
  p.setPen(Qt::white);
  p.setFont(font);
  p.drawText(QRect(7, 1, w - 14, barH), Qt::AlignVCenter | Qt::AlignLeft, title);
  p.drawImage(1, 1 + barH, content);
  p.setPen(QColor(64, 64, 64));
  p.drawRect(0, 0, w - 1, h - 1);
  p.end();
  return out;
}

QImage captureWindowPicture(QWidget* window) {
  if (!window || window->width() <= 0 || window->height() <= 0) return QImage();
  const QPixmap shot = window->grab();
  if (shot.isNull()) return QImage();
  QImage content = shot.toImage();
  // One image pixel per screen pixel, whatever the device pixel ratio.
  if (shot.devicePixelRatio() != 1.0)
    content = content.scaled(window->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return framedWindowPicture(content, window->windowTitle());
}

}  // namespace evu
