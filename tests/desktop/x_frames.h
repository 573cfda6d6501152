#pragma once
// What the X server itself says of a window: where its window manager's frame is, which
// is what the examiner sees, whatever the toolkit believes. Uses a connection of its own.
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

namespace evu::test {

struct XFrame {
  // The frame the window manager drew around the client: as it announces it, or else the
  // outermost window it put around the client.
  QRect frame;
  QRect client;  // the client window, in root coordinates
  bool viewable = false;
};

class XFrames {
 public:
  XFrames();
  ~XFrames();
  XFrames(const XFrames&) = delete;
  XFrames& operator=(const XFrames&) = delete;

  bool connected() const { return display_ != nullptr; }
  QSize screenSize() const;
  // The part of the screen the desktop's panels leave free (_NET_WORKAREA), the whole
  // screen where the window manager names none.
  QRect freeArea() const;
  // The name the running window manager gives itself (_NET_SUPPORTING_WM_CHECK), empty
  // when none runs yet.
  QString windowManagerName() const;
  std::optional<XFrame> frameOf(unsigned long clientWindow) const;

 private:
  void* display_ = nullptr;
};

}  // namespace evu::test
