// Kept in a translation unit of its own, like Spiel in the automaton
// library, so that both steps are measured as out-of-line calls on fields
// the callee does not know in advance; in the benchmark's own file the
// compiler would clone this step for the fixed addresses of A and B.
#include "modulo_step.h"

namespace vorla_bench {

void ModuloStep(const unitvorla::Raum& from, unitvorla::Raum& to) {
  constexpr int W = unitvorla::Spalten;
  constexpr int H = unitvorla::Zeilen;
  // Rows outer, columns inner, like Spiel; the rows above and below once per
  // row, the columns left and right once per cell.
  for (int y = 1; y <= H; ++y) {
    const int up = (y + H - 2) % H + 1;
    const int down = y % H + 1;
    for (int x = 1; x <= W; ++x) {
      const int left = (x + W - 2) % W + 1;
      const int right = x % W + 1;
      const int n = from(left, up) + from(x, up) + from(right, up) + from(left, y) +
                    from(right, y) + from(left, down) + from(x, down) + from(right, down);
      to(x, y) = n == 3 || (n == 2 && from(x, y));
    }
  }
}

}  // namespace vorla_bench
