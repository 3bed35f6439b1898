// The 80 x 24 field as the end-to-end tests see it on the screen, and an
// independent B3/S23 rule to check the program's generations against.
//
// Coordinates are those of the grid: column 0..79 from the left, row 0..23
// from the top. The rule here uses plain modulo arithmetic on the torus and
// shares no code with the program.
#ifndef VORLA_E2E_FIELD_H
#define VORLA_E2E_FIELD_H

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>

namespace vorla_e2e {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 24;

struct Cell {
  int col = 0;
  int row = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class Field {
 public:
  Field() = default;
  static Field withLiving(std::initializer_list<Cell> cells);

  bool at(int col, int row) const { return cells_[index(col, row)]; }
  bool at(Cell c) const { return at(c.col, c.row); }
  void set(int col, int row, bool living) { cells_[index(col, row)] = living; }
  void set(Cell c, bool living) { set(c.col, c.row, living); }
  void flip(Cell c) { set(c, !at(c)); }
  int living() const;

  friend bool operator==(const Field&, const Field&) = default;

  // 24 lines of 80 characters, '#' living and '.' dead.
  std::string picture() const;

 private:
  static std::size_t index(int col, int row);
  std::array<bool, static_cast<std::size_t>(kColumns) * kRows> cells_{};
};

// One generation of B3/S23 on the 80 x 24 torus.
Field nextGeneration(const Field& field);
// `count` generations.
Field generations(Field field, int count);

// The smallest m in 1..limit with generations(from, m) == to, or 0 if none.
int generationsBetween(const Field& from, const Field& to, int limit);

// A readable account of where `actual` differs from `expected`.
std::string describeDifference(const Field& expected, const Field& actual);

}  // namespace vorla_e2e

#endif
