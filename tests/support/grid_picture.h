// Reads the grid's cells from a picture of it, checking every device pixel
// of the grid's client area on the way: each cell body of one colour, black
// or white; silver lines right of and below every cell; white strips right
// of and below the cells. The widget tests, the end-to-end tests and the
// program measurement all read the grid through it.
#ifndef VORLA_TESTS_SUPPORT_GRID_PICTURE_H
#define VORLA_TESTS_SUPPORT_GRID_PICTURE_H

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

#include "life_reference.h"

namespace grid_picture {

inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kSilver = 0xC0C0C0;

// The grid's client area in logical pixels: life::kColumns x life::kRows
// cells of `cell` (the body and its right and bottom line) from its top-left
// corner, the rest of `client` the strips.
struct GridShape {
  QSize cell;
  QSize client;
};

// The cells a picture shows, or why it shows no cleanly painted grid.
struct GridPicture {
  std::optional<life::Field> field;
  QString problem;
  bool clean() const { return field.has_value(); }
};

// Reads the grid from `image`, whose device pixels from `origin` on show
// its client area at `scale` device pixels per logical pixel.
GridPicture readGridPicture(const QImage& image, QPoint origin, int scale, const GridShape& shape);

// "#RRGGBB".
QString hexColour(std::uint32_t rgb);

}  // namespace grid_picture

#endif  // VORLA_TESTS_SUPPORT_GRID_PICTURE_H
