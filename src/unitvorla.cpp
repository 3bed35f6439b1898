#include "unitvorla.h"

#include <array>
#include <chrono>
#include <cstddef>

#ifdef _WIN32
#include <windows.h>
#endif

namespace unitvorla {

Raum A;
Raum B;

Zahl XA = nullptr;
Zahl YA = nullptr;
Zahl X = nullptr;
Zahl Y = nullptr;
Zahl N = nullptr;

Taktgeber Millisekunden = Systemtakt;

void Aufbau() {
  std::int32_t Z = 1;
  N = new Inhalt{};
  XA = N;
  X = N;
  X->I = Z;
  do {
    ++Z;
    N = new Inhalt{};
    X->N = N;
    N->V = X;
    X = N;
    X->I = Z;
  } while (Z != Spalten);
  X->N = XA;
  XA->V = X;

  Z = 1;
  N = new Inhalt{};
  YA = N;
  Y = N;
  Y->I = Z;
  do {
    ++Z;
    N = new Inhalt{};
    Y->N = N;
    N->V = Y;
    Y = N;
    Y->I = Z;
  } while (Z != Zeilen);
  Y->N = YA;
  YA->V = Y;
}

void AbbauX(Zahl X) {
  if (X->N != XA) AbbauX(X->N);
  delete X;
}

void AbbauY(Zahl Y) {
  if (Y->N != YA) AbbauY(Y->N);
  delete Y;
}

namespace {

// Cell [x, y] of R: the same cell as R(x, y), but with the indices widened
// to the width of an address before the 1-based correction, so that on a
// 64-bit target the compiler folds the correction into the address instead
// of redoing it in 32 bits for each of the ten accesses per cell (nine reads
// in Neu, one write in Spiel). On a 32-bit target the widening changes
// nothing.
inline bool Zelle(const Raum& R, std::ptrdiff_t x, std::ptrdiff_t y) {
  return (R.Zellen.data() + (x - 1))->data()[y - 1];
}

inline bool& Zelle(Raum& R, std::ptrdiff_t x, std::ptrdiff_t y) {
  return (R.Zellen.data() + (x - 1))->data()[y - 1];
}

}  // namespace

bool Neu(const Raum& R, const Zahl& X, const Zahl& Y) {
  // The eight neighbours: the row above from the left, then left and right,
  // then the row below from the left. Summed row by row, so that the three
  // partial sums do not wait for one another.
  const std::int32_t Z =
      (Zelle(R, X->V->I, Y->V->I) + Zelle(R, X->I, Y->V->I) + Zelle(R, X->N->I, Y->V->I)) +
      (Zelle(R, X->V->I, Y->I) + Zelle(R, X->N->I, Y->I)) +
      (Zelle(R, X->V->I, Y->N->I) + Zelle(R, X->I, Y->N->I) + Zelle(R, X->N->I, Y->N->I));
  // A living cell lives on with 2 or 3 neighbours, a dead one is born with
  // exactly 3. Z is 0..8: or-ing in the cell's own state turns 2 into 3 for
  // a living cell and changes no other count into 3, so one comparison
  // decides both cases without a branch on the cell.
  return (Z | static_cast<std::int32_t>(Zelle(R, X->I, Y->I))) == 3;
}

// Rows that one lap of the column ring serves: eight of them, so that three
// laps sweep the field. Each step along X.N waits for the load before it,
// and with one lap to a row that chain, not the counting, set the pace of
// the sweep. As Von is only read, the order in which the cells are decided
// does not matter.
constexpr int ZeilenJeRunde = 8;
static_assert(Zeilen % ZeilenJeRunde == 0, "the laps cover the rows exactly");

void Spiel(const Raum& Von, Raum& Nach) {
  Y = YA;
  for (;;) {
    std::array<Zahl, ZeilenJeRunde> Runde{};
    Runde[0] = Y;
    for (std::size_t k = 1; k < Runde.size(); ++k) Runde[k] = Runde[k - 1]->N;
    X = XA;
    for (;;) {
      // All decided before any is stored: a store to Nach could be a store
      // to Von as far as the compiler knows, and would make it read again.
      std::array<bool, ZeilenJeRunde> Neue{};
      for (std::size_t k = 0; k < Runde.size(); ++k) Neue[k] = Neu(Von, X, Runde[k]);
      for (std::size_t k = 0; k < Runde.size(); ++k) Zelle(Nach, X->I, Runde[k]->I) = Neue[k];
      X = X->N;
      if (X == XA) break;
    }
    Y = Runde.back()->N;
    if (Y == YA) break;
  }
}

std::mt19937& Zufallsgenerator() {
  static std::mt19937 Generator;
  return Generator;
}

std::uint32_t Systemtakt() {
#ifdef _WIN32
  // Windows' millisecond tick count since the system started.
  return GetTickCount();
#else
  const auto seit = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(seit).count());
#endif
}

void Zufall(Raum& Von) {
  std::mt19937& Generator = Zufallsgenerator();
  Generator.seed(Millisekunden());
  for (int y = 1; y <= Zeilen; ++y)
    for (int x = 1; x <= Spalten; ++x) Von(x, y) = Generator() < 0x80000000U;
}

}  // namespace unitvorla
