/*
 * Runs the cell painter over the cells a repaint touches and works out which of them to report as
 * changed. reset draws the background and the lines and gives each cell the window colour as its
 * state. paintCells hands that state to the canvas, whose fills go straight to the surface and are
 * logged; endCell then restores covered lines and turns the log into the cell's next state. States
 * are indexed by row * colCount + col, so they hold only for the column count they were made with.
 */
#include "toolkit/core/gridpainter.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace toolkit {

void GridCanvas::write(const Rect& rect) {
  const Rect visible = rect.intersected(m_clip);
  if (visible.isEmpty()) return;
  m_fills.push_back({visible, opaque(m_brush)});
  // From here on fillRect no longer skips fills in the colour of m_shown, as the cell may now show
  // another.
  m_written = true;
  const Rect inside = GridGeometry::inside(m_cell);
  // Logged above with the full cell rectangle although its lines are left alone, so that endCell
  // can recognise it as a fill of the whole cell.
  if (visible == m_cell) {
    if (!inside.isEmpty()) m_surface.fill(inside, m_brush);
    return;
  }
  m_surface.fill(visible, m_brush);
  // In a 64 x 24 cell at the origin, a fill of {0, 0, 64, 10} is cut to {0, 0, 63, 10}, differs
  // and so covers a line; {0, 0, 63, 10} does not.
  m_linesCovered |= visible.intersected(inside) != visible;
}

void GridPainter::reset(const GridGeometry& geometry, Color window) {
  const std::size_t count =
      static_cast<std::size_t>(geometry.colCount) * static_cast<std::size_t>(geometry.rowCount);
  m_colCount = geometry.colCount;
  m_shown.assign(count, GridCanvas::opaque(window));
  m_filledBy.assign(count, {});
  const Rect client = geometry.clientRect();
  if (client.isEmpty()) return;
  m_surface.fill(client, window);
  // The lines of a row of cells, or of a column, join into one.
  const int cellsRight = geometry.colCount * geometry.colWidth;
  const int cellsBottom = geometry.rowCount * geometry.rowHeight;
  for (int row = 0; row < geometry.rowCount; ++row) {
    const Rect line = GridGeometry::bottomLine(geometry.cellRect(0, row));
    const Rect part = Rect{0, line.top, cellsRight, line.bottom}.intersected(client);
    if (!part.isEmpty()) m_surface.fill(part, kGridLineColor);
  }
  for (int col = 0; col < geometry.colCount; ++col) {
    const Rect line = GridGeometry::rightLine(geometry.cellRect(col, 0));
    const Rect part = Rect{line.left, 0, line.right, cellsBottom}.intersected(client);
    if (!part.isEmpty()) m_surface.fill(part, kGridLineColor);
  }
}

void GridPainter::paintStrips(const GridGeometry& geometry, const Rect& dirty, Color window) {
  const Rect area = dirty.intersected(geometry.clientRect());
  // The strips do not overlap: the right one takes the full client height, corner included, and
  // the bottom one ends at the last column.
  for (const Rect& strip : {geometry.rightStrip(), geometry.bottomStrip()}) {
    const Rect part = strip.intersected(area);
    if (!part.isEmpty()) m_surface.fill(part, window);
  }
}

void GridPainter::paintCells(const GridGeometry& geometry, Point current, const Rect& dirty,
                             Color window, const CellPainter& painter) {
  // Cleared ahead of the early return, so a repaint that paints no cell reports no changes from
  // the one before.
  m_changedCells.clear();
  m_changedInsides.clear();
  const std::size_t count =
      static_cast<std::size_t>(geometry.colCount) * static_cast<std::size_t>(geometry.rowCount);
  // The count alone is not enough: 4 x 6 and 6 x 4 grids both have 24 cells, but index 6 is column
  // 2 of row 1 in the first and column 0 of row 1 in the second.
  if (m_shown.size() != count || m_colCount != geometry.colCount) {
    m_colCount = geometry.colCount;
    // Cells that moved without a reset: nothing is known of them.
    m_shown.assign(count, GridCanvas::kUnknown);
    m_filledBy.assign(count, {});
  }
  const Rect area = dirty.intersected(geometry.clientRect());
  if (area.isEmpty() || !painter) return;
  const CellRange range = geometry.cellsTouching(area);
  for (int row = range.firstRow; row <= range.lastRow; ++row) {
    for (int col = range.firstCol; col <= range.lastCol; ++col) {
      const int index = row * geometry.colCount + col;
      const Rect cell = geometry.cellRect(col, row);
      m_canvas.m_cell = cell;
      m_canvas.m_clip = cell.intersected(area);
      m_canvas.m_shown = m_shown[static_cast<std::size_t>(index)];
      m_canvas.m_written = false;
      m_canvas.m_linesCovered = false;
      m_canvas.m_fills.clear();
      m_canvas.setBrushColor(window);
      const bool isCurrent = col == current.x && row == current.y;
      painter(col, row, cell, DrawState{isCurrent, isCurrent});
      // Where no fill reached the picture, the cell and its lines are as
      // they were.
      if (m_canvas.m_written && endCell(index, cell)) {
        addBanded(m_changedCells, cell.intersected(area));
        addBanded(m_changedInsides, GridGeometry::inside(cell).intersected(area));
      }
    }
  }
  m_canvas.m_clip = {};
  m_canvas.m_shown = GridCanvas::kUnknown;
}

// Needs at least one logged fill, since first is dereferenced below; write sets m_written together
// with each entry, and paintCells calls this only when it is set.
bool GridPainter::endCell(int index, const Rect& cell) {
  const Rect clip = m_canvas.m_clip;
  const bool painted = clip == cell;  // the whole cell, not a part of it
  // Done before any return below, because the lines must be restored whatever state the cell ends
  // in. Only their parts inside the clip can have been painted over.
  if (m_canvas.m_linesCovered) {
    for (const Rect& line : {GridGeometry::bottomLine(cell), GridGeometry::rightLine(cell)}) {
      const Rect part = line.intersected(clip);
      if (!part.isEmpty()) m_surface.fill(part, kGridLineColor);
    }
  }
  const auto at = static_cast<std::size_t>(index);
  std::uint32_t& shown = m_shown[at];
  const std::uint32_t before = shown;
  // Sets the cell's new state, one that keeps no fills.
  const auto becomes = [&](std::uint32_t state) {
    if (before == GridCanvas::kFilled) m_filledBy[at].clear();
    shown = state;
    return true;
  };
  // Painted in part, the rest shows what it did before, which is not kept.
  if (!painted) return becomes(GridCanvas::kUnknown);
  // A fill of the whole cell hides every fill before it.
  const std::vector<GridCanvas::Fill>& fills = m_canvas.m_fills;
  const auto whole = std::find_if(fills.rbegin(), fills.rend(),
                                  [&cell](const GridCanvas::Fill& f) { return f.rect == cell; });
  // base() points one past the fill found, so prev gives that fill itself. For whole white, small
  // red, whole blue, small green, first is the blue one and only blue and green are kept.
  const auto first = whole == fills.rend() ? fills.begin() : std::prev(whole.base());
  // Kept as a plain colour rather than a list, which lets fillRect drop the same fill at the next
  // paint without touching the surface.
  if (first->rect == cell && first + 1 == fills.end()) return becomes(first->color);
  // The same fills over what they made last time leave every pixel as it is.
  std::vector<GridCanvas::Fill>& filledBy = m_filledBy[at];
  const bool same = before == GridCanvas::kFilled &&
                    std::equal(first, fills.end(), filledBy.begin(), filledBy.end());
  shown = GridCanvas::kFilled;
  filledBy.assign(first, fills.end());
  return !same;
}

std::optional<Color> GridPainter::insideColor(int col, int row) const {
  // The column needs its own check: with 5 columns, column 7 of row 0 would otherwise read index
  // 7, which is column 2 of row 1. A row too far down is caught by the size check.
  if (col < 0 || col >= m_colCount || row < 0) return std::nullopt;
  const auto at = static_cast<std::size_t>(row) * static_cast<std::size_t>(m_colCount) +
                  static_cast<std::size_t>(col);
  if (at >= m_shown.size()) return std::nullopt;
  const std::uint32_t shown = m_shown[at];
  if (shown == GridCanvas::kUnknown || shown == GridCanvas::kFilled) return std::nullopt;
  return Color{shown & 0xFFFFFFU};
}

void fillPixels(std::uint32_t* pixels, std::ptrdiff_t stride, const Rect& rect,
                std::uint32_t pixel) {
  // stride counts pixels, not bytes: with a stride of 320, the pixel at left 3, top 2 is number
  // 643. Nothing is clipped here, so rect must lie inside the picture.
  std::uint32_t* const first = pixels + (rect.top * stride) + rect.left;
  const int width = rect.width();
  const int height = rect.height();
  if (width == 1) {
    // A grid line down a cell: a pixel per line, without a fill's set-up.
    for (int y = 0; y < height; ++y) first[y * stride] = pixel;
    return;
  }
  for (int y = 0; y < height; ++y) std::fill_n(first + (y * stride), width, pixel);
}

void addBanded(std::vector<Rect>& rects, const Rect& rect) {
  if (!rects.empty()) {
    Rect& last = rects.back();
    // Cells {0, 0, 64, 24} and {64, 0, 128, 24} touch and become one rectangle. Their insides end
    // a pixel earlier, at 63, so neighbouring insides stay separate. The bottoms are not compared,
    // which relies on equal heights within a row.
    if (last.top == rect.top && last.right == rect.left) {
      last.right = rect.right;
      return;
    }
  }
  rects.push_back(rect);
}

}  // namespace toolkit
