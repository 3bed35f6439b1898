// Where a grid's cells lie, and which cell a point names.
#include <gtest/gtest.h>

#include <ostream>

#include "case_name.h"
#include "toolkit/core/grid.h"

namespace {

using toolkit::CellRange;
using toolkit::GridGeometry;
using toolkit::Point;
using toolkit::Rect;

// 80 x 24 cells of 10 x 20 in a client area of 805 x 484: strips of 5 and 4
// pixels right of and below the cells.
constexpr GridGeometry kGrid{80, 24, 10, 20, {805, 484}};

// A cell's last pixel column and last pixel row are its lines. For cell (1, 1) they are x = 19 and
// y = 39, so both lines hold the corner pixel (19, 39) and inside ends just before them.
TEST(GridGeometryTest, CellRectsAreHalfOpenAndIncludeTheLines) {
  EXPECT_EQ(kGrid.cellRect(0, 0), (Rect{0, 0, 10, 20}));
  EXPECT_EQ(kGrid.cellRect(3, 2), (Rect{30, 40, 40, 60}));
  EXPECT_EQ(kGrid.cellRect(79, 23), (Rect{790, 460, 800, 480}));
  // The two corner cells may come in either order and both count: columns 5 and 2 give x from 20
  // to 60, rows 7 and 3 give y from 60 to 160.
  EXPECT_EQ(kGrid.cellsRect({5, 7}, {2, 3}), (Rect{20, 60, 60, 160}));
  EXPECT_EQ(GridGeometry::bottomLine(kGrid.cellRect(1, 1)), (Rect{10, 39, 20, 40}));
  EXPECT_EQ(GridGeometry::rightLine(kGrid.cellRect(1, 1)), (Rect{19, 20, 20, 40}));
  EXPECT_EQ(GridGeometry::inside(kGrid.cellRect(1, 1)), (Rect{10, 20, 19, 39}));
  // The right strip takes the full client height and the bottom strip stops at x = 800, so the
  // corner below and right of the cells is in one strip and not in both.
  EXPECT_EQ(kGrid.rightStrip(), (Rect{800, 0, 805, 484}));
  EXPECT_EQ(kGrid.bottomStrip(), (Rect{0, 480, 800, 484}));
  EXPECT_EQ(kGrid.gridRect(), (Rect{-2, -2, 807, 486}));
}

struct CellAtCase {
  const char* name;
  Point client;
  Point cell;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name on a
// failure instead of its raw bytes.
void PrintTo(const CellAtCase& c, std::ostream* os) { *os << c.name; }

class CellAtTest : public ::testing::TestWithParam<CellAtCase> {};

TEST_P(CellAtTest, NamesTheCellUnderThePointClampedToTheGrid) {
  EXPECT_EQ(kGrid.cellAt(GetParam().client), GetParam().cell);
}

// The strips show the clamp: {103, 482} divides to column 10 and row 24, and the row is held at
// 23.
INSTANTIATE_TEST_SUITE_P(Points, CellAtTest,
                         ::testing::Values(
                             // name, client point, cell
                             CellAtCase{"origin", {0, 0}, {0, 0}},
                             CellAtCase{"last pixel of first cell", {9, 19}, {0, 0}},
                             CellAtCase{"first pixel of next cell", {10, 20}, {1, 1}},
                             CellAtCase{"last cell", {799, 479}, {79, 23}},
                             CellAtCase{"right strip", {802, 85}, {79, 4}},
                             CellAtCase{"bottom strip", {103, 482}, {10, 23}},
                             CellAtCase{"far right and below", {5000, 9000}, {79, 23}},
                             CellAtCase{"left of the grid", {-1, 45}, {0, 2}},
                             CellAtCase{"above the grid", {55, -30}, {5, 0}},
                             CellAtCase{"left of a column near zero", {-9, -19}, {0, 0}}),
                         caseName<CellAtCase>);

TEST(GridGeometryTest, RepaintTouchesTheCellsItOverlaps) {
  EXPECT_EQ(kGrid.cellsTouching({0, 0, 805, 484}), (CellRange{0, 0, 79, 23}));
  EXPECT_EQ(kGrid.cellsTouching({10, 20, 20, 40}), (CellRange{1, 1, 1, 1}));
  EXPECT_EQ(kGrid.cellsTouching({19, 39, 21, 41}), (CellRange{1, 1, 2, 2}));
  // The first cell is not clamped, 801 / 10 = 80 and 481 / 20 = 24, while the last one is held at
  // (79, 23). A first index above the last one is how an empty range looks.
  EXPECT_EQ(kGrid.cellsTouching({801, 481, 805, 484}), (CellRange{80, 24, 79, 23}))
      << "the strips hold no cell";
}

// Whole rows count: 204 / 20 shows ten and pages by nine, while 30 / 20 shows one, whose page of
// zero is raised to one.
TEST(GridGeometryTest, APageIsTheRowsShownLessOne) {
  EXPECT_EQ(kGrid.pageRows(), 23);
  EXPECT_EQ((GridGeometry{80, 24, 10, 20, {805, 204}}.pageRows()), 9) << "ten rows show";
  EXPECT_EQ((GridGeometry{80, 24, 10, 20, {805, 30}}.pageRows()), 1) << "at least one";
}

}  // namespace
