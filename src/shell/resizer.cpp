/*
 * ResizeForm finds the window's registry (its Form's shared state, else one static table), records
 * a design on the first visible call for a name and scales against it on each later one. Recording
 * and scaling walk the controls in the same order, so the i-th control now is scaled by the i-th
 * recorded design: controls added, removed or reordered after recording are matched by position,
 * not identity. Forms work in twips, plain widgets in pixels.
 */
#include "shell/resizer.h"

#include <QHash>
#include <QMenuBar>
#include <QRectF>
#include <QSizeF>
#include <QVector>
#include <QWidget>
#include <cmath>

#include "common/number_text.h"
#include "platform/form.h"

namespace evu {

namespace {

using Registry = QHash<QString, ResizerFormDesign>;

// Plain widgets (not Forms, so without a shared state) share this one.
Registry& plainRegistry() {
  // Created on first use and shared by every plain widget for the program's life.
  static Registry r;
  return r;
}

Registry& registryOf(const QWidget* window) {
  if (auto* f = qobject_cast<const Form*>(window)) return f->state().ResizerRegistry;
  return plainRegistry();
}

// Twips per pixel of the window's units (1 for plain widgets: they work in pixels).
double unitX(const QWidget* w) {
  if (auto* f = qobject_cast<const Form*>(w)) return f->twipsPerPxX();
  return 1.0;
}
double unitY(const QWidget* w) {
  if (auto* f = qobject_cast<const Form*>(w)) return f->twipsPerPxY();
  return 1.0;
}

bool tagHas(const QWidget* w, const char* keyword) {
  return w->property("resizerTag").toString().contains(QLatin1String(keyword), Qt::CaseInsensitive);
}

// Depth-first in children() order, which scaleForm relies on to pair controls with their recorded
// designs; a widget that is a window of its own is neither collected nor searched.
void collectControls(QWidget* parent, QVector<QWidget*>& out) {
  for (QObject* o : parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow() || qobject_cast<QMenuBar*>(w)) continue;
    if (!w->property("resizerSkip").toBool()) out.append(w);
    if (w->property("resizerContainer").toBool()) collectControls(w, out);
  }
}

QVector<QWidget*> controlsOf(QWidget* window) {
  QVector<QWidget*> out;
  collectControls(window, out);
  return out;
}

double fontPoints(const QWidget* w) {
  const double pt = w->font().pointSizeF();
  return pt > 0 ? pt : 0.0;
}

void setFontPoints(QWidget* w, double points) {
  if (points <= 0) return;
  QFont f = w->font();
  if (f.pointSizeF() == points) return;
  f.setPointSizeF(points);
  w->setFont(f);
}

// Converts window units to whole pixels: a Form at 15 twips per pixel turns 300 twips into 20.
int toPx(double units, double unitsPerPx) { return static_cast<int>(roundHalfEven(units / unitsPerPx)); }

// The window's size in its units: the exact twips it was last sized to by code when it
// still has that size, else its pixels converted.
QSizeF currentSize(const QWidget* window) {
  const double ux = unitX(window), uy = unitY(window);
  if (auto* f = qobject_cast<const Form*>(window)) {
    const QSizeF t = window->property("sizeTwips").toSizeF();
    // The stored twips are used only while they still map to the current pixel size; once the
    // window is resized by hand they are stale, and pixels times units are used instead.
    if (t.isValid() && f->pxX(t.width()) == window->width() && f->pxY(t.height()) == window->height()) return t;
  }
  return QSizeF(window->width() * ux, window->height() * uy);
}

ResizerFormDesign recordDesign(QWidget* window) {
  const double ux = unitX(window), uy = unitY(window);
  ResizerFormDesign d;
  const QSizeF size = currentSize(window);
  d.width = size.width();
  d.height = size.height();
  const Form* form = qobject_cast<const Form*>(window);
  d.fontSize = fontPoints(window);
  for (QWidget* c : controlsOf(window)) {
    ResizerControlDesign cd;
    const QRect g = c->geometry();
    cd.left = g.x() * ux;
    cd.top = g.y() * uy;
    cd.width = g.width() * ux;
    cd.height = g.height() * uy;
    const QRectF t = c->property("designTwips").toRectF();
    // Exact twips replace the pixel-derived ones only while they still map to the control's
    // geometry, so a control moved since it was placed is recorded where it is now.
    if (form && !t.isNull() && form->rectFromTwips(t.left(), t.top(), t.width(), t.height()) == g) {
      cd.left = t.left();
      cd.top = t.top();
      cd.width = t.width();
      cd.height = t.height();
    }
    cd.fontSize = fontPoints(c);
    d.controls.append(cd);
  }
  return d;
}

void scaleForm(const ResizerFormDesign& d, QWidget* window, bool scaleAll) {
  if (d.width <= 0 || d.height <= 0) return;
  const double ux = unitX(window), uy = unitY(window);
  const QSizeF size = currentSize(window);
  const double rx = size.width() / d.width;
  const double ry = size.height() / d.height;
  // Fonts follow the width ratio only: a window made twice as wide at the same height doubles its
  // font.
  if (!tagHas(window, "NoFontResize")) setFontPoints(window, d.fontSize * rx);
  const QVector<QWidget*> controls = controlsOf(window);
  for (int i = 0; i < controls.size() && i < d.controls.size(); ++i) {
    QWidget* c = controls[i];
    const ResizerControlDesign& cd = d.controls[i];
    if (!scaleAll && !(tagHas(c, "AutoResize") && !tagHas(c, "NoResize"))) continue;
    if (!tagHas(c, "NoFontResize")) setFontPoints(c, cd.fontSize * rx);
    // Edges are rounded, not sizes, so neighbouring controls neither overlap nor gap.
    // A control parked at a negative left stays parked.
    const int ix = c->x() >= 0 ? toPx(cd.left * rx, ux) : c->x();
    const double leftUnits = c->x() >= 0 ? cd.left * rx : c->x() * ux;
    const int iy = toPx(cd.top * ry, uy);
    // The right edge comes from the unrounded left: with rx 1.5 at 15 twips per pixel, a control
    // at 100 twips and 200 wide gets left 150 twips (10 px) and right 450 twips (30 px).
    const int ir = toPx(leftUnits + cd.width * rx, ux);
    const int ib = toPx(cd.top * ry + cd.height * ry, uy);
    c->setGeometry(ix, iy, ir - ix, ib - iy);
  }
  window->update();
}

}  // namespace

void ResizeForm(QWidget* window, bool scaleAll) { ResizeForm(window, window->objectName(), scaleAll); }

void ResizeForm(QWidget* window, const QString& name, bool scaleAll) {
  // A hidden window is neither recorded nor scaled, so the design is taken from its first visible
  // size.
  if (!window || !window->isVisible()) return;
  Registry& registry = registryOf(window);
  const QString key = name.toLower();
  auto it = registry.constFind(key);
  if (it == registry.constEnd()) {
    registry.insert(key, recordDesign(window));
    return;
  }
  // Checked only after the lookup, so a minimized window's first call still records a design.
  if (window->isMinimized()) return;
  scaleForm(it.value(), window, scaleAll);
}

void resetResizerRegistry() { plainRegistry().clear(); }

int resizerRegisteredCount(const QWidget* window) {
  return static_cast<int>((window ? registryOf(window) : plainRegistry()).size());
}

}  // namespace evu
