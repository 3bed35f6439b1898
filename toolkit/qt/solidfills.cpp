/*
 * Turns parts of a 32-bit image into a list of one-colour rectangles, and paints such a list into
 * an image. Reading goes through the region rect by rect, cutting lines into runs and growing
 * those runs downwards while lines repeat. Painting scales and shifts each rectangle, then clips
 * it to the image before writing.
 */
#include "solidfills.h"

#include <QImage>
#include <QRegion>
#include <algorithm>

namespace {

const QRgb* constLine(const QImage& image, int y) {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): an RGB32 line is QRgb
  return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// A loop rather than std::equal, which calls memcmp: the lines compared
// are a cell wide, and thousands of them per frame.
bool sameLine(const QRgb* a, const QRgb* b, int width) {
  for (int x = 0; x < width; ++x) {
    if (a[x] != b[x]) return false;
  }
  return true;
}

void appendRectFills(const QImage& image, const QRect& area, std::vector<SolidFill>& fills) {
  const int width = area.width();
  std::size_t firstOpen = fills.size();  // the fills the line above made
  const QRgb* above = nullptr;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const QRgb* const pixels = constLine(image, y) + area.left();
    if (above != nullptr && sameLine(pixels, above, width)) {
      // The fills from firstOpen on are those that end at the line above. Three lines of AABB give
      // two fills of height 1, then both bottoms move down twice, leaving two fills 2 wide and 3
      // high.
      for (std::size_t i = firstOpen; i < fills.size(); ++i) fills[i].rect.setBottom(y);
      continue;
    }
    firstOpen = fills.size();
    for (int x = 0; x < width;) {
      const QRgb color = pixels[x];
      const int end = static_cast<int>(
          std::find_if(pixels + x + 1, pixels + width, [color](QRgb p) { return p != color; }) -
          pixels);
      // RGB32 leaves the top byte unused, so it is set to opaque here.
      fills.push_back({QRect(area.left() + x, y, end - x, 1), color | 0xFF000000U});
      x = end;
    }
    above = pixels;
  }
}

}  // namespace

void appendSolidFills(const QImage& image, const QRegion& region, std::vector<SolidFill>& fills) {
  for (const QRect& rect : region) {
    const QRect area = rect & image.rect();
    if (!area.isEmpty()) appendRectFills(image, area, fills);
  }
}

void paintSolidFills(QImage& image, const std::vector<SolidFill>& fills, const QPoint& offset,
                     int scale) {
  const qsizetype stride = image.bytesPerLine();
  // bits() detaches a shared image, so it is called once, before the loop writes.
  uchar* const bits = image.bits();
  for (const SolidFill& fill : fills) {
    const QRect target =
        QRect(fill.rect.topLeft() * scale + offset, fill.rect.size() * scale) & image.rect();
    for (int y = target.top(); y <= target.bottom(); ++y) {
      // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): an RGB32 line is QRgb
      QRgb* const pixels = reinterpret_cast<QRgb*>(bits + y * stride);
      std::fill_n(pixels + target.left(), target.width(), fill.color);
    }
  }
}
