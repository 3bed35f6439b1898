/*
 * Holds the living cells in one array, row after row, and steps them by counting neighbours on a
 * torus. Coordinate access goes through index, while longer runs and the search for a matching
 * generation repeat nextGeneration. The text functions turn fields into messages for failed
 * checks.
 */
#include "field.h"

#include <cassert>
#include <sstream>

namespace vorla_e2e {

std::size_t Field::index(int col, int row) {
  assert(col >= 0 && col < kColumns && row >= 0 && row < kRows);
  // Rows are stored one after another: cell (5, 3) lies at 3 * 80 + 5 = 245.
  return static_cast<std::size_t>(row) * kColumns + static_cast<std::size_t>(col);
}

Field Field::withLiving(std::initializer_list<Cell> cells) {
  Field f;
  for (const Cell& c : cells) f.set(c, true);
  return f;
}

int Field::living() const {
  int n = 0;
  for (bool b : cells_) n += b ? 1 : 0;
  return n;
}

std::string Field::picture() const {
  std::string s;
  s.reserve(static_cast<std::size_t>(kColumns + 1) * kRows);
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) s += at(c, r) ? '#' : '.';
    s += '\n';
  }
  return s;
}

Field nextGeneration(const Field& field) {
  Field next;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      int n = 0;
      for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
          if (dr == 0 && dc == 0) continue;
          // The size is added before the modulo because -1 % 80 is -1 in C++; column 0 with dc =
          // -1 gives 79.
          const int cc = (c + dc + kColumns) % kColumns;
          const int rr = (r + dr + kRows) % kRows;
          n += field.at(cc, rr) ? 1 : 0;
        }
      }
      // Counts come from field and results go to next, so cells already stepped don't affect their
      // neighbours.
      next.set(c, r, field.at(c, r) ? (n == 2 || n == 3) : (n == 3));
    }
  }
  return next;
}

Field generations(Field field, int count) {
  for (int i = 0; i < count; ++i) field = nextGeneration(field);
  return field;
}

int generationsBetween(const Field& from, const Field& to, int limit) {
  Field f = from;
  // The starting field isn't compared itself: for equal fields, a still life gives 1 and a blinker
  // 2.
  for (int m = 1; m <= limit; ++m) {
    f = nextGeneration(f);
    if (f == to) return m;
  }
  return 0;
}

std::string describeDifference(const Field& expected, const Field& actual) {
  std::ostringstream out;
  int differing = 0;
  std::ostringstream cells;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      if (expected.at(c, r) != actual.at(c, r)) {
        // Counting goes on past the twelfth cell, so the total stays right though the list is cut.
        if (++differing <= 12) {
          cells << " (" << c << "," << r << ")=" << (actual.at(c, r) ? "living" : "dead");
        }
      }
    }
  }
  out << differing << " cell(s) differ:" << cells.str() << (differing > 12 ? " ..." : "") << "\n"
      << "expected (" << expected.living() << " living):\n"
      << expected.picture() << "on screen (" << actual.living() << " living):\n"
      << actual.picture();
  return out.str();
}

}  // namespace vorla_e2e
