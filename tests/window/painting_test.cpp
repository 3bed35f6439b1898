// Painting the field: every pixel of the grid, which cells get painted, and
// what a repaint puts on the screen.
#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <map>
#include <ostream>
#include <random>
#include <vector>

#include "toolkit/intervaltimer.h"
#include "unitvorla.h"
#include "windowfixture.h"

namespace {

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

  // Checks every pixel of the grid in image (grid coordinates) against the
  // living cells; returns the number of mismatching pixels.
  static int mismatches(const QImage& image, const Cells& living) {
    int wrong = 0;
    const QRgb window = kWhite;
    for (int y = 2; y < 486; ++y) {
      for (int x = 2; x < 807; ++x) {
        const int cx = x - 2;
        const int cy = y - 2;
        QRgb expected = window;
        if (cx < 800 && cy < 480) {
          if (cx % 10 == 9 || cy % 20 == 19) {
            expected = kSilver;
          } else {
            expected = living.contains({cx / 10, cy / 20}) ? kBlack : kWhite;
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

TEST_F(PaintingTest, FreshFieldIsWhiteWithSilverLines) {
  window().Spielfeld->setFocus();
  settle();
  EXPECT_EQ(mismatches(window().Spielfeld->grab().toImage(), {}), 0);
  EXPECT_EQ(mismatches(screen(), {}), 0);
}

TEST_F(PaintingTest, LivingCellsAreBlackInTheirTopLeftNineByNineteen) {
  const Cells living = {{0, 0}, {79, 0}, {0, 23}, {79, 23}, {40, 12}, {41, 12}, {3, 17}};
  setLiving(living);
  window().Spielfeld->setFocus();  // the current cell looks like any other
  window().Spielfeld->repaintNow();
  EXPECT_EQ(mismatches(screen(), living), 0);
  EXPECT_EQ(mismatches(window().Spielfeld->grab().toImage(), living), 0);
}

TEST_F(PaintingTest, EveryRepaintShowsTheFieldAsItIsNow) {
  // Unchanged cells may be skipped by the painting; changed ones never.
  std::mt19937 generator(42);
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    Cells living;
    const unsigned density = round % 3;  // all dead, sparse, dense
    for (int col = 0; col < 80; ++col) {
      for (int row = 0; row < 24; ++row) {
        if (generator() % 4 < density) living.insert({col, row});
      }
    }
    setLiving(living);
    window().Spielfeld->repaintNow();
    ASSERT_EQ(mismatches(screen(), living), 0);
  }
  // A partial repaint after the field changed everywhere shows the new
  // state exactly in the cells it touched.
  setLiving({});
  window().Spielfeld->repaintNow();
  setLiving({{5, 3}, {6, 3}, {7, 3}});
  window().Spielfeld->update(QRect(2 + 50, 2 + 60, 20, 20));
  settle();
  const Cells shown = cellsIn(screen());
  EXPECT_EQ(shown, (Cells{{5, 3}, {6, 3}}));
}

TEST_F(PaintingTest, ChangingTheCellCountRepaintsEverythingAfresh) {
  // A grid of its own: the window's painter knows only the 80 x 24 field.
  DrawGrid grid;
  grid.setGeometry(0, 0, 809, 488);
  grid.setColCount(80);
  grid.setRowCount(24);
  grid.setDefaultColWidth(10);
  grid.setDefaultRowHeight(20);
  QObject::connect(&grid, &DrawGrid::drawCell,
                   [&grid](int col, int row, const QRect& rect, DrawGrid::DrawState) {
                     grid.canvas()->setBrushColor(QColor((col + row) % 3 == 0 ? kBlack : kWhite));
                     grid.canvas()->fillRect(rect);
                   });
  Cells living;
  for (int col = 0; col < 80; ++col) {
    for (int row = 0; row < 24; ++row) {
      if ((col + row) % 3 == 0) living.insert({col, row});
    }
  }
  EXPECT_EQ(mismatches(grid.grab().toImage(), living), 0);
  grid.setColCount(100);  // more cells than before
  (void)grid.grab();
  grid.setColCount(80);
  EXPECT_EQ(mismatches(grid.grab().toImage(), living), 0);
}

TEST_F(PaintingTest, GridHasASunkenTwoPixelEdge) {
  const QImage image = window().Spielfeld->grab().toImage();
  EXPECT_EQ(rgb(image, 100, 0), 0xA0A0A0u);
  EXPECT_EQ(rgb(image, 0, 100), 0xA0A0A0u);
  EXPECT_EQ(rgb(image, 100, 1), 0x696969u);
  EXPECT_EQ(rgb(image, 1, 100), 0x696969u);
  EXPECT_EQ(rgb(image, 100, 487), 0xFFFFFFu);
  EXPECT_EQ(rgb(image, 808, 100), 0xFFFFFFu);
  EXPECT_EQ(rgb(image, 100, 486), 0xE3E3E3u);
  EXPECT_EQ(rgb(image, 807, 100), 0xE3E3E3u);
}

TEST_F(PaintingTest, RepaintNowPaintsEveryCellInsideTheCall) {
  std::vector<std::pair<Cell, QRect>> calls;
  QObject::connect(window().Spielfeld, &DrawGrid::drawCell,
                   [&](int col, int row, const QRect& rect, DrawGrid::DrawState) {
                     calls.push_back({{col, row}, rect});
                   });
  window().Spielfeld->repaintNow();
  ASSERT_EQ(calls.size(), 1920u);
  for (int i = 0; i < 1920; ++i) {
    const int col = i % 80;
    const int row = i / 80;
    ASSERT_EQ(calls[i].first, Cell(col, row)) << "row by row, each from the left";
    ASSERT_EQ(calls[i].second, QRect(10 * col, 20 * row, 10, 20));
  }
}

TEST_F(PaintingTest, OnlyCellsTouchingTheDirtyAreaArePainted) {
  settle();
  Cells painted;
  QObject::connect(window().Spielfeld, &DrawGrid::drawCell,
                   [&](int col, int row, const QRect&, DrawGrid::DrawState) {
                     painted.insert({col, row});
                   });
  // Grid pixels 2 + 10*5 + 5 .. + 10 wide: halves of columns 5 and 6, row 3.
  window().Spielfeld->update(QRect(57, 2 + 60 + 5, 10, 5));
  settle();
  EXPECT_EQ(painted, (Cells{{5, 3}, {6, 3}}));
}

TEST_F(PaintingTest, RepaintNowDoesNothingWhileHidden) {
  int calls = 0;
  QObject::connect(window().Spielfeld, &DrawGrid::drawCell,
                   [&](int, int, const QRect&, DrawGrid::DrawState) { ++calls; });
  window().hide();
  window().Spielfeld->repaintNow();
  EXPECT_EQ(calls, 0);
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

Cells randomCells(unsigned seed) {
  std::mt19937 generator(seed);
  Cells cells;
  for (int col = 0; col < 80; ++col) {
    for (int row = 0; row < 24; ++row) {
      if (generator() % 2 == 1) cells.insert({col, row});
    }
  }
  return cells;
}

Cells allCells() {
  Cells cells;
  for (int col = 0; col < 80; ++col)
    for (int row = 0; row < 24; ++row) cells.insert({col, row});
  return cells;
}

struct RepaintCase {
  const char* name;
  Cells before;  // shown on the screen
  Cells after;   // the field when repaintNow runs
};

void PrintTo(const RepaintCase& c, std::ostream* os) { *os << c.name; }

const RepaintCase kRepaintCases[] = {
    {"empty field unchanged", {}, {}},
    {"soup unchanged", randomCells(1), randomCells(1)},
    {"one cell born", {}, {{5, 3}}},
    {"one cell dies", {{5, 3}, {40, 12}}, {{40, 12}}},
    {"cells in the four corners", {{0, 0}}, {{79, 0}, {0, 23}, {79, 23}}},
    {"a row of neighbours", {{10, 7}, {11, 7}}, {{12, 7}, {13, 7}, {14, 7}, {15, 7}}},
    {"blinker turns", {{10, 5}, {11, 5}, {12, 5}}, {{11, 4}, {11, 5}, {11, 6}}},
    {"one soup to another", randomCells(2), randomCells(3)},
    {"every cell changes", {}, allCells()},
};

class RepaintNowTest : public PaintingTest, public ::testing::WithParamInterface<RepaintCase> {};

// A repaint paints every cell but sends to the screen only the cells whose
// pixels changed, and those exactly as the field shows them now.
TEST_P(RepaintNowTest, SendsExactlyTheChangedCells) {
  const RepaintCase& c = GetParam();
  DrawGrid* grid = window().Spielfeld;
  setLiving(c.before);
  grid->repaintNow();
  settle();
  ASSERT_EQ(mismatches(screen(), c.before), 0);

  QRegion expected;
  for (int col = 0; col < 80; ++col) {
    for (int row = 0; row < 24; ++row) {
      if (c.before.contains({col, row}) != c.after.contains({col, row}))
        expected += QRect(2 + 10 * col, 2 + 20 * row, 10, 20);
    }
  }
  setLiving(c.after);
  int cellsPainted = 0;
  QObject::connect(grid, &DrawGrid::drawCell,
                   [&](int, int, const QRect&, DrawGrid::DrawState) { ++cellsPainted; });
  PaintRecorder recorder(grid);
  grid->repaintNow();
  EXPECT_EQ(cellsPainted, 1920);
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
  EXPECT_EQ(mismatches(screen(), c.after), 0);
  settle();
  EXPECT_EQ(recorder.gridPaints.size(), expected.isEmpty() ? 0u : 1u) << "and nothing later";
  EXPECT_EQ(recorder.otherPaints, 0);
  EXPECT_EQ(mismatches(screen(), c.after), 0);
}

// Cells painted in parts are painted whole by the next repaint; where that
// leaves their pixels as they were, nothing goes to the screen.
TEST_F(PaintingTest, CellsRepaintedWholeWithTheirOldPixelsAreNotSent) {
  DrawGrid* grid = window().Spielfeld;
  const Cells living = {{5, 3}, {40, 12}};
  setLiving(living);
  grid->repaintNow();
  settle();
  // Halves of cells (5, 3) and (6, 3), then a rectangle across four cells.
  grid->update(QRect(57, 2 + 60 + 5, 10, 5));
  settle();
  grid->update(QRect(2 + 395, 2 + 235, 10, 10));
  settle();
  PaintRecorder recorder(grid);
  grid->repaintNow();
  settle();
  EXPECT_TRUE(recorder.gridPaints.empty());
  EXPECT_EQ(mismatches(screen(), living), 0);
}

// What counts is the pixels, not the fills: a cell painter that draws a
// white cell with one black dot, wherever dots[cell] says.
TEST_F(PaintingTest, CellsWhoseDetailMovesAreSentAndNoOthers) {
  DrawGrid grid;
  grid.setGeometry(0, 0, 809, 488);
  grid.setColCount(80);
  grid.setRowCount(24);
  grid.setDefaultColWidth(10);
  grid.setDefaultRowHeight(20);
  std::map<Cell, QPoint> dots = {{{3, 2}, {0, 0}}, {{4, 2}, {8, 18}}, {{60, 20}, {4, 9}}};
  QObject::connect(&grid, &DrawGrid::drawCell,
                   [&](int col, int row, const QRect& rect, DrawGrid::DrawState) {
                     grid.canvas()->setBrushColor(QColor(kWhite));
                     grid.canvas()->fillRect(rect);
                     const auto dot = dots.find({col, row});
                     if (dot == dots.end()) return;
                     grid.canvas()->setBrushColor(QColor(kBlack));
                     grid.canvas()->fillRect(QRect(rect.topLeft() + dot->second, QSize(1, 1)));
                   });
  grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
  grid.repaintNow();
  settle();

  PaintRecorder recorder(&grid);
  grid.repaintNow();  // every dotted cell painted afresh the same
  EXPECT_TRUE(recorder.gridPaints.empty());
  dots[{3, 2}] = {8, 0};   // the dot moves along the cell's top line
  dots[{4, 2}] = {8, 17};  // and up by one pixel
  grid.repaintNow();
  ASSERT_EQ(recorder.gridPaints.size(), 1u);
  const QRegion expected = QRect(2 + 30, 2 + 40, 20, 20);
  EXPECT_TRUE((recorder.gridPaints.front() ^ expected).isEmpty());

  const QImage shown = grid.screen()->grabWindow(grid.winId()).toImage();
  for (const auto& [cell, dot] : dots) {
    const QPoint at = QPoint(2 + 10 * cell.first, 2 + 20 * cell.second) + dot;
    EXPECT_EQ(rgb(shown, at.x(), at.y()), kBlack) << cell.first << "," << cell.second;
    EXPECT_EQ(rgb(shown, at.x() - 1 + (dot.x() == 0 ? 2 : 0), at.y()), kWhite);
  }
  EXPECT_EQ(rgb(shown, 2 + 30, 2 + 40), kWhite) << "where the dot was";
  EXPECT_EQ(rgb(shown, 2 + 48, 2 + 58), kWhite) << "where the other dot was";
}

INSTANTIATE_TEST_SUITE_P(Fields, RepaintNowTest, ::testing::ValuesIn(kRepaintCases),
                         caseName<RepaintCase>);

}  // namespace
