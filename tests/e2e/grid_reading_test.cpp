// The screen reader every end-to-end check relies on, against grids painted
// here at scale 1 and 2: it must give back the field, and must refuse a
// picture with a single wrong pixel.
#include <QColor>
#include <QImage>
#include <QPainter>

#include <string>

#include "harness.h"

namespace vorla_e2e {
namespace {

// The grid's client area as the window paints it, inside a screenshot that
// reaches `margin` pixels beyond it: cells of 10 x 20 logical pixels, the
// last column and row of each silver, white strips right of and below.
Screenshot paintedGrid(const ScreenLayout& layout, const Field& field, int margin = 3) {
  const QRect grid = layout.gridClientRect();
  Screenshot shot;
  shot.area = grid.adjusted(-margin, -margin, margin, margin);
  shot.image = QImage(shot.area.size(), QImage::Format_RGB32);
  shot.image.fill(QColor(0xF0, 0xF0, 0xF0));
  QPainter painter(&shot.image);
  painter.translate(grid.topLeft() - shot.area.topLeft());
  painter.fillRect(QRect(QPoint(0, 0), grid.size()), QColor(kWhite));
  const int k = layout.scale();
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      painter.fillRect(10 * k * c, 20 * k * r, 10 * k, 20 * k, QColor(kSilver));
      painter.fillRect(10 * k * c, 20 * k * r, 9 * k, 19 * k,
                       QColor(field.at(c, r) ? kBlack : kWhite));
    }
  }
  return shot;
}

// Sets one pixel, given in device pixels of the grid's client area.
void setPixel(Screenshot& shot, const ScreenLayout& layout, QPoint inGrid, std::uint32_t rgb) {
  const QPoint p = layout.gridClientRect().topLeft() + inGrid - shot.area.topLeft();
  shot.image.setPixel(p, 0xFF000000u | rgb);
}

const Field kPattern = Field::withLiving(
    {{0, 0}, {79, 23}, {79, 0}, {0, 23}, {5, 3}, {41, 12}, {78, 21}, {79, 22}, {77, 23}});

class GridReadingTest : public ::testing::TestWithParam<int> {};

TEST_P(GridReadingTest, GivesBackThePaintedField) {
  const ScreenLayout layout(GetParam());
  for (const Field& field : {Field{}, kPattern}) {
    const GridReading r = readGrid(paintedGrid(layout, field), layout);
    ASSERT_TRUE(r.field.has_value()) << r.problem;
    EXPECT_EQ(*r.field, field) << describeDifference(field, *r.field);
  }
  EXPECT_FALSE(readGrid(Screenshot{}, layout).field.has_value()) << "a failed grab";
}

TEST_P(GridReadingTest, RefusesAPictureWithOneWrongPixel) {
  const int k = GetParam();
  const ScreenLayout layout(k);
  // Cell (5, 3) is living, (6, 3) dead; x0, y0 is the top-left of (6, 3).
  const int x0 = 60 * k;
  const int y0 = 60 * k;
  struct Fault {
    const char* what = "";
    QPoint at;  // device pixels of the grid's client area
    std::uint32_t rgb = 0;
    const char* problem = "";
  };
  const Fault faults[] = {
      {"grey body", {x0, y0}, 0x808080, "neither black nor white"},
      {"last body pixel", {x0 + 9 * k - 1, y0 + 19 * k - 1}, kBlack, "not of one colour"},
      {"living body pixel", {x0 - 10 * k + 1, y0 + 1}, kWhite, "not of one colour"},
      {"first column of the right line", {x0 + 9 * k, y0}, kWhite, "no silver right line"},
      {"last column of the right line", {x0 + 10 * k - 1, y0 + 3}, kBlack, "no silver right line"},
      {"first row of the bottom line", {x0 + 2, y0 + 19 * k}, kWhite, "no silver bottom line"},
      {"last row of the bottom line", {x0, y0 + 20 * k - 1}, kBlack, "no silver bottom line"},
      {"strip right of the cells", {805 * k - 1, 0}, kSilver, "strip right of the cells"},
      {"strip below the cells", {0, 484 * k - 1}, kBlack, "strip below the cells"},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    Screenshot shot = paintedGrid(layout, kPattern);
    setPixel(shot, layout, f.at, f.rgb);
    const GridReading r = readGrid(shot, layout);
    EXPECT_FALSE(r.field.has_value());
    EXPECT_NE(r.problem.find(f.problem), std::string::npos) << r.problem;
  }
}

TEST_P(GridReadingTest, RefusesAScreenshotThatMissesPartOfTheGrid) {
  const ScreenLayout layout(GetParam());
  Screenshot shot = paintedGrid(layout, kPattern, 0);
  shot.area.translate(1, 0);
  EXPECT_FALSE(readGrid(shot, layout).field.has_value());
}

INSTANTIATE_TEST_SUITE_P(Scales, GridReadingTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return "Scale" + std::to_string(i.param);
                         });

}  // namespace
}  // namespace vorla_e2e
