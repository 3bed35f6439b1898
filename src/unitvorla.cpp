#include "unitvorla.h"

#include <chrono>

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

bool Neu(const Raum& R, const Zahl& X, const Zahl& Y) {
  std::int32_t Z = 0;
  Z += R(X->V->I, Y->V->I);
  Z += R(X->I, Y->V->I);
  Z += R(X->N->I, Y->V->I);
  Z += R(X->V->I, Y->I);
  Z += R(X->N->I, Y->I);
  Z += R(X->V->I, Y->N->I);
  Z += R(X->I, Y->N->I);
  Z += R(X->N->I, Y->N->I);
  if (R(X->I, Y->I)) return Z >= 2 && Z <= 3;
  return Z == 3;
}

void Spiel(const Raum& Von, Raum& Nach) {
  Y = YA;
  X = XA;
  for (;;) {
    Nach(X->I, Y->I) = Neu(Von, X, Y);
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
