#include "solidfills.h"

#include <QImage>
#include <QRegion>
#include <algorithm>

namespace {

const QRgb* constLine(const QImage& image, int y) {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): an RGB32 line is QRgb
  return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// Where one line of a picture shows on the screen: pixel x of the picture
// line as pixel offset + x * scale of the screen line (null: off the screen).
struct ShownLine {
  const QRgb* pixels = nullptr;
  int offset = 0;
  int scale = 1;
  int width = 0;  // of the screen line

  bool shows(int x, QRgb color) const {
    const int at = offset + x * scale;
    return pixels != nullptr && at >= 0 && at < width && pixels[at] == color;
  }
};

// Appends the runs of one colour that line y of the picture, from left on,
// has where the screen does not show it already.
void appendLineRuns(const QRgb* pixels, int left, int width, int y, const ShownLine& shown,
                    std::vector<SolidFill>& fills) {
  for (int x = 0; x < width;) {
    const QRgb color = pixels[x];
    if (shown.shows(left + x, color)) {
      ++x;
      continue;
    }
    int end = x + 1;
    while (end < width && pixels[end] == color && !shown.shows(left + end, color)) ++end;
    fills.push_back({QRect(left + x, y, end - x, 1), color | 0xFF000000U});
    x = end;
  }
}

bool sameRuns(const std::vector<SolidFill>& fills, std::size_t above, std::size_t line) {
  if (fills.size() - line != line - above) return false;
  for (std::size_t i = line; i < fills.size(); ++i) {
    const SolidFill& a = fills[above + i - line];
    const SolidFill& b = fills[i];
    if (a.rect.left() != b.rect.left() || a.rect.width() != b.rect.width() || a.color != b.color)
      return false;
  }
  return true;
}

void appendRectFills(const QImage& image, const QRect& area, const QImage& shown,
                     const QPoint& offset, int scale, std::vector<SolidFill>& fills) {
  const int width = area.width();
  std::size_t aboveFirst = fills.size();  // the runs the line above made
  const QRgb* above = nullptr;
  const QRgb* shownAbove = nullptr;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const QRgb* const pixels = constLine(image, y) + area.left();
    const int shownY = offset.y() + y * scale;
    ShownLine line{nullptr, offset.x(), scale, shown.width()};
    if (shownY >= 0 && shownY < shown.height()) line.pixels = constLine(shown, shownY);
    // At scale 1 a line that repeats the one above, on a screen line that
    // repeats the one above too, has the same runs: the cheap common case.
    const int shownLeft = offset.x() + area.left();
    const bool repeats = scale == 1 && above != nullptr && line.pixels != nullptr &&
                         shownAbove != nullptr && shownLeft >= 0 &&
                         shownLeft + width <= shown.width() &&
                         std::equal(pixels, pixels + width, above) &&
                         std::equal(line.pixels + shownLeft, line.pixels + shownLeft + width,
                                    shownAbove + shownLeft);
    const std::size_t lineFirst = fills.size();
    if (!repeats) appendLineRuns(pixels, area.left(), width, y, line, fills);
    if (above != nullptr && (repeats || sameRuns(fills, aboveFirst, lineFirst))) {
      fills.resize(lineFirst);
      for (std::size_t i = aboveFirst; i < lineFirst; ++i) fills[i].rect.setBottom(y);
    } else {
      aboveFirst = lineFirst;
    }
    above = pixels;
    shownAbove = line.pixels;
  }
}

}  // namespace

void appendChangedFills(const QImage& image, const QRegion& region, const QImage& shown,
                        const QPoint& offset, int scale, std::vector<SolidFill>& fills) {
  for (const QRect& rect : region) {
    const QRect area = rect & image.rect();
    if (!area.isEmpty()) appendRectFills(image, area, shown, offset, scale, fills);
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
