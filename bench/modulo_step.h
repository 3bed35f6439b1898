// The comparison step for the automaton benchmarks: B3/S23 on the same
// 80 x 24 torus and field type, with neighbours found by modulo index
// arithmetic instead of the coordinate rings.
#ifndef VORLA_BENCH_MODULO_STEP_H
#define VORLA_BENCH_MODULO_STEP_H

#include "unitvorla.h"

namespace vorla_bench {

// Computes the next generation of `from` into `to` (two different fields).
void ModuloStep(const unitvorla::Raum& from, unitvorla::Raum& to);

}  // namespace vorla_bench

#endif  // VORLA_BENCH_MODULO_STEP_H
