/*
 * Builds the results windows' shared look: a QFont from a family, point size and weight; a widget
 * palette that sets text colours and optionally a filled background; and a 64 by 70 white pixmap
 * with an eye shape, iris and pupil. The three functions are independent and keep no state.
 */
#include "chart_results/results_look.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QWidget>

namespace evu {

QFont designFont(const char* family, double points, bool bold) {
  QFont f(QString::fromLatin1(family));
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

void setDesignColours(QWidget* w, const QColor& text, const QColor& back) {
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Text, text);
  // An invalid `back`, the default QColor(), leaves the window and base colours and the auto-fill
  // setting untouched, so only the text colours change.
  if (back.isValid()) {
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Base, back);
    w->setAutoFillBackground(true);
  }
  w->setPalette(p);
}

QPixmap resultsLogoPixmap() {
  QPixmap pm(64, 70);
  pm.fill(Qt::white);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPainterPath eye;
  // Two quadratic curves join (4, 35) and (60, 35), one bowing up and one down, so the eye is
  // symmetric about y = 35.
  eye.moveTo(4, 35);
  eye.quadTo(32, 5, 60, 35);
  eye.quadTo(32, 65, 4, 35);
  p.setPen(QPen(QColor(0, 128, 128), 3));
  p.setBrush(QColor(235, 250, 250));
  p.drawPath(eye);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 128, 128));
  p.drawEllipse(QPointF(32, 35), 11, 11);
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(32, 35), 5, 5);
  return pm;
}

}  // namespace evu
