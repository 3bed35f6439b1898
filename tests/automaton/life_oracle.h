// A plain B3/S23 step on the 80 x 24 torus, kept apart from the automaton on
// purpose: its own row-major grid, 0-based indices and modulo wrap-around, no
// rings. The tests hold the automaton's step against it.
#ifndef VORLA_TESTS_AUTOMATON_LIFE_ORACLE_H
#define VORLA_TESTS_AUTOMATON_LIFE_ORACLE_H

#include <array>

namespace life_oracle {

inline constexpr int kWidth = 80;
inline constexpr int kHeight = 24;

// grid[row][column], both 0-based.
using Grid = std::array<std::array<bool, kWidth>, kHeight>;

inline int Wrap(int i, int n) { return ((i % n) + n) % n; }

inline int LivingNeighbours(const Grid& g, int column, int row) {
  int count = 0;
  for (int dr = -1; dr <= 1; ++dr) {
    for (int dc = -1; dc <= 1; ++dc) {
      if ((dr != 0 || dc != 0) && g[Wrap(row + dr, kHeight)][Wrap(column + dc, kWidth)]) ++count;
    }
  }
  return count;
}

inline bool NextState(bool living, int neighbours) {
  return neighbours == 3 || (living && neighbours == 2);
}

inline Grid Step(const Grid& g) {
  Grid next{};
  for (int row = 0; row < kHeight; ++row) {
    for (int column = 0; column < kWidth; ++column)
      next[row][column] = NextState(g[row][column], LivingNeighbours(g, column, row));
  }
  return next;
}

}  // namespace life_oracle

#endif  // VORLA_TESTS_AUTOMATON_LIFE_ORACLE_H
