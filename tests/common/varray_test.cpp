/*
 * Checks VArray bounds: writes outside them are dropped, reads outside give zero, and
 * redimPreserve keeps stored values.
 */
#include <gtest/gtest.h>

#include "common/varray.h"

using namespace evu;

TEST(VArray, BoundsAndPreservingRedim) {
  VArray2<float> a;
  a.redim({{{0, 24}, {0, 1}}});
  a.set(1.5f, 3, 1);
  a.set(9.f, 25, 0);  // outside: dropped
  EXPECT_EQ(a.get(3, 1), 1.5f);
  EXPECT_EQ(a.get(25, 0), 0.f);
  a.redimPreserve({{{0, 24}, {0, 3}}});
  EXPECT_EQ(a.get(3, 1), 1.5f);
  // Bounds are inclusive, so {0, 3} spans four places.
  EXPECT_EQ(a.extent(1), 4);

  VArray3<int> b;
  b.redim({{{1, 48}, {1, 2}, {0, 2}}});
  b.at(48, 2, 2) = -7;
  EXPECT_EQ(b.get(48, 2, 2), -7);
  EXPECT_EQ(b.get(0, 1, 0), 0);
}
