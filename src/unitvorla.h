// The automaton: Conway's rule B3/S23 on an 80 x 24 torus.
//
// All state is module-level and shared with the window, which reads and
// writes it directly. Neighbours are reached through two circular, doubly
// linked coordinate rings (one for the columns, one for the rows), so the
// field wraps at all four edges without any index arithmetic.
#ifndef VORLA_UNITVORLA_H
#define VORLA_UNITVORLA_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>

namespace unitvorla {

inline constexpr int Spalten = 80;  // columns, x = 1..Spalten
inline constexpr int Zeilen = 24;   // rows, y = 1..Zeilen

// The playfield. Column-major like the array of columns of rows it models:
// the 24 cells of column 1 come first, so cell [x, y] is element
// (x - 1) * 24 + (y - 1) of one contiguous block of 1,920 one-byte cells.
// True is a living cell. Cells are addressed 1-based as R(x, y).
struct Raum {
  std::array<std::array<bool, Zeilen>, Spalten> Zellen;

  bool& operator()(int x, int y) { return Zellen[x - 1][y - 1]; }
  bool operator()(int x, int y) const { return Zellen[x - 1][y - 1]; }
};
static_assert(sizeof(Raum) == static_cast<std::size_t>(Spalten) * Zeilen,
              "Raum is one block of one-byte cells");

// A node of a coordinate ring.
struct Inhalt;
using Zahl = Inhalt*;
struct Inhalt {
  std::int32_t I;  // the column or row number this node stands for
  Zahl V;          // predecessor: I - 1, and the last node for I = 1
  Zahl N;          // successor: I + 1, and the node I = 1 for the last node
};

extern Raum A;  // the current generation: shown, edited, source of every step
extern Raum B;  // the next generation: target of every step

extern Zahl XA;  // head (I = 1) of the column ring
extern Zahl YA;  // head (I = 1) of the row ring
extern Zahl X;   // column cursor
extern Zahl Y;   // row cursor
extern Zahl N;   // receives each new node while the rings are built

// Builds the column ring (80 nodes, head XA) and the row ring (24 nodes,
// head YA), one heap node at a time. Call once; leaves X on column 80, Y on
// row 24 and N on the last node built. Allocation failure throws.
void Aufbau();

// Frees the column ring from node X on: every node after X up to the ring's
// head is freed first (the last node first), X itself last. AbbauX(XA)
// frees the whole ring. Clears none of the module pointers.
void AbbauX(Zahl X);

// The same as AbbauX over the row ring, stopping at YA.
void AbbauY(Zahl Y);

// The next state of cell [X->I, Y->I] of R under B3/S23, counting its eight
// neighbours through the ring links. Moves neither node.
bool Neu(const Raum& R, const Zahl& X, const Zahl& Y);

// Computes the next generation of Von into Nach, walking the module cursors
// X and Y over the rings and leaving them on the heads: Y steps from the top
// through the rows eight at a time, and each lap of X along the column ring
// decides those eight rows, column by column from the left. Von and Nach
// must be different fields. Needs the rings built. Allocates nothing.
void Spiel(const Raum& Von, Raum& Nach);

// Overwrites every cell of Von at random: re-seeds the generator from the
// millisecond tick count, then, rows outer and columns inner, makes a cell
// living exactly when the generator's next output is below 2^31.
void Zufall(Raum& Von);

// The one process-wide generator Zufall draws from.
std::mt19937& Zufallsgenerator();

// Where Zufall takes its seed: milliseconds since an arbitrary start,
// truncated to 32 bits. Replaceable so that a fill can be reproduced.
using Taktgeber = std::uint32_t (*)();
extern Taktgeber Millisekunden;

// The system's millisecond tick count (on Windows GetTickCount, elsewhere
// the steady clock's milliseconds), truncated to 32 bits: the default
// Millisekunden.
std::uint32_t Systemtakt();

}  // namespace unitvorla

#endif  // VORLA_UNITVORLA_H
