/*
 * Finds button centres on the screen and checks a screenshot of the grid pixel by pixel. Both take
 * their positions from ScreenLayout, which turns logical lengths into device pixels, so the same
 * code serves each scale factor and window position.
 */
#include "screen_layout.h"

namespace x11_test {

QPoint ScreenLayout::buttonCentre(Button b) const {
  // The buttons' table rows are in their order on the panel.
  const toolkit::Rect& place = umain_layout::kButtons.at(static_cast<std::size_t>(b)).bounds;
  // A button's top counts from the panel, hence kPanelY. Halving happens in logical pixels before
  // inClient() scales: a width of 75 gives 37, which is 74 device pixels at scale 2.
  return inClient(place.left + place.width() / 2, kPanelY + place.top + place.height() / 2);
}

GridPicture readGridPicture(const Screenshot& shot, const ScreenLayout& layout) {
  GridPicture result;
  const QRect grid = layout.gridClientRect();
  // Both rectangles are in screen coordinates. The shot may cover more than the grid, but a
  // partial view of it is refused before a pixel is read.
  if (shot.image.isNull() || !shot.area.contains(grid)) {
    result.problem = QStringLiteral("no screenshot of the grid");
    return result;
  }
  // Device pixel (x, y) of the grid's client area.
  const QPoint offset = grid.topLeft() - shot.area.topLeft();
  // Subtracting the shot's corner turns screen points into image points: with an area from
  // (400,200), screen point (415,203) is image pixel (15,3).
  auto px = [&](int x, int y) {
    // Nothing converts the image first, so it has to hold 32-bit pixels already.
    const auto* row = reinterpret_cast<const QRgb*>(  // NOLINT: QImage's row of RGB32
        shot.image.constScanLine(offset.y() + y));
    return static_cast<std::uint32_t>(row[offset.x() + x]) & 0xFFFFFFu;
  };
  // Reads the pixel again for the message, so (x, y) must lie within the grid.
  auto fail = [&](const QString& what, int x, int y) {
    result.problem = QStringLiteral("%1: grid client pixel (%2,%3) is %4")
                         .arg(what)
                         .arg(x)
                         .arg(y)
                         .arg(hexColour(px(x, y)));
    return result;
  };
  const int k = layout.scale();
  const int cellWidth = layout.device(ScreenLayout::kCellWidth);
  const int cellHeight = layout.device(ScreenLayout::kCellHeight);
  std::vector<bool> living;
  living.reserve(static_cast<std::size_t>(ScreenLayout::kColumns) * ScreenLayout::kRows);
  for (int r = 0; r < ScreenLayout::kRows; ++r) {
    for (int c = 0; c < ScreenLayout::kColumns; ++c) {
      const int x0 = cellWidth * c;
      const int y0 = cellHeight * r;
      // Taken as the colour of the whole body, against which the loops below hold the other body
      // pixels.
      const std::uint32_t body = px(x0, y0);
      const QString name = QStringLiteral("cell (%1,%2)").arg(c).arg(r);
      if (body != ScreenLayout::kBlack && body != ScreenLayout::kWhite) {
        return fail(name + " is neither black nor white", x0, y0);
      }
      for (int y = y0; y < y0 + cellHeight; ++y) {
        // At scale 3 a 10 x 20 cell spans 30 x 60 device pixels, and its lines begin at x 27 and y
        // 57.
        const bool onBottomLine = y >= y0 + cellHeight - k;
        for (int x = x0; x < x0 + cellWidth; ++x) {
          const bool onRightLine = x >= x0 + cellWidth - k;
          if (onBottomLine || onRightLine) {
            if (px(x, y) != ScreenLayout::kSilver) {
              // A pixel in the corner where both lines meet is reported as the right line.
              return fail(
                  name + (onRightLine ? " has no silver right line" : " has no silver bottom line"),
                  x, y);
            }
          } else if (px(x, y) != body) {
            return fail(name + " is not of one colour", x, y);
          }
        }
      }
      living.push_back(body == ScreenLayout::kBlack);
    }
  }
  const int cellsWidth = cellWidth * ScreenLayout::kColumns;
  const int cellsHeight = cellHeight * ScreenLayout::kRows;
  for (int y = 0; y < grid.height(); ++y) {
    for (int x = cellsWidth; x < grid.width(); ++x) {
      if (px(x, y) != ScreenLayout::kWhite) {
        return fail(QStringLiteral("the strip right of the cells is not white"), x, y);
      }
    }
  }
  // Stops at cellsWidth because the loop above has already covered the corner.
  for (int y = cellsHeight; y < grid.height(); ++y) {
    for (int x = 0; x < cellsWidth; ++x) {
      if (px(x, y) != ScreenLayout::kWhite) {
        return fail(QStringLiteral("the strip below the cells is not white"), x, y);
      }
    }
  }
  result.living = std::move(living);
  return result;
}

}  // namespace x11_test
