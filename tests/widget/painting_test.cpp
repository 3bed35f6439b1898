// Painting the field: every pixel of the grid, which cells get painted, and
// what a repaint puts on the screen.
#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

#include "intervaltimer.h"
#include "unitvorla.h"
#include "windowfixture.h"

namespace {

using window_layout::cellRect;
using window_layout::kGrid;
using window_layout::kGridClient;

constexpr QRgb kBlack = 0x000000;
constexpr QRgb kWhite = 0xFFFFFF;

QRgb rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// Has grid call observe for each cell it paints, before its own painter.
void alsoOnDrawCell(DrawGrid* grid, const DrawGrid::CellPainter& observe) {
  grid->setOnDrawCell([observe, painter = grid->onDrawCell()](
                          int col, int row, const toolkit::Rect& rect, DrawGrid::DrawState state) {
    observe(col, row, rect, state);
    if (painter) painter(col, row, rect, state);
  });
}

class PaintingTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    stopTimer();
  }

  // A grid of its own with the window grid's place, cells and cell size.
  static void shapeLikeTheWindowsGrid(DrawGrid& grid) {
    grid.setGeometry(kGrid);
    grid.setColCount(life::kColumns);
    grid.setRowCount(life::kRows);
    grid.setDefaultColWidth(window_layout::kCellSize.width());
    grid.setDefaultRowHeight(window_layout::kCellSize.height());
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
  EXPECT_TRUE(gridShows(screen(), c.field));
  EXPECT_TRUE(gridShows(window().Spielfeld->grab().toImage(), c.field));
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
    ASSERT_TRUE(gridShows(screen(), living));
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
  shapeLikeTheWindowsGrid(grid);
  grid.setOnDrawCell([&grid](int col, int row, const toolkit::Rect& rect, DrawGrid::DrawState) {
    grid.canvas()->setBrushColor(toolkit::Color{(col + row) % 3 == 0 ? kBlack : kWhite});
    grid.canvas()->fillRect(rect);
  });
  Field living;
  for (int col = 0; col < life::kColumns; ++col) {
    for (int row = 0; row < life::kRows; ++row) living.set(col, row, (col + row) % 3 == 0);
  }
  EXPECT_TRUE(gridShows(grid.grab().toImage(), living));
  grid.setColCount(100);  // more cells than before
  (void)grid.grab();
  grid.setColCount(life::kColumns);
  EXPECT_TRUE(gridShows(grid.grab().toImage(), living));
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
  std::vector<std::pair<Cell, toolkit::Rect>> calls;
  alsoOnDrawCell(window().Spielfeld,
                 [&](int col, int row, const toolkit::Rect& rect, DrawGrid::DrawState) {
                   calls.push_back({{col, row}, rect});
                 });
  window().Spielfeld->repaintNow();
  ASSERT_EQ(calls.size(), static_cast<std::size_t>(life::kCells));
  for (int i = 0; i < life::kCells; ++i) {
    const Cell cell{i % life::kColumns, i / life::kColumns};
    ASSERT_EQ(calls[i].first, cell) << "row by row, each from the left";
    // The painter gets the cell in the grid's client coordinates.
    const QRect expected = cellRect(cell.col, cell.row).translated(-kGridClient.topLeft());
    ASSERT_EQ(calls[i].second, (toolkit::Rect{expected.left(), expected.top(), expected.right() + 1,
                                              expected.bottom() + 1}));
  }
}

TEST_F(PaintingTest, OnlyCellsTouchingTheDirtyAreaArePainted) {
  settle();
  Field painted;
  alsoOnDrawCell(window().Spielfeld, [&](int col, int row, const toolkit::Rect&,
                                         DrawGrid::DrawState) { painted.set(col, row, true); });
  // The right half of column 5 and the left half of column 6, in row 3.
  const QRect cell = cellRect(5, 3);
  window().Spielfeld->update(QRect(cell.center().x() + 1, cell.top() + 5, cell.width(), 5));
  settle();
  EXPECT_EQ(painted, Field::withLiving({{5, 3}, {6, 3}}));
}

TEST_F(PaintingTest, RepaintNowDoesNothingWhileHidden) {
  int calls = 0;
  alsoOnDrawCell(window().Spielfeld,
                 [&](int, int, const toolkit::Rect&, DrawGrid::DrawState) { ++calls; });
  window().hide();
  window().Spielfeld->repaintNow();
  EXPECT_EQ(calls, 0);
}

// Before its first expose a grid is not on the screen: repaintNow leaves it
// to the expose, which paints every cell.
TEST_F(PaintingTest, RepaintNowBeforeTheFirstExposeLeavesTheCellsToIt) {
  DrawGrid grid;
  shapeLikeTheWindowsGrid(grid);
  int calls = 0;
  grid.setOnDrawCell([&](int col, int row, const toolkit::Rect& rect, DrawGrid::DrawState) {
    ++calls;
    grid.canvas()->setBrushColor(toolkit::Color{col == row ? kBlack : kWhite});
    grid.canvas()->fillRect(rect);
  });
  grid.show();
  grid.repaintNow();
  EXPECT_EQ(calls, 0);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  EXPECT_EQ(calls, life::kCells);
  Field diagonal;
  for (int i = 0; i < life::kRows; ++i) diagonal.set(i, i, true);
  EXPECT_TRUE(gridShows(grid.screen()->grabWindow(grid.winId()).toImage(), diagonal));
}

// Records the paint events of every widget: the grid's regions (widget
// coordinates) and how many paint events the other widgets got.
class PaintRecorder : public QObject {
 public:
  explicit PaintRecorder(const QWidget* grid) : m_grid(grid) {
    QApplication::instance()->installEventFilter(this);
  }
  ~PaintRecorder() override { QApplication::instance()->removeEventFilter(this); }
  Q_DISABLE_COPY_MOVE(PaintRecorder)

  std::vector<QRegion> gridPaints;
  int otherPaints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      if (watched == m_grid) {
        gridPaints.push_back(static_cast<QPaintEvent*>(event)->region());
      } else {
        ++otherPaints;
      }
    }
    return false;
  }

 private:
  const QWidget* m_grid;
};

Field soup(std::uint32_t seed) {
  std::mt19937 generator(seed);
  return life::randomField(generator, 0.5);
}

Field everyCellLiving() {
  Field field;
  for (int col = 0; col < life::kColumns; ++col)
    for (int row = 0; row < life::kRows; ++row) field.set(col, row, true);
  return field;
}

struct RepaintCase {
  const char* name;
  Field before;  // shown on the screen
  Field after;   // the field when repaintNow runs
};

void PrintTo(const RepaintCase& c, std::ostream* os) { *os << c.name; }

const RepaintCase kRepaintCases[] = {
    {"empty field unchanged", {}, {}},
    {"soup unchanged", soup(1), soup(1)},
    {"one cell born", {}, Field::withLiving({{5, 3}})},
    {"one cell dies", Field::withLiving({{5, 3}, {40, 12}}), Field::withLiving({{40, 12}})},
    {"cells in the four corners", Field::withLiving({{0, 0}}),
     Field::withLiving({{79, 0}, {0, 23}, {79, 23}})},
    {"a row of neighbours", Field::withLiving({{10, 7}, {11, 7}}),
     Field::withLiving({{12, 7}, {13, 7}, {14, 7}, {15, 7}})},
    {"blinker turns", kBlinker, kBlinkerTurned},
    {"one soup to another", soup(2), soup(3)},
    {"every cell changes", {}, everyCellLiving()},
};

class RepaintNowTest : public PaintingTest, public ::testing::WithParamInterface<RepaintCase> {};

// A repaint paints every cell but sends to the screen only the cells whose
// pixels changed, and those exactly as the field shows them now.
TEST_P(RepaintNowTest, SendsExactlyTheChangedCells) {
  const RepaintCase& c = GetParam();
  DrawGrid* grid = window().Spielfeld;
  setFieldA(c.before);
  grid->repaintNow();
  settle();
  ASSERT_TRUE(gridShows(screen(), c.before));

  QRegion expected;
  for (int col = 0; col < life::kColumns; ++col) {
    for (int row = 0; row < life::kRows; ++row) {
      if (c.before.at(col, row) != c.after.at(col, row)) expected += cellRect(col, row);
    }
  }
  setFieldA(c.after);
  int cellsPainted = 0;
  alsoOnDrawCell(grid,
                 [&](int, int, const toolkit::Rect&, DrawGrid::DrawState) { ++cellsPainted; });
  PaintRecorder recorder(grid);
  grid->repaintNow();
  EXPECT_EQ(cellsPainted, life::kCells);
  if (expected.isEmpty()) {
    EXPECT_TRUE(recorder.gridPaints.empty()) << "nothing changed, nothing is painted";
  } else {
    ASSERT_EQ(recorder.gridPaints.size(), 1u) << "one paint, inside the call";
    const QRegion sent = recorder.gridPaints.front();
    EXPECT_TRUE((sent ^ expected).isEmpty())
        << "sent " << sent.rectCount() << " rectangles bounded by " << sent.boundingRect().x()
        << "," << sent.boundingRect().y() << " " << sent.boundingRect().width() << "x"
        << sent.boundingRect().height();
  }
  EXPECT_TRUE(gridShows(screen(), c.after));
  settle();
  EXPECT_EQ(recorder.gridPaints.size(), expected.isEmpty() ? 0u : 1u) << "and nothing later";
  EXPECT_EQ(recorder.otherPaints, 0);
  EXPECT_TRUE(gridShows(screen(), c.after));
}

// Cells painted in parts are painted whole by the next repaint; where that
// leaves their pixels as they were, nothing goes to the screen.
TEST_F(PaintingTest, CellsRepaintedWholeWithTheirOldPixelsAreNotSent) {
  DrawGrid* grid = window().Spielfeld;
  const Field living = Field::withLiving({{5, 3}, {40, 12}});
  setFieldA(living);
  grid->repaintNow();
  settle();
  // The right half of cell (5, 3) and the left half of (6, 3); then a
  // square across the corners of (39, 11), (40, 11), (39, 12) and (40, 12).
  const QRect half = cellRect(5, 3);
  grid->update(QRect(half.center().x() + 1, half.top() + 5, half.width(), 5));
  settle();
  grid->update(QRect(cellRect(40, 12).topLeft() - QPoint(5, 5), QSize(10, 10)));
  settle();
  PaintRecorder recorder(grid);
  grid->repaintNow();
  settle();
  EXPECT_TRUE(recorder.gridPaints.empty());
  EXPECT_TRUE(gridShows(screen(), living));
}

// What counts is the pixels, not the fills: a cell painter that draws a
// white cell with one black dot where the cell's entry in dots says.
TEST_F(PaintingTest, CellsWhoseDetailMovesAreSentAndNoOthers) {
  DrawGrid grid;
  shapeLikeTheWindowsGrid(grid);
  struct Dot {
    Cell cell;
    QPoint at;  // in the cell
  };
  std::vector<Dot> dots = {{{3, 2}, {0, 0}}, {{4, 2}, {8, 18}}, {{60, 20}, {4, 9}}};
  grid.setOnDrawCell([&](int col, int row, const toolkit::Rect& rect, DrawGrid::DrawState) {
    grid.canvas()->setBrushColor(toolkit::Color{kWhite});
    grid.canvas()->fillRect(rect);
    for (const Dot& dot : dots) {
      if (dot.cell != Cell{col, row}) continue;
      grid.canvas()->setBrushColor(toolkit::Color{kBlack});
      grid.canvas()->fillRect(
          toolkit::Rect::withSize(rect.left + dot.at.x(), rect.top + dot.at.y(), 1, 1));
    }
  });
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  grid.repaintNow();
  settle();

  PaintRecorder recorder(&grid);
  grid.repaintNow();  // every dotted cell painted afresh the same
  EXPECT_TRUE(recorder.gridPaints.empty());
  dots[0].at = {8, 0};   // along the cell's top line
  dots[1].at = {8, 17};  // up by one pixel
  grid.repaintNow();
  ASSERT_EQ(recorder.gridPaints.size(), 1u);
  const QRegion expected = QRegion(cellRect(3, 2)) | cellRect(4, 2);
  EXPECT_TRUE((recorder.gridPaints.front() ^ expected).isEmpty());

  const QImage shown = grid.screen()->grabWindow(grid.winId()).toImage();
  for (const Dot& dot : dots) {
    const QPoint at = cellRect(dot.cell.col, dot.cell.row).topLeft() + dot.at;
    EXPECT_EQ(rgb(shown, at.x(), at.y()), kBlack) << dot.cell;
    const int beside = dot.at.x() == 0 ? at.x() + 1 : at.x() - 1;
    EXPECT_EQ(rgb(shown, beside, at.y()), kWhite) << dot.cell;
  }
  EXPECT_EQ(rgb(shown, cellRect(3, 2).left(), cellRect(3, 2).top()), kWhite)
      << "where the first dot was";
  EXPECT_EQ(rgb(shown, cellRect(4, 2).left() + 8, cellRect(4, 2).top() + 18), kWhite)
      << "where the second dot was";
}

INSTANTIATE_TEST_SUITE_P(Fields, RepaintNowTest, ::testing::ValuesIn(kRepaintCases),
                         caseName<RepaintCase>);

}  // namespace
