#include "unitvorla.h"

#include <chrono>
#include <cstddef>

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
// to 64 bits before the 1-based correction, so that the compiler folds the
// correction into the address instead of redoing it in 32 bits for each of
// the ten accesses per cell (nine reads in Neu, one write in Spiel).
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

void Spiel(const Raum& Von, Raum& Nach) {
  Y = YA;
  X = XA;
  for (;;) {
    Zelle(Nach, X->I, Y->I) = Neu(Von, X, Y);
    X = X->N;
    if (X == XA) {
      Y = Y->N;
      if (Y == YA) break;
    }
  }
}

std::mt19937& Zufallsgenerator() {
  static std::mt19937 Generator;
  return Generator;
}

std::uint32_t Systemtakt() {
  const auto seit = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(seit).count());
}

void Zufall(Raum& Von) {
  std::mt19937& Generator = Zufallsgenerator();
  Generator.seed(Millisekunden());
  for (int y = 1; y <= Zeilen; ++y)
    for (int x = 1; x <= Spalten; ++x) Von(x, y) = Generator() < 0x80000000U;
}

}  // namespace unitvorla
