#include "platform/form.h"

#include <QCloseEvent>
#include <QPointer>
#include <cmath>

namespace evu {

Form::Form(AppContext& ctx, const QString& formName, QWidget* parent)
    : QWidget(parent), ctx_(ctx), formName_(formName) {
  setObjectName(formName);
}

double Form::twipsPerPxX() const {
  const double t = ctx_.screen ? ctx_.screen->twipsPerPixelX() : 15.0;
  return t > 0 ? t : 15.0;
}
double Form::twipsPerPxY() const {
  const double t = ctx_.screen ? ctx_.screen->twipsPerPixelY() : 15.0;
  return t > 0 ? t : 15.0;
}
int Form::pxX(double twips) const { return static_cast<int>(std::lround(twips / twipsPerPxX())); }
int Form::pxY(double twips) const { return static_cast<int>(std::lround(twips / twipsPerPxY())); }

QRect Form::rectFromTwips(double left, double top, double width, double height) const {
  return QRect(pxX(left), pxY(top), pxX(width), pxY(height));
}

void Form::placeTwips(QWidget* child, double left, double top, double width, double height) const {
  child->setProperty("designTwips", QRectF(left, top, width, height));
  child->setGeometry(rectFromTwips(left, top, width, height));
}

void Form::resizeTwips(double width, double height) {
  // The exact size asked for, so that the resizer's ratios are not pixel-rounded.
  setProperty("sizeTwips", QSizeF(width, height));
  resize(pxX(width), pxY(height));
}

void Form::setDesignSizeTwips(double width, double height) {
  setProperty("designSizeTwips", QSizeF(width, height));
  resizeTwips(width, height);
}

void Form::centreOnScreen() {
  const QSize s = ctx_.screen ? ctx_.screen->sizePx() : QSize(1024, 768);
  const QRect frame = frameGeometry();
  const int fw = frame.width() > 0 ? frame.width() : width();
  const int fh = frame.height() > 0 ? frame.height() : height();
  move((s.width() - fw) / 2, (s.height() - fh) / 2);
}

void Form::dismiss() {
  closing_ = true;
  close();
}

void Form::closeEvent(QCloseEvent* event) {
  if (closing_ || (event->spontaneous() ? queryWindowSystemClose() : queryClose())) {
    closing_ = true;
    event->accept();
  } else {
    event->ignore();
  }
}

void leaveLater(Form* form, std::function<void()> wayOut) {
  QPointer<Form> self(form);
  form->ctx().app->post([self, wayOut = std::move(wayOut)]() {
    if (self && !self->isClosing()) wayOut();
  });
}

void handOver(Form* from, const QString& to, ShowMode mode) {
  AppContext& ctx = from->ctx();
  if (!from->close()) return;
  ctx.app->post([&ctx, to, mode]() { ctx.windows->open(to, mode); });
}

}  // namespace evu
