/*
 * Reads a life::Field out of a picture and accepts it only if each device pixel of the grid's
 * client area has the colour its place calls for. The cells are walked row by row, then the strips
 * beside them. The first wrong pixel ends the reading, with its place and colour in `problem`.
 */
#include "grid_picture.h"

namespace grid_picture {

// The mask drops the alpha byte and the zero fill keeps six digits: 0xFF00C0C0 gives "#00C0C0".
QString hexColour(std::uint32_t rgb) {
  return QStringLiteral("#%1").arg(rgb & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

GridPicture readGridPicture(const QImage& image, QPoint origin, int scale, const GridShape& shape) {
  GridPicture result;
  const int k = scale;
  const QSize client = shape.client * k;
  // Keeps the px() reads inside the image, provided the cells fit into shape.client.
  if (image.isNull() || !image.rect().contains(QRect(origin, client))) {
    result.problem = QStringLiteral("no picture of the whole grid");
    return result;
  }
  // px() casts rows to QRgb, so the pixels must be 32-bit words whatever format came in.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  // Device pixel (x, y) of the grid's client area.
  auto px = [&](int x, int y) {
    const auto* row = reinterpret_cast<const QRgb*>(  // NOLINT: QImage's row of RGB32
        rgb.constScanLine(origin.y() + y));
    return static_cast<std::uint32_t>(row[origin.x() + x]) & 0xFFFFFFu;
  };
  auto fail = [&](const QString& what, int x, int y) {
    result.problem = QStringLiteral("%1: grid client pixel (%2,%3) is %4")
                         .arg(what)
                         .arg(x)
                         .arg(y)
                         .arg(hexColour(px(x, y)));
    return result;
  };
  const int cellWidth = shape.cell.width() * k;
  const int cellHeight = shape.cell.height() * k;
  life::Field field;
  for (int r = 0; r < life::kRows; ++r) {
    for (int c = 0; c < life::kColumns; ++c) {
      const int x0 = cellWidth * c;
      const int y0 = cellHeight * r;
      // The top-left pixel lies on no line while a cell is larger than k, so it stands for the
      // whole body.
      const std::uint32_t body = px(x0, y0);
      const QString name = QStringLiteral("cell (%1,%2)").arg(c).arg(r);
      if (body != kBlack && body != kWhite) {
        return fail(name + " is neither black nor white", x0, y0);
      }
      for (int y = y0; y < y0 + cellHeight; ++y) {
        // Lines are k device pixels thick: a 10 x 20 cell at k = 2 has them at x 18..19 and y
        // 38..39.
        const bool onBottomLine = y >= y0 + cellHeight - k;
        for (int x = x0; x < x0 + cellWidth; ++x) {
          const bool onRightLine = x >= x0 + cellWidth - k;
          if (onBottomLine || onRightLine) {
            if (px(x, y) != kSilver) {
              return fail(
                  name + (onRightLine ? " has no silver right line" : " has no silver bottom line"),
                  x, y);
            }
          } else if (px(x, y) != body) {
            return fail(name + " is not of one colour", x, y);
          }
        }
      }
      field.set(c, r, body == kBlack);
    }
  }
  const int cellsWidth = cellWidth * life::kColumns;
  const int cellsHeight = cellHeight * life::kRows;
  // Runs over the full height and so takes in the bottom right corner, which the next loop leaves
  // out.
  for (int y = 0; y < client.height(); ++y) {
    for (int x = cellsWidth; x < client.width(); ++x) {
      if (px(x, y) != kWhite) {
        return fail(QStringLiteral("the strip right of the cells is not white"), x, y);
      }
    }
  }
  for (int y = cellsHeight; y < client.height(); ++y) {
    for (int x = 0; x < cellsWidth; ++x) {
      if (px(x, y) != kWhite) {
        return fail(QStringLiteral("the strip below the cells is not white"), x, y);
      }
    }
  }
  // Set only after the last check, so clean() never holds for a partly read grid.
  result.field = field;
  return result;
}

}  // namespace grid_picture
