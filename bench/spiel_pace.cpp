// The automaton's step timed without a benchmark library, so that the same
// source runs natively and as WebAssembly under Node: generations as the
// program runs them (Spiel(A, B), then A = B) from a random field, in
// rounds; prints the best round's nanoseconds per generation, and a
// checksum of the last field so that the two builds can be seen to agree.
// Under Emscripten each round is a call from the event loop, as the page's
// ticks are: V8 moves a function to its optimising compiler between calls,
// never inside one.
//
//   vorla-spiel-pace [generations per round] [rounds]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>
#endif

#include "unitvorla.h"

namespace {

constexpr int kDefaultGenerations = 20000;
constexpr int kDefaultRounds = 7;

void FillRandom(unitvorla::Raum& r, std::uint32_t seed) {
  std::mt19937 rng(seed);
  for (int x = 1; x <= unitvorla::Spalten; ++x)
    for (int y = 1; y <= unitvorla::Zeilen; ++y) r(x, y) = rng() < 0x80000000U;
}

std::uint32_t Checksum(const unitvorla::Raum& r) {
  std::uint32_t sum = 2166136261U;
  for (int y = 1; y <= unitvorla::Zeilen; ++y) {
    for (int x = 1; x <= unitvorla::Spalten; ++x) sum = (sum ^ (r(x, y) ? 1U : 0U)) * 16777619U;
  }
  return sum;
}

// A positive count from the command line, or 0 for anything else.
int CountOf(const char* text) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value < 1 || value > 1'000'000'000) return 0;
  return static_cast<int>(value);
}

struct Pace {
  int generations = kDefaultGenerations;
  int rounds = kDefaultRounds;
  int done = 0;
  double best = 0;
  unitvorla::Raum start{};
};

void Report(const Pace& pace) {
  std::printf("Spiel: %.1f ns per generation (best of %d rounds of %d), field checksum %08x\n",
              pace.best, pace.rounds, pace.generations,
              static_cast<unsigned>(Checksum(unitvorla::A)));
}

void RunRound(void* data) {
  Pace& pace = *static_cast<Pace*>(data);
  unitvorla::A = pace.start;
  const auto begin = std::chrono::steady_clock::now();
  for (int g = 0; g < pace.generations; ++g) {
    unitvorla::Spiel(unitvorla::A, unitvorla::B);
    unitvorla::A = unitvorla::B;
  }
  const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - begin;
  const double perGeneration = took.count() / pace.generations;
  pace.best = pace.done == 0 ? perGeneration : std::min(pace.best, perGeneration);
  ++pace.done;
#ifdef __EMSCRIPTEN__
  if (pace.done < pace.rounds) {
    emscripten_set_timeout(&RunRound, 0, data);
  } else {
    Report(pace);
    emscripten_force_exit(0);
  }
#endif
}

}  // namespace

int main(int argc, char* argv[]) {
  static Pace pace;
  pace.generations = argc > 1 ? CountOf(argv[1]) : kDefaultGenerations;
  pace.rounds = argc > 2 ? CountOf(argv[2]) : kDefaultRounds;
  if (pace.generations < 1 || pace.rounds < 1) {
    std::fprintf(stderr, "usage: vorla-spiel-pace [generations per round] [rounds]\n");
    return 2;
  }
  unitvorla::Aufbau();
  FillRandom(pace.start, 12345);
#ifdef __EMSCRIPTEN__
  emscripten_set_timeout(&RunRound, 0, &pace);
#else
  while (pace.done < pace.rounds) RunRound(&pace);
  Report(pace);
#endif
  return 0;
}
