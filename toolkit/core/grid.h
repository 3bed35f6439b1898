#ifndef VORLA_TOOLKIT_CORE_GRID_H
#define VORLA_TOOLKIT_CORE_GRID_H

#include "toolkit/core/geometry.h"
#include "toolkit/core/input.h"

// The draw grid's behaviour that does not depend on the platform: where its
// cells lie, and which select-cell notifications and repaints the mouse, the
// keys and the wheel give. A backend keeps one GridInput per grid, feeds it
// its native events in client coordinates (inside the sunken edge) and
// carries out what it asks of its Host.
namespace toolkit {

// The sunken client edge around a grid's client area, in pixels.
inline constexpr int kClientEdgeWidth = 2;
// The grid lines along each cell's right and bottom edge.
inline constexpr Color kGridLineColor{0xC0C0C0};

// How a cell is drawn; the current cell is both selected and focused.
struct DrawState {
  bool selected = false;
  bool focused = false;
  friend constexpr bool operator==(const DrawState&, const DrawState&) = default;
};

// Columns first..last and rows first..last, both ends included.
struct CellRange {
  int firstCol = 0;
  int firstRow = 0;
  int lastCol = -1;
  int lastRow = -1;
  friend constexpr bool operator==(const CellRange&, const CellRange&) = default;
};

// The cells of a grid in its client area: equal cells from the top-left
// corner, each with its grid lines along its right and bottom edge; what
// lies right of and below them is background.
struct GridGeometry {
  int colCount = 5;
  int rowCount = 5;
  int colWidth = 64;
  int rowHeight = 24;
  Size clientSize;  // the client area, inside the edge

  // Cell (col, row), grid lines included.
  constexpr Rect cellRect(int col, int row) const {
    return Rect::withSize(col * colWidth, row * rowHeight, colWidth, rowHeight);
  }
  // The smallest rectangle holding cells a and b.
  constexpr Rect cellsRect(Point a, Point b) const {
    return cellRect(a.x, a.y).united(cellRect(b.x, b.y));
  }
  // The cell under a client point: a point right of the last column or
  // below the last row counts as the last one, a point left of or above the
  // cells as column or row 0.
  Point cellAt(Point client) const;
  // The cells a repaint of dirty (inside the client area) paints.
  CellRange cellsTouching(const Rect& dirty) const;
  // The rows Page Up and Page Down move by: those that show at once, less one.
  int pageRows() const;

  constexpr Rect clientRect() const { return Rect::withSize(Point{}, clientSize); }
  // The whole grid, its edge included, in client coordinates.
  constexpr Rect gridRect() const { return clientRect().inflated(kClientEdgeWidth); }
  // The background right of the last column, and below the last row.
  constexpr Rect rightStrip() const {
    return {colCount * colWidth, 0, clientSize.width, clientSize.height};
  }
  constexpr Rect bottomStrip() const {
    return {0, rowCount * rowHeight, colCount * colWidth, clientSize.height};
  }
  // A cell's grid lines: its bottom pixel row and its right pixel column.
  static constexpr Rect bottomLine(const Rect& cell) {
    return {cell.left, cell.bottom - 1, cell.right, cell.bottom};
  }
  static constexpr Rect rightLine(const Rect& cell) {
    return {cell.right - 1, cell.top, cell.right, cell.bottom};
  }
  // A cell without its lines: the only part a repaint can change.
  static constexpr Rect inside(const Rect& cell) {
    return {cell.left, cell.top, cell.right - 1, cell.bottom - 1};
  }
};

// The grid's current cell and its mouse, key and wheel handling. The current
// cell starts at (0, 0) and is never shown. Every move of it is first
// announced to the host through notifySelectCell, which may refuse it, and
// then reported through currentCellMoved.
class GridInput {
 public:
  class Host {
   public:
    // The grid is about to make (col, row) the current cell; returns
    // whether it may (the select-cell notification and its canSelect).
    virtual bool notifySelectCell(int col, int row) = 0;
    // Schedules a repaint of cells (client coordinates) for later, from the
    // event loop.
    virtual void invalidateCells(const Rect& cells) = 0;
    // Schedules a repaint of the whole grid, its edge included.
    virtual void invalidateGrid() = 0;
    // Gives the grid the keyboard focus, if it does not have it.
    virtual void takeFocus() = 0;
    // The current cell has moved to currentCell(): called once per move,
    // after the notifications of the input that moved it (both of a key's
    // or a wheel notch's). Does nothing unless overridden.
    virtual void currentCellMoved() {}
    // One input's notifications begin and end: a left-button press's, from
    // the press to its release, a key's, a wheel turn's, or selectCell's; a
    // key, wheel turn or selectCell while a press is held belongs to the
    // press's input. Every begin is followed by one end before the next
    // begin. Do nothing unless overridden.
    virtual void inputBegins() {}
    virtual void inputEnds() {}

    virtual ~Host() = default;

   protected:
    Host() = default;
    Host(const Host&) = default;
    Host(Host&&) = default;
    Host& operator=(const Host&) = default;
    Host& operator=(Host&&) = default;
  };

  explicit GridInput(Host& host) : m_host(host) {}

  const GridGeometry& geometry() const { return m_geometry; }
  // Counts and sizes are at least 1; the current cell stays inside.
  void setColCount(int count);
  void setRowCount(int count);
  void setColWidth(int width);
  void setRowHeight(int height);
  void setClientSize(Size size) { m_geometry.clientSize = size; }

  Point currentCell() const { return m_current; }

  // Selects cell as a click on it does, without the pointer: the host is
  // notified and, unless it refuses, the cell becomes current; then the
  // grid is repainted as after the button's release.
  void selectCell(Point cell);

  // A button pressed at a client point. Returns false for what the grid
  // does not handle (any button but the left, a point on the edge): the
  // backend's default handling applies.
  bool press(MouseButton button, Point client);
  // The pointer moved to a client point; leftHeld says whether the left
  // button is down now. Returns false when no left-button drag is on.
  bool move(Point client, bool leftHeld);
  // A button released at a client point. The left button's release that
  // ends a drag repaints the whole grid wherever it happens; any other
  // repaints it when over the grid.
  void release(MouseButton button, Point client);
  // Wheel turned by delta (kWheelNotch per notch, positive away from the
  // user) with the pointer over the grid.
  void wheel(int delta, Modifiers modifiers);
  // A key pressed while the grid has the focus. Returns false for what the
  // grid does not handle.
  bool key(Key key, Modifiers modifiers);
  // The keyboard focus entered or left the grid.
  void focusChanged();

 private:
  enum class Repaint { Cells, Range };

  // Notifies the host of cell and, unless it refuses, makes cell current
  // and schedules the repaint; returns whether the current cell moved.
  bool notifyAndMove(Point cell, Repaint repaint);
  void select(Point cell, Repaint repaint);
  // Ends a held press's input, if one is held.
  void endDrag();
  void selectTwice(Point cell, Repaint repaint);

  Host& m_host;
  GridGeometry m_geometry;
  Point m_current;
  // Left-button drag: the cell the press named, the last pointer position,
  // and whether the last movement was on another cell.
  bool m_dragging = false;
  Point m_pressedCell;
  Point m_lastPos;
  bool m_movedOff = false;
  int m_wheelDelta = 0;  // turned but not yet a whole notch
};

}  // namespace toolkit

#endif  // VORLA_TOOLKIT_CORE_GRID_H
