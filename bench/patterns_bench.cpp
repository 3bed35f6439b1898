// Reading and writing patterns (the pattern library alone, no window):
//
//   BM_ReadRle/comments_1MiB   a whole random field as RLE after 1 MiB of
//                              "#C" comment lines
//   BM_ReadRle/spread_1MiB     the same field with blanks and line breaks
//                              between its items, 1 MiB in all
//   BM_ReadRle/field           the field's RLE alone, as Ctrl+C writes it
//   BM_WriteRle                the whole field as RLE
//
// Bytes are the text's.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <random>
#include <string>

#include "patterns.h"
#include "unitvorla.h"

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

unitvorla::Raum RandomField() {
  unitvorla::Raum field{};
  std::mt19937 rng(20261217);
  for (int x = 1; x <= unitvorla::Spalten; ++x)
    for (int y = 1; y <= unitvorla::Zeilen; ++y) field(x, y) = (rng() & 1U) != 0;
  return field;
}

std::string WithComments() {
  const std::string field = patterns::WriteRle(RandomField());
  std::string text;
  const std::string comment = "#C A comment line of a pattern collection, as long as many are.\n";
  while (text.size() + comment.size() + field.size() <= kMiB) text += comment;
  return text + field;
}

std::string Spread() {
  std::string field = patterns::WriteRle(RandomField());
  const std::size_t header = field.find('\n') + 1;
  std::size_t items = 0;
  for (std::size_t i = header; i < field.size(); ++i)
    items += (field[i] == '\n' || (field[i] >= '0' && field[i] <= '9')) ? 0 : 1;
  if (items == 0) return field;
  // The same items, each followed by as many blanks as fill 1 MiB, every
  // 64th blank a line break.
  const std::size_t blanks = (kMiB - field.size()) / items;
  std::string text = field.substr(0, header);
  std::string gap(blanks, ' ');
  for (std::size_t i = 63; i < gap.size(); i += 64) gap[i] = '\n';
  for (std::size_t i = header; i < field.size(); ++i) {
    if (field[i] == '\n') continue;
    text += field[i];
    if (field[i] > '9' || field[i] < '0') text += gap;
  }
  return text;
}

void BM_ReadRle(benchmark::State& state, const std::string& text) {
  const unitvorla::Raum expected = RandomField();
  patterns::ReadResult result = patterns::Read(text);
  unitvorla::Raum placed{};
  patterns::Place(result.pattern, placed);
  if (!result.ok || placed.Zellen != expected.Zellen) {
    state.SkipWithError("the text does not read back as the field");
    return;
  }
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
    result = patterns::Read(text);
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK_CAPTURE(BM_ReadRle, comments_1MiB, WithComments())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadRle, spread_1MiB, Spread())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadRle, field, patterns::WriteRle(RandomField()));

void BM_WriteRle(benchmark::State& state) {
  const unitvorla::Raum field = RandomField();
  for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores): the loop idiom
    std::string text = patterns::WriteRle(field);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_WriteRle);

}  // namespace
