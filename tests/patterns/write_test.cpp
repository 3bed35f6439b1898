// The RLE writer against texts worked out by hand, and the placement of a
// pattern in the field against the rectangle worked out by hand.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "case_name.h"
#include "patterns.h"

namespace {

using unitvorla::Raum;

Raum Empty() { return Raum{}; }

TEST(WriteRle, RunsRowBreaksAndTheHeader) {
  struct Case {
    std::vector<std::pair<int, int>> living;  // (column, row), from 1
    std::string body;                         // what follows the header line
  };
  const std::vector<Case> cases = {
      {{}, "!\n"},
      {{{1, 1}}, "o!\n"},
      {{{1, 1}, {3, 1}, {2, 3}, {80, 24}}, "obo2$bo21$79bo!\n"},
      {{{2, 2}, {3, 2}, {4, 2}, {80, 2}}, "$b3o75bo!\n"},
      {{{5, 24}}, "23$4bo!\n"},
  };
  for (const Case& c : cases) {
    Raum field = Empty();
    for (const auto& [x, y] : c.living) field(x, y) = true;
    EXPECT_EQ(patterns::WriteRle(field), "x = 80, y = 24, rule = B3/S23:T80,24\n" + c.body);
  }
}

TEST(WriteRle, LinesOfAtMostSeventyCharactersAndNoItemSplit) {
  Raum field = Empty();
  for (int y = 1; y <= unitvorla::Zeilen; ++y) {
    for (int x = 1; x <= unitvorla::Spalten; ++x) field(x, y) = (x + y) % 2 == 0 || x % 7 == 0;
  }
  const std::string text = patterns::WriteRle(field);
  std::istringstream lines(text);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    EXPECT_LE(line.size(), 70U) << line;
    // A line never ends inside a run count: its last character is a tag.
    if (count > 0) {
      EXPECT_EQ(line.find_last_of("bo$!"), line.size() - 1) << line;
    }
    ++count;
  }
  EXPECT_GT(count, 10);
}

struct Placement {
  std::string name;
  int width;
  int height;
  int left;  // the box's top-left cell in the field, from 1
  int top;
};

// GoogleTest names a failing case by its name alone.
void PrintTo(const Placement& c, std::ostream* os) { *os << c.name; }

class Place : public ::testing::TestWithParam<Placement> {};

// A box of living cells into an empty field, a box of dead cells into a
// full one: either way exactly the box's rectangle changes.
TEST_P(Place, TheBoxReplacesItsCentredRectangle) {
  const Placement& c = GetParam();
  for (const bool living : {true, false}) {
    patterns::Pattern pattern;
    pattern.width = c.width;
    pattern.height = c.height;
    for (int row = 0; row < c.height; ++row) {
      for (int column = 0; column < c.width; ++column) pattern.cells[row][column] = living;
    }
    Raum field{};
    for (auto& column : field.Zellen) column.fill(!living);
    patterns::Place(pattern, field);
    for (int y = 1; y <= unitvorla::Zeilen; ++y) {
      for (int x = 1; x <= unitvorla::Spalten; ++x) {
        const bool inside =
            x >= c.left && x < c.left + c.width && y >= c.top && y < c.top + c.height;
        ASSERT_EQ(field(x, y), inside ? living : !living) << "cell " << x << ", " << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, Place,
    ::testing::Values(Placement{"one_cell", 1, 1, 40, 12}, Placement{"two_by_two", 2, 2, 40, 12},
                      Placement{"three_by_three", 3, 3, 39, 11},
                      Placement{"five_by_four", 5, 4, 38, 11}, Placement{"wide_flat", 80, 1, 1, 12},
                      Placement{"narrow_tall", 1, 24, 40, 1},
                      Placement{"one_short_each_way", 79, 23, 1, 1},
                      Placement{"whole_field", 80, 24, 1, 1}, Placement{"empty_box", 0, 0, 41, 13}),
    caseName<Placement>);

TEST(PlaceOrientation, RowsAcrossColumnsDown) {
  // ".O." over "..O" over "OOO": a glider, its rows along the field's rows.
  patterns::Pattern glider;
  glider.width = 3;
  glider.height = 3;
  glider.cells[0][1] = glider.cells[1][2] = glider.cells[2][0] = glider.cells[2][1] =
      glider.cells[2][2] = true;
  Raum field = Empty();
  patterns::Place(glider, field);
  std::vector<std::pair<int, int>> living;
  for (int y = 1; y <= unitvorla::Zeilen; ++y) {
    for (int x = 1; x <= unitvorla::Spalten; ++x) {
      if (field(x, y)) living.emplace_back(x, y);
    }
  }
  const std::vector<std::pair<int, int>> expected = {
      {40, 11}, {41, 12}, {39, 13}, {40, 13}, {41, 13}};
  EXPECT_EQ(living, expected);
}

}  // namespace
