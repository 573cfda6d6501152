#include "platform/frame_placement.h"

#include <algorithm>

namespace evu {

namespace {
// The frame's start on one axis, moved into [low, low + room) where it fits there, and to
// `low` where it does not.
int keptIn(int start, int length, int low, int room) {
  if (length >= room) return low;
  return std::clamp(start, low, low + room - length);
}
}  // namespace

QPoint centredClientTopLeft(QRect screen, QRect freeArea, QSize client, QMargins frame, bool framed) {
  const int fw = client.width() + frame.left() + frame.right();
  const int fh = client.height() + frame.top() + frame.bottom();
  int x = screen.left() + (screen.width() - fw) / 2;
  int y = screen.top() + (screen.height() - fh) / 2;
  if (framed) {
    x = keptIn(x, fw, freeArea.left(), freeArea.width());
    y = keptIn(y, fh, freeArea.top(), freeArea.height());
  }
  return QPoint(x + frame.left(), y + frame.top());
}

QSize clientSizeFitting(QRect freeArea, QSize client, QMargins frame, QSize smallest) {
  const int roomW = freeArea.width() - frame.left() - frame.right();
  const int roomH = freeArea.height() - frame.top() - frame.bottom();
  return QSize(std::max(smallest.width(), std::min(client.width(), roomW)),
               std::max(smallest.height(), std::min(client.height(), roomH)));
}

}  // namespace evu
