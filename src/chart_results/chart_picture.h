#pragma once
// A drawing surface with a user scale and a kept picture, for the chart result panels
// and the one-eye views' headers. Everything drawn goes into an image that paint
// events only copy to the screen, so the picture survives being covered and nothing is
// recomputed on repaint. The texts drawn are also kept as a list, which lets the
// windows' tests read what a panel shows.
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QVector>

namespace evu {

struct PictureText {
  QString text;
  double x = 0, y = 0;  // top-left corner of the text, user units
  QColor color;
  QFont font;
};

class ChartPicture : public QFrame {
  Q_OBJECT
 public:
  explicit ChartPicture(QWidget* parent = nullptr);

  void setBackground(const QColor& c);
  QColor background() const { return background_; }

  // The user scale: `width` by `height` units over the drawing area, origin top left,
  // y downward.
  void setUserScale(double width, double height);
  double scaleWidth() const { return scaleW_; }
  double scaleHeight() const { return scaleH_; }

  // Back to the background picture kept with keepAsBackground(), or to the plain
  // background colour when none is kept; the list of texts starts again too.
  void clearPicture();
  // Makes the picture as it stands the one clearPicture() returns to.
  void keepAsBackground();
  // Drops the kept background picture (a fresh panel).
  void forgetBackground();

  // Drawing, in user units. A dot is one pixel; radii are in horizontal units and give
  // circles that are round on the screen.
  void dot(double x, double y, const QColor& c);
  void line(double x1, double y1, double x2, double y2, const QColor& c, int widthPx = 1);
  void circle(double x, double y, double radius, const QColor& outline,
              const QColor& fill = QColor());  // invalid fill: outline only
  void text(double x, double y, const QString& s, const QFont& f, const QColor& c);

  QPointF toPixels(double x, double y) const;
  const QVector<PictureText>& texts() const { return texts_; }
  // The texts drawn, in order.
  QStringList textList() const;
  const QImage& image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void ensureImage();

  QColor background_ = Qt::white;
  double scaleW_ = 1, scaleH_ = 1;
  QImage image_;
  QImage kept_;
  QVector<PictureText> texts_;
  QVector<PictureText> keptTexts_;
};

}  // namespace evu
