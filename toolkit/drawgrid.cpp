#include "drawgrid.h"

#include <qdrawutil.h>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QWheelEvent>
#include <algorithm>

namespace {

// The classic sunken client edge: an outer ring of shadow over highlight and
// an inner ring of dark shadow over light, fixed so every style looks alike.
constexpr QRgb kEdgeShadow = 0xA0A0A0;
constexpr QRgb kEdgeHighlight = 0xFFFFFF;
constexpr QRgb kEdgeDarkShadow = 0x696969;
constexpr QRgb kEdgeLight = 0xE3E3E3;

// The edge's colours where a sunken qDrawWinPanel looks for them.
const QPalette& edgePalette() {
  static const QPalette palette = [] {
    QPalette p;
    p.setColor(QPalette::Dark, QColor(kEdgeShadow));
    p.setColor(QPalette::Light, QColor(kEdgeHighlight));
    p.setColor(QPalette::Shadow, QColor(kEdgeDarkShadow));
    p.setColor(QPalette::Midlight, QColor(kEdgeLight));
    return p;
  }();
  return palette;
}

constexpr int kWheelStep = 120;  // QWheelEvent::angleDelta() of one notch

}  // namespace

DrawGrid::DrawGrid(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
}

void DrawGrid::setColCount(int count) {
  m_colCount = std::max(1, count);
  m_current.setX(std::min(m_current.x(), m_colCount - 1));
  cellsMoved();
}

void DrawGrid::setRowCount(int count) {
  m_rowCount = std::max(1, count);
  m_current.setY(std::min(m_current.y(), m_rowCount - 1));
  cellsMoved();
}

void DrawGrid::setDefaultColWidth(int width) {
  m_colWidth = std::max(1, width);
  cellsMoved();
}

void DrawGrid::setDefaultRowHeight(int height) {
  m_rowHeight = std::max(1, height);
  cellsMoved();
}

void DrawGrid::cellsMoved() {
  m_buffer = QImage();  // nothing painted so far is in its place: paint all afresh
  update();
}

QRect DrawGrid::clientRect() const {
  return rect().adjusted(kEdgeWidth, kEdgeWidth, -kEdgeWidth, -kEdgeWidth);
}

QRect DrawGrid::cellRect(int col, int row) const {
  return {col * m_colWidth, row * m_rowHeight, m_colWidth, m_rowHeight};
}

void DrawGrid::repaintNow() {
  if (!showsBuffer()) {
    // Not on the screen yet: the whole grid is painted when it gets there.
    repaint();
    return;
  }
  paintCells(m_buffer.rect());
  if (m_changedCells.empty()) return;
  // The fills that go to an X server take the insides alone, one each; a
  // repaint takes the whole cells, whose rows join into a few rectangles.
  if (m_screenPatch.show(this, m_buffer, QPoint(kEdgeWidth, kEdgeWidth),
                         bandedRegion(m_changedInsides))) {
    return;
  }
  m_bufferCurrent = true;
  repaint(bandedRegion(m_changedCells).translated(kEdgeWidth, kEdgeWidth));
  m_bufferCurrent = false;
}

bool DrawGrid::showsBuffer() const {
  // The conditions under which repaint() paints at once; the window is
  // mapped from its first expose on.
  return isVisible() && updatesEnabled() && window()->testAttribute(Qt::WA_Mapped) &&
         m_buffer.size() == clientRect().size();
}

void DrawGrid::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // The repaints of changed cells lie inside the edge.
  if (!clientRect().contains(event->rect())) paintEdge(painter);
  const QRect client(QPoint(0, 0), clientRect().size());
  if (m_buffer.size() != client.size()) resetBuffer(client.size());  // also after a null reset
  for (const QRect& dirty : event->region()) {
    const QRect area = dirty.translated(-kEdgeWidth, -kEdgeWidth) & client;
    if (area.isEmpty()) continue;
    if (!m_bufferCurrent) {
      paintStrips(area);
      paintCells(area);
    }
    painter.drawImage(area.topLeft() + QPoint(kEdgeWidth, kEdgeWidth), m_buffer, area);
  }
}

void DrawGrid::paintEdge(QPainter& painter) {
  qDrawWinPanel(&painter, rect(), edgePalette(), true);
}

void DrawGrid::resetBuffer(const QSize& size) {
  m_buffer = QImage(size, QImage::Format_RGB32);
  m_buffer.fill(palette().color(QPalette::Base));
  m_canvas.forgetCells(m_colCount * m_rowCount);
  m_canvas.begin(&m_buffer);
  m_canvas.setClipRect(m_buffer.rect());
  for (int row = 0; row < m_rowCount; ++row)
    for (int col = 0; col < m_colCount; ++col) paintCellLines(cellRect(col, row));
  m_canvas.end();
}

void DrawGrid::paintCellLines(const QRect& cell) {
  m_canvas.setBrushColor(kGridLineColor);
  m_canvas.fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1));
  m_canvas.fillRect(QRect(cell.right(), cell.top(), 1, cell.height()));
}

void DrawGrid::paintStrips(const QRect& dirty) {
  const int cellsRight = m_colCount * m_colWidth;
  const int cellsBottom = m_rowCount * m_rowHeight;
  const QSize client = m_buffer.size();
  m_canvas.begin(&m_buffer);
  m_canvas.setClipRect(dirty);
  m_canvas.setBrushColor(palette().color(QPalette::Base).rgb());
  m_canvas.fillRect(QRect(cellsRight, 0, client.width() - cellsRight, client.height()));
  m_canvas.fillRect(QRect(0, cellsBottom, cellsRight, client.height() - cellsBottom));
  m_canvas.end();
}

void DrawGrid::paintCells(const QRect& dirty) {
  const QRgb window = palette().color(QPalette::Base).rgb();

  m_canvas.begin(&m_buffer);
  const QRect client(QPoint(0, 0), m_buffer.size());

  const int firstCol = dirty.left() / m_colWidth;
  const int lastCol = std::min(m_colCount - 1, dirty.right() / m_colWidth);
  const int firstRow = dirty.top() / m_rowHeight;
  const int lastRow = std::min(m_rowCount - 1, dirty.bottom() / m_rowHeight);
  const QRect clip = dirty & client;
  m_changedCells.clear();
  m_changedInsides.clear();
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int col = firstCol; col <= lastCol; ++col) {
      const QRect cell = cellRect(col, row);
      m_canvas.beginCell(row * m_colCount + col, cell, clip);
      m_canvas.setBrushColor(window);
      const DrawState state =
          QPoint(col, row) == m_current ? DrawState(Selected | Focused) : DrawState();
      if (m_onDrawCell) m_onDrawCell(col, row, cell, state);
      // The line along the bottom and right edge goes over what the cell
      // painter drew; where it drew nothing, the line is still there.
      if (m_canvas.endCell()) {
        paintCellLines(cell);
        if (m_canvas.cellChanged()) {
          addBanded(m_changedCells, cell & clip);
          // The lines are drawn the same over every cell on every paint,
          // so only the inside can change.
          addBanded(m_changedInsides, cell.adjusted(0, 0, -1, -1) & clip);
        }
      }
    }
  }
  m_canvas.end();
}

void DrawGrid::addBanded(std::vector<QRect>& rects, const QRect& rect) {
  // Cells come row by row, each row from the left, all cut to the same
  // height: a rectangle that continues the last one extends it, so the list
  // stays in the banded form QRegion::setRects takes.
  if (!rects.empty()) {
    QRect& last = rects.back();
    if (last.top() == rect.top() && last.right() + 1 == rect.left()) {
      last.setRight(rect.right());
      return;
    }
  }
  rects.push_back(rect);
}

QRegion DrawGrid::bandedRegion(const std::vector<QRect>& rects) {
  QRegion region;
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

QPoint DrawGrid::clientPos(const QPointF& widgetPos) {
  return widgetPos.toPoint() - QPoint(kEdgeWidth, kEdgeWidth);
}

QPoint DrawGrid::cellAt(const QPoint& client) const {
  // Points beyond the cells count as the nearest border cell.
  const int col = client.x() < 0 ? 0 : std::min(m_colCount - 1, client.x() / m_colWidth);
  const int row = client.y() < 0 ? 0 : std::min(m_rowCount - 1, client.y() / m_rowHeight);
  return {col, row};
}

void DrawGrid::select(const QPoint& cell, Repaint repaint) {
  bool canSelect = true;
  emit selectCell(cell.x(), cell.y(), canSelect);
  if (!canSelect || cell == m_current) return;
  if (repaint == Repaint::Range) {
    updateCells(m_current, cell);
  } else {
    updateCells(m_current, m_current);
    updateCells(cell, cell);
  }
  m_current = cell;
}

void DrawGrid::selectTwice(const QPoint& cell, Repaint repaint) {
  select(cell, repaint);
  select(cell, repaint);
}

void DrawGrid::updateCells(const QPoint& from, const QPoint& to) {
  const QRect cells = cellRect(std::min(from.x(), to.x()), std::min(from.y(), to.y())) |
                      cellRect(std::max(from.x(), to.x()), std::max(from.y(), to.y()));
  update(cells.translated(kEdgeWidth, kEdgeWidth));
}

void DrawGrid::mousePressEvent(QMouseEvent* event) {
  const QPoint client = clientPos(event->position());
  if (event->button() != Qt::LeftButton ||
      !QRect(QPoint(0, 0), clientRect().size()).contains(client)) {
    QWidget::mousePressEvent(event);
    return;
  }
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  m_dragging = true;
  m_pressedCell = cellAt(client);
  m_lastPos = event->position().toPoint();
  m_movedOff = false;
  select(m_pressedCell, Repaint::Cells);
}

void DrawGrid::mouseMoveEvent(QMouseEvent* event) {
  if (!m_dragging || !(event->buttons() & Qt::LeftButton)) {
    QWidget::mouseMoveEvent(event);
    return;
  }
  const QPoint pos = event->position().toPoint();
  if (pos == m_lastPos) return;
  m_lastPos = pos;
  const QPoint cell = cellAt(clientPos(event->position()));
  m_movedOff = cell != m_pressedCell;
  select(cell, m_movedOff ? Repaint::Range : Repaint::Cells);
}

void DrawGrid::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && m_dragging) {
    m_dragging = false;
    if (m_movedOff) select(cellAt(clientPos(event->position())), Repaint::Range);
  }
  if (rect().contains(event->position().toPoint())) update();
  QWidget::mouseReleaseEvent(event);
}

void DrawGrid::wheelEvent(QWheelEvent* event) {
  m_wheelDelta += event->angleDelta().y();
  const bool sideways = event->modifiers() & Qt::ControlModifier;
  while (m_wheelDelta >= kWheelStep || m_wheelDelta <= -kWheelStep) {
    // A notch away from the user moves up (or left), towards the user down.
    const int step = m_wheelDelta > 0 ? -1 : 1;
    m_wheelDelta += step * kWheelStep;
    QPoint cell = m_current;
    if (sideways) {
      cell.setX(std::clamp(cell.x() + step, 0, m_colCount - 1));
    } else {
      cell.setY(std::clamp(cell.y() + step, 0, m_rowCount - 1));
    }
    selectTwice(cell, Repaint::Cells);
  }
  event->accept();
}

void DrawGrid::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (mods & (Qt::AltModifier | Qt::MetaModifier)) {
    QWidget::keyPressEvent(event);
    return;
  }
  const bool ctrl = mods & Qt::ControlModifier;
  const int lastCol = m_colCount - 1;
  const int lastRow = m_rowCount - 1;
  // A page is the rows that show at once, less one.
  const int page = std::max(1, std::min(m_rowCount, clientRect().height() / m_rowHeight) - 1);
  QPoint cell = m_current;
  switch (event->key()) {
    case Qt::Key_Left:
      cell.rx() = std::max(0, cell.x() - 1);
      break;
    case Qt::Key_Right:
      cell.rx() = std::min(lastCol, cell.x() + 1);
      break;
    case Qt::Key_Up:
      cell.ry() = std::max(0, cell.y() - 1);
      break;
    case Qt::Key_Down:
      cell.ry() = std::min(lastRow, cell.y() + 1);
      break;
    case Qt::Key_PageUp:
      cell.ry() = std::max(0, cell.y() - page);
      break;
    case Qt::Key_PageDown:
      cell.ry() = std::min(lastRow, cell.y() + page);
      break;
    case Qt::Key_Home:
      (ctrl ? cell.ry() : cell.rx()) = 0;
      break;
    case Qt::Key_End:
      ctrl ? cell.ry() = lastRow : cell.rx() = lastCol;
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  selectTwice(cell, mods & Qt::ShiftModifier ? Repaint::Range : Repaint::Cells);
  event->accept();
}

void DrawGrid::focusInEvent(QFocusEvent* event) {
  updateCells(m_current, m_current);
  QWidget::focusInEvent(event);
}

void DrawGrid::focusOutEvent(QFocusEvent* event) {
  updateCells(m_current, m_current);
  QWidget::focusOutEvent(event);
}
