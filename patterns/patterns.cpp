#include "patterns.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include <sys/stat.h>
#include <sys/types.h>

namespace patterns {
namespace {

constexpr int kColumns = unitvorla::Spalten;
constexpr int kRows = unitvorla::Zeilen;
// Coordinates and counts beyond this are refused or saturated, so that no
// arithmetic on them can overflow 64 bits.
constexpr std::int64_t kNumberLimit = 1'000'000'000;
constexpr std::int64_t kDeclaredLimit = 1'000'000'000'000'000;
constexpr std::size_t kQuotedBytes = 40;
constexpr std::size_t kRleLineLength = 70;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The text a refusal quotes: its first bytes, anything outside printable
// ASCII shown as '?', so that a cut never leaves half a UTF-8 sequence.
std::string Quote(std::string_view s) {
  std::string quoted(s.substr(0, kQuotedBytes));
  for (char& c : quoted) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  }
  return quoted;
}

ReadResult Refuse(Reason reason, int line, std::string_view text = {}) {
  ReadResult result;
  result.refusal.reason = reason;
  result.refusal.line = line;
  result.refusal.text = Quote(text);
  return result;
}

ReadResult RefuseSize(Reason reason, int line, std::int64_t width, std::int64_t height) {
  ReadResult result = Refuse(reason, line);
  result.refusal.width = width;
  result.refusal.height = height;
  return result;
}

// The text's lines, ended by LF, CR LF or CR alone; a final line break
// starts no further line.
class Lines {
 public:
  explicit Lines(std::string_view text) : rest_(text) {}

  bool Next(std::string_view& line) {
    if (rest_.empty()) return false;
    const std::size_t end = rest_.find_first_of("\r\n");
    ++number_;
    if (end == std::string_view::npos) {
      line = rest_;
      rest_ = {};
      return true;
    }
    line = rest_.substr(0, end);
    const std::size_t skip =
        (rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n') ? 2 : 1;
    rest_.remove_prefix(end + skip);
    return true;
  }

  int number() const { return number_; }

 private:
  std::string_view rest_;
  int number_ = 0;
};

// A control character that no text pattern holds: anything below 0x20 but
// tab, LF, vertical tab, form feed and CR, and DEL.
bool IsBinary(unsigned char c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') || c == 0x7f;
}

// Reads an unsigned decimal number from the front of s, saturated at
// ceiling. False if s does not start with a digit.
bool TakeNumber(std::string_view& s, std::int64_t& value, std::int64_t ceiling = kNumberLimit + 1) {
  if (s.empty() || !IsDigit(s.front())) return false;
  value = 0;
  while (!s.empty() && IsDigit(s.front())) {
    value = std::min(value * 10 + (s.front() - '0'), ceiling);
    s.remove_prefix(1);
  }
  return true;
}

// B3/S23 in the spellings in use, with or without the grid of this very
// field, ":T80,24". Case and blanks do not matter.
bool IsLife(std::string_view rule) {
  std::array<char, 32> buffer{};
  std::size_t size = 0;
  for (const char c : rule) {
    if (IsBlank(c)) continue;
    if (size == buffer.size()) return false;
    buffer[size++] = Lower(c);
  }
  std::string_view spelled(buffer.data(), size);
  const std::size_t colon = spelled.find(':');
  if (colon != std::string_view::npos) {
    if (spelled.substr(colon) != ":t80,24") return false;
    spelled = spelled.substr(0, colon);
  }
  return spelled == "b3/s23" || spelled == "b3s23" || spelled == "s23/b3" || spelled == "s23b3" ||
         spelled == "23/3";
}

// Living cells at arbitrary coordinates, as Life 1.05 and 1.06 give them.
// Once their bounding box is known to fit the field, every cell lies within
// 79 columns and 23 rows of the first one, so a fixed block around the first
// cell holds them all; beyond that only the box is followed, for the message.
class Scatter {
 public:
  void Add(std::int64_t x, std::int64_t y, int line) {
    if (!any_) {
      any_ = true;
      anchor_x_ = min_x_ = max_x_ = x;
      anchor_y_ = min_y_ = max_y_ = y;
    }
    min_x_ = std::min(min_x_, x);
    max_x_ = std::max(max_x_, x);
    min_y_ = std::min(min_y_, y);
    max_y_ = std::max(max_y_, y);
    if (max_x_ - min_x_ >= kColumns || max_y_ - min_y_ >= kRows) {
      if (too_big_line_ == 0) too_big_line_ = line;
      return;
    }
    block_[y - anchor_y_ + kRows - 1][x - anchor_x_ + kColumns - 1] = true;
  }

  ReadResult Finish(int last_line) const {
    if (!any_) return Refuse(Reason::kEmpty, last_line);
    const std::int64_t width = max_x_ - min_x_ + 1;
    const std::int64_t height = max_y_ - min_y_ + 1;
    if (too_big_line_ != 0) return RefuseSize(Reason::kTooBig, too_big_line_, width, height);
    ReadResult result;
    result.ok = true;
    result.pattern.width = static_cast<int>(width);
    result.pattern.height = static_cast<int>(height);
    for (std::int64_t y = min_y_; y <= max_y_; ++y) {
      for (std::int64_t x = min_x_; x <= max_x_; ++x) {
        result.pattern.cells[y - min_y_][x - min_x_] =
            block_[y - anchor_y_ + kRows - 1][x - anchor_x_ + kColumns - 1];
      }
    }
    return result;
  }

 private:
  std::array<std::array<bool, 2 * kColumns - 1>, 2 * kRows - 1> block_{};
  bool any_ = false;
  std::int64_t anchor_x_ = 0, anchor_y_ = 0;
  std::int64_t min_x_ = 0, max_x_ = 0, min_y_ = 0, max_y_ = 0;
  int too_big_line_ = 0;
};

// A signed coordinate, blanks before it skipped.
bool TakeCoordinate(std::string_view& s, std::int64_t& value) {
  s = Trim(s);
  const bool negative = !s.empty() && s.front() == '-';
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
  if (!TakeNumber(s, value)) return false;
  if (negative) value = -value;
  return true;
}

ReadResult ReadLife106(Lines& lines) {
  Scatter scatter;
  std::string_view line;
  while (lines.Next(line)) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#') continue;
    std::string_view rest = trimmed;
    std::int64_t x = 0;
    std::int64_t y = 0;
    if (!TakeCoordinate(rest, x) || !TakeCoordinate(rest, y) || !Trim(rest).empty()) {
      return Refuse(Reason::kBadLine, lines.number(), trimmed);
    }
    if (x > kNumberLimit || x < -kNumberLimit || y > kNumberLimit || y < -kNumberLimit) {
      return Refuse(Reason::kNumberTooLarge, lines.number(), trimmed);
    }
    scatter.Add(x, y, lines.number());
  }
  return scatter.Finish(lines.number());
}

ReadResult ReadLife105(Lines& lines) {
  Scatter scatter;
  std::int64_t origin_x = 0;
  std::int64_t origin_y = 0;
  std::int64_t row = 0;
  std::string_view line;
  while (lines.Next(line)) {
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty()) continue;
    if (trimmed.front() == '#') {
      const char kind = trimmed.size() > 1 ? trimmed[1] : ' ';
      if (kind == 'P' || kind == 'p') {
        std::string_view rest = Trim(trimmed.substr(2));
        // A bare "#P", as some widespread files have it, is "#P 0 0".
        if (rest.empty()) {
          origin_x = 0;
          origin_y = 0;
        } else if (!TakeCoordinate(rest, origin_x) || !TakeCoordinate(rest, origin_y) ||
                   !Trim(rest).empty()) {
          return Refuse(Reason::kBadLine, lines.number(), trimmed);
        }
        if (origin_x > kNumberLimit || origin_x < -kNumberLimit || origin_y > kNumberLimit ||
            origin_y < -kNumberLimit) {
          return Refuse(Reason::kNumberTooLarge, lines.number(), trimmed);
        }
        row = 0;
      } else if ((kind == 'R' || kind == 'r') && !IsLife(trimmed.substr(2))) {
        return Refuse(Reason::kRule, lines.number(), Trim(trimmed.substr(2)));
      }
      continue;  // #D, #N (B3/S23 itself), #C and the like
    }
    for (std::size_t i = 0; i < trimmed.size(); ++i) {
      const char c = trimmed[i];
      if (c == '*') {
        scatter.Add(origin_x + static_cast<std::int64_t>(i), origin_y + row, lines.number());
      } else if (c != '.') {
        return Refuse(Reason::kBadCharacter, lines.number(), trimmed.substr(i, 1));
      }
    }
    ++row;
  }
  return scatter.Finish(lines.number());
}

ReadResult ReadPlaintext(Lines& lines) {
  ReadResult result;
  std::int64_t rows = 0;       // rows up to the last one that is not blank
  std::int64_t blank_run = 0;  // blank rows since then, which count only if one follows
  std::int64_t longest = 0;
  int too_big_line = 0;
  std::string_view line;
  while (lines.Next(line)) {
    if (!line.empty() && line.front() == '!') continue;
    std::string_view row = line;
    while (!row.empty() && IsBlank(row.back())) row.remove_suffix(1);
    if (row.empty()) {
      if (rows > 0) ++blank_run;
      continue;
    }
    rows += blank_run + 1;
    blank_run = 0;
    longest = std::max(longest, static_cast<std::int64_t>(row.size()));
    if ((rows > kRows || longest > kColumns) && too_big_line == 0) too_big_line = lines.number();
    for (std::size_t i = 0; i < row.size(); ++i) {
      const char c = row[i];
      if (c != '.' && c != 'O' && c != '*') {
        return Refuse(Reason::kBadCharacter, lines.number(), row.substr(i, 1));
      }
      if (too_big_line == 0) result.pattern.cells[rows - 1][i] = (c != '.');
    }
  }
  if (rows == 0) return Refuse(Reason::kEmpty, lines.number());
  if (too_big_line != 0) return RefuseSize(Reason::kTooBig, too_big_line, longest, rows);
  result.ok = true;
  result.pattern.width = static_cast<int>(longest);
  result.pattern.height = static_cast<int>(rows);
  return result;
}

// The header "x = m, y = n[, rule = r]": false if it does not read so.
bool ReadRleHeader(std::string_view header, std::int64_t& width, std::int64_t& height,
                   std::string_view& rule) {
  bool has_x = false;
  bool has_y = false;
  std::string_view rest = header;
  while (true) {
    rest = Trim(rest);
    const std::size_t equals = rest.find('=');
    if (equals == std::string_view::npos) return false;
    std::string_view key = Trim(rest.substr(0, equals));
    rest = Trim(rest.substr(equals + 1));
    if (key.size() == 4 && Lower(key[0]) == 'r' && Lower(key[1]) == 'u' && Lower(key[2]) == 'l' &&
        Lower(key[3]) == 'e') {
      rule = rest;  // the rule's own grid may hold a comma: it runs to the line's end
      break;
    }
    if (key.size() != 1 || (Lower(key[0]) != 'x' && Lower(key[0]) != 'y')) return false;
    std::int64_t value = 0;
    // A declared size is reported as written, up to a bound far beyond
    // any real one.
    if (!TakeNumber(rest, value, kDeclaredLimit)) return false;
    (Lower(key[0]) == 'x' ? has_x : has_y) = true;
    (Lower(key[0]) == 'x' ? width : height) = value;
    rest = Trim(rest);
    if (rest.empty()) break;
    if (rest.front() != ',') return false;
    rest.remove_prefix(1);
  }
  return has_x && has_y;
}

ReadResult ReadRle(Lines& lines) {
  std::string_view line;
  std::string_view header;
  while (header.empty() && lines.Next(line)) {
    header = Trim(line);
    if (!header.empty() && header.front() == '#') header = {};
  }
  if (header.empty()) return Refuse(Reason::kEmpty, lines.number());
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::string_view rule;
  if (!ReadRleHeader(header, width, height, rule)) {
    return Refuse(Reason::kBadLine, lines.number(), header);
  }
  if (!rule.empty() && !IsLife(rule)) return Refuse(Reason::kRule, lines.number(), rule);
  if (width > kColumns || height > kRows) {
    return RefuseSize(Reason::kTooBig, lines.number(), width, height);
  }

  ReadResult result;
  result.ok = true;
  result.pattern.width = static_cast<int>(width);
  result.pattern.height = static_cast<int>(height);
  // A count may stand on one line and its tag on the next. Counts saturate
  // at kNumberLimit + 1, far beyond the field, so positions stay small.
  std::int64_t count = -1;
  std::int64_t x = 0;
  std::int64_t y = 0;
  while (lines.Next(line)) {
    for (const char c : line) {
      if (IsDigit(c)) {
        count = std::min((count < 0 ? 0 : count) * 10 + (c - '0'), kNumberLimit + 1);
        continue;
      }
      if (IsBlank(c)) continue;
      const std::int64_t run = count < 0 ? 1 : count;
      count = -1;
      switch (c) {
        case 'b':
        case '.':
          x = std::min(x + run, kNumberLimit);
          break;
        case 'o':
          if (run == 0) break;
          if (y >= height || x + run > width) {
            return RefuseSize(Reason::kOutsideBox, lines.number(), width, height);
          }
          std::fill_n(result.pattern.cells[y].begin() + x, run, true);
          x += run;
          break;
        case '$':
          y = std::min(y + run, kNumberLimit);
          x = 0;
          break;
        case '!':
          return result;
        default:
          return Refuse(Reason::kBadCharacter, lines.number(), std::string_view(&c, 1));
      }
    }
  }
  return result;  // no final '!': the text's end ends the pattern
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// C's stdio rather than iostreams: std::ifstream brings libstdc++'s whole
// locale machinery into a static Windows build, some 900 KiB.
File OpenForReading(const std::filesystem::path::string_type& name) {
#ifdef _WIN32
  // The wide name, so that a name outside the ANSI code page opens too.
  return File(_wfopen(name.c_str(), L"rb"));
#else
  return File(std::fopen(name.c_str(), "rb"));
#endif
}

// The size of an open regular file; false for anything else (a folder).
bool SizeOf(std::FILE* file, std::uint64_t& size) {
#ifdef _WIN32
  struct _stat64 status {};
  if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return false;
#else
  struct stat status {};
  if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return false;
#endif
  size = static_cast<std::uint64_t>(status.st_size);
  return true;
}

}  // namespace

ReadResult Read(std::string_view text) {
  if (text.size() > kMaxTextBytes) {
    ReadResult result = Refuse(Reason::kTooLong, 0);
    result.refusal.number = text.size();
    return result;
  }
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  int line_number = 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (IsBinary(byte)) {
      ReadResult result = Refuse(Reason::kBinary, line_number);
      result.refusal.number = byte;
      return result;
    }
    if (byte == '\n' || (byte == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++line_number;
    }
  }

  Lines scan(text);
  std::string_view line;
  std::string_view first;
  while (scan.Next(line)) {
    first = Trim(line);
    if (!first.empty()) break;
  }
  if (first.empty()) return Refuse(Reason::kEmpty, 0);

  Lines lines(text);
  for (int i = 1; i < scan.number(); ++i) lines.Next(line);
  if (first.starts_with("#Life 1.06")) {
    lines.Next(line);
    return ReadLife106(lines);
  }
  if (first.starts_with("#Life 1.05")) {
    lines.Next(line);
    return ReadLife105(lines);
  }
  if (first.front() == '#' || Lower(first.front()) == 'x') return ReadRle(lines);
  if (first.front() == '!' || first.front() == '.' || first.front() == 'O' ||
      first.front() == '*') {
    return ReadPlaintext(lines);
  }
  return Refuse(Reason::kNotAPattern, scan.number(), first);
}

ReadResult ReadFile(const std::filesystem::path::string_type& name) {
  const File file = OpenForReading(name);
  std::uint64_t size = 0;
  if (!file || !SizeOf(file.get(), size)) return Refuse(Reason::kUnreadable, 0);
  if (size > kMaxTextBytes) {
    ReadResult result = Refuse(Reason::kTooLong, 0);
    result.refusal.number = size;
    return result;
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  if (std::fread(text.data(), 1, text.size(), file.get()) != text.size()) {
    return Refuse(Reason::kUnreadable, 0);
  }
  return Read(text);
}

std::string Message(const Refusal& refusal) {
  std::string message;
  if (refusal.line > 0) message = "Zeile " + std::to_string(refusal.line) + ": ";
  const std::string quoted = "\xE2\x80\x9E" + refusal.text + "\xE2\x80\x9C";  // „…“
  switch (refusal.reason) {
    case Reason::kTooLong:
      return message + "Der Text ist " + std::to_string(refusal.number) +
             " Bytes lang; ein Muster darf höchstens 16 MiB lang sein.";
    case Reason::kBinary: {
      constexpr std::string_view kHex = "0123456789ABCDEF";
      return message + "Der Text enthält Binärdaten (das Steuerzeichen 0x" +
             kHex[(refusal.number >> 4) & 0xF] + kHex[refusal.number & 0xF] +
             ") und ist kein Muster.";
    }
    case Reason::kEmpty:
      return message + "Der Text enthält kein Muster.";
    case Reason::kNotAPattern:
      return message +
             "Der Text ist in keinem bekannten Musterformat (RLE, Plaintext, Life 1.05, "
             "Life 1.06): " +
             quoted + ".";
    case Reason::kBadLine:
      return message + "Diese Zeile ist nicht lesbar: " + quoted + ".";
    case Reason::kBadCharacter:
      return message + "Das Zeichen " + quoted + " gehört nicht in dieses Musterformat.";
    case Reason::kNumberTooLarge:
      return message + "Eine Zahl ist zu groß: " + quoted + ".";
    case Reason::kOutsideBox:
      return message + "Eine lebende Zelle liegt außerhalb des angegebenen Rahmens von " +
             std::to_string(refusal.width) + " × " + std::to_string(refusal.height) + " Zellen.";
    case Reason::kRule:
      return message + "Das Muster ist für die Regel " + quoted +
             " geschrieben; vorla rechnet nur mit B3/S23 auf dem Spielfeld 80 × 24.";
    case Reason::kTooBig:
      return message + "Das Muster ist " + std::to_string(refusal.width) + " × " +
             std::to_string(refusal.height) + " Zellen groß; das Spielfeld hat 80 × 24.";
    case Reason::kUnreadable:
      return message + "Die Datei ließ sich nicht lesen.";
  }
  return message;
}

std::string WriteRle(const unitvorla::Raum& field) {
  std::string out = "x = 80, y = 24, rule = B3/S23:T80,24\n";
  std::size_t line_length = 0;
  auto item = [&](std::int64_t run, char tag) {
    std::string text = run == 1 ? std::string() : std::to_string(run);
    text += tag;
    if (line_length + text.size() > kRleLineLength) {
      out += '\n';
      line_length = 0;
    }
    out += text;
    line_length += text.size();
  };
  int written_row = 1;  // the row the next cell item lands on
  for (int y = 1; y <= kRows; ++y) {
    int last_living = 0;
    for (int x = 1; x <= kColumns; ++x) {
      if (field(x, y)) last_living = x;
    }
    if (last_living == 0) continue;
    if (y > written_row) item(y - written_row, '$');
    written_row = y;
    for (int x = 1; x <= last_living;) {
      const bool living = field(x, y);
      int end = x;
      while (end <= last_living && field(end, y) == living) ++end;
      item(end - x, living ? 'o' : 'b');
      x = end;
    }
  }
  item(1, '!');
  out += '\n';
  return out;
}

void Place(const Pattern& pattern, unitvorla::Raum& field) {
  const int left = (kColumns - pattern.width) / 2;
  const int top = (kRows - pattern.height) / 2;
  for (int row = 0; row < pattern.height; ++row) {
    for (int column = 0; column < pattern.width; ++column) {
      field(left + column + 1, top + row + 1) = pattern.cells[row][column];
    }
  }
}

}  // namespace patterns
