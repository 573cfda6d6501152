#pragma once
// A raised 3-D button that shows its caption over a picture. It reports a click, and
// also a character key pressed while it has the focus (which key does not matter), so
// that a window can tell the two apart. Switched off, its caption is drawn in the
// palette's disabled button text colour, as the platform's buttons show it.
#include <QAbstractButton>
#include <QPixmap>
#include <functional>

namespace evu {

class PictureButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit PictureButton(QWidget* parent = nullptr);
  // Draws the button's picture at a given size. The picture is drawn at the size the
  // button is shown at, when it is first painted at that size, and kept for as long as
  // the size holds: never drawn for a size nobody sees, never scaled.
  using PictureMaker = std::function<QPixmap(QSize)>;
  void setPictureMaker(PictureMaker maker);
  void setTextColour(const QColor& c) { textColour_ = c; update(); }
  // A display-only button: shows its caption and picture, takes no focus, does nothing.
  void setDisplayOnly(bool on);

 signals:
  void characterPressed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  PictureMaker maker_;
  QPixmap picture_;  // at the size it was last painted
  QColor textColour_{Qt::black};
  bool displayOnly_ = false;
};

}  // namespace evu
