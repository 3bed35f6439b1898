/*
 * Turns mouse, wheel and key input into moves of one current cell, while the host repaints and may
 * refuse a move. The handlers work out a target and pass it through select() or selectTwice() to
 * notifyAndMove(), which makes the move; shrinking the grid also pulls the cell back inside. Input
 * is bracketed by inputBegins() and inputEnds(): a drag keeps one bracket open from press() to
 * endDrag(), and selections made meanwhile join it instead of opening their own.
 */
#include "toolkit/core/grid.h"

#include <algorithm>

namespace toolkit {

Point GridGeometry::cellAt(Point client) const {
  // Points outside clamp to the edge cells: with 80 columns of 20 pixels, x = 1605 divides to 80
  // and becomes 79, while x = -25 would divide to -1 and is caught first.
  const int col = client.x < 0 ? 0 : std::min(colCount - 1, client.x / colWidth);
  const int row = client.y < 0 ? 0 : std::min(rowCount - 1, client.y / rowHeight);
  return {col, row};
}

CellRange GridGeometry::cellsTouching(const Rect& dirty) const {
  // The right and bottom edges are exclusive, hence the - 1: with 20-pixel columns, a rectangle
  // ending at 40 reaches column 39 / 20 = 1, not 2.
  return {dirty.left / colWidth, dirty.top / rowHeight,
          std::min(colCount - 1, (dirty.right - 1) / colWidth),
          std::min(rowCount - 1, (dirty.bottom - 1) / rowHeight)};
}

int GridGeometry::pageRows() const {
  // One row less than fits, so a row stays in common between pages: 100 pixels of 20-pixel rows
  // move by 4. At least 1, or the page keys would stand still in a low window.
  return std::max(1, std::min(rowCount, clientSize.height / rowHeight) - 1);
}

void GridInput::setColCount(int count) {
  // At least one column, so that colCount - 1 is a valid index. The current cell is pulled inside
  // without notifying the host.
  m_geometry.colCount = std::max(1, count);
  m_current.x = std::min(m_current.x, m_geometry.colCount - 1);
}

void GridInput::setRowCount(int count) {
  m_geometry.rowCount = std::max(1, count);
  m_current.y = std::min(m_current.y, m_geometry.rowCount - 1);
}

// cellAt() and cellsTouching() divide by this, so it must not be zero.
void GridInput::setColWidth(int width) { m_geometry.colWidth = std::max(1, width); }

void GridInput::setRowHeight(int height) { m_geometry.rowHeight = std::max(1, height); }

bool GridInput::notifyAndMove(Point cell, Repaint repaint) {
  // The host is asked even when the cell is already current; a refusal leaves the current cell as
  // it was.
  if (!m_host.notifySelectCell(cell.x, cell.y) || cell == m_current) return false;
  if (repaint == Repaint::Range) {
    m_host.invalidateCells(m_geometry.cellsRect(m_current, cell));
  } else {
    m_host.invalidateCells(m_geometry.cellsRect(m_current, m_current));
    m_host.invalidateCells(m_geometry.cellsRect(cell, cell));
  }
  // Set only after the repaint requests, which still need the old cell.
  m_current = cell;
  return true;
}

void GridInput::select(Point cell, Repaint repaint) {
  if (notifyAndMove(cell, repaint)) m_host.currentCellMoved();
}

void GridInput::selectTwice(Point cell, Repaint repaint) {
  // The second notification names the current cell if the first moved it,
  // so at most one of the two moves; the host hears of it after both.
  const bool first = notifyAndMove(cell, repaint);
  const bool second = notifyAndMove(cell, repaint);
  if (first || second) m_host.currentCellMoved();
}

void GridInput::selectCell(Point cell) {
  // During a drag press() has already begun the input and endDrag() will end it, so only a
  // selection outside a drag brackets itself.
  const bool ownInput = !m_dragging;
  if (ownInput) m_host.inputBegins();
  select(cell, Repaint::Cells);
  if (ownInput) m_host.inputEnds();
  m_host.invalidateGrid();
}

void GridInput::endDrag() {
  if (!m_dragging) return;
  m_dragging = false;
  m_host.inputEnds();
}

bool GridInput::press(MouseButton button, Point client) {
  if (button != MouseButton::Left || !m_geometry.clientRect().contains(client)) return false;
  // A press whose release never came (the pointer taken away) ends here.
  endDrag();
  m_host.takeFocus();
  m_host.inputBegins();
  m_dragging = true;
  m_pressedCell = m_geometry.cellAt(client);
  m_lastPos = client;
  m_movedOff = false;
  select(m_pressedCell, Repaint::Cells);
  return true;
}

bool GridInput::move(Point client, bool leftHeld) {
  if (!m_dragging || !leftHeld) return false;
  if (client == m_lastPos) return true;
  m_lastPos = client;
  const Point cell = m_geometry.cellAt(client);
  // Coming back to the pressed cell clears this again, and release() then makes no further
  // selection.
  m_movedOff = cell != m_pressedCell;
  select(cell, m_movedOff ? Repaint::Range : Repaint::Cells);
  return true;
}

void GridInput::release(MouseButton button, Point client) {
  bool endsDrag = false;
  if (button == MouseButton::Left && m_dragging) {
    endsDrag = true;
    if (m_movedOff) select(m_geometry.cellAt(client), Repaint::Range);
    endDrag();
  }
  // A move that names the current cell repaints nothing, and outside the
  // grid every move clamps to an edge cell: the end of a drag shows them.
  if (endsDrag || m_geometry.gridRect().contains(client)) m_host.invalidateGrid();
}

void GridInput::wheel(int delta, Modifiers modifiers) {
  // Turns smaller than a notch add up across calls, and what remains after whole notches is kept:
  // two and a half notches make two steps and leave half.
  m_wheelDelta += delta;
  if (m_wheelDelta < kWheelNotch && m_wheelDelta > -kWheelNotch) return;
  // Inside a drag the turn belongs to the press's input.
  const bool ownInput = !m_dragging;
  if (ownInput) m_host.inputBegins();
  while (m_wheelDelta >= kWheelNotch || m_wheelDelta <= -kWheelNotch) {
    // A notch away from the user moves up (or left), towards the user down.
    const int step = m_wheelDelta > 0 ? -1 : 1;
    // step has the opposite sign to the delta, so each pass brings it one notch closer to zero.
    m_wheelDelta += step * kWheelNotch;
    Point cell = m_current;
    if (modifiers.ctrl) {
      cell.x = std::clamp(cell.x + step, 0, m_geometry.colCount - 1);
    } else {
      cell.y = std::clamp(cell.y + step, 0, m_geometry.rowCount - 1);
    }
    selectTwice(cell, Repaint::Cells);
  }
  if (ownInput) m_host.inputEnds();
}

bool GridInput::key(Key key, Modifiers modifiers) {
  if (modifiers.alt || modifiers.meta) return false;
  const int lastCol = m_geometry.colCount - 1;
  const int lastRow = m_geometry.rowCount - 1;
  Point cell = m_current;
  switch (key) {
    case Key::Left:
      cell.x = std::max(0, cell.x - 1);
      break;
    case Key::Right:
      cell.x = std::min(lastCol, cell.x + 1);
      break;
    case Key::Up:
      cell.y = std::max(0, cell.y - 1);
      break;
    case Key::Down:
      cell.y = std::min(lastRow, cell.y + 1);
      break;
    case Key::PageUp:
      cell.y = std::max(0, cell.y - m_geometry.pageRows());
      break;
    case Key::PageDown:
      cell.y = std::min(lastRow, cell.y + m_geometry.pageRows());
      break;
    case Key::Home:
      if (modifiers.ctrl) {
        cell.y = 0;
      } else {
        cell.x = 0;
      }
      break;
    case Key::End:
      if (modifiers.ctrl) {
        cell.y = lastRow;
      } else {
        cell.x = lastCol;
      }
      break;
    default:
      return false;
  }
  const bool ownInput = !m_dragging;
  if (ownInput) m_host.inputBegins();
  // At an edge the target is the current cell: the host is still notified twice, but nothing moves
  // and no cells are invalidated here.
  selectTwice(cell, modifiers.shift ? Repaint::Range : Repaint::Cells);
  if (ownInput) m_host.inputEnds();
  return true;
}

void GridInput::focusChanged() {
  m_host.invalidateCells(m_geometry.cellsRect(m_current, m_current));
}

}  // namespace toolkit
