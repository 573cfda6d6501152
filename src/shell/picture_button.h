#pragma once
// A raised 3-D button that shows its caption over a picture. It reports a click, and
// also a character key pressed while it has the focus (which key does not matter), so
// that a window can tell the two apart.
#include <QAbstractButton>
#include <QPixmap>

namespace evu {

class PictureButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit PictureButton(QWidget* parent = nullptr);
  void setPicture(const QPixmap& picture);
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
  QPixmap picture_;
  QColor textColour_{Qt::black};
  bool displayOnly_ = false;
};

}  // namespace evu
