/*
 * Plays the Game of Life on a torus in the plainest way, as a yardstick for test results. A
 * generation is built by asking neighbours() for the cells around each cell, counting the living
 * ones and letting nextState() decide. Random fields and readable reports of differences complete
 * it.
 */
#include "life_reference.h"

#include <cassert>
#include <ostream>
#include <sstream>

namespace life {

namespace {

// C++'s % keeps the sign of i, hence the second step: for n = 80, -1 becomes 79 and 80 becomes 0.
int wrap(int i, int n) { return ((i % n) + n) % n; }

}  // namespace

std::ostream& operator<<(std::ostream& out, const Cell& cell) {
  return out << "(" << cell.col << "," << cell.row << ")";
}

// Cell (3,2) is 2 * 80 + 3 = 163. The range matters because column 80 of row 0 would share its
// index with (0,1).
std::size_t Field::index(int col, int row) {
  assert(col >= 0 && col < kColumns && row >= 0 && row < kRows);
  return static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(col);
}

Field Field::withLiving(std::initializer_list<Cell> cells) {
  Field f;
  for (const Cell& c : cells) f.set(c, true);
  return f;
}

int Field::living() const {
  int n = 0;
  for (const bool b : m_cells) n += b ? 1 : 0;
  return n;
}

// Columns run outside so that the list comes out sorted by Cell's own ordering.
std::vector<Cell> Field::livingCells() const {
  std::vector<Cell> cells;
  for (int col = 0; col < kColumns; ++col) {
    for (int row = 0; row < kRows; ++row)
      if (at(col, row)) cells.push_back({col, row});
  }
  return cells;
}

std::string Field::picture() const {
  std::string s;
  s.reserve(static_cast<std::size_t>(kColumns + 1) * kRows);
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) s += at(col, row) ? '#' : '.';
    s += '\n';
  }
  return s;
}

std::ostream& operator<<(std::ostream& out, const Field& field) {
  return out << field.living() << " living:\n" << field.picture();
}

// Skipping the centre leaves exactly the eight entries the array holds. For (0,0) the first is
// (79,23).
std::array<Cell, 8> neighbours(Cell cell) {
  std::array<Cell, 8> around;
  std::size_t k = 0;
  for (int dr = -1; dr <= 1; ++dr) {
    for (int dc = -1; dc <= 1; ++dc) {
      if (dr != 0 || dc != 0)
        around[k++] = {wrap(cell.col + dc, kColumns), wrap(cell.row + dr, kRows)};
    }
  }
  return around;
}

bool nextState(bool living, int livingNeighbours) {
  return livingNeighbours == 3 || (living && livingNeighbours == 2);
}

// Fills a second field, since each count must see the old generation only.
Field nextGeneration(const Field& field) {
  Field next;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      int n = 0;
      for (const Cell& c : neighbours({col, row})) n += field.at(c) ? 1 : 0;
      next.set(col, row, nextState(field.at(col, row), n));
    }
  }
  return next;
}

Field generations(Field field, int count) {
  for (int i = 0; i < count; ++i) field = nextGeneration(field);
  return field;
}

// Counting starts at 1, so equal fields give the period: 1 for a still life, 2 for a blinker.
int generationsBetween(const Field& from, const Field& to, int limit) {
  Field f = from;
  for (int m = 1; m <= limit; ++m) {
    f = nextGeneration(f);
    if (f == to) return m;
  }
  return 0;
}

// One draw per cell in storage order, so k = 85 sets (5,1); another order would give another
// pattern.
Field randomFill(std::uint32_t seed) {
  std::mt19937 generator(seed);
  Field f;
  for (int k = 0; k < kCells; ++k) f.set(k % kColumns, k / kColumns, generator() < 0x80000000U);
  return f;
}

// Advances the caller's generator, so repeated calls go on with its sequence.
Field randomField(std::mt19937& rng, double density) {
  std::bernoulli_distribution living(density);
  Field f;
  for (int row = 0; row < kRows; ++row)
    for (int col = 0; col < kColumns; ++col) f.set(col, row, living(rng));
  return f;
}

std::string describeDifference(const Field& expected, const Field& actual) {
  constexpr int kListed = 12;
  int differing = 0;
  std::ostringstream cells;
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kColumns; ++col) {
      // The increment comes after the comparison, so it counts differing cells alone, and goes on
      // counting once twelve are listed.
      if (expected.at(col, row) != actual.at(col, row) && ++differing <= kListed)
        cells << " " << Cell{col, row} << "=" << (actual.at(col, row) ? "living" : "dead");
    }
  }
  std::ostringstream out;
  out << differing << " cell(s) differ:" << cells.str() << (differing > kListed ? " ..." : "")
      << "\nexpected: " << expected << "actual: " << actual;
  return out.str();
}

}  // namespace life
