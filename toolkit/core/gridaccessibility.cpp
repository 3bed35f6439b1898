/*
 * Maps cells to reading-order indices, steps and client points, and decides when a grid's changes
 * are told. A focus event records the cell and the name it was told with; later name changes are
 * judged against that record, so a current cell no focus event has named gets none from a repaint.
 * Timers are started through the host and come back through timerFired.
 */
#include "toolkit/core/gridaccessibility.h"

namespace toolkit {

int cellIndex(const GridGeometry& cells, Point cell) { return cell.y * cells.colCount + cell.x; }

std::optional<Point> cellOfIndex(const GridGeometry& cells, int index) {
  if (index < 0 || index >= cells.colCount * cells.rowCount) return std::nullopt;
  return Point{index % cells.colCount, index / cells.colCount};
}

std::optional<Point> stepFrom(const GridGeometry& cells, Point cell, CellStep step) {
  Point to = cell;
  switch (step) {
    case CellStep::Left:
      --to.x;
      break;
    case CellStep::Right:
      ++to.x;
      break;
    case CellStep::Up:
      --to.y;
      break;
    case CellStep::Down:
      ++to.y;
      break;
    case CellStep::First:
      return Point{0, 0};
    case CellStep::Last:
      return Point{cells.colCount - 1, cells.rowCount - 1};
  }
  // First and Last have returned by now. With 5 columns, Right from column 4 gives x = 5 and so no
  // cell, not the start of the next row.
  if (to.x < 0 || to.x >= cells.colCount || to.y < 0 || to.y >= cells.rowCount) return std::nullopt;
  return to;
}

std::optional<Point> cellUnder(const GridGeometry& cells, Point client) {
  const Rect all = cells.cellsRect({0, 0}, {cells.colCount - 1, cells.rowCount - 1});
  // cellAt clamps to the nearest cell, so points beyond the table must be turned away before it is
  // asked.
  if (!all.contains(client) || !cells.clientRect().contains(client)) return std::nullopt;
  return cells.cellAt(client);
}

void GridAnnouncer::focusEntered() { m_host.scheduleTimer(Timer::FocusEntered, {}); }

void GridAnnouncer::currentCellMoved() {
  // A move before the focus on entering was told tells it instead.
  m_host.cancelTimer(Timer::FocusEntered);
  if (!m_host.hasFocus()) return;
  const Point cell = m_host.currentCell();
  m_host.tellFocus(cell);
  // The focus event says the cell's name: no name change for it is due.
  m_announcedCell = cell;
  m_announcedName = m_host.cellName(cell);
}

void GridAnnouncer::cellsChanged() {
  m_host.tellVisibleDataChanged();
  announceIfChanged();
}

void GridAnnouncer::cellToggled(Point cell) {
  m_host.tellNameChanged(cell);
  // Keeps the next repaint from telling the same name again; m_lastAnnounced stays as it is, so a
  // toggle does not delay other name changes.
  if (m_announcedCell == cell) m_announcedName = m_host.cellName(cell);
}

void GridAnnouncer::timerFired(Timer timer) {
  switch (timer) {
    case Timer::FocusEntered:
      currentCellMoved();
      return;
    case Timer::HeldBackName:
      m_heldBack = false;
      announceIfChanged();
      return;
  }
}

void GridAnnouncer::announceIfChanged() {
  const Point cell = m_host.currentCell();
  if (!m_host.hasFocus() || m_announcedCell != cell) return;
  if (m_host.cellName(cell) == m_announcedName) return;
  if (m_lastAnnounced) {
    const auto since =
        std::chrono::duration_cast<std::chrono::milliseconds>(m_clock() - *m_lastAnnounced);
    if (since < kAnnounceInterval) {
      if (!m_heldBack) {
        m_heldBack = true;
        // If the last name change was told 300 ms ago, this one waits 700 ms. Further changes
        // meanwhile start no second timer: the name is read afresh when it fires, so the latest is
        // told, or none if it has changed back.
        m_host.scheduleTimer(Timer::HeldBackName, kAnnounceInterval - since);
      }
      return;
    }
  }
  announceFocusedCell();
}

void GridAnnouncer::announceFocusedCell() {
  const Point cell = m_host.currentCell();
  m_announcedName = m_host.cellName(cell);
  m_lastAnnounced = m_clock();
  m_host.tellNameChanged(cell);
}

}  // namespace toolkit
