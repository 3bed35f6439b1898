// The grid's paint loop: what reaches the picture, the cells that count as
// changed, and that the picture is always what painting every fill would
// make. On a grid of 3 x 2 cells of 5 x 4 pixels in a client area of
// 17 x 10: strips of 2 pixels right of and below the cells.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "case_name.h"
#include "toolkit/core/gridpainter.h"

namespace toolkit {
// For failure messages.
void PrintTo(const Rect& r, std::ostream* os) {
  *os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}
}  // namespace toolkit

namespace {

using toolkit::Color;
using toolkit::GridCanvas;
using toolkit::GridGeometry;
using toolkit::GridPainter;
using toolkit::Point;
using toolkit::Rect;

constexpr GridGeometry kGrid{3, 2, 5, 4, {17, 10}};
// This must match the client size in kGrid, since the picture's size and its bounds checks come
// from here.
constexpr Rect kClient{0, 0, 17, 10};
constexpr Color kWindow{0x3366CC};
constexpr Color kBlack{0x000000};
constexpr Color kWhite{0xFFFFFF};
constexpr Color kLine = toolkit::kGridLineColor;

struct Fill {
  Rect rect;
  Color color;
  friend bool operator==(const Fill&, const Fill&) = default;
};

void PrintTo(const Fill& f, std::ostream* os) {
  // The hex flag stays set on a stream, so the line below switches back to decimal; otherwise the
  // coordinates of the next fill would print in hex.
  toolkit::PrintTo(f.rect, os);
  *os << " in " << std::hex << f.color.rgb << std::dec;
}

// The backend's picture: its pixels, and the fills that reached it.
class Picture : public toolkit::GridSurface {
 public:
  // The pixels start at zero; the reset in SetUp gives them the window colour and the lines before
  // a test body runs.
  std::vector<std::uint32_t> pixels =
      std::vector<std::uint32_t>(static_cast<std::size_t>(kClient.width() * kClient.height()));
  std::vector<Fill> fills;

  void fill(const Rect& rect, Color color) override {
    // The painter has to clip before it calls the surface: an empty fill or one that reaches out
    // of the client area fails the test, even if the pixels come out right.
    EXPECT_FALSE(rect.isEmpty());
    EXPECT_EQ(rect.intersected(kClient), rect) << "a fill outside the client area";
    fills.push_back({rect, color});
    // A failed EXPECT does not stop the function, so the rectangle is clipped here again to keep
    // the writes inside the vector.
    paint(pixels, rect.intersected(kClient), color);
  }

  // Static and given its pixels, so that the random test can draw its expected picture with the
  // same routine. It does no clipping: callers must pass a rectangle inside the client area, and
  // an empty one writes nothing.
  static void paint(std::vector<std::uint32_t>& pixels, const Rect& rect, Color color) {
    for (int y = rect.top; y < rect.bottom; ++y) {
      for (int x = rect.left; x < rect.right; ++x) pixels[at({x, y})] = color.rgb;
    }
  }
  // Rows follow one another, 17 pixels each, so the point (2, 1) is element 1 * 17 + 2 = 19.
  static std::size_t at(Point p) {
    return static_cast<std::size_t>(p.y) * static_cast<std::size_t>(kClient.width()) +
           static_cast<std::size_t>(p.x);
  }
};

// What a cell painter of a scene fills in a cell: the scene has a row of
// letters per row of cells.
//   .  the cell in white          #  the cell in black
//   w  the cell with the brush as it comes
//   _  nothing
//   d  white, and a black dot at (1, 1) in it
//   e  white, and the dot at (2, 1)
//   o  black, reaching 2 pixels past the cell on every side
//   l  black, the cell's left 2 columns only
//   h  white, then black over its left 2 columns
//   B  white, then black over the whole cell
//   r  white, then black over its top 2 lines from x = 3, reaching 2 pixels past it
using Scene = std::vector<std::string>;

struct CellFill {
  Rect rect;
  std::optional<Color> color;  // none: the brush as it comes
};

// The fills come back in painting order and unclipped. Stopping them at the cell and at the dirty
// area is left to the canvas under test, and to the random test for its expected picture.
std::vector<CellFill> fillsOf(char letter, const Rect& cell) {
  const Rect dot = Rect::withSize(cell.left + 1, cell.top + 1, 1, 1);
  const Rect left{cell.left, cell.top, cell.left + 2, cell.bottom};
  switch (letter) {
    case '.':
      return {{cell, kWhite}};
    case '#':
      return {{cell, kBlack}};
    case 'w':
      return {{cell, std::nullopt}};
    case 'd':
      return {{cell, kWhite}, {dot, kBlack}};
    case 'e':
      return {{cell, kWhite}, {dot.translated({1, 0}), kBlack}};
    case 'o':
      // For cell (1, 1), which is {5, 4, 10, 8}, this asks for {3, 2, 12, 10}, so a canvas that
      // did not clip would write over all the neighbours.
      return {{cell.inflated(2), kBlack}};
    case 'l':
      return {{left, kBlack}};
    case 'h':
      return {{cell, kWhite}, {left, kBlack}};
    case 'B':
      return {{cell, kWhite}, {cell, kBlack}};
    case 'r':
      // In cell (0, 0) the black part is {3, 0, 7, 2}, cut to {3, 0, 5, 2}. It crosses the right
      // line at x = 4, which therefore has to be drawn again.
      return {{cell, kWhite}, {{cell.left + 3, cell.top, cell.right + 2, cell.top + 2}, kBlack}};
    default:
      return {};
  }
}

toolkit::CellPainter painterOf(GridCanvas& canvas, const Scene& scene) {
  // The scene is captured by value, so the painter may outlive the argument it was made from; the
  // canvas is captured by reference and must outlive the painter.
  return [&canvas, scene](int col, int row, const Rect& rect, toolkit::DrawState) {
    for (const CellFill& f : fillsOf(scene.at(row).at(col), rect)) {
      // Without a colour the brush is left alone, so the fill shows which colour the paint loop
      // had put there on entry.
      if (f.color) canvas.setBrushColor(*f.color);
      canvas.fillRect(f.rect);
    }
  };
}

// One paint of the cells touching dirty.
struct Paint {
  Scene scene;
  Rect dirty = kClient;
};

class PainterTest : public ::testing::Test {
 protected:
  // Declared before the painter, which is built on it: members are made in this order and
  // destroyed in the reverse one.
  Picture picture;
  GridPainter painter{picture};

  // After the reset each cell counts as known in the window colour with its lines drawn. The
  // tables build on this: a first paint in the window colour writes nothing, and a first one in
  // white does.
  void SetUp() override { painter.reset(kGrid, kWindow); }
  void paint(const Paint& p) {
    painter.paintCells(kGrid, {0, 0}, p.dirty, kWindow, painterOf(painter.canvas(), p.scene));
  }
  // Paints each of paints in turn, then watches the fills of last.
  std::vector<Fill> fillsOfLast(const std::vector<Paint>& paints, const Paint& last) {
    for (const Paint& p : paints) paint(p);
    // This drops the fills of the reset and of the earlier paints, while the painter keeps what it
    // learned from them.
    picture.fills.clear();
    paint(last);
    return picture.fills;
  }
};

Rect cell(int col, int row) { return kGrid.cellRect(col, row); }
// A whole cell filled in color: its lines are in place, so only its inside.
std::vector<Fill> wholeIn(const Rect& cell, Color color) {
  // For cell (1, 0), {5, 0, 10, 4}, the expected fill is {5, 0, 9, 3}: the column at x = 9 and the
  // row at y = 3 hold the lines.
  return {{GridGeometry::inside(cell), color}};
}
// A part of a cell filled in color, over some of its lines, drawn again after.
std::vector<Fill> withLines(const Rect& part, const Rect& cell, Color color) {
  // The part {7, 1, 10, 4} of cell (1, 0) gives the bottom line {7, 3, 10, 4} and the right line
  // {9, 1, 10, 4}. The order is part of the check, as lines drawn before the fill would be covered
  // by it.
  return {{part, color},
          {GridGeometry::bottomLine(cell).intersected(part), kLine},
          {GridGeometry::rightLine(cell).intersected(part), kLine}};
}

struct FillsCase {
  const char* name;
  std::vector<Paint> before;
  Paint paint;
  std::vector<Fill> fills;  // what reaches the picture
};

void PrintTo(const FillsCase& c, std::ostream* os) { *os << c.name; }

const Scene kWhiteScene{"...", "..."};

// A fill is left out when the cell is known to show its colour all over. After the first write
// that no longer holds: over a black cell the letter h writes white first, so the black columns
// that follow must be written as well, while the letter l alone writes nothing. A cell with a
// detail has no single colour, so it is filled again in full. Painting a part in another colour
// makes the cell unknown too, and the next whole fill is written, whatever its colour.
const FillsCase kFillsCases[] = {
    {"after a reset a cell in the window colour writes nothing", {}, {{"www", "www"}}, {}},
    {"a changed cell filled whole gets its inside filled, its lines being in place",
     {{kWhiteScene}},
     {{".#.", "..."}},
     wholeIn(cell(1, 0), kBlack)},
    {"unchanged cells write nothing, black ones too", {{{"#.#", "##."}}}, {{"#.#", "##."}}, {}},
    {"the brush holds the window colour on entry",
     {{{"#..", "..."}}},
     {{"w..", "..."}},
     wholeIn(cell(0, 0), kWindow)},
    {"a fill past the cell stops at its edges",
     {{kWhiteScene}},
     {{"...", ".o."}},
     wholeIn(cell(1, 1), kBlack)},
    {"a fill past the cell over a line stops at its edge, and the lines are drawn again",
     {{{"#..", "..."}}},
     {{"r..", "..."}},
     {{GridGeometry::inside(cell(0, 0)), kWhite},
      {{3, 0, 5, 2}, kBlack},
      {GridGeometry::bottomLine(cell(0, 0)), kLine},
      {GridGeometry::rightLine(cell(0, 0)), kLine}}},
    {"a fill stops at the dirty area",
     {{kWhiteScene}},
     {{".#.", "..."}, {7, 1, 11, 4}},
     withLines({7, 1, 10, 4}, cell(1, 0), kBlack)},
    {"a painter that fills nothing leaves the cell and its lines",
     {{{"#..", "..."}}},
     {{"_..", "..."}},
     {}},
    {"a part in the colour the cell shows writes nothing",
     {{{"#..", "..."}}},
     {{"l..", "..."}},
     {}},
    {"after a write the colour the cell showed is written too",
     {{{"#..", "..."}}},
     {{"h..", "..."}},
     {{GridGeometry::inside(cell(0, 0)), kWhite},
      {{0, 0, 2, 4}, kBlack},
      {GridGeometry::bottomLine(cell(0, 0)), kLine},
      {GridGeometry::rightLine(cell(0, 0)), kLine}}},
    {"a cell with detail is filled again in full",
     {{{"..d", "..."}}},
     {{"..d", "..."}},
     {{GridGeometry::inside(cell(2, 0)), kWhite}, {Rect::withSize(11, 1, 1, 1), kBlack}}},
    {"a cell painted in part is filled whole again, in black too",
     {{kWhiteScene}, {{"#..", "..."}, {0, 0, 2, 2}}},
     {{"#..", "..."}},
     wholeIn(cell(0, 0), kBlack)},
    {"only cells touching the dirty area are painted",
     {{kWhiteScene}},
     {{"###", "###"}, {5, 4, 10, 8}},
     wholeIn(cell(1, 1), kBlack)},
};

// The fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class FillsTest : public PainterTest, public ::testing::WithParamInterface<FillsCase> {};

TEST_P(FillsTest, OnlyWhatChangesPixelsReachesThePicture) {
  const FillsCase& c = GetParam();
  EXPECT_EQ(fillsOfLast(c.before, c.paint), c.fills);
}

INSTANTIATE_TEST_SUITE_P(Cells, FillsTest, ::testing::ValuesIn(kFillsCases), caseName<FillsCase>);

struct ChangedCase {
  const char* name;
  std::vector<Paint> before;
  Paint paint;
  // Neighbours in a row share an edge here and join: cells (0, 0) and (1, 0) become {0, 0, 10, 4}.
  std::vector<Rect> cells;    // changedCells
  // The insides of neighbours stay apart, since the line between them is a gap: {0, 0, 4, 3} ends
  // at 4 and {5, 0, 9, 3} starts at 5.
  std::vector<Rect> insides;  // changedInsides
};

void PrintTo(const ChangedCase& c, std::ostream* os) { *os << c.name; }

// Written and changed are not the same: a detail painted again is written again, yet it is not
// listed when its fills match the last ones. Over a cell already white the case claims this from
// the third paint of the detail on, after a reset from the second. The lists may also name too
// much: once white has gone over {0, 0, 2, 2} of a black cell, painting it black lists the whole
// cell, though four pixels differ.
const ChangedCase kChangedCases[] = {
    {"nothing changed", {{{"#..", ".#."}}}, {{"#..", ".#."}}, {}, {}},
    {"one cell", {{kWhiteScene}}, {{"...", "..#"}}, {cell(2, 1)}, {{10, 4, 14, 7}}},
    {"a run of a row joins, the next row starts anew",
     {{kWhiteScene}},
     {{"##.", ".##"}},
     {{0, 0, 10, 4}, {5, 4, 15, 8}},
     {{0, 0, 4, 3}, {5, 0, 9, 3}, {5, 4, 9, 7}, {10, 4, 14, 7}}},
    {"a cell cut by the dirty area counts with its part",
     {{kWhiteScene}},
     {{".#.", "..."}, {7, 1, 11, 4}},
     {{7, 1, 10, 4}},
     {{7, 1, 9, 3}}},
    {"the same detail again is no change", {{{"d..", "..."}}}, {{"d..", "..."}}, {}, {}},
    {"a detail over a cell in its old colour is no change from its third paint on",
     {{kWhiteScene}, {{"d..", "..."}}, {{"d..", "..."}}},
     {{"d..", "..."}},
     {},
     {}},
    {"a detail that moves is a change",
     {{{"d..", "..."}}},
     {{"e..", "..."}},
     {cell(0, 0)},
     {{0, 0, 4, 3}}},
    {"a detail that goes is a change",
     {{{"d..", "..."}}},
     {{"...", "..."}},
     {cell(0, 0)},
     {{0, 0, 4, 3}}},
    {"a fill hidden by a whole fill after it is forgotten",
     {{{"B..", "..."}}},
     {{"#..", "..."}},
     {},
     {}},
    {"a cell painted in part is a change when painted whole as before",
     {{{"#..", "..."}}, {kWhiteScene, {0, 0, 2, 2}}},
     {{"#..", "..."}},
     {cell(0, 0)},
     {{0, 0, 4, 3}}},
    {"a part in the colour the cell shows keeps it known",
     {{{"#..", "..."}}, {{"l..", "..."}, {0, 0, 2, 2}}},
     {{"#..", "..."}},
     {},
     {}},
};

class ChangedTest : public PainterTest, public ::testing::WithParamInterface<ChangedCase> {};

TEST_P(ChangedTest, CellsWhosePixelsChangedAreListedBanded) {
  const ChangedCase& c = GetParam();
  for (const Paint& p : c.before) paint(p);
  // The lists describe this last paint alone. The earlier ones changed cells too, and the cases
  // that expect empty lists show that those are gone.
  paint(c.paint);
  EXPECT_EQ(painter.changedCells(), c.cells);
  EXPECT_EQ(painter.changedInsides(), c.insides);
}

INSTANTIATE_TEST_SUITE_P(Cells, ChangedTest, ::testing::ValuesIn(kChangedCases),
                         caseName<ChangedCase>);

struct ColorCase {
  const char* name;
  std::vector<Paint> paints;
  Point cell;
  std::optional<Color> inside;
};

void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }

// The colour is known only while the whole inside has a single one. A detail or a paint in part
// takes it away, and column 3 is past the last column, 2, so it has none.
const ColorCase kColorCases[] = {
    {"after a reset the window colour", {}, {2, 1}, kWindow},
    {"black after a whole fill", {{{"...", ".#."}}}, {1, 1}, kBlack},
    {"the last of two whole fills", {{{"B..", "..."}}}, {0, 0}, kBlack},
    {"none with a detail", {{{"...", ".d."}}}, {1, 1}, std::nullopt},
    {"none after a paint in part",
     {{kWhiteScene}, {{"#..", "..."}, {0, 0, 2, 2}}},
     {0, 0},
     std::nullopt},
    {"none out of the grid", {{kWhiteScene}}, {3, 0}, std::nullopt},
};

class InsideColorTest : public PainterTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(InsideColorTest, IsKnownAfterAWholeFillInOneColour) {
  const ColorCase& c = GetParam();
  for (const Paint& p : c.paints) paint(p);
  const std::optional<Color> inside = painter.insideColor(c.cell.x, c.cell.y);
  // Fatal on purpose: the line that compares the colours dereferences c.inside, which is valid
  // only if both sides agree on having a value.
  ASSERT_EQ(inside.has_value(), c.inside.has_value());
  if (inside) {
    EXPECT_EQ(inside->rgb, c.inside->rgb);
  }
}

INSTANTIATE_TEST_SUITE_P(Cells, InsideColorTest, ::testing::ValuesIn(kColorCases),
                         caseName<ColorCase>);

// The picture is read as SetUp left it, with no paint in between, so these pixels come from the
// reset alone.
TEST_F(PainterTest, ResetPaintsTheWindowColourAndEveryCellsLines) {
  for (int y = 0; y < kClient.bottom; ++y) {
    for (int x = 0; x < kClient.right; ++x) {
      const bool onCells = x < 15 && y < 8;
      // Cells are 5 wide and 4 high with their lines last, so lines lie at x = 4, 9 and 14 and at
      // y = 3 and 7. Beyond x = 15 and y = 8 the strips have none.
      const bool line = onCells && (x % 5 == 4 || y % 4 == 3);
      ASSERT_EQ(picture.pixels[Picture::at({x, y})], (line ? kLine : kWindow).rgb) << x << "," << y;
    }
  }
}

TEST_F(PainterTest, StripsAreFilledWithTheWindowColourInsideTheDirtyArea) {
  picture.fills.clear();
  painter.paintStrips(kGrid, kClient, kBlack);
  // The dirty area reaches past the client area and is cut to it: the right strip gets {15, 7, 17,
  // 9} and the bottom strip {14, 8, 15, 9}, which do not overlap.
  painter.paintStrips(kGrid, {14, 7, 30, 9}, kWhite);
  painter.paintStrips(kGrid, {0, 0, 15, 8}, kWhite);  // the cells alone
  EXPECT_EQ(picture.fills, (std::vector<Fill>{{{15, 0, 17, 10}, kBlack},
                                              {{0, 8, 15, 10}, kBlack},
                                              {{15, 7, 17, 9}, kWhite},
                                              {{14, 8, 15, 9}, kWhite}}));
}

// The canvas stays reachable between paints, but there is no cell to clip a fill to then, so even
// a fill of the whole client area must not reach the picture.
TEST_F(PainterTest, OutsideACellsPaintAFillDoesNothing) {
  paint({kWhiteScene});
  picture.fills.clear();
  painter.canvas().setBrushColor(kBlack);
  painter.canvas().fillRect(kClient);
  EXPECT_TRUE(picture.fills.empty());
}

TEST_F(PainterTest, ThePainterGetsEachCellRowByRowWithTheCurrentCellMarked) {
  std::vector<std::string> calls;
  // The dirty area starts at x = 6, inside column 1, so columns 1 and 2 of both rows are painted
  // and column 0 is not called.
  painter.paintCells(kGrid, {2, 0}, {6, 0, 17, 10}, kWindow,
                     [&](int col, int row, const Rect& rect, toolkit::DrawState state) {
                       // The painter gets the whole cell even where the dirty area cuts it: {5, 0,
                       // 10, 4} for cell (1, 0), though the paint starts at x = 6.
                       EXPECT_EQ(rect, cell(col, row));
                       calls.push_back(std::to_string(col) + "," + std::to_string(row) +
                                       (state.selected && state.focused ? " current" : ""));
                     });
  EXPECT_EQ(calls, (std::vector<std::string>{"1,0", "2,0 current", "1,1", "2,1"}));
}

// Random scenes painted over random dirty areas: the picture is always what
// painting every fill and every line would make, and every cell whose
// pixels changed is listed.
TEST_F(PainterTest, ThePictureIsWhatPaintingEverythingMakes) {
  // The fixed seed, with plain remainders instead of a library distribution, gives the same scenes
  // on every run, so a failing round can be repeated by its number.
  std::mt19937 random(20240611);
  const std::string letters = ".#w_deolhBr";
  // Both pictures start from the reset and are carried on from round to round, so a cell that the
  // painter wrongly takes as known still shows up rounds later.
  std::vector<std::uint32_t> expected = picture.pixels;
  for (int round = 0; round < 2000; ++round) {
    SCOPED_TRACE(round);
    Paint p{Scene(2, std::string(3, '.'))};
    for (std::string& row : p.scene) {
      for (char& letter : row) letter = letters[random() % letters.size()];
    }
    // About half the rounds paint a random part. Its width is 1 to 8 and its height 1 to 6, so it
    // may reach past the client area but is never empty. The values in braces are evaluated from
    // left to right, which keeps the draws in order.
    if (random() % 2 == 0) {
      const int left = static_cast<int>(random() % 17);
      const int top = static_cast<int>(random() % 10);
      p.dirty = {left, top, left + 1 + static_cast<int>(random() % 8),
                 top + 1 + static_cast<int>(random() % 6)};
    }
    const std::vector<std::uint32_t> before = expected;
    const Rect area = p.dirty.intersected(kClient);
    // This is the plain model to compare with: it writes each fill and each line inside the area,
    // skips nothing and remembers nothing about earlier rounds.
    for (const Rect& strip : {kGrid.rightStrip(), kGrid.bottomStrip()})
      Picture::paint(expected, strip.intersected(area), kWindow);
    for (int row = 0; row < 2; ++row) {
      for (int col = 0; col < 3; ++col) {
        const Rect part = cell(col, row).intersected(area);
        if (part.isEmpty()) continue;
        for (const CellFill& f : fillsOf(p.scene[row][col], cell(col, row)))
          Picture::paint(expected, f.rect.intersected(part), f.color.value_or(kWindow));
        // The lines go on after the fills, because fills may cover the whole cell with its lines.
        Picture::paint(expected, GridGeometry::bottomLine(cell(col, row)).intersected(part), kLine);
        Picture::paint(expected, GridGeometry::rightLine(cell(col, row)).intersected(part), kLine);
      }
    }
    // paintCells leaves the strips alone, so they need their own call to match the model.
    painter.paintStrips(kGrid, p.dirty, kWindow);
    paint(p);
    ASSERT_EQ(picture.pixels, expected);
    for (int y = 0; y < kClient.bottom; ++y) {
      for (int x = 0; x < kClient.right; ++x) {
        const Point pixel{x, y};
        if (before[Picture::at(pixel)] == expected[Picture::at(pixel)]) continue;
        // Strips are not cells and are not listed by the painter, so a changed pixel there is
        // passed over.
        if (!kGrid.cellsRect({0, 0}, {2, 1}).contains(pixel)) continue;  // the strips
        bool listed = false;
        // The insides are enough, though they leave out the lines: a line pixel has the line
        // colour after the reset and after each round, so it does not differ.
        for (const Rect& r : painter.changedInsides()) listed |= r.contains(pixel);
        // The check goes one way: each changed pixel must be listed, but a listed pixel need not
        // have changed.
        ASSERT_TRUE(listed) << "changed pixel " << x << "," << y << " is not listed";
      }
    }
  }
}

struct BandedCase {
  const char* name;
  std::vector<Rect> added;
  std::vector<Rect> banded;
};

void PrintTo(const BandedCase& c, std::ostream* os) { *os << c.name; }

class BandedTest : public ::testing::TestWithParam<BandedCase> {};

// Rectangles join when they have the same top and bottom and one starts where the other ends. A
// gap of one pixel, from 9 to 10, keeps them apart, and so does another row, even if the edges
// meet at x = 10.
TEST_P(BandedTest, AdjacentCellsOfARowJoin) {
  std::vector<Rect> rects;
  for (const Rect& r : GetParam().added) toolkit::addBanded(rects, r);
  EXPECT_EQ(rects, GetParam().banded);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BandedTest,
    ::testing::Values(BandedCase{"one", {{0, 0, 9, 19}}, {{0, 0, 9, 19}}},
                      BandedCase{"run of three",
                                 {{0, 0, 10, 20}, {10, 0, 20, 20}, {20, 0, 30, 20}},
                                 {{0, 0, 30, 20}}},
                      BandedCase{"gap keeps apart",
                                 {{0, 0, 9, 19}, {10, 0, 19, 19}},
                                 {{0, 0, 9, 19}, {10, 0, 19, 19}}},
                      BandedCase{"next row starts anew",
                                 {{780, 0, 800, 20}, {0, 20, 10, 40}, {10, 20, 20, 40}},
                                 {{780, 0, 800, 20}, {0, 20, 20, 40}}},
                      BandedCase{"same x next row does not join",
                                 {{0, 0, 10, 20}, {10, 20, 20, 40}},
                                 {{0, 0, 10, 20}, {10, 20, 20, 40}}}),
    caseName<BandedCase>);

}  // namespace
