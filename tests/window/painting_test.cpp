// Painting the field: every pixel of the grid, and which cells get painted.
#include <QWindow>
#include <cstddef>
#include <ostream>
#include <random>
#include <vector>

#include "toolkit/intervaltimer.h"
#include "unitvorla.h"
#include "windowfixture.h"

namespace {

using window_layout::cellRect;
using window_layout::kCells;
using window_layout::kGrid;
using window_layout::kGridClient;

constexpr QRgb kBlack = 0x000000;
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kSilver = 0xC0C0C0;

QRgb rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

class PaintingTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    stopTimer();
  }

  // Checks every pixel of the grid's client area in image (grid
  // coordinates) against the field; returns the number of mismatching pixels.
  static int mismatches(const QImage& image, const Field& field) {
    const int width = window_layout::kCellSize.width();
    const int height = window_layout::kCellSize.height();
    int wrong = 0;
    const QRgb window = kWhite;
    for (int y = kGridClient.top(); y <= kGridClient.bottom(); ++y) {
      for (int x = kGridClient.left(); x <= kGridClient.right(); ++x) {
        const int cx = x - kCells.left();
        const int cy = y - kCells.top();
        QRgb expected = window;
        if (kCells.contains(x, y)) {
          if (cx % width == width - 1 || cy % height == height - 1) {
            expected = kSilver;
          } else {
            expected = field.at(cx / width, cy / height) ? kBlack : kWhite;
          }
        }
        if (rgb(image, x, y) != expected && ++wrong <= 5) {
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << rgb(image, x, y)
                        << ", expected " << expected;
        }
      }
    }
    return wrong;
  }
};

struct FieldCase {
  const char* name;
  Field field;
  bool repaint;  // set the field and repaint, rather than look at the first paint
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

const FieldCase kFieldCases[] = {
    {"fresh field is white with silver lines", Field{}, false},
    {"living cells are black in their top left nine by nineteen",
     Field::withLiving({{0, 0}, {79, 0}, {0, 23}, {79, 23}, {40, 12}, {41, 12}, {3, 17}}), true},
};

class FieldPainting : public PaintingTest, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(FieldPainting, EveryPixelOfTheGridShowsTheField) {
  const FieldCase& c = GetParam();
  // With the focus on the grid, where the current cell must look like any other.
  window().Spielfeld->setFocus();
  if (c.repaint) {
    setFieldA(c.field);
    window().Spielfeld->repaintNow();
  } else {
    settle();
  }
  EXPECT_EQ(mismatches(screen(), c.field), 0);
  EXPECT_EQ(mismatches(window().Spielfeld->grab().toImage(), c.field), 0);
}

INSTANTIATE_TEST_SUITE_P(Fields, FieldPainting, ::testing::ValuesIn(kFieldCases),
                         caseName<FieldCase>);

TEST_F(PaintingTest, EveryRepaintShowsTheFieldAsItIsNow) {
  // Unchanged cells may be skipped by the painting; changed ones never.
  std::mt19937 generator(42);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    const double density = 0.25 * (round % 3);  // all dead, sparse, dense
    const Field living = life::randomField(generator, density);
    setFieldA(living);
    window().Spielfeld->repaintNow();
    ASSERT_EQ(mismatches(screen(), living), 0);
  }
  // A partial repaint after the field changed everywhere shows the new
  // state exactly in the cells it touched.
  setFieldA({});
  window().Spielfeld->repaintNow();
  setFieldA(Field::withLiving({{5, 3}, {6, 3}, {7, 3}}));
  window().Spielfeld->update(cellRect(5, 3) | cellRect(6, 3));
  settle();
  EXPECT_EQ(fieldIn(screen()), Field::withLiving({{5, 3}, {6, 3}}));
}

TEST_F(PaintingTest, ChangingTheCellCountRepaintsEverythingAfresh) {
  // A grid of its own: the window's painter knows only the 80 x 24 field.
  DrawGrid grid;
  grid.setGeometry(kGrid);
  grid.setColCount(life::kColumns);
  grid.setRowCount(life::kRows);
  grid.setDefaultColWidth(window_layout::kCellSize.width());
  grid.setDefaultRowHeight(window_layout::kCellSize.height());
  QObject::connect(&grid, &DrawGrid::drawCell,
                   [&grid](int col, int row, const QRect& rect, DrawGrid::DrawState) {
                     grid.canvas()->setBrushColor(QColor((col + row) % 3 == 0 ? kBlack : kWhite));
                     grid.canvas()->fillRect(rect);
                   });
  Field living;
  for (int col = 0; col < life::kColumns; ++col) {
    for (int row = 0; row < life::kRows; ++row) living.set(col, row, (col + row) % 3 == 0);
  }
  EXPECT_EQ(mismatches(grid.grab().toImage(), living), 0);
  grid.setColCount(100);  // more cells than before
  (void)grid.grab();
  grid.setColCount(life::kColumns);
  EXPECT_EQ(mismatches(grid.grab().toImage(), living), 0);
}

TEST_F(PaintingTest, GridHasASunkenTwoPixelEdge) {
  const QImage image = window().Spielfeld->grab().toImage();
  const int right = kGrid.right();
  const int bottom = kGrid.bottom();
  EXPECT_EQ(rgb(image, 100, 0), 0xA0A0A0u);
  EXPECT_EQ(rgb(image, 0, 100), 0xA0A0A0u);
  EXPECT_EQ(rgb(image, 100, 1), 0x696969u);
  EXPECT_EQ(rgb(image, 1, 100), 0x696969u);
  EXPECT_EQ(rgb(image, 100, bottom), 0xFFFFFFu);
  EXPECT_EQ(rgb(image, right, 100), 0xFFFFFFu);
  EXPECT_EQ(rgb(image, 100, bottom - 1), 0xE3E3E3u);
  EXPECT_EQ(rgb(image, right - 1, 100), 0xE3E3E3u);

  // Every pixel of both rings: the bottom and right lines run to the corners
  // over the top and left ones.
  const auto expected = [&](int x, int y) -> QRgb {
    if (x == right || y == bottom) return 0xFFFFFF;
    if (x == 0 || y == 0) return 0xA0A0A0;
    if (x == right - 1 || y == bottom - 1) return 0xE3E3E3;
    return 0x696969;
  };
  int wrong = 0;
  for (int y = 0; y <= bottom; ++y) {
    for (int x = 0; x <= right; ++x) {
      if (kGridClient.contains(x, y)) continue;
      if (rgb(image, x, y) != expected(x, y) && ++wrong <= 5) {
        ADD_FAILURE() << "edge pixel " << x << "," << y << " is " << std::hex << rgb(image, x, y)
                      << ", expected " << expected(x, y);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(PaintingTest, RepaintNowPaintsEveryCellInsideTheCall) {
  std::vector<std::pair<Cell, QRect>> calls;
  QObject::connect(window().Spielfeld, &DrawGrid::drawCell,
                   [&](int col, int row, const QRect& rect, DrawGrid::DrawState) {
                     calls.push_back({{col, row}, rect});
                   });
  window().Spielfeld->repaintNow();
  ASSERT_EQ(calls.size(), static_cast<std::size_t>(life::kCells));
  for (int i = 0; i < life::kCells; ++i) {
    const Cell cell{i % life::kColumns, i / life::kColumns};
    ASSERT_EQ(calls[i].first, cell) << "row by row, each from the left";
    // The painter gets the cell in the grid's client coordinates.
    ASSERT_EQ(calls[i].second, cellRect(cell.col, cell.row).translated(-kGridClient.topLeft()));
  }
}

TEST_F(PaintingTest, OnlyCellsTouchingTheDirtyAreaArePainted) {
  settle();
  Field painted;
  QObject::connect(
      window().Spielfeld, &DrawGrid::drawCell,
      [&](int col, int row, const QRect&, DrawGrid::DrawState) { painted.set(col, row, true); });
  // The right half of column 5 and the left half of column 6, in row 3.
  const QRect cell = cellRect(5, 3);
  window().Spielfeld->update(QRect(cell.center().x() + 1, cell.top() + 5, cell.width(), 5));
  settle();
  EXPECT_EQ(painted, Field::withLiving({{5, 3}, {6, 3}}));
}

TEST_F(PaintingTest, RepaintNowDoesNothingWhileHidden) {
  int calls = 0;
  QObject::connect(window().Spielfeld, &DrawGrid::drawCell,
                   [&](int, int, const QRect&, DrawGrid::DrawState) { ++calls; });
  window().hide();
  window().Spielfeld->repaintNow();
  EXPECT_EQ(calls, 0);
}

}  // namespace
