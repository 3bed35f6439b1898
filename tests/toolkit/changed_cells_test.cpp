// The changed cells as banded rectangles, and what a grid remembers per cell.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "case_name.h"
#include "toolkit/core/changedcells.h"

namespace {

using toolkit::Rect;

// Adds rectangles one by one to a list with addBanded() and compares the joined result, then
// checks how CellFills keeps and forgets a colour per cell. Rectangles are left, top, right,
// bottom.
struct BandedCase {
  const char* name;
  std::vector<Rect> added;
  std::vector<Rect> banded;
};

void PrintTo(const BandedCase& c, std::ostream* os) { *os << c.name; }

class BandedTest : public ::testing::TestWithParam<BandedCase> {};

TEST_P(BandedTest, AdjacentCellsOfARowJoin) {
  std::vector<Rect> rects;
  // The list is input and output at once: a new rectangle may widen one already in it instead of
  // being appended.
  for (const Rect& r : GetParam().added) toolkit::addBanded(rects, r);
  EXPECT_EQ(rects, GetParam().banded);
}

// Joining needs the same row and touching edges: right 10 meets left 10, but right 9 and left 10
// leave a gap.
INSTANTIATE_TEST_SUITE_P(
    Rows, BandedTest,
    ::testing::Values(BandedCase{"one", {{0, 0, 9, 19}}, {{0, 0, 9, 19}}},
                      BandedCase{"run of three",
                                 {{0, 0, 10, 20}, {10, 0, 20, 20}, {20, 0, 30, 20}},
                                 {{0, 0, 30, 20}}},
                      BandedCase{"gap keeps apart",
                                 {{0, 0, 9, 19}, {10, 0, 19, 19}},
                                 {{0, 0, 9, 19}, {10, 0, 19, 19}}},
                      BandedCase{"next row starts anew",
                                 {{780, 0, 800, 20}, {0, 20, 10, 40}, {10, 20, 20, 40}},
                                 {{780, 0, 800, 20}, {0, 20, 20, 40}}},
                      BandedCase{"same x next row does not join",
                                 {{0, 0, 10, 20}, {10, 20, 20, 40}},
                                 {{0, 0, 10, 20}, {10, 20, 20, 40}}}),
    caseName<BandedCase>);

TEST(CellFillsTest, RemembersOneOpaqueColourPerCell) {
  toolkit::CellFills fills;
  // Sets the number of cells as well as clearing them, so it has to come before any access by
  // index.
  fills.forget(3);
  ASSERT_EQ(fills.count(), 3);
  EXPECT_EQ(fills[2], toolkit::CellFills::kUnknown);
  const std::uint32_t black = toolkit::CellFills::opaque(toolkit::Color{0x000000});
  EXPECT_NE(black, toolkit::CellFills::kUnknown) << "black must not read as unknown";
  EXPECT_EQ(black, 0xFF000000U);
  fills[1] = black;
  EXPECT_EQ(fills[1], black);
  // The same count again still wipes what was stored.
  fills.forget(3);
  EXPECT_EQ(fills[1], toolkit::CellFills::kUnknown);
}

}  // namespace
