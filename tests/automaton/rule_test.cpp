// The rule and the step: Spiel over a table of known patterns and over many
// random fields, each generation held against the plain modulo step of
// life_oracle.h; Neu cell by cell.
#include <cstdint>
#include <ostream>
#include <random>
#include <string>

#include "automaton_test_support.h"

namespace automaton_test {
namespace {

using unitvorla::A;
using unitvorla::B;
using unitvorla::Raum;

Cells Row(int y) {
  Cells cells;
  for (int x = 1; x <= unitvorla::Spalten; ++x) cells.emplace_back(x, y);
  return cells;
}

Cells Column(int x) {
  Cells cells;
  for (int y = 1; y <= unitvorla::Zeilen; ++y) cells.emplace_back(x, y);
  return cells;
}

Cells Joined(std::initializer_list<Cells> parts) {
  Cells all;
  for (const Cells& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Moves the cursors off the heads, so that a step which forgot to reset or
// to return them would show.
void ScatterCursors() {
  unitvorla::X = NodeAt(unitvorla::XA, 37);
  unitvorla::Y = NodeAt(unitvorla::YA, 9);
}

struct RuleCase {
  std::string name;
  Cells start;
  int generations;
  Cells expected;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

const RuleCase kRuleCases[] = {
    {"EmptyStaysEmpty", {}, 3, {}},
    {"LoneCellDies", {{40, 12}}, 1, {}},
    {"BlockIsStill", {{10, 5}, {11, 5}, {10, 6}, {11, 6}}, 5, {{10, 5}, {11, 5}, {10, 6}, {11, 6}}},
    {"BlinkerTurnsUpright", {{39, 12}, {40, 12}, {41, 12}}, 1, {{40, 11}, {40, 12}, {40, 13}}},
    {"BlinkerHasPeriodTwo", {{39, 12}, {40, 12}, {41, 12}}, 2, {{39, 12}, {40, 12}, {41, 12}}},
    {"FullRowBecomesThreeRows", Row(12), 1, Joined({Row(11), Row(12), Row(13)})},
    {"FullColumnBecomesThreeColumns", Column(40), 1, Joined({Column(39), Column(40), Column(41)})},
    {"FourCornersAreOneBlockAcrossBothSeams",
     {{1, 1}, {80, 1}, {1, 24}, {80, 24}},
     3,
     {{1, 1}, {80, 1}, {1, 24}, {80, 24}}},
    {"GliderCrossesBothSeams",
     {{79, 22}, {80, 23}, {78, 24}, {79, 24}, {80, 24}},
     4,
     {{80, 23}, {1, 24}, {79, 1}, {80, 1}, {1, 1}}},
    // The centre has four living neighbours and dies; the arms keep three
    // (centre and the two arms beside them) and live; each gap gets three.
    {"OvercrowdedCellDiesWithFourNeighbours",
     {{10, 10}, {9, 10}, {11, 10}, {10, 9}, {10, 11}},
     1,
     {{9, 9}, {10, 9}, {11, 9}, {9, 10}, {11, 10}, {9, 11}, {10, 11}, {11, 11}}},
    // A full 3 x 3 square: the centre (eight neighbours) and the edges (five)
    // die, the corners (three) live, and four cells are born outside.
    {"OvercrowdedCellsDieWithFiveAndEightNeighbours",
     {{9, 9}, {10, 9}, {11, 9}, {9, 10}, {10, 10}, {11, 10}, {9, 11}, {10, 11}, {11, 11}},
     1,
     {{9, 9}, {11, 9}, {9, 11}, {11, 11}, {8, 10}, {12, 10}, {10, 8}, {10, 12}}},
    // Left, two cells a gap apart: the cells between and beside them have
    // exactly two neighbours and stay dead. Right, an L of three: the open
    // corner has exactly three and is born.
    {"BirthOnThreeNeighboursNotOnTwo",
     {{10, 5}, {12, 5}, {30, 10}, {31, 10}, {30, 11}},
     1,
     {{30, 10}, {31, 10}, {30, 11}, {31, 11}}},
};

class RuleTable : public Automaton, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RuleTable, SpielMatchesTheTableAndThePlainStep) {
  const RuleCase& c = GetParam();
  A = FieldOf(c.start);
  life_oracle::Grid oracle = GridOf(c.start);
  for (int generation = 1; generation <= c.generations; ++generation) {
    SCOPED_TRACE(testing::Message() << "generation " << generation);
    B = Filled(true);  // a cell that Spiel did not write would stay living
    ScatterCursors();
    unitvorla::Spiel(A, B);
    EXPECT_EQ(unitvorla::X, unitvorla::XA);
    EXPECT_EQ(unitvorla::Y, unitvorla::YA);
    oracle = life_oracle::Step(oracle);
    ASSERT_EQ(LivingCells(B), LivingCells(oracle));
    A = B;
  }
  EXPECT_EQ(LivingCells(A), Sorted(c.expected));
  EXPECT_EQ(LivingCells(oracle), Sorted(c.expected)) << "the table disagrees with the plain step";
}

INSTANTIATE_TEST_SUITE_P(Patterns, RuleTable, ::testing::ValuesIn(kRuleCases),
                         [](const ::testing::TestParamInfo<RuleCase>& info) {
                           return info.param.name;
                         });

using RandomFields = Automaton;

TEST_F(RandomFields, SpielAgreesWithThePlainStepForManyGenerations) {
  constexpr int kFields = 300;
  constexpr int kGenerations = 40;
  constexpr std::uint32_t kFirstSeed = 20240601;
  for (int field = 0; field < kFields; ++field) {
    const std::uint32_t seed = kFirstSeed + static_cast<std::uint32_t>(field);
    SCOPED_TRACE(testing::Message() << "field seed " << seed);
    std::mt19937 rng(seed);
    // Densities from sparse to crowded, so births, survivals and deaths by
    // overcrowding all occur often.
    const double density = std::uniform_real_distribution<double>(0.05, 0.75)(rng);
    A = RandomField(rng, density);
    life_oracle::Grid oracle = GridOf(LivingCells(A));
    for (int generation = 1; generation <= kGenerations; ++generation) {
      const life_oracle::Grid next = life_oracle::Step(oracle);
      // Start the target as the opposite of the right answer: every cell
      // that Spiel fails to write is then wrong.
      B = Inverted(FieldOf(LivingCells(next)));
      const Raum before = A;
      unitvorla::Spiel(A, B);
      ASSERT_EQ(LivingCells(B), LivingCells(next)) << "generation " << generation;
      ASSERT_TRUE(SameField(A, before)) << "Spiel changed its source in generation " << generation;
      ASSERT_EQ(unitvorla::X, unitvorla::XA) << "generation " << generation;
      ASSERT_EQ(unitvorla::Y, unitvorla::YA) << "generation " << generation;
      oracle = next;
      A = B;
    }
  }
}

// Neu for one cell, with every neighbour count from 0 to 8, living and dead,
// at corners, edges and inside. All cells outside the 3 x 3 neighbourhood are
// living, so anything Neu counts beyond its eight neighbours shows.
using NeuTest = Automaton;

TEST_F(NeuTest, CountsExactlyTheEightNeighboursAcrossTheSeams) {
  const Cell centres[] = {{1, 1}, {80, 24}, {80, 1}, {1, 24}, {1, 13}, {57, 24}, {40, 12}};
  std::mt19937 rng(7);
  for (const auto& [cx, cy] : centres) {
    Cells neighbours;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx != 0 || dy != 0) {
          neighbours.emplace_back(life_oracle::Wrap(cx - 1 + dx, 80) + 1,
                                  life_oracle::Wrap(cy - 1 + dy, 24) + 1);
        }
      }
    }
    Raum outside = Filled(true);
    outside(cx, cy) = false;
    for (const auto& [x, y] : neighbours) outside(x, y) = false;

    const unitvorla::Zahl column = NodeAt(unitvorla::XA, cx);
    const unitvorla::Zahl row = NodeAt(unitvorla::YA, cy);
    for (int count = 0; count <= 8; ++count) {
      for (const bool living : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << "centre [" << cx << ", " << cy << "], " << (living ? "living" : "dead")
                     << ", " << count << " living neighbours");
        std::shuffle(neighbours.begin(), neighbours.end(), rng);
        A = outside;
        A(cx, cy) = living;
        for (int k = 0; k < count; ++k) A(neighbours[k].first, neighbours[k].second) = true;
        ScatterCursors();
        const unitvorla::Zahl x_before = unitvorla::X;
        const unitvorla::Zahl y_before = unitvorla::Y;
        EXPECT_EQ(unitvorla::Neu(A, column, row), life_oracle::NextState(living, count));
        EXPECT_EQ(unitvorla::X, x_before) << "Neu moved the column cursor";
        EXPECT_EQ(unitvorla::Y, y_before) << "Neu moved the row cursor";
      }
    }
  }
}

TEST_F(NeuTest, UpperLeftNeighbourOfTheFirstCellIsTheLastCell) {
  const unitvorla::Zahl first_column = unitvorla::XA;
  const unitvorla::Zahl first_row = unitvorla::YA;
  // [1, 24] and [2, 24] lie above [1, 1]; [80, 24] completes three.
  A = FieldOf({{1, 24}, {2, 24}, {80, 24}});
  EXPECT_TRUE(unitvorla::Neu(A, first_column, first_row));
  A = FieldOf({{1, 24}, {2, 24}});
  EXPECT_FALSE(unitvorla::Neu(A, first_column, first_row));
  // [80, 23] is two rows away from row 1 and does not count.
  A = FieldOf({{1, 24}, {2, 24}, {80, 23}});
  EXPECT_FALSE(unitvorla::Neu(A, first_column, first_row));
}

}  // namespace
}  // namespace automaton_test
