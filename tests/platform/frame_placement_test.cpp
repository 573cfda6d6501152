// Where a centred window goes: its frame centred on the screen, kept whole where the
// desktop's panels leave room, its title bar on the screen when it is larger.
#include <gtest/gtest.h>

#include "platform/frame_placement.h"

using namespace evu;

namespace {
const QMargins kOpenbox(1, 20, 1, 1);
const QMargins kIcewm(5, 24, 5, 5);
}  // namespace

TEST(FramePlacement, TheFrameIsCentredAndKeptWholeOnTheScreen) {
  struct Case {
    const char* what;
    QRect screen;  // in the desktop's coordinates
    QRect free;  // null: the whole screen
    QSize client;
    QMargins frame;
    bool framed;
    QPoint clientAt;
  };
  const Case cases[] = {
      // 770 x 912 framed on 1280 x 1024: the frame at 255, 56, not the client there.
      {"fits", {0, 0, 1280, 1024}, {}, {768, 891}, kOpenbox, true, {256, 76}},
      // Nothing known of the frame yet: the client itself is centred.
      {"frame not yet known", {0, 0, 1280, 1024}, {}, {866, 720}, {}, true, {207, 152}},
      // 875 + 21 high on a 768-high screen: the title bar stays at the top.
      {"taller", {0, 0, 1024, 768}, {}, {841, 875}, kOpenbox, true, {91, 20}},
      {"wider", {0, 0, 1024, 768}, {}, {1100, 500}, kOpenbox, true, {1, 143}},
      {"taller and wider", {0, 0, 1024, 768}, {}, {1100, 900}, kOpenbox, true, {1, 20}},
      // A taskbar along the bottom: the centred frame would reach under it, so it moves up.
      {"panel below", {0, 0, 1024, 768}, {0, 0, 1024, 742}, {820, 700}, kIcewm, true, {102, 37}},
      // Higher than the room the panel leaves: the title bar at the top of the room.
      {"taller than the room", {0, 0, 1024, 768}, {0, 30, 1024, 738}, {866, 720}, kIcewm, true, {79, 54}},
      // A window without a frame is centred as it is, a corner off the screen if need be.
      {"frameless, larger", {0, 0, 1024, 768}, {}, {1131, 810}, {}, false, {-53, -21}},
      // The primary monitor right of a smaller one: centred on it, never across the seam.
      {"primary on the right", {1366, 0, 1920, 1080}, {}, {1152, 940}, kOpenbox, true, {1750, 79}},
      {"primary on the right, larger", {1366, 0, 1920, 1080}, {}, {2000, 1100}, kOpenbox, true, {1367, 20}},
      {"primary on the right, frameless", {1366, 0, 1920, 1080}, {}, {1131, 810}, {}, false, {1760, 135}},
      // The primary monitor below another, a panel along its bottom.
      {"primary below, panel", {0, 768, 1366, 768}, {0, 768, 1366, 742}, {820, 700}, kIcewm, true, {273, 805}},
  };
  for (const Case& c : cases) {
    const QRect free = c.free.isNull() ? c.screen : c.free;
    EXPECT_EQ(centredClientTopLeft(c.screen, free, c.client, c.frame, c.framed), c.clientAt) << c.what;
  }
}

TEST(FramePlacement, ASizableWindowIsFittedToTheFreeRoomDownToItsSmallest) {
  const QSize help(841, 875), smallest(793, 660);
  EXPECT_EQ(clientSizeFitting(QRect(0, 0, 1280, 1024), help, kOpenbox, smallest), help);
  EXPECT_EQ(clientSizeFitting(QRect(0, 0, 1024, 768), help, kOpenbox, smallest), QSize(841, 747));
  EXPECT_EQ(clientSizeFitting(QRect(0, 0, 1024, 742), help, kIcewm, smallest), QSize(841, 713));
  EXPECT_EQ(clientSizeFitting(QRect(0, 0, 800, 600), help, kOpenbox, smallest), QSize(798, 660));
}
