// The grid's frames reach the X server as solid fills cut from its picture,
// and the window's backing store as a scaled copy: the fills must cover the
// changed region exactly, once, in the picture's colours, a grid of cells
// must cost only a few fills per cell, and the copy must put each pixel on
// scale x scale pixels of the region and nowhere else.
#include "toolkit/solidfills.h"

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

constexpr QRgb kLine = 0xFFC0C0C0U;
constexpr QRgb kForeign = 0xFF123456U;  // in none of the pictures

// Cells of 10 x 20 with their line on the right and at the bottom, as the
// window's grid draws them, each black or white at random.
QImage gridOfCells(int columns, int rows) {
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

// The fills cover exactly `cover`, each pixel once, in image's colours.
::testing::AssertionResult coverExactly(const std::vector<SolidFill>& fills, const QImage& image,
                                        const QRegion& cover) {
  QRegion covered;
  long long area = 0;
  for (const SolidFill& fill : fills) {
    if (fill.rect.isEmpty()) return ::testing::AssertionFailure() << "an empty fill";
    if (covered.intersects(fill.rect)) {
      return ::testing::AssertionFailure()
             << "fills overlap at " << fill.rect.x() << ", " << fill.rect.y();
    }
    covered += fill.rect;
    area += static_cast<long long>(fill.rect.width()) * fill.rect.height();
    for (int y = fill.rect.top(); y <= fill.rect.bottom(); ++y) {
      for (int x = fill.rect.left(); x <= fill.rect.right(); ++x) {
        if (image.pixel(x, y) != fill.color) {
          return ::testing::AssertionFailure() << "wrong colour at " << x << ", " << y;
        }
      }
    }
  }
  long long wantedArea = 0;
  for (const QRect& r : cover) wantedArea += static_cast<long long>(r.width()) * r.height();
  // QRegion's == compares how the rectangles are cut, not what they cover.
  if (!covered.xored(cover).isEmpty() || area != wantedArea) {
    return ::testing::AssertionFailure()
           << "fills cover " << area << " pixels where " << wantedArea << " should be";
  }
  return ::testing::AssertionSuccess();
}

// The screen at scale, image's (0, 0) at offset, showing image except at
// the pixels of `lacking`, which show a colour of no picture here.
QImage screenShowing(const QImage& image, const QPoint& offset, int scale, const QRegion& lacking) {
  QImage screen(image.size() * scale + QSize(offset.x(), offset.y()),
                QImage::Format_ARGB32_Premultiplied);
  screen.fill(kForeign);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (lacking.contains(QPoint(x, y))) continue;
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) {
          screen.setPixel(offset.x() + x * scale + dx, offset.y() + y * scale + dy,
                          image.pixel(x, y));
        }
      }
    }
  }
  return screen;
}

TEST_P(SolidFillsTest, CoverTheRegionOnceInThePicturesColours) {
  const FillCase& c = GetParam();
  const QImage image = c.image();
  const QImage blank = screenShowing(image, QPoint(0, 0), 1, image.rect());
  std::vector<SolidFill> fills;
  appendChangedFills(image, c.region, blank, QPoint(0, 0), 1, fills);
  const QRegion wanted = c.region & image.rect();
  EXPECT_TRUE(coverExactly(fills, image, wanted));
  if (c.maxFillsPerCell > 0) {
    long long cells = 0;
    for (const QRect& r : wanted) cells += static_cast<long long>(r.width()) * r.height() / 200;
    EXPECT_LE(static_cast<long long>(fills.size()), cells * c.maxFillsPerCell);
  }
}

TEST_P(SolidFillsTest, OnlyPixelsTheScreenLacksAreFilled) {
  const FillCase& c = GetParam();
  const QImage image = c.image();
  // Every third pixel of every second line, and the block at 2..5, 1..4.
  QRegion lacking(2, 1, 4, 4);
  for (int y = 0; y < image.height(); y += 2)
    for (int x = y % 3; x < image.width(); x += 3) lacking += QRect(x, y, 1, 1);
  const QPoint offset(7, 2);
  for (const int scale : {1, 2}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const QImage screen = screenShowing(image, offset, scale, lacking);
    std::vector<SolidFill> fills;
    appendChangedFills(image, c.region, screen, offset, scale, fills);
    EXPECT_TRUE(coverExactly(fills, image, c.region & image.rect() & lacking));
  }
  // A screen that shows the picture already: nothing to fill.
  std::vector<SolidFill> none;
  appendChangedFills(image, c.region, screenShowing(image, offset, 1, QRegion()), offset, 1, none);
  EXPECT_TRUE(none.empty());
}

TEST_P(SolidFillsTest, ScaledCopyPutsEachPixelOnScaleByScalePixels) {
  const FillCase& c = GetParam();
  const QImage image = c.image();
  const QPoint offset(5, 3);
  const QRegion wanted = c.region & image.rect();
  for (const int scale : {1, 2, 3}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    // One pixel short at the right and bottom, to show the copy stays inside.
    QImage target(image.size() * scale + QSize(offset.x() - 1, offset.y() - 1),
                  QImage::Format_ARGB32_Premultiplied);
    const QRgb untouched = kForeign;
    target.fill(untouched);
    paintScaled(target, image, c.region, offset, scale);
    for (int y = 0; y < target.height(); ++y) {
      for (int x = 0; x < target.width(); ++x) {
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
