#pragma once
// The court of the moving-ball screens (PicCourt): shows the court's canvas with the
// ball on top and takes the keys and clicks of the running test.
#include <functional>

#include "platform/canvas.h"

namespace evu {

class FieldCourtView : public CanvasView {
  Q_OBJECT
 public:
  explicit FieldCourtView(QWidget* parent);
  std::function<void(int key)> onKey;
  std::function<void()> onClick;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }
};

}  // namespace evu
