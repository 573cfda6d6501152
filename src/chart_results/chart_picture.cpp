#include "chart_results/chart_picture.h"

#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/canvas.h"

namespace evu {

ChartPicture::ChartPicture(QWidget* parent) : QFrame(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void ChartPicture::setBackground(const QColor& c) {
  background_ = c;
  update();
}

void ChartPicture::setUserScale(double width, double height) {
  scaleW_ = width > 0 ? width : 1;
  scaleH_ = height > 0 ? height : 1;
}

void ChartPicture::ensureImage() {
  const QSize s = contentsRect().size().expandedTo(QSize(1, 1));
  if (image_.size() == s) return;
  QImage fresh(s, QImage::Format_RGB32);
  fresh.fill(background_);
  if (!image_.isNull()) {
    QPainter p(&fresh);
    p.drawImage(0, 0, image_);
  }
  image_ = fresh;
  if (!kept_.isNull() && kept_.size() != s) kept_ = QImage();
}

namespace {

// Copies `from` into `to` (same size and format) without making a new image.
void copyPixels(QImage& to, const QImage& from) {
  if (to.format() != from.format() || to.bytesPerLine() != from.bytesPerLine()) {
    QPainter p(&to);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, from);
    return;
  }
  std::memcpy(to.bits(), from.constBits(), static_cast<size_t>(from.sizeInBytes()));
}

}  // namespace

QSize ChartPicture::pictureSize() const { return contentsRect().size().expandedTo(QSize(1, 1)); }

bool ChartPicture::copyFrom(const QImage& picture, const QVector<PictureText>& texts,
                            double scaleWidth, double scaleHeight) {
  ensureImage();
  if (picture.size() != image_.size()) return false;
  copyPixels(image_, picture);
  texts_ = texts;
  setUserScale(scaleWidth, scaleHeight);
  update();
  return true;
}

void ChartPicture::clearPicture() {
  ensureImage();
  if (!kept_.isNull() && kept_.size() == image_.size()) {
    copyPixels(image_, kept_);
    texts_ = keptTexts_;
    setUserScale(keptScaleW_, keptScaleH_);
  } else {
    image_.fill(background_);
    texts_.clear();
  }
  update();
}

void ChartPicture::keepAsBackground() {
  ensureImage();
  kept_ = image_.copy();
  keptTexts_ = texts_;
  keptScaleW_ = scaleW_;
  keptScaleH_ = scaleH_;
}

void ChartPicture::forgetBackground() {
  kept_ = QImage();
  keptTexts_.clear();
}

QPointF ChartPicture::toPixels(double x, double y) const {
  const QSize s = contentsRect().size();
  return {x * s.width() / scaleW_, y * s.height() / scaleH_};
}

namespace {

// Places handed to the painter stay within this many pixels of the image: far enough
// that nothing drawn inside it changes, near enough for the painter's fixed-point
// arithmetic. A damaged file's numbers may lie anywhere, or be infinite or NaN.
constexpr double kClipMarginPx = 32768;

bool finitePlace(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

QRectF clipArea(const QImage& image, int penWidth) {
  const double m = kClipMarginPx + penWidth;
  return {-m, -m, image.width() + 2 * m, image.height() + 2 * m};
}

}  // namespace

void ChartPicture::dot(double x, double y, const QColor& c) {
  ensureImage();
  const QPointF p = toPixels(x, y);
  const double px = std::floor(p.x()), py = std::floor(p.y());
  // Tested in double: a place outside the int range is outside the image too.
  if (!(px >= 0 && py >= 0 && px < image_.width() && py < image_.height())) return;
  image_.setPixelColor(static_cast<int>(px), static_cast<int>(py), c);
}

void ChartPicture::line(double x1, double y1, double x2, double y2, const QColor& c, int widthPx,
                        Qt::PenStyle style) {
  ensureImage();
  // Points far outside the panel (a skipped point is about 1000 units out) are still
  // drawn as the part of the line that crosses the panel.
  QPointF a = toPixels(x1, y1), b = toPixels(x2, y2);
  if (!finitePlace(a) || !finitePlace(b)) return;
  widthPx = std::clamp(widthPx, 0, 4096);
  if (!clipSegment(a, b, clipArea(image_, widthPx))) return;
  QPainter p(&image_);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(c, widthPx, style));
  p.drawLine(a, b);
}

void ChartPicture::circle(double x, double y, double radius, const QColor& outline, const QColor& fill) {
  ensureImage();
  const QPointF centre = toPixels(x, y);
  const double r = radius * contentsRect().width() / scaleW_;
  // A mark whose centre or size is far beyond the panel is not drawn.
  if (!(std::abs(centre.x()) <= 1e6 && std::abs(centre.y()) <= 1e6 && std::abs(r) <= 1e6)) return;
  QPainter p(&image_);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(outline, 1));
  p.setBrush(fill.isValid() ? QBrush(fill) : Qt::NoBrush);
  p.drawEllipse(centre, r, r);
}

void ChartPicture::text(double x, double y, const QString& s, const QFont& f, const QColor& c) {
  ensureImage();
  texts_.append({s, x, y, c, f});
  const QPointF tl = toPixels(x, y);
  // A text placed far outside the panel, or nowhere, is listed but not drawn.
  if (!finitePlace(tl) || !clipArea(image_, 0).contains(tl)) return;
  QPainter p(&image_);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  p.setFont(f);
  p.setPen(c);
  p.drawText(QPointF(tl.x(), tl.y() + QFontMetricsF(f).ascent()), s);
}

QStringList ChartPicture::textList() const {
  QStringList l;
  for (const auto& t : texts_) l << t.text;
  return l;
}

void ChartPicture::paintEvent(QPaintEvent* e) {
  QFrame::paintEvent(e);
  QPainter p(this);
  const QRect r = contentsRect();
  if (image_.isNull()) {
    p.fillRect(r, background_);
  } else {
    p.drawImage(r.topLeft(), image_);
  }
}

bool KeptGrid::restore(ChartPicture& panel) {
  if (!kept_.isNull() && background_ == panel.background() &&
      panel.copyFrom(kept_, texts_, scaleW_, scaleH_))
    return false;
  panel.forgetBackground();
  panel.clearPicture();
  draw_(panel);
  kept_ = panel.image().copy();
  background_ = panel.background();
  texts_ = panel.texts();
  scaleW_ = panel.scaleWidth();
  scaleH_ = panel.scaleHeight();
  ++drawCount_;
  return true;
}

void ChartPicture::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  ensureImage();
}

}  // namespace evu
