#include "shell/resizer.h"

#include <QHash>
#include <QPointer>
#include <QVector>
#include <QWidget>

namespace evu {

namespace {

struct ControlDesign {
  bool counted = false;
  double left = 0, top = 0, width = 0, height = 0;
  double fontSize = 0;  // points; 0 = keep
};

struct FormDesign {
  double width = 0, height = 0;
  double fontSize = 0;
  QVector<ControlDesign> controls;
};

// Registry for the whole run, by window name without regard to case.
QHash<QString, FormDesign>& registry() {
  static QHash<QString, FormDesign> r;
  return r;
}

bool tagHas(const QWidget* w, const char* keyword) {
  return w->property("resizerTag").toString().contains(QLatin1String(keyword), Qt::CaseInsensitive);
}

void collectControls(QWidget* parent, QVector<QWidget*>& out) {
  for (QObject* o : parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow()) continue;
    out.append(w);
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
  f.setPointSizeF(points);
  w->setFont(f);
}

void registerForm(const QString& key, QWidget* window) {
  FormDesign d;
  d.width = window->width();
  d.height = window->height();
  d.fontSize = fontPoints(window);
  for (QWidget* c : controlsOf(window)) {
    ControlDesign cd;
    cd.counted = true;
    const QRect g = c->geometry();
    cd.left = g.x();
    cd.top = g.y();
    cd.width = g.width();
    cd.height = g.height();
    cd.fontSize = fontPoints(c);
    d.controls.append(cd);
  }
  registry().insert(key, d);
}

void scaleForm(const FormDesign& d, QWidget* window, bool scaleAll) {
  if (d.width <= 0 || d.height <= 0) return;
  const double rx = window->width() / d.width;
  const double ry = window->height() / d.height;
  if (!tagHas(window, "NoFontResize")) setFontPoints(window, d.fontSize * rx);
  const QVector<QWidget*> controls = controlsOf(window);
  for (int i = 0; i < controls.size() && i < d.controls.size(); ++i) {
    QWidget* c = controls[i];
    const ControlDesign& cd = d.controls[i];
    if (!cd.counted) continue;
    if (!scaleAll && !(tagHas(c, "AutoResize") && !tagHas(c, "NoResize"))) continue;
    if (!tagHas(c, "NoFontResize")) setFontPoints(c, cd.fontSize * rx);
    // A control parked at a negative left stays parked.
    const double x0 = c->x() >= 0 ? cd.left * rx : c->x();
    const double y0 = cd.top * ry;
    const double x1 = x0 + cd.width * rx;
    const double y1 = y0 + cd.height * ry;
    // Edges are rounded, not sizes, so neighbouring controls neither overlap nor gap.
    const int ix = static_cast<int>(std::lround(x0));
    const int iy = static_cast<int>(std::lround(y0));
    c->setGeometry(ix, iy, static_cast<int>(std::lround(x1)) - ix, static_cast<int>(std::lround(y1)) - iy);
  }
  window->update();
}

}  // namespace

void ResizeForm(QWidget* window, bool scaleAll) { ResizeForm(window, window->objectName(), scaleAll); }

void ResizeForm(QWidget* window, const QString& name, bool scaleAll) {
  if (!window || !window->isVisible()) return;
  const QString key = name.toLower();
  auto it = registry().constFind(key);
  if (it == registry().constEnd()) {
    registerForm(key, window);
    return;
  }
  if (window->isMinimized()) return;
  scaleForm(it.value(), window, scaleAll);
}

void resetResizerRegistry() { registry().clear(); }
int resizerRegisteredCount() { return static_cast<int>(registry().size()); }

}  // namespace evu
