#pragma once
// pl2: the grating window of the acuity test. A borderless round or square window a
// third of the screen height across, filled with vertical dark and light stripes of the
// current level, on the left or the right of the screen (or above or below its centre)
// on the gray set-up window, drawn as a part of it (placeOnSetupWindow). Each display
// draws a side at random, places the window there, draws the stripes and flashes the Caps
// Lock light three times, so that the examiner beside the screen knows a new display is
// up; the examiner answers with the side the child looked at.
//
// The window's outline (an ellipse, or a square without its top and left 10 pixels) is
// its mask, set when it is placed, shown or resized, never while painting; the stripes are
// drawn once per display into a canvas that the paint only shows. On a scaled desktop the
// grating is worked out and drawn in the monitor's own pixels (its size, place, stripes and
// outline as the same monitor shows them unscaled); the mask then covers the outline in the
// desktop's pixels and the canvas keeps the gray beyond it.
#include "acuity_test/caps_lock_flash.h"
#include "platform/canvas.h"
#include "platform/form.h"

namespace evu {

class AcuitySetupWindow;

class GratingWindow : public Form {
  Q_OBJECT
 public:
  static constexpr int kDarkCap = 255;
  static constexpr int kLightGray = 225;
  static constexpr int kBackGray = 192;
  static constexpr int kSquareCutPx = 10;

  explicit GratingWindow(AppContext& ctx);
  ~GratingWindow() override;

  // A new display: a new random side, the window placed there and sized, the stripes of
  // the current level drawn, a new flash.
  void newDisplay();
  // The same display drawn again at the current level: stripes, flash, level text.
  void Stripes();
  // Key handling (the key table), for the window's own key events.
  void onKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);

  // Size of the window in twips of the screen.
  double widthTwips() const { return widthTwips_; }
  double heightTwips() const { return heightTwips_; }
  // Where the grating stands on the gray screen, in the monitor's own pixels (on an
  // unscaled desktop, the window's own geometry).
  QRect deviceRect() const { return deviceRect_; }
  const Canvas& canvas() const { return canvas_; }
  const CapsLockFlash& flash() const { return flash_; }
  // The region the window's outline keeps, in its own pixels.
  static QRegion outline(const QString& shape, const QSize& size);
  // Paints of the window's picture since it loaded (for tests: drawing stays bounded).
  int paintCount() const { return paintCount_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool queryClose() override;

 private:
  QSize screenPx() const;
  double deviceRatio() const;
  void sizeWindow();
  void placeWindow();
  QString outlineShape() const;
  void applyOutline();
  void answer(const QString& letter);
  void keypadMove(bool plus);
  AcuitySetupWindow* setupWindow() const;

  Canvas canvas_;
  CanvasView* view_ = nullptr;
  CapsLockFlash flash_;
  // Runs cancelled from outside when the window opened: a cancelled test shows no list.
  int runsCancelledAtOpen_ = 0;
  double widthTwips_ = 0, heightTwips_ = 0;
  QSize windowPx_{1, 1};
  QRect deviceRect_;
  QString outlineShape_;
  QRegion outlineMask_;
  int paintCount_ = 0;
};

}  // namespace evu
