#include "shell/menu_art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace evu {

namespace {

QPixmap blank(QSize size) {
  QPixmap pm(size.expandedTo(QSize(1, 1)));
  pm.fill(Qt::transparent);
  return pm;
}

}  // namespace

void paintMainMenuBackground(QPainter& p, QSizeF size) {
  p.save();
  const QRectF r(QPointF(0, 0), size);
  const QColor base = mainMenuColour();
  p.fillRect(r, base);

  // Light falling from the top, darker towards the edges.
  QRadialGradient glow(QPointF(r.width() * 0.5, r.height() * 0.35), std::max(r.width(), r.height()) * 0.75);
  glow.setColorAt(0.0, QColor(255, 236, 170, 70));
  glow.setColorAt(0.6, QColor(255, 236, 170, 0));
  glow.setColorAt(1.0, QColor(40, 28, 0, 110));
  p.fillRect(r, glow);

  // A faint perimeter chart: rings every 10 degrees and the eight meridians, centred
  // between the button rows. The lines are one pixel wide and not smoothed: they are
  // faint enough not to show steps, and smoothed or wider rings of this size cost
  // several times as much to draw, on the first paint of every start.
  const QPointF c(r.width() * 0.5, r.height() * 0.55);
  const double step = r.height() * 0.085;
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setBrush(Qt::NoBrush);
  for (int i = 1; i <= 8; ++i) {
    p.setPen(QPen(QColor(255, 240, 190, i % 3 == 0 ? 60 : 34), 1.0));
    p.drawEllipse(c, step * i, step * i);
  }
  p.setPen(QPen(QColor(255, 240, 190, 34), 1.0));
  for (int k = 0; k < 8; ++k) {
    const double a = k * M_PI / 4.0;
    p.drawLine(c, c + QPointF(std::cos(a), std::sin(a)) * step * 8.0);
  }
  // Thin frame inside the window edge: a dark line two pixels wide, a light one inside.
  p.setPen(QPen(QColor(60, 44, 6, 150), 1.0));
  p.drawRect(r.adjusted(5, 5, -6, -6));
  p.drawRect(r.adjusted(6, 6, -7, -7));
  p.setPen(QPen(QColor(255, 230, 150, 90), 1.0));
  p.drawRect(r.adjusted(9, 9, -10, -10));
  p.restore();
}

QPixmap testButtonPicture(QSize size) {
  QPixmap pm = blank(size);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(QPointF(0, 0), QSizeF(pm.size()));
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0.0, QColor(252, 236, 180));
  g.setColorAt(0.45, QColor(222, 190, 104));
  g.setColorAt(0.55, QColor(200, 164, 74));
  g.setColorAt(1.0, QColor(236, 208, 130));
  p.fillRect(r, g);
  // A soft highlight band across the upper half.
  QLinearGradient sheen(r.topLeft(), QPointF(r.left(), r.top() + r.height() * 0.5));
  sheen.setColorAt(0.0, QColor(255, 255, 255, 90));
  sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
  p.fillRect(QRectF(r.left() + 2, r.top() + 2, r.width() - 4, r.height() * 0.45), sheen);
  return pm;
}

QPixmap captionPanelPicture(QSize size) {
  QPixmap pm = blank(size);
  QPainter p(&pm);
  const QRectF r(QPointF(0, 0), QSizeF(pm.size()));
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0.0, QColor(92, 62, 10));
  g.setColorAt(0.5, QColor(64, 40, 4));
  g.setColorAt(1.0, QColor(92, 62, 10));
  p.fillRect(r, g);
  p.setPen(QPen(QColor(230, 196, 100), 1.0));
  p.drawRect(r.adjusted(3.5, 3.5, -4.5, -4.5));
  return pm;
}

QPixmap exitButtonPicture(QSize size) {
  QPixmap pm = blank(size);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r(QPointF(0, 0), QSizeF(pm.size()));
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0.0, QColor(250, 232, 170));
  g.setColorAt(1.0, QColor(206, 170, 80));
  p.fillRect(r, g);
  // A power sign above the word "EXIT".
  const double d = std::min(r.width(), r.height() * 0.62) * 0.62;
  const QPointF c(r.width() / 2.0, r.height() * 0.38);
  const QColor ink(150, 24, 16);
  QPen pen(ink, std::max(2.0, d * 0.11), Qt::SolidLine, Qt::RoundCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const QRectF ring(c.x() - d / 2, c.y() - d / 2, d, d);
  p.drawArc(ring, 120 * 16, 300 * 16);
  p.drawLine(QPointF(c.x(), c.y() - d * 0.62), QPointF(c.x(), c.y() - d * 0.05));
  // The face of the menu's title panel: the menu is up without loading one more font.
  QFont f(QStringLiteral("Palatino Linotype"));
  f.setBold(true);
  f.setPixelSize(std::max(8, static_cast<int>(r.height() * 0.2)));
  p.setFont(f);
  p.setPen(ink);
  p.drawText(QRectF(0, r.height() * 0.68, r.width(), r.height() * 0.28), Qt::AlignCenter, QStringLiteral("EXIT"));
  return pm;
}

}  // namespace evu
