#ifndef VORLA_TOOLKIT_CORE_GRIDPAINTER_H
#define VORLA_TOOLKIT_CORE_GRIDPAINTER_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "toolkit/core/geometry.h"
#include "toolkit/core/grid.h"

// The draw grid's painting, shared by the backends: the loop over the cells
// that calls the cell painter, the canvas the painter fills on, the grid
// lines, and what the grid remembers to put on the screen only the cells
// whose pixels changed. A backend keeps the picture of the client area (an
// image, a memory bitmap) and fills rectangles of it; it puts the changed
// cells on the screen itself.
namespace toolkit {

// Paints cell (col, row) into rect (client coordinates) on the grid's canvas.
using CellPainter = std::function<void(int col, int row, const Rect& rect, DrawState state)>;

// The backend's picture of a grid's client area.
class GridSurface {
 public:
  // Sets every pixel of rect to color. rect is never empty and lies inside
  // the client area.
  virtual void fill(const Rect& rect, Color color) = 0;

  virtual ~GridSurface() = default;

 protected:
  GridSurface() = default;
  GridSurface(const GridSurface&) = default;
  GridSurface(GridSurface&&) = default;
  GridSurface& operator=(const GridSurface&) = default;
  GridSurface& operator=(GridSurface&&) = default;
};

// What a cell painter draws with: a brush colour and rectangle fills, in
// client coordinates. Every fill is limited to the cell being painted and to
// the part of the client area being repainted; outside a cell's paint a
// fill does nothing. Until a fill has reached the picture in a cell, one in
// the colour the whole cell shows is left out: it would change no pixel.
// A cell counts as changed when a fill reached the picture, unless the cell
// was painted whole and the fills that reached it, from its last fill of
// the whole cell on, are those of its last paint: fills over what they made
// change no pixel.
class GridCanvas {
 public:
  // Setting the colour makes the brush solid.
  void setBrushColor(Color color) { m_brush = color; }
  // Fills rect, left and top edges included, right and bottom excluded,
  // with the brush alone.
  void fillRect(const Rect& rect) {
    // Inline, the fill of a repaint of an unchanged cell: until the first
    // write the cell shows its state's colour in every pixel but its lines,
    // which are drawn again after a write.
    if (!m_written && m_shown == opaque(m_brush)) return;
    write(rect);
  }

 private:
  friend class GridPainter;

  // A cell's state between paints: one colour over the whole cell (its grid
  // lines aside), as an opaque 0xFFRRGGBB; the fills of its last whole paint,
  // kept beside; or nothing known.
  static constexpr std::uint32_t kUnknown = 0;
  static constexpr std::uint32_t kFilled = 1;  // never a colour: colours are opaque
  static constexpr std::uint32_t opaque(Color color) { return color.rgb | 0xFF000000U; }

  struct Fill {
    Rect rect;
    std::uint32_t color = 0;  // opaque
    friend bool operator==(const Fill&, const Fill&) = default;
  };

  explicit GridCanvas(GridSurface& surface) : m_surface(surface) {}
  // Fills the part of rect inside m_clip, and keeps it in m_fills.
  void write(const Rect& rect);

  GridSurface& m_surface;
  Color m_brush{0xFFFFFF};
  // Of the cell being painted: the cell, the part painted (empty outside a
  // cell's paint), its state before, whether a fill reached the picture and
  // whether one covered its grid lines, and the fills that reached it, as
  // limited.
  Rect m_cell;
  Rect m_clip;
  std::uint32_t m_shown = kUnknown;
  bool m_written = false;
  bool m_linesCovered = false;
  std::vector<Fill> m_fills;
};

// The paint loop of one grid over its GridSurface, and what it remembers
// of each cell between paints.
class GridPainter {
 public:
  explicit GridPainter(GridSurface& surface) : m_surface(surface), m_canvas(surface) {}

  // The canvas the cell painter paints on.
  GridCanvas& canvas() { return m_canvas; }

  // Paints the whole client area of geometry in window, with the grid lines
  // of every cell over it, and forgets what the cells showed: for a new
  // picture, or cells that moved.
  void reset(const GridGeometry& geometry, Color window);

  // Fills what lies right of the last column and below the last row, inside
  // dirty, with window.
  void paintStrips(const GridGeometry& geometry, const Rect& dirty, Color window);

  // Paints every cell touching dirty (client coordinates) as far as it lies
  // inside dirty, row by row from the top and each row from the left: the
  // brush set to window, the painter called with the cell's rectangle (the
  // current cell selected and focused), then the grid lines along the
  // cell's bottom and right edge wherever a fill covered them. (A fill of
  // the whole cell reaches only its inside: its lines are in place.) Then
  // changedCells() and changedInsides() list the cells that changed.
  void paintCells(const GridGeometry& geometry, Point current, const Rect& dirty, Color window,
                  const CellPainter& painter);

  // The changed cells of the last paintCells as banded rectangles (see
  // addBanded): each changed cell, or only its inside (without its grid
  // lines, which a paint never changes), as far as it lay inside dirty.
  const std::vector<Rect>& changedCells() const { return m_changedCells; }
  const std::vector<Rect>& changedInsides() const { return m_changedInsides; }

  // The one colour all of the inside of cell (col, row) shows, where the
  // paints since the last reset tell it: none where a paint covered only a
  // part of the cell or its last one left more than one fill showing, and
  // none out of the grid.
  std::optional<Color> insideColor(int col, int row) const;

 private:
  // A fill reached the picture in the cell (index) just painted: draws its
  // lines, keeps its new state and returns whether its pixels changed.
  bool endCell(int index, const Rect& cell);

  GridSurface& m_surface;
  GridCanvas m_canvas;
  int m_colCount = 0;  // of the last reset or paint
  // Per cell, row by row: its state (a GridCanvas state) and, while that is
  // kFilled, the fills that made it.
  std::vector<std::uint32_t> m_shown;
  std::vector<std::vector<GridCanvas::Fill>> m_filledBy;
  std::vector<Rect> m_changedCells;
  std::vector<Rect> m_changedInsides;
};

// Sets every pixel of rect to pixel in a picture of 32-bit pixels, line by
// line from the top, stride pixels apart: the fill of a backend whose
// picture is such memory.
void fillPixels(std::uint32_t* pixels, std::ptrdiff_t stride, const Rect& rect,
                std::uint32_t pixel);

// Appends rect to rects, which are added row by row and each row from the
// left, all of one row cut to the same height: a rectangle that continues
// the last one extends it. The list stays banded (y-x sorted, as X11 and
// Qt regions take it) and short: one rectangle per run of adjacent cells.
void addBanded(std::vector<Rect>& rects, const Rect& rect);

}  // namespace toolkit

#endif  // VORLA_TOOLKIT_CORE_GRIDPAINTER_H
