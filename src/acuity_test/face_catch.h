#pragma once
// FaceCatch: the attention face of the acuity test, drawn on the gray set-up window as a
// part of it (placeOnSetupWindow). A yellow smiling face on the test's gray jumps to a
// random place every 500 ms; after the tenth jump the window closes and a new grating
// comes up. Any key ends it at once and leaves the grating away (Escape also ends the
// animation's flag).
#include <QImage>
#include <QPoint>

#include "platform/form.h"

namespace evu {

class FaceCatch : public Form {
  Q_OBJECT
 public:
  static constexpr int kTickMs = 500;
  static constexpr int kMoves = 10;
  static constexpr double kWidthTwips = 10995, kHeightTwips = 8955;
  static constexpr double kPictureTwips = 4620;
  static constexpr double kPictureLeftTwips = 480, kPictureTopTwips = 720;

  explicit FaceCatch(AppContext& ctx);
  ~FaceCatch() override;

  // The face picture (drawn once at load) and where it stands, in window pixels.
  static QImage drawFace(const QSize& size, const QColor& back);
  QWidget* picture() const { return picture_; }
  int moveCount() const { return moveCount_; }
  // One jump (the timer's tick).
  void tick();
  // Where a draw pair (r1, r2) puts the face's top-left corner.
  static QPoint jumpTarget(double r1, double r2);

 protected:
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void stopTimer();
  double deviceRatio() const;
  // The face's top-left corner at `at`, pixels of the window (of the monitor's own on a
  // scaled desktop).
  void placePicture(QPoint at);
  QWidget* picture_ = nullptr;
  QPoint origin_;  // the window's top-left corner on the gray screen, in the monitor's pixels
  QImage face_;
  int timer_ = -1;
  int moveCount_ = 0;
};

}  // namespace evu
