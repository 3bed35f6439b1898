#include "solidfills.h"

#include <QImage>
#include <QRegion>
#include <algorithm>

namespace {

const QRgb* constLine(const QImage& image, int y) {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): an RGB32 line is QRgb
  return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

void appendRectFills(const QImage& image, const QRect& area, std::vector<SolidFill>& fills) {
  const int width = area.width();
  std::size_t firstOpen = fills.size();  // the fills the line above made
  const QRgb* above = nullptr;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const QRgb* const pixels = constLine(image, y) + area.left();
    if (above != nullptr && std::equal(pixels, pixels + width, above)) {
      for (std::size_t i = firstOpen; i < fills.size(); ++i) fills[i].rect.setBottom(y);
      continue;
    }
    firstOpen = fills.size();
    for (int x = 0; x < width;) {
      const QRgb color = pixels[x];
      const int end = static_cast<int>(
          std::find_if(pixels + x + 1, pixels + width, [color](QRgb p) { return p != color; }) -
          pixels);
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

void paintScaled(QImage& target, const QImage& source, const QRegion& region, const QPoint& offset,
                 int scale) {
  const qsizetype stride = target.bytesPerLine();
  uchar* const bits = target.bits();
  for (const QRect& rect : region) {
    const QRect from = rect & source.rect();
    const QRect to = QRect(from.topLeft() * scale + offset, from.size() * scale) & target.rect();
    for (int y = to.top(); y <= to.bottom(); ++y) {
      const QRgb* const sourceLine = constLine(source, (y - offset.y()) / scale);
      // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): an RGB32 line is QRgb
      QRgb* const targetLine = reinterpret_cast<QRgb*>(bits + y * stride);
      if (scale == 1) {
        std::copy_n(sourceLine + to.left() - offset.x(), to.width(), targetLine + to.left());
      } else {
        for (int x = to.left(); x <= to.right(); ++x)
          targetLine[x] = sourceLine[(x - offset.x()) / scale];
      }
    }
  }
}
