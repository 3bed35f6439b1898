// The rule and the step: Spiel over a table of known patterns and over many
// random fields, each generation held against the tests' Life reference; Neu
// cell by cell.
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <random>
#include <string>

#include "automaton_test_support.h"
#include "case_name.h"

namespace automaton_test {
namespace {

using unitvorla::A;
using unitvorla::B;
using unitvorla::Raum;

Field Rows(std::initializer_list<int> rows) {
  Field f;
  for (const int row : rows)
    for (int col = 0; col < life::kColumns; ++col) f.set(col, row, true);
  return f;
}

Field Columns(std::initializer_list<int> columns) {
  Field f;
  for (const int col : columns)
    for (int row = 0; row < life::kRows; ++row) f.set(col, row, true);
  return f;
}

// Moves the cursors off the heads, so that a step which forgot to reset or
// to return them would show.
void ScatterCursors() {
  unitvorla::X = NodeAt(unitvorla::XA, 37);
  unitvorla::Y = NodeAt(unitvorla::YA, 9);
}

struct RuleCase {
  std::string name;
  Field start;
  int generations;
  Field expected;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// Cells as the grid names them: grid cell (col, row) is the automaton's
// [col + 1, row + 1].
const RuleCase kRuleCases[] = {
    {"EmptyStaysEmpty", {}, 3, {}},
    {"LoneCellDies", Field::withLiving({{39, 11}}), 1, {}},
    {"BlockIsStill", Field::withLiving({{9, 4}, {10, 4}, {9, 5}, {10, 5}}), 5,
     Field::withLiving({{9, 4}, {10, 4}, {9, 5}, {10, 5}})},
    {"BlinkerTurnsUpright", Field::withLiving({{38, 11}, {39, 11}, {40, 11}}), 1,
     Field::withLiving({{39, 10}, {39, 11}, {39, 12}})},
    {"BlinkerHasPeriodTwo", Field::withLiving({{38, 11}, {39, 11}, {40, 11}}), 2,
     Field::withLiving({{38, 11}, {39, 11}, {40, 11}})},
    {"FullRowBecomesThreeRows", Rows({11}), 1, Rows({10, 11, 12})},
    {"FullColumnBecomesThreeColumns", Columns({39}), 1, Columns({38, 39, 40})},
    {"FourCornersAreOneBlockAcrossBothSeams",
     Field::withLiving({{0, 0}, {79, 0}, {0, 23}, {79, 23}}), 3,
     Field::withLiving({{0, 0}, {79, 0}, {0, 23}, {79, 23}})},
    {"GliderCrossesBothSeams",
     Field::withLiving({{78, 21}, {79, 22}, {77, 23}, {78, 23}, {79, 23}}), 4,
     Field::withLiving({{79, 22}, {0, 23}, {78, 0}, {79, 0}, {0, 0}})},
    // The centre has four living neighbours and dies; the arms keep three
    // (centre and the two arms beside them) and live; each gap gets three.
    {"OvercrowdedCellDiesWithFourNeighbours",
     Field::withLiving({{9, 9}, {8, 9}, {10, 9}, {9, 8}, {9, 10}}), 1,
     Field::withLiving({{8, 8}, {9, 8}, {10, 8}, {8, 9}, {10, 9}, {8, 10}, {9, 10}, {10, 10}})},
    // A full 3 x 3 square: the centre (eight neighbours) and the edges (five)
    // die, the corners (three) live, and four cells are born outside.
    {"OvercrowdedCellsDieWithFiveAndEightNeighbours",
     Field::withLiving(
         {{8, 8}, {9, 8}, {10, 8}, {8, 9}, {9, 9}, {10, 9}, {8, 10}, {9, 10}, {10, 10}}),
     1, Field::withLiving({{8, 8}, {10, 8}, {8, 10}, {10, 10}, {7, 9}, {11, 9}, {9, 7}, {9, 11}})},
    // Left, two cells a gap apart: the cells between and beside them have
    // exactly two neighbours and stay dead. Right, an L of three: the open
    // corner has exactly three and is born.
    {"BirthOnThreeNeighboursNotOnTwo",
     Field::withLiving({{9, 4}, {11, 4}, {29, 9}, {30, 9}, {29, 10}}), 1,
     Field::withLiving({{29, 9}, {30, 9}, {29, 10}, {30, 10}})},
};

class RuleTable : public Automaton, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(RuleTable, SpielMatchesTheTableAndTheReference) {
  const RuleCase& c = GetParam();
  A = raumOf(c.start);
  Field reference = c.start;
  for (int generation = 1; generation <= c.generations; ++generation) {
    SCOPED_TRACE(testing::Message() << "generation " << generation);
    B = Filled(true);  // a cell that Spiel did not write would stay living
    ScatterCursors();
    unitvorla::Spiel(A, B);
    EXPECT_EQ(unitvorla::X, unitvorla::XA);
    EXPECT_EQ(unitvorla::Y, unitvorla::YA);
    reference = life::nextGeneration(reference);
    ASSERT_EQ(fieldOf(B), reference);
    A = B;
  }
  EXPECT_EQ(fieldOf(A), c.expected);
  EXPECT_EQ(reference, c.expected) << "the table disagrees with the reference";
}

INSTANTIATE_TEST_SUITE_P(Patterns, RuleTable, ::testing::ValuesIn(kRuleCases), caseName<RuleCase>);

using RandomFields = Automaton;

TEST_F(RandomFields, SpielAgreesWithTheReferenceForManyGenerations) {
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
    Field reference = life::randomField(rng, density);
    A = raumOf(reference);
    for (int generation = 1; generation <= kGenerations; ++generation) {
      const Field next = life::nextGeneration(reference);
      // Start the target as the opposite of the right answer: every cell
      // that Spiel fails to write is then wrong.
      B = Inverted(raumOf(next));
      const Raum before = A;
      unitvorla::Spiel(A, B);
      ASSERT_EQ(fieldOf(B), next) << "generation " << generation;
      ASSERT_EQ(fieldOf(A), fieldOf(before))
          << "Spiel changed its source in generation " << generation;
      ASSERT_EQ(unitvorla::X, unitvorla::XA) << "generation " << generation;
      ASSERT_EQ(unitvorla::Y, unitvorla::YA) << "generation " << generation;
      reference = next;
      A = B;
    }
  }
}

// Neu for one cell, with every neighbour count from 0 to 8, living and dead,
// at corners, edges and inside. All cells outside the 3 x 3 neighbourhood are
// living, so anything Neu counts beyond its eight neighbours shows.
using NeuTest = Automaton;

TEST_F(NeuTest, CountsExactlyTheEightNeighboursAcrossTheSeams) {
  const Cell centres[] = {{0, 0}, {79, 23}, {79, 0}, {0, 23}, {0, 12}, {56, 23}, {39, 11}};
  std::mt19937 rng(7);
  for (const Cell centre : centres) {
    std::array<Cell, 8> neighbours = life::neighbours(centre);
    Field outside = fieldOf(Filled(true));
    outside.set(centre, false);
    for (const Cell n : neighbours) outside.set(n, false);

    const unitvorla::Zahl column = NodeAt(unitvorla::XA, centre.col + 1);
    const unitvorla::Zahl row = NodeAt(unitvorla::YA, centre.row + 1);
    for (int count = 0; count <= 8; ++count) {
      for (const bool living : {false, true}) {
        SCOPED_TRACE(testing::Message()
                     << "centre " << centre << ", " << (living ? "living" : "dead") << ", " << count
                     << " living neighbours");
        std::shuffle(neighbours.begin(), neighbours.end(), rng);
        Field f = outside;
        f.set(centre, living);
        for (int k = 0; k < count; ++k) f.set(neighbours[k], true);
        A = raumOf(f);
        ScatterCursors();
        const unitvorla::Zahl x_before = unitvorla::X;
        const unitvorla::Zahl y_before = unitvorla::Y;
        EXPECT_EQ(unitvorla::Neu(A, column, row), life::nextState(living, count));
        EXPECT_EQ(unitvorla::X, x_before) << "Neu moved the column cursor";
        EXPECT_EQ(unitvorla::Y, y_before) << "Neu moved the row cursor";
      }
    }
  }
}

TEST_F(NeuTest, UpperLeftNeighbourOfTheFirstCellIsTheLastCell) {
  const unitvorla::Zahl first_column = unitvorla::XA;
  const unitvorla::Zahl first_row = unitvorla::YA;
  // (0, 23) and (1, 23) lie above (0, 0); (79, 23) completes three.
  A = raumOf(Field::withLiving({{0, 23}, {1, 23}, {79, 23}}));
  EXPECT_TRUE(unitvorla::Neu(A, first_column, first_row));
  A = raumOf(Field::withLiving({{0, 23}, {1, 23}}));
  EXPECT_FALSE(unitvorla::Neu(A, first_column, first_row));
  // (79, 22) is two rows away from row 0 and does not count.
  A = raumOf(Field::withLiving({{0, 23}, {1, 23}, {79, 22}}));
  EXPECT_FALSE(unitvorla::Neu(A, first_column, first_row));
}

}  // namespace
}  // namespace automaton_test
