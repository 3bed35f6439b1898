// The grid's frames reach the X server as solid fills cut from its picture:
// the fills must cover the changed region exactly, once, in the picture's
// colours, and a grid of cells must cost only a few fills per cell.
#include "solidfills.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "case_name.h"

namespace {

// Opaque, because pixel() on an RGB32 image reports alpha 0xFF and the fills' colours are compared
// with all 32 bits.
constexpr QRgb kLine = 0xFFC0C0C0U;

// Cells of 10 x 20 with their line on the right and at the bottom, as the
// window's grid draws them, each black or white at random.
QImage gridOfCells(int columns, int rows) {
  // 3 columns on the right and 2 rows at the bottom stay outside the cells and keep the light
  // grey; 8 x 4 cells give 83 x 82. The fixed seed gives the same picture at each call.
  QImage image(columns * 10 + 3, rows * 20 + 2, QImage::Format_RGB32);
  image.fill(0xFFF0F0F0U);
  std::mt19937 generator(7);
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < columns; ++col) {
      const QRect cell(col * 10, row * 20, 10, 20);
      const QRgb body = (generator() & 1U) != 0 ? 0xFF000000U : 0xFFFFFFFFU;
      for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
          image.setPixel(x, y, x == cell.right() || y == cell.bottom() ? kLine : body);
        }
      }
    }
  }
  return image;
}

// Four opaque greys, 0x00, 0x3F, 0x7E and 0xBD in each channel, drawn anew for each pixel, so long
// runs of one colour are rare.
QImage noise(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  std::mt19937 generator(11);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.setPixel(x, y, 0xFF000000U | (generator() % 4U) * 0x3F3F3FU);
    }
  }
  return image;
}

struct FillCase {
  std::string name;
  std::function<QImage()> image;
  QRegion region;
  int maxFillsPerCell;  // 0: no bound, for pictures not made of cells
};

// A bound of 3 fills per cell is enough for the body, the right line and the bottom line. The
// scattered region has 2 + 1 + 12 = 15 cells, so at most 45 fills.
const std::vector<FillCase> kFillCases = {
    {"one cell", [] { return gridOfCells(8, 4); }, QRegion(30, 20, 10, 20), 3},
    {"cells scattered over rows", [] { return gridOfCells(8, 4); },
     QRegion(0, 0, 20, 20) + QRegion(50, 0, 10, 20) + QRegion(10, 40, 60, 40), 3},
    {"the whole grid and the strips beside it", [] { return gridOfCells(8, 4); },
     QRegion(0, 0, 83, 82), 0},
    {"noise", [] { return noise(16, 12); }, QRegion(0, 0, 16, 12), 0},
    {"region reaching past the picture", [] { return noise(16, 12); },
     QRegion(10, 8, 20, 20) + QRegion(-5, -5, 8, 8), 0},
    {"one pixel", [] { return noise(16, 12); }, QRegion(3, 4, 1, 1), 0},
};

void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

class SolidFillsTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(SolidFillsTest, CoverTheRegionOnceInThePicturesColours) {
  const FillCase& c = GetParam();
  const QImage image = c.image();
  // Fills must stop at the picture's border: of the region reaching past the 16 x 12 noise, 6 x 4
  // and 3 x 3 pixels remain, 33 in all.
  const QRegion wanted = c.region & image.rect();
  std::vector<SolidFill> fills;
  appendSolidFills(image, c.region, fills);

  QRegion covered;
  long long area = 0;
  for (const SolidFill& fill : fills) {
    // An empty fill adds no area and no pixel, so the cover and colour checks would not notice it.
    ASSERT_FALSE(fill.rect.isEmpty());
    EXPECT_FALSE(covered.intersects(fill.rect))
        << "fills overlap at " << fill.rect.x() << ", " << fill.rect.y();
    covered += fill.rect;
    area += static_cast<long long>(fill.rect.width()) * fill.rect.height();
    for (int y = fill.rect.top(); y <= fill.rect.bottom(); ++y) {
      for (int x = fill.rect.left(); x <= fill.rect.right(); ++x) {
        ASSERT_EQ(image.pixel(x, y), fill.color) << "at " << x << ", " << y;
      }
    }
  }
  // QRegion's == compares how the rectangles are cut, not what they cover.
  EXPECT_TRUE(covered.xored(wanted).isEmpty()) << "fills miss part of the region or leave it";
  // A QRegion's rectangles do not overlap, so the sum is the exact pixel count.
  long long wantedArea = 0;
  for (const QRect& r : wanted) wantedArea += static_cast<long long>(r.width()) * r.height();
  EXPECT_EQ(area, wantedArea);
  if (c.maxFillsPerCell > 0) {
    // A cell is 10 x 20 = 200 pixels; the regions with a bound are made of whole cells, so the
    // division leaves no remainder.
    const long long cells = wantedArea / 200;
    EXPECT_LE(static_cast<long long>(fills.size()), cells * c.maxFillsPerCell);
  }
}

TEST_P(SolidFillsTest, PaintedBackTheyRebuildTheRegionAtAnyScale) {
  const FillCase& c = GetParam();
  const QImage image = c.image();
  std::vector<SolidFill> fills;
  appendSolidFills(image, c.region, fills);
  const QPoint offset(5, 3);
  for (const int scale : {1, 2, 3}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    // The offset is in target pixels and is not scaled; it leaves a margin at the left and top
    // alone.
    QImage target(image.size() * scale + QSize(offset.x(), offset.y()),
                  QImage::Format_ARGB32_Premultiplied);
    // A colour neither kind of picture contains, so a pixel painted outside the region shows.
    const QRgb untouched = 0xFF123456U;
    target.fill(untouched);
    paintSolidFills(target, fills, offset, scale);
    const QRegion wanted = c.region & image.rect();
    for (int y = 0; y < target.height(); ++y) {
      for (int x = 0; x < target.width(); ++x) {
        // Division rounds towards zero: at scale 2, x = 4 gives (4 - 5) / 2 = 0, a picture column,
        // hence the separate check against the offset.
        const QPoint source((x - offset.x()) / scale, (y - offset.y()) / scale);
        const bool inside = x >= offset.x() && y >= offset.y() && wanted.contains(source);
        ASSERT_EQ(target.pixel(x, y), inside ? image.pixel(source) : untouched)
            << "at " << x << ", " << y;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, SolidFillsTest, ::testing::ValuesIn(kFillCases),
                         caseName<FillCase>);

}  // namespace
