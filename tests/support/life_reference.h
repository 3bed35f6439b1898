// The tests' own account of what the program computes: the 80 x 24 field,
// one generation of B3/S23 on it, the pattern a random fill must give, and a
// printer for fields. Every test tier holds the program against it.
//
// It shares nothing with the program on purpose: cells are addressed 0-based
// as the grid shows them (column 0..79 from the left, row 0..23 from the
// top), stored row by row, and the torus wraps by modulo arithmetic.
#ifndef VORLA_TESTS_SUPPORT_LIFE_REFERENCE_H
#define VORLA_TESTS_SUPPORT_LIFE_REFERENCE_H

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <random>
#include <string>
#include <vector>

namespace life {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 24;
inline constexpr int kCells = kColumns * kRows;

// A cell of the grid. Ordered by column, then row.
struct Cell {
  int col = 0;
  int row = 0;
  friend auto operator<=>(const Cell&, const Cell&) = default;
};

std::ostream& operator<<(std::ostream& out, const Cell& cell);

class Field {
 public:
  Field() = default;
  static Field withLiving(std::initializer_list<Cell> cells);
  template <typename Cells>
  static Field withLiving(const Cells& cells) {
    Field f;
    for (const Cell& c : cells) f.set(c, true);
    return f;
  }

  bool at(int col, int row) const { return m_cells[index(col, row)]; }
  bool at(Cell c) const { return at(c.col, c.row); }
  void set(int col, int row, bool living) { m_cells[index(col, row)] = living; }
  void set(Cell c, bool living) { set(c.col, c.row, living); }
  void flip(Cell c) { set(c, !at(c)); }
  // The number of living cells.
  int living() const;
  // The living cells, by column, then row.
  std::vector<Cell> livingCells() const;

  friend bool operator==(const Field&, const Field&) = default;

  // 24 lines of 80 characters, '#' living and '.' dead.
  std::string picture() const;

 private:
  static std::size_t index(int col, int row);
  std::array<bool, kCells> m_cells{};
};

// The count of living cells and the picture, so that a failed comparison
// shows both fields.
std::ostream& operator<<(std::ostream& out, const Field& field);

// The eight cells around `cell` on the torus: the row above from the left,
// then left and right, then the row below from the left.
std::array<Cell, 8> neighbours(Cell cell);

// B3/S23 for one cell: born with exactly three living neighbours, alive on
// with two or three.
bool nextState(bool living, int livingNeighbours);

// One generation of B3/S23 on the torus.
Field nextGeneration(const Field& field);
// `count` generations.
Field generations(Field field, int count);
// The smallest m in 1..limit with generations(from, m) == to, or 0 if none.
int generationsBetween(const Field& from, const Field& to, int limit);

// What a random fill seeded with `seed` must give: cell (col, row) takes
// output number 80 * row + col (counted from 0) of an MT19937 seeded with
// it, and lives when that output is below 2^31.
Field randomFill(std::uint32_t seed);

// A random field in which each cell lives with probability `density`, drawn
// row by row, each row from the left.
Field randomField(std::mt19937& rng, double density);

// A readable account of where `actual` differs from `expected`: the first
// differing cells, then both pictures.
std::string describeDifference(const Field& expected, const Field& actual);

}  // namespace life

#endif  // VORLA_TESTS_SUPPORT_LIFE_REFERENCE_H
