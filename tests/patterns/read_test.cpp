// The readers, one table of accepted texts and one of refused texts, each
// against the cells or the refusal expected of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "alloc_counter.h"
#include "case_name.h"
#include "pattern_picture.h"
#include "patterns.h"

namespace {

using namespace std::string_literals;
using patterns::Reason;

// One text that must be read. The text is a view of a string literal, so it lives as long as the
// program and costs nothing to pass on. The picture has one string for each row of the box, each
// as long as the box is wide, so dead edges count: "O." is a box of two columns, not one.
struct Accepted {
  std::string name;
  std::string_view text;
  std::vector<std::string> picture;  // the box, row by row: '.' dead, 'O' living
};

// The box follows different rules by format. In RLE the header sets it: with x = 3, y = 4,
// "o2$2bo!" puts a cell at row 0, goes down two rows, skips two columns and leaves row 3 dead but
// present. In Life 1.05 and 1.06 the coordinates set it: a cell at (-3, -2) and one at (1, 0) span
// columns -3 to 1 and rows -2 to 0, a box of 5 × 3. In plaintext the longest row gives the width;
// blank rows at the end are dropped, while rows of '.' stay.
const std::vector<Accepted> kAccepted = {
    // RLE
    {"rle_glider_with_comments",
     "#N Glider\n#C a comment\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!",
     {".O.", "..O", "OOO"}},
    {"rle_cxrle_line",
     "#CXRLE Pos=-1,-1 Gen=0\nx = 3, y = 2, rule = B3/S23\n3o$obo!",
     {"OOO", "O.O"}},
    {"rle_count_at_line_end", "x = 5, y = 2\n2\no3b$\n5\no!", {"OO...", "OOOOO"}},
    {"rle_blanks_between_items", "x = 4, y = 2\n o b\to $\n 4o !", {"O.O.", "OOOO"}},
    {"rle_dot_is_dead", "x=3,y=1\no.o!", {"O.O"}},
    {"rle_no_final_bang", "x = 2, y = 2\n2o$2o", {"OO", "OO"}},
    {"rle_crlf", "x = 2, y = 2\r\no$bo!\r\n", {"O.", ".O"}},
    {"rle_cr_alone", "#C a\rx = 2, y = 2\ro$bo!\r", {"O.", ".O"}},
    {"rle_byte_order_mark", "\xEF\xBB\xBFx = 1, y = 1\no!", {"O"}},
    {"rle_box_beyond_cells", "x = 3, y = 4, rule = b3/s23\no2$2bo!", {"O..", "...", "..O", "..."}},
    {"rle_dead_run_beyond_box", "x = 2, y = 1\no5b!", {"O."}},
    {"rle_dead_rows_beyond_box", "x = 1, y = 1\no3$!", {"O"}},
    {"rle_text_after_bang", "x = 1, y = 1\no!\nanything at all, even 999999999o", {"O"}},
    {"rle_empty_box", "x = 0, y = 0\n!", {}},
    {"rle_utf8_comment", "#C Gänseblümchen\nx = 1, y = 1\no!", {"O"}},
    {"rle_run_count_zero", "x = 2, y = 1\n0o2o!", {"OO"}},
    // plaintext
    {"plain_glider", "!Name: Glider\n!\n.O.\n..O\nOOO\n", {".O.", "..O", "OOO"}},
    {"plain_asterisks_short_row", "*.*\n.*", {"O.O", ".O."}},
    {"plain_blank_rows_inside_trailing_dropped", "O\n\nO\n\n\n", {"O", ".", "O"}},
    {"plain_crlf", "!c\r\n.O\r\nO.\r\n", {".O", "O."}},
    {"plain_trailing_blanks", "O. \n.O\t\n", {"O.", ".O"}},
    {"plain_all_dead", "...\n...", {"...", "..."}},
    {"plain_utf8_comment", "!Name: Gänseblümchen\nO", {"O"}},
    // Life 1.06
    {"life106_glider", "#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n", {".O.", "..O", "OOO"}},
    {"life106_far_away", "#Life 1.06\n1000000 -2000000\n1000002 -1999999\n", {"O..", "..O"}},
    {"life106_repeated_cell", "#Life 1.06\n5 5\n5 5\n", {"O"}},
    {"life106_blanks_and_crlf", "#Life 1.06\r\n  3\t 4 \r\n\r\n4 4\r\n", {"OO"}},
    // Life 1.05
    {"life105_glider",
     "#Life 1.05\n#D Glider\n#N\n#P -1 -1\n.*.\n..*\n***\n",
     {".O.", "..O", "OOO"}},
    {"life105_two_blocks", "#Life 1.05\n#P 0 0\n*\n#P 3 1\n.*\n", {"O....", "....O"}},
    {"life105_rule_line", "#Life 1.05\n#R 23/3\n#P 0 0\n**\n", {"OO"}},
    // A bare #P is #P 0 0; cells before any #P start there too.
    {"life105_bare_p_at_origin", "#Life 1.05\n#P 2 1\n*\n#P\n*\n", {"O..", "..O"}},
    {"life105_bare_p_with_blanks",
     "#Life 1.05\n#P -3 -2\n*\n#P \t\n.*\n",
     {"O....", ".....", "....O"}},
    {"life105_bare_p_lower_case", "#Life 1.05\n#P 0 2\n*\n#p\n.*\n", {".O", "..", "O."}},
    {"life105_bare_p_twice_overlays", "#Life 1.05\n#P\n*..\n#P\n..*\n", {"O.O"}},
    {"life105_no_p_at_all", "#Life 1.05\n#D no position\n.*\n*.\n", {".O", "O."}},
};

// GoogleTest names a failing case by its name alone.
void PrintTo(const Accepted& c, std::ostream* os) { *os << c.name; }

class ReadAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(ReadAccepts, TheBoxAndItsCells) {
  const Accepted& c = GetParam();
  // The recording encloses the call to Read and nothing else: Picture and the messages of the
  // assertions build strings of their own, which would otherwise be counted against the reader.
  alloc_counter::Recording recording;
  const patterns::ReadResult result = patterns::Read(c.text);
  const alloc_counter::Report report = recording.Stop();
  // Fatal, because the pattern compared below means something only when the text was accepted.
  ASSERT_TRUE(result.ok) << patterns::Message(result.refusal);
  EXPECT_EQ(Picture(result.pattern), c.picture);
  // Nothing outside the box.
  int living = 0;
  // Picture looks no further than width and height, so a living cell beyond them would pass the
  // comparison above. Counting the whole field shows it: once the pictures agree, any surplus over
  // the 'O's expected must lie outside the box.
  for (const auto& row : result.pattern.cells) {
    for (const bool cell : row) living += cell;
  }
  int pictured = 0;
  for (const std::string& row : c.picture) {
    for (const char cell : row) pictured += (cell == 'O');
  }
  EXPECT_EQ(living, pictured);
  EXPECT_TRUE(report.allocations.empty()) << "reading a pattern allocates nothing";
}

INSTANTIATE_TEST_SUITE_P(Formats, ReadAccepts, ::testing::ValuesIn(kAccepted), caseName<Accepted>);

// The same rule in its spellings: either case, with or without the slash, births or survivals
// first, and blanks around the parts. Without letters the survivals come first, so "23/3" means
// S23/B3. A torus may follow the rule if it has the size of the field, 80 by 24.
TEST(ReadRules, EverySpellingOfLifeAndTheFieldsTorus) {
  for (const std::string rule : {"B3/S23", "b3/s23", "B3S23", "23/3", "S23/B3", "s23b3",
                                 "B3/S23:T80,24", "b3/s23:t80,24", " B3 / S23 "}) {
    const patterns::ReadResult result = patterns::Read("x = 1, y = 1, rule = " + rule + "\no!");
    EXPECT_TRUE(result.ok) << rule << ": " << patterns::Message(result.refusal);
  }
}

// Most of these are one step away from an accepted spelling: a digit too many, a torus of another
// size, P in place of T, or something left over after a valid grid. A reader that stopped at the
// part it knows would take "B3/S23:T80,24:x" for Life.
TEST(ReadRules, AnyOtherRuleOrGridIsRefusedByName) {
  for (const std::string rule : {"B36/S23", "B3/S236", "23/36", "B3/S23:T100,100", "B3/S23:P80,24",
                                 "B3/S23:T80,24:x", "LifeHistory", "B2/S"}) {
    // The joined text is a temporary that is gone after this statement, while the refusal is still
    // read below. Its quoted text must therefore be a copy and not a view into what was read.
    const patterns::ReadResult result = patterns::Read("x = 1, y = 1, rule = " + rule + "\no!");
    ASSERT_FALSE(result.ok) << rule;
    EXPECT_EQ(result.refusal.reason, Reason::kRule) << rule;
    // The rule comes back as it was written, with its grid and in its own case, so that the user
    // finds it again in the file.
    EXPECT_EQ(result.refusal.text, rule);
    EXPECT_EQ(result.refusal.line, 1);
  }
}

// Columns -40 to 39 are 80 and rows -12 to 11 are 24, so two cells in opposite corners span
// exactly the whole field. The box is moved to the origin: (-40, -12) becomes row 0, column 0, and
// (39, 11) becomes row 23, column 79. The sizes one beyond, 81 × 24 and 80 × 25, are among the
// refused texts.
TEST(ReadBoxes, TheWholeFieldFitsAndOneMoreDoesNot) {
  const patterns::ReadResult field = patterns::Read("#Life 1.06\n-40 -12\n39 11\n");
  ASSERT_TRUE(field.ok);
  EXPECT_EQ(field.pattern.width, 80);
  EXPECT_EQ(field.pattern.height, 24);
  EXPECT_TRUE(field.pattern.cells[0][0]);
  EXPECT_TRUE(field.pattern.cells[23][79]);

  // The full field again, row by row: 23 dead rows, then a living one. The dead rows must keep
  // their place, or the last would not arrive at index 23; the dead cell in row 22 shows that it
  // did not slip upwards.
  std::string plain;
  for (int row = 0; row < 24; ++row) plain += std::string(80, row == 23 ? 'O' : '.') + '\n';
  const patterns::ReadResult rows = patterns::Read(plain);
  ASSERT_TRUE(rows.ok);
  EXPECT_EQ(rows.pattern.width, 80);
  EXPECT_EQ(rows.pattern.height, 24);
  EXPECT_TRUE(rows.pattern.cells[23][79]);
  EXPECT_FALSE(rows.pattern.cells[22][79]);
}

struct Refused {
  std::string name;
  std::string text;
  Reason reason;
  int line;
  std::int64_t width = 0;  // for kTooBig and kOutsideBox
  std::int64_t height = 0;
  std::string quoted{};  // the refusal's text
};

const std::vector<Refused> kRefused = {
    {"empty", "", Reason::kEmpty, 0},
    {"blank_lines", "  \n\t\n", Reason::kEmpty, 0},
    {"rle_comments_only", "#C nothing\n#N here\n", Reason::kEmpty, 2},
    {"plain_comments_only", "!Name: nothing\n", Reason::kEmpty, 1},
    {"life106_no_cells", "#Life 1.06\n", Reason::kEmpty, 1},
    {"life105_no_cells", "#Life 1.05\n#P 0 0\n...\n", Reason::kEmpty, 3},
    {"prose", "\nHello, world", Reason::kNotAPattern, 2, 0, 0, "Hello, world"},
    {"nul_byte", "x = 1, y = 1\no\0!"s, Reason::kBinary, 2},
    {"control_byte_cr_lines", ".O\r..\r.\x01", Reason::kBinary, 3},
    {"rle_header_without_y", "x = 3\nbo!", Reason::kBadLine, 1, 0, 0, "x = 3"},
    {"rle_header_unknown_key", "#C\nx = 3, y = 3, z = 1\nbo!", Reason::kBadLine, 2, 0, 0,
     "x = 3, y = 3, z = 1"},
    {"rle_header_not_a_number", "x = three, y = 3\nbo!", Reason::kBadLine, 1, 0, 0,
     "x = three, y = 3"},
    {"rle_declared_huge", "x = 2000000000, y = 1\no!", Reason::kTooBig, 1, 2000000000, 1},
    {"rle_one_column_too_many", "#C\nx = 81, y = 24\n!", Reason::kTooBig, 2, 81, 24},
    {"rle_one_row_too_many", "x = 80, y = 25\n!", Reason::kTooBig, 1, 80, 25},
    {"rle_huge_run", "x = 80, y = 24\n999999999o!", Reason::kOutsideBox, 2, 80, 24},
    {"rle_run_past_width", "x = 3, y = 1\nbo\n2o!", Reason::kOutsideBox, 3, 3, 1},
    {"rle_living_row_past_height", "x = 2, y = 1\no$o!", Reason::kOutsideBox, 2, 2, 1},
    {"rle_rule_other", "x = 1, y = 1, rule = B36/S23\no!", Reason::kRule, 1, 0, 0, "B36/S23"},
    {"rle_other_letter", "x = 2, y = 1\n\nox!", Reason::kBadCharacter, 3, 0, 0, "x"},
    {"rle_multistate", "x = 2, y = 1\nAB!", Reason::kBadCharacter, 2, 0, 0, "A"},
    {"plain_other_letter", "!c\n.O.\n.X.\n", Reason::kBadCharacter, 3, 0, 0, "X"},
    {"plain_blank_inside_row", ".O .O\n", Reason::kBadCharacter, 1, 0, 0, " "},
    {"plain_non_ascii_row", ".O\xC3\xA4\n", Reason::kBadCharacter, 1, 0, 0, "?"},
    {"plain_row_too_long", "O\n" + std::string(81, '.'), Reason::kTooBig, 2, 81, 2},
    {"life106_three_numbers", "#Life 1.06\n1 2 3\n", Reason::kBadLine, 2, 0, 0, "1 2 3"},
    {"life106_letter", "#Life 1.06\n0 0\n1 x\n", Reason::kBadLine, 3, 0, 0, "1 x"},
    {"life106_too_wide", "#Life 1.06\n0 0\n80 0\n", Reason::kTooBig, 3, 81, 1},
    {"life106_too_tall_both_ways", "#Life 1.06\n0 0\n0 24\n0 -5\n", Reason::kTooBig, 3, 1, 30},
    {"life106_number_too_large", "#Life 1.06\n99999999999 0\n", Reason::kNumberTooLarge, 2, 0, 0,
     "99999999999 0"},
    {"life105_p_one_number", "#Life 1.05\n#P 5\n*\n", Reason::kBadLine, 2, 0, 0, "#P 5"},
    {"life105_p_three_numbers", "#Life 1.05\n#P 1 2 3\n*\n", Reason::kBadLine, 2, 0, 0, "#P 1 2 3"},
    {"life105_p_word", "#Life 1.05\n#P here\n*\n", Reason::kBadLine, 2, 0, 0, "#P here"},
    {"life105_rule_other", "#Life 1.05\n#R 34/34\n*\n", Reason::kRule, 2, 0, 0, "34/34"},
    {"life105_letter", "#Life 1.05\n#P 0 0\n*o*\n", Reason::kBadCharacter, 3, 0, 0, "o"},
    {"life105_blocks_too_far_apart", "#Life 1.05\n#P 0 0\n*\n#P 100 0\n*\n", Reason::kTooBig, 5,
     101, 1},
};

// GoogleTest names a failing case by its name alone.
void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class ReadRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(ReadRefuses, WithTheReasonAndTheLine) {
  const Refused& c = GetParam();
  // As for the accepted texts, the recording ends before Message is called, since the message is a
  // string that needs memory of its own.
  alloc_counter::Recording recording;
  const patterns::ReadResult result = patterns::Read(c.text);
  const alloc_counter::Report report = recording.Stop();
  ASSERT_FALSE(result.ok);
  EXPECT_EQ(result.refusal.reason, c.reason);
  EXPECT_EQ(result.refusal.line, c.line);
  // Checked for every reason, so a refusal that is not about size must leave both at 0.
  EXPECT_EQ(result.refusal.width, c.width);
  EXPECT_EQ(result.refusal.height, c.height);
  EXPECT_EQ(result.refusal.text, c.quoted);
  // Only the quoted text may take memory, however large a size or count.
  for (const auto& block : report.allocations) EXPECT_LE(block.size, 64U);
  // None is fine too, since there may be nothing to quote. Together with the limit on each block,
  // this shows that a header such as x = 2000000000 is refused before anything is sized by it.
  EXPECT_LE(report.allocations.size(), 1U);
  // The message names the line and quotes the text.
  const std::string message = patterns::Message(result.refusal);
  if (c.line > 0) {
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(message.rfind("Zeile " + std::to_string(c.line) + ": ", 0), 0U) << message;
  }
  // An empty string is found in every message, so the search would prove nothing without a quoted
  // text.
  if (!c.quoted.empty()) {
    EXPECT_NE(message.find(c.quoted), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, ReadRefuses, ::testing::ValuesIn(kRefused), caseName<Refused>);

TEST(ReadSize, SixteenMebibytesAreReadOneByteMoreIsNot) {
  // The '!' and the filling make exactly kMaxTextBytes in a single plaintext comment. The refusal
  // as empty, not as too long, shows that the limit itself is still allowed.
  std::string text = "!" + std::string(patterns::kMaxTextBytes - 1, 'c');
  EXPECT_EQ(patterns::Read(text).refusal.reason, Reason::kEmpty);  // read through: a comment
  text += 'c';
  const patterns::ReadResult result = patterns::Read(text);
  ASSERT_FALSE(result.ok);
  EXPECT_EQ(result.refusal.reason, Reason::kTooLong);
  // The refusal carries the actual size of the text, not the limit, and names no line, because the
  // text is refused as a whole.
  EXPECT_EQ(result.refusal.number, patterns::kMaxTextBytes + 1);
  EXPECT_EQ(result.refusal.line, 0);
}

TEST(ReadSize, AFileOverTheLimitIsRefusedFromItsSize) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "vorla_patterns_large.rle";
  {
    // The stream has a block of its own so that it is closed, and its bytes written out, before
    // the file is read by name. Binary mode keeps the line ends as they are given here.
    std::ofstream file(path, std::ios::binary);
    file << "x = 1, y = 1\no!";
  }
  // The small file is read first to show that its path and content are good. The same file is then
  // only made longer, so its size alone can explain the second refusal.
  const patterns::ReadResult small = patterns::ReadFile(path.native());
  EXPECT_TRUE(small.ok) << patterns::Message(small.refusal);
  // A sparse file: its size says too large, its bytes are never read.
  std::filesystem::resize_file(path, patterns::kMaxTextBytes + 1);
  const patterns::ReadResult large = patterns::ReadFile(path.native());
  EXPECT_EQ(large.refusal.reason, Reason::kTooLong);
  EXPECT_EQ(large.refusal.number, patterns::kMaxTextBytes + 1);
  std::filesystem::remove(path);
  // With the file removed, the same path now stands for a file that does not exist.
  EXPECT_EQ(patterns::ReadFile(path.native()).refusal.reason, Reason::kUnreadable);
}

TEST(ReadFiles, ANameBeyondAsciiAndAnyCodePageOpens) {
  // German, Russian and an emoji: no single ANSI code page holds them all.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      u8"vorla_G\u00e4nsebl\u00fcmchen_\u0416\u0443\u043a_\U0001F407.lif";
  {
    // Opened through the path object, not through a narrow string, so that the name reaches the
    // system in its native form; native() below hands the reader that same form, wide characters
    // on Windows and bytes elsewhere.
    std::ofstream file(path, std::ios::binary);
    file << "#Life 1.05\n#P\n.*\n*.\n";
  }
  const patterns::ReadResult result = patterns::ReadFile(path.native());
  // Removed before the assertions, so that a failing one, which leaves the test at once, does not
  // leave the file behind.
  std::filesystem::remove(path);
  ASSERT_TRUE(result.ok) << patterns::Message(result.refusal);
  EXPECT_EQ(Picture(result.pattern), (std::vector<std::string>{".O", "O."}));
}

// A folder exists, and on Linux it can even be opened for reading; only the read itself fails. A
// reader that checked no more than the opening would take it for an empty file.
TEST(ReadFiles, AFolderIsUnreadable) {
  EXPECT_EQ(patterns::ReadFile(std::filesystem::temp_directory_path().native()).refusal.reason,
            Reason::kUnreadable);
}

struct FileCase {
  std::string name;
  std::string file;                  // in tests/patterns/corpus
  std::vector<std::string> picture;  // as in kAccepted
};

// Files as they circulate, each format once; the Life 1.05 ones with a bare #P
// have the shape of the rabbits and acorn files that Golly ships.
const std::vector<FileCase> kFiles = {
    {"rle", "glider.rle", {".O.", "..O", "OOO"}},
    {"rle_crlf", "crlf.rle", {"OO...", "OOOOO"}},
    {"plaintext", "glider.cells", {".O.", "..O", "OOO"}},
    {"life106", "glider.lif", {".O.", "..O", "OOO"}},
    {"life105_two_blocks", "glider105.lif", {".O...", "..O..", "OOO.O"}},
    {"life105_rabbits_bare_p", "rabbits.lif", {"O...OOO", "OOO..O.", ".O....."}},
    {"life105_acorn_bare_p", "acorn.lif", {".O.....", "...O...", "OO..OOO"}},
};

// GoogleTest finds this through the namespace of FileCase, so it has to stay beside the struct;
// without it a failing case would be printed as raw bytes.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class ReadFileAccepts : public ::testing::TestWithParam<FileCase> {};

// The same comparison as for the texts in memory, but through ReadFile, so that opening the file
// and taking in its bytes are tested too. Allocations are not counted here.
TEST_P(ReadFileAccepts, TheBoxAndItsCells) {
  const FileCase& c = GetParam();
  const patterns::ReadResult result =
      patterns::ReadFile((std::filesystem::path(VORLA_PATTERN_CORPUS) / c.file).native());
  ASSERT_TRUE(result.ok) << patterns::Message(result.refusal);
  EXPECT_EQ(Picture(result.pattern), c.picture);
}

INSTANTIATE_TEST_SUITE_P(Corpus, ReadFileAccepts, ::testing::ValuesIn(kFiles), caseName<FileCase>);

TEST(Messages, TheFieldSizeInGerman) {
  patterns::Refusal refusal;
  refusal.reason = Reason::kTooBig;
  refusal.width = 120;
  refusal.height = 30;
  EXPECT_EQ(patterns::Message(refusal),
            "Das Muster ist 120 × 30 Zellen groß; das Spielfeld hat 80 × 24.");
  // A line number only puts "Zeile 2: " before the message; the sentence after it stays the same.
  refusal.line = 2;
  EXPECT_EQ(patterns::Message(refusal),
            "Zeile 2: Das Muster ist 120 × 30 Zellen groß; das Spielfeld hat 80 × 24.");
}

}  // namespace
