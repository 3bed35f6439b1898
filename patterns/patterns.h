// Patterns of the Life community, read into the 80 x 24 field and written
// out of it.
//
// Reads RLE, plaintext (.cells), Life 1.06 and Life 1.05, recognised from the
// text itself, for the rule B3/S23 only. Reading allocates nothing on the heap
// but a refusal's short quoted text: a pattern is held in a fixed 80 x 24
// block, and every declared size, run count and coordinate is checked against
// the field before it is used.
#ifndef VORLA_PATTERNS_H
#define VORLA_PATTERNS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "unitvorla.h"

namespace patterns {

// The longest text Read takes: 16 MiB. A caller that reads a file checks its
// size against this before reading it (ReadFile does).
inline constexpr std::size_t kMaxTextBytes = std::size_t{16} * 1024 * 1024;

// A pattern: its box, w columns by h rows, and its living cells inside the
// box, cells[row][column], both counted from 0. Cells outside the box are
// always false. 0 <= width <= 80, 0 <= height <= 24.
struct Pattern {
  int width = 0;
  int height = 0;
  std::array<std::array<bool, unitvorla::Spalten>, unitvorla::Zeilen> cells{};
};

// Why a text was refused.
enum class Reason {
  kTooLong,         // more than kMaxTextBytes bytes; number = the size
  kBinary,          // a NUL byte or another control character; number = the byte
  kEmpty,           // no pattern in the text: nothing but blanks and comments
  kNotAPattern,     // no known format: the line does not start one
  kBadLine,         // an RLE header or a Life 1.06 line that does not read; text = the line
  kBadCharacter,    // a character the format has no place for; text = the character
  kNumberTooLarge,  // a coordinate beyond +-1,000,000,000; text = the number as written
  kOutsideBox,      // a living RLE cell beyond the header's box; width, height = the box
  kRule,            // a rule or grid other than B3/S23 (on any torus but 80 x 24); text = it
  kTooBig,          // the box is larger than the field; width, height = the box
  kUnreadable,      // ReadFile could not open or read the file; line 0
};

// A refusal: the reason, the 1-based line of the text where it went wrong (0
// where no line is to blame: kTooLong), and the reason's numbers and text.
// width and height are 64-bit, as a header may declare any size.
struct Refusal {
  Reason reason = Reason::kEmpty;
  int line = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint64_t number = 0;
  std::string text;  // at most 40 bytes of the text, as written
};

// The result of reading: a pattern, or a refusal when ok is false.
struct ReadResult {
  bool ok = false;
  Pattern pattern;
  Refusal refusal;
};

// Reads one pattern from text, whose format is recognised from the text
// itself. Text over kMaxTextBytes is refused before any of it is looked at.
// Line ends may be LF, CR LF or CR alone; a UTF-8 byte-order mark at the
// start is skipped; NUL and other control characters but tab, vertical tab
// and form feed are refused as binary, wherever they stand. Bytes of 0x80 and
// above are taken only in comment lines. In Life 1.05 a "#P" line without
// coordinates starts its block at 0, 0, as "#P 0 0" does, and so do cells
// before any "#P"; blocks that overlap add up their living cells.
ReadResult Read(std::string_view text);

// Reads the file of that name with Read. A file larger than kMaxTextBytes
// is refused as kTooLong from its size, without being read; one that cannot
// be opened or read, or is no regular file, as kUnreadable. The name is the
// system's own (UTF-16 on Windows): a std::filesystem::path would bring
// libstdc++'s locale machinery into a static Windows build.
ReadResult ReadFile(const std::filesystem::path::string_type& name);

// The refusal in German, one sentence for a message box, e.g. "Das Muster ist
// 120 × 30 Zellen groß; das Spielfeld hat 80 × 24." Names the line where
// there is one. UTF-8.
std::string Message(const Refusal& refusal);

// The whole field as RLE: the header "x = 80, y = 24, rule = B3/S23:T80,24",
// then the rows top to bottom, lines of at most 70 characters, a line break
// after the final "!". Trailing dead cells of a row and trailing empty rows
// are left out, as every RLE writer does.
std::string WriteRle(const unitvorla::Raum& field);

// Places the pattern into field, centred: its box's top-left cell lands on
// column (80 - w) div 2 + 1, row (24 - h) div 2 + 1 (field counts from 1),
// and the box replaces that rectangle, living and dead cells alike. Cells
// outside the box stay.
void Place(const Pattern& pattern, unitvorla::Raum& field);

}  // namespace patterns

#endif  // VORLA_PATTERNS_H
