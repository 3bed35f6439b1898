// Any field written out and read back comes back as the same field, placed
// where it was: as RLE through the library's writer, and as plaintext through
// a plain writer of the test's own.
#include <gtest/gtest.h>
#include <rapidcheck.h>

#include <string>

#include "patterns.h"

namespace {

using unitvorla::Raum;

// A field of any density, so that empty rows, long runs and single cells all
// turn up.
Raum AnyField() {
  const int density = *rc::gen::inRange(0, 101);
  Raum field{};
  for (auto& column : field.Zellen) {
    for (bool& cell : column) cell = *rc::gen::inRange(0, 100) < density;
  }
  return field;
}

// A field the pattern lands on, different from the one written out.
Raum Overwritten(const Raum& field) {
  Raum other = field;
  for (auto& column : other.Zellen) {
    for (bool& cell : column) cell = !cell;
  }
  return other;
}

// Every row in full, so that the text rectangle is the whole field.
std::string WritePlaintext(const Raum& field) {
  std::string text = "!Name: field\n";
  for (int y = 1; y <= unitvorla::Zeilen; ++y) {
    for (int x = 1; x <= unitvorla::Spalten; ++x) text += field(x, y) ? 'O' : '.';
    text += '\n';
  }
  return text;
}

bool SameField(const Raum& a, const Raum& b) { return a.Zellen == b.Zellen; }

TEST(RoundTrip, FieldToRleAndBack) {
  EXPECT_TRUE(rc::check("any field to RLE and back", [] {
    const Raum field = AnyField();
    const patterns::ReadResult result = patterns::Read(patterns::WriteRle(field));
    RC_ASSERT(result.ok);
    Raum back = Overwritten(field);
    patterns::Place(result.pattern, back);
    RC_ASSERT(SameField(back, field));
  }));
}

TEST(RoundTrip, FieldToPlaintextAndBack) {
  EXPECT_TRUE(rc::check("any field to plaintext and back", [] {
    const Raum field = AnyField();
    const patterns::ReadResult result = patterns::Read(WritePlaintext(field));
    RC_ASSERT(result.ok);
    Raum back = Overwritten(field);
    patterns::Place(result.pattern, back);
    RC_ASSERT(SameField(back, field));
  }));
}

}  // namespace
