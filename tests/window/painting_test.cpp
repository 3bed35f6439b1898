// Painting the field: every pixel of the grid, and which cells get painted.
#include <QWindow>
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

}  // namespace
