// libFuzzer target: any bytes are read without a crash, a leak or undefined
// behaviour, and whatever is accepted keeps the pattern's invariants and
// survives a trip through the RLE writer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "patterns.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const patterns::ReadResult result = patterns::Read(text);
  if (!result.ok) {
    Check(!patterns::Message(result.refusal).empty());
    return 0;
  }
  const patterns::Pattern& pattern = result.pattern;
  Check(pattern.width >= 0 && pattern.width <= unitvorla::Spalten);
  Check(pattern.height >= 0 && pattern.height <= unitvorla::Zeilen);
  for (int row = 0; row < unitvorla::Zeilen; ++row) {
    for (int column = 0; column < unitvorla::Spalten; ++column) {
      Check(!pattern.cells[row][column] || (row < pattern.height && column < pattern.width));
    }
  }
  unitvorla::Raum field{};
  patterns::Place(pattern, field);
  const patterns::ReadResult back = patterns::Read(patterns::WriteRle(field));
  Check(back.ok);
  unitvorla::Raum again{};
  patterns::Place(back.pattern, again);
  Check(again.Zellen == field.Zellen);
  return 0;
}
