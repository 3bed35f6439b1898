// Between the automaton's playfield and the reference's field. Grid cell
// (col, row) is cell [col + 1, row + 1] of a Raum; this is the one place in
// the tests that spells out that mapping.
#ifndef VORLA_TESTS_SUPPORT_RAUM_FIELD_H
#define VORLA_TESTS_SUPPORT_RAUM_FIELD_H

#include "life_reference.h"
#include "unitvorla.h"

namespace raum_field {

static_assert(unitvorla::Spalten == life::kColumns && unitvorla::Zeilen == life::kRows);

inline life::Field fieldOf(const unitvorla::Raum& r) {
  life::Field f;
  for (int col = 0; col < life::kColumns; ++col)
    for (int row = 0; row < life::kRows; ++row) f.set(col, row, r(col + 1, row + 1));
  return f;
}

inline unitvorla::Raum raumOf(const life::Field& f) {
  unitvorla::Raum r{};
  for (int col = 0; col < life::kColumns; ++col)
    for (int row = 0; row < life::kRows; ++row) r(col + 1, row + 1) = f.at(col, row);
  return r;
}

}  // namespace raum_field

#endif  // VORLA_TESTS_SUPPORT_RAUM_FIELD_H
