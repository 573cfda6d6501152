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
#include <functional>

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
  // Copies `picture` into this picture's own image in place (no new image is made),
  // with its texts and its user scale, and repaints. False, and nothing done, when the
  // sizes differ.
  bool copyFrom(const QImage& picture, const QVector<PictureText>& texts, double scaleWidth,
                double scaleHeight);
  // The size of the drawing area in pixels (the image's size).
  QSize pictureSize() const;

  // Drawing, in user units. A dot is one pixel; radii are in horizontal units and give
  // circles that are round on the screen. Any numbers are taken: a line is clipped to
  // the picture before it is drawn, and a place that is NaN or infinite (or a dot, mark
  // or text far beyond the picture) draws nothing.
  void dot(double x, double y, const QColor& c);
  void line(double x1, double y1, double x2, double y2, const QColor& c, int widthPx = 1,
            Qt::PenStyle style = Qt::SolidLine);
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
  double keptScaleW_ = 1, keptScaleH_ = 1;
};

// The fixed part of a chart panel (grid, frame, target marks), drawn once per panel
// size and kept, so that moving among tests draws only the test's own points and
// labels. A results window holds one KeptGrid per kind of panel (panels with the same
// grid can share one) and starts every redraw of a panel with `restore(panel)`:
//
//   KeptGrid grid_{[this](ChartPicture& pic) { drawBothEyeGrid(pic, targetX_, targetY_); }};
//   ...
//   void redraw() {
//     grid_.restore(*panel);          // the grid, copied into the panel's own image
//     drawPlot(*panel, plot, look);   // then only what belongs to the shown test
//   }
//
// `draw` runs on a cleared panel only when the panel's size or background colour is new
// to this grid (the first show, a resize); whatever it works out besides drawing (the
// target positions, say) must be kept by the caller, since it is not run again. Then the
// panel's picture, its texts and its user scale are kept. Every other `restore` copies
// them into the panel's existing image: no image is made, nothing is drawn. Pixels are
// those of drawing the grid afresh. Call `invalidate()` when what `draw` draws changes.
class KeptGrid {
 public:
  using Draw = std::function<void(ChartPicture&)>;
  explicit KeptGrid(Draw draw) : draw_(std::move(draw)) {}

  // Puts the grid into `panel`. Returns true when it was drawn afresh.
  bool restore(ChartPicture& panel);
  void invalidate() { kept_ = QImage(); }
  // How many times the grid was drawn (for tests).
  int drawCount() const { return drawCount_; }

 private:
  Draw draw_;
  QImage kept_;
  QColor background_;
  QVector<PictureText> texts_;
  double scaleW_ = 1, scaleH_ = 1;
  int drawCount_ = 0;
};

}  // namespace evu
