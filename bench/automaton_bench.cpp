// Benchmarks of the automaton's step.
//
//   BM_Spiel             one generation through the coordinate rings
//   BM_ModuloReference   the same generation with neighbours found by modulo
//                        index arithmetic (modulo_step.cpp), for comparison
//                        in the same run
//   BM_ManyGenerations   1,000 generations per iteration from the same random
//                        field, run as the program runs them (Spiel(A, B),
//                        then A = B), for comparison with other engines on
//                        the same 80 x 24 torus
//
// Items are cells: 1,920 per generation.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "modulo_step.h"
#include "unitvorla.h"

namespace {

using unitvorla::Raum;
using vorla_bench::ModuloStep;

constexpr std::int64_t kCells = std::int64_t{unitvorla::Spalten} * unitvorla::Zeilen;
constexpr int kGenerationsPerIteration = 1000;

void FillRandom(Raum& r, std::uint32_t seed) {
  std::mt19937 rng(seed);
  for (int x = 1; x <= unitvorla::Spalten; ++x)
    for (int y = 1; y <= unitvorla::Zeilen; ++y) r(x, y) = rng() < 0x80000000U;
}

// Builds the rings and a random A for the length of one benchmark run.
class Field {
 public:
  explicit Field(std::uint32_t seed) {
    unitvorla::Aufbau();
    unitvorla::A = Raum{};
    unitvorla::B = Raum{};
    FillRandom(unitvorla::A, seed);
  }
  ~Field() {
    unitvorla::AbbauX(unitvorla::XA);
    unitvorla::AbbauY(unitvorla::YA);
    unitvorla::XA = unitvorla::YA = unitvorla::X = unitvorla::Y = unitvorla::N = nullptr;
  }
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;
};

// Both steps must agree before either is timed.
bool StepsAgree() {
  Raum ring{};
  Raum modulo{};
  unitvorla::Spiel(unitvorla::A, ring);
  ModuloStep(unitvorla::A, modulo);
  for (int x = 1; x <= unitvorla::Spalten; ++x) {
    for (int y = 1; y <= unitvorla::Zeilen; ++y)
      if (ring(x, y) != modulo(x, y)) return false;
  }
  return true;
}

void BM_Spiel(benchmark::State& state) {
  Field field(12345);
  if (!StepsAgree()) {
    state.SkipWithError("Spiel and the modulo step disagree");
    return;
  }
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
    unitvorla::Spiel(unitvorla::A, unitvorla::B);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_Spiel);

void BM_ModuloReference(benchmark::State& state) {
  Field field(12345);
  if (!StepsAgree()) {
    state.SkipWithError("Spiel and the modulo step disagree");
    return;
  }
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
    ModuloStep(unitvorla::A, unitvorla::B);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}
BENCHMARK(BM_ModuloReference);

// Runs `count` generations from `start`, as the program's step handler does.
void RunGenerations(const Raum& start, int count) {
  unitvorla::A = start;
  for (int g = 0; g < count; ++g) {
    unitvorla::Spiel(unitvorla::A, unitvorla::B);
    unitvorla::A = unitvorla::B;
  }
}

void BM_ManyGenerations(benchmark::State& state) {
  Field field(54321);
  const Raum start = unitvorla::A;
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
    RunGenerations(start, kGenerationsPerIteration);
    benchmark::ClobberMemory();
  }
  const std::int64_t generations = state.iterations() * kGenerationsPerIteration;
  state.SetItemsProcessed(generations * kCells);
  state.counters["generations/s"] =
      benchmark::Counter(static_cast<double>(generations), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ManyGenerations)->Unit(benchmark::kMillisecond);

}  // namespace
