// The byte layout of a playfield: one block of 1,920 one-byte cells, the 24
// cells of column 1 first, then column 2, and so on.
#include <cstring>

#include "automaton_test_support.h"

namespace automaton_test {
namespace {

using unitvorla::Raum;

// The offset of the only non-zero byte of r, or -1 when there is not
// exactly one.
int OnlyNonZeroByte(const Raum& r) {
  unsigned char bytes[sizeof(Raum)];
  std::memcpy(bytes, &r, sizeof(Raum));
  int found = -1;
  for (int i = 0; i < static_cast<int>(sizeof(Raum)); ++i) {
    if (bytes[i] == 0) continue;
    if (found != -1) return -1;
    found = i;
  }
  return found;
}

TEST(RaumLayout, CellsAreColumnMajorBytesOfOneBlock) {
  ASSERT_EQ(sizeof(Raum), 1920U);
  // The four cells that pin the layout, with their byte counted from 0.
  struct Expected {
    int x, y, byte;
  };
  for (const Expected e :
       {Expected{1, 1, 0}, Expected{1, 24, 23}, Expected{2, 1, 24}, Expected{80, 24, 1919}}) {
    Raum r{};
    r(e.x, e.y) = true;
    EXPECT_EQ(OnlyNonZeroByte(r), e.byte) << "cell [" << e.x << ", " << e.y << "]";
  }
  // And every other cell in between.
  for (int x = 1; x <= unitvorla::Spalten; ++x) {
    for (int y = 1; y <= unitvorla::Zeilen; ++y) {
      Raum r{};
      r(x, y) = true;
      ASSERT_EQ(OnlyNonZeroByte(r), (x - 1) * 24 + (y - 1)) << "cell [" << x << ", " << y << "]";
    }
  }
}

}  // namespace
}  // namespace automaton_test
