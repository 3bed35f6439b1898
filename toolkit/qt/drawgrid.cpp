#include "drawgrid.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>
#include <algorithm>
#include <optional>

namespace {

// The classic sunken client edge: an outer ring of shadow over highlight and
// an inner ring of dark shadow over light, fixed so every style looks alike.
constexpr QRgb kEdgeShadow = 0xA0A0A0;
constexpr QRgb kEdgeHighlight = 0xFFFFFF;
constexpr QRgb kEdgeDarkShadow = 0x696969;
constexpr QRgb kEdgeLight = 0xE3E3E3;

// Two L-shaped rings, each colour's pixels as rectangles in logical pixels,
// so that at a whole scale k each pixel of the scale-1 edge is k x k device
// pixels (qDrawWinPanel draws one-pixel lines that do not scale so).
void paintSunkenEdge(QPainter& painter, const QRect& r) {
  const int w = r.width();
  const int h = r.height();
  const int x = r.x();
  const int y = r.y();
  // Outer ring: shadow along the top and left, highlight along the bottom and right.
  painter.fillRect(QRect(x, y, w - 1, 1), QColor(kEdgeShadow));
  painter.fillRect(QRect(x, y, 1, h - 1), QColor(kEdgeShadow));
  painter.fillRect(QRect(x, y + h - 1, w, 1), QColor(kEdgeHighlight));
  painter.fillRect(QRect(x + w - 1, y, 1, h), QColor(kEdgeHighlight));
  // Inner ring: dark shadow along the top and left, light along the bottom and right.
  painter.fillRect(QRect(x + 1, y + 1, w - 3, 1), QColor(kEdgeDarkShadow));
  painter.fillRect(QRect(x + 1, y + 1, 1, h - 3), QColor(kEdgeDarkShadow));
  painter.fillRect(QRect(x + 1, y + h - 2, w - 2, 1), QColor(kEdgeLight));
  painter.fillRect(QRect(x + w - 2, y + 1, 1, h - 2), QColor(kEdgeLight));
}

}  // namespace

DrawGrid::DrawGrid(Control* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
}

DrawGrid::~DrawGrid() = default;

void DrawGrid::setAccessibleTexts(const char* name, std::function<std::string()> description,
                                  CellText cellName, CellText cellDescription) {
  setAccessibleName(QString::fromUtf8(name));
  m_accessibleTexts.name = name;
  m_accessibleTexts.description = std::move(description);
  m_accessibleTexts.cellName = std::move(cellName);
  m_accessibleTexts.cellDescription = std::move(cellDescription);
}

void DrawGrid::setAccessibleCellChecked(toolkit::CellState checked) {
  m_accessibleTexts.cellChecked = std::move(checked);
}

QString DrawGrid::accessibleDescriptionNow() const {
  return QString::fromStdString(m_accessibleTexts.describe());
}

QString DrawGrid::accessibleCellName(int col, int row) const {
  return QString::fromStdString(m_accessibleTexts.nameOf({col, row}));
}

QString DrawGrid::accessibleCellDescription(int col, int row) const {
  return QString::fromStdString(m_accessibleTexts.descriptionOf({col, row}));
}

bool DrawGrid::accessibilityListens() {
  // Querying makes the interface on first use, as sending an event would.
  return QAccessible::isActive() && QAccessible::queryAccessibleInterface(this) != nullptr;
}

void DrawGrid::clickCell(int col, int row) {
  const toolkit::Point cell{std::clamp(col, 0, colCount() - 1), std::clamp(row, 0, rowCount() - 1)};
  m_input.selectCell(cell);
  if (accessibilityListens()) emit cellClicked(cell.x, cell.y);
}

void DrawGrid::setOnSelectCell(std::function<void(int col, int row, bool& canSelect)> handler) {
  connect(this, &DrawGrid::selectCell, this, std::move(handler));
}

void DrawGrid::setOnInputBegin(std::function<void()> handler) {
  connect(this, &DrawGrid::inputBegan, this, std::move(handler));
}

void DrawGrid::setOnInputEnd(std::function<void()> handler) {
  connect(this, &DrawGrid::inputEnded, this, std::move(handler));
}

void DrawGrid::setColCount(int count) {
  m_input.setColCount(count);
  cellsMoved();
}

void DrawGrid::setRowCount(int count) {
  m_input.setRowCount(count);
  cellsMoved();
}

void DrawGrid::setDefaultColWidth(int width) {
  m_input.setColWidth(width);
  cellsMoved();
}

void DrawGrid::setDefaultRowHeight(int height) {
  m_input.setRowHeight(height);
  cellsMoved();
}

void DrawGrid::cellsMoved() {
  m_buffer = QImage();  // nothing painted so far is in its place: paint all afresh
  update();
}

QRect DrawGrid::clientRect() const {
  return rect().adjusted(kEdgeWidth, kEdgeWidth, -kEdgeWidth, -kEdgeWidth);
}

void DrawGrid::resizeEvent(QResizeEvent* event) {
  const QSize client = clientRect().size();
  m_input.setClientSize({client.width(), client.height()});
  QWidget::resizeEvent(event);
}

void DrawGrid::repaintNow() {
  if (!showsBuffer()) {
    // Not on the screen yet: the whole grid is painted when it gets there.
    repaint();
    return;
  }
  takeBufferPixels();
  const toolkit::GridGeometry cells = bufferGeometry();
  m_painter.paintCells(cells, m_input.currentCell(), toRect(m_buffer.rect()), windowColor(),
                       m_onDrawCell);
  if (m_painter.changedCells().empty()) return;
  if (accessibilityListens()) emit cellsRepainted();
#ifdef VORLA_HAVE_XCB
  // The fills that go to an X server take the insides alone, one each; a
  // repaint takes the whole cells, whose rows join into a few rectangles.
  // An inside the painter filled in one colour is one fill of it; any other
  // is read back from the picture.
  m_solidFills.clear();
  for (const toolkit::Rect& inside : m_painter.changedInsides()) {
    const toolkit::Point cell = cells.cellAt(inside.topLeft());
    if (const std::optional<toolkit::Color> color = m_painter.insideColor(cell.x, cell.y)) {
      m_solidFills.push_back({toQRect(inside), color->rgb | 0xFF000000U});
    } else {
      appendSolidFills(m_buffer, QRegion(toQRect(inside)), m_solidFills);
    }
  }
  if (m_screenPatch.show(this, QPoint(kEdgeWidth, kEdgeWidth),
                         bandedRegion(m_painter.changedInsides()), m_solidFills)) {
    return;
  }
#endif
  m_bufferCurrent = true;
  repaint(bandedRegion(m_painter.changedCells()).translated(kEdgeWidth, kEdgeWidth));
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
  takeBufferPixels();
  const toolkit::GridGeometry cells = bufferGeometry();
  const toolkit::Color window = windowColor();
  bool cellsChanged = false;
  for (const QRect& dirty : event->region()) {
    const QRect area = dirty.translated(-kEdgeWidth, -kEdgeWidth) & client;
    if (area.isEmpty()) continue;
    if (!m_bufferCurrent) {
      m_painter.paintStrips(cells, toRect(area), window);
      m_painter.paintCells(cells, m_input.currentCell(), toRect(area), window, m_onDrawCell);
      cellsChanged |= !m_painter.changedCells().empty();
    }
    painter.drawImage(area.topLeft() + QPoint(kEdgeWidth, kEdgeWidth), m_buffer, area);
  }
  if (cellsChanged && accessibilityListens()) emit cellsRepainted();
}

void DrawGrid::paintEdge(QPainter& painter) { paintSunkenEdge(painter, rect()); }

void DrawGrid::resetBuffer(const QSize& size) {
  m_buffer = QImage(size, QImage::Format_RGB32);
  takeBufferPixels();
  m_painter.reset(bufferGeometry(), windowColor());
}

toolkit::GridGeometry DrawGrid::bufferGeometry() const {
  toolkit::GridGeometry cells = m_input.geometry();
  cells.clientSize = {m_buffer.width(), m_buffer.height()};
  return cells;
}

toolkit::Color DrawGrid::windowColor() const {
  return {palette().color(QPalette::Base).rgb() & 0xFFFFFFU};
}

void DrawGrid::takeBufferPixels() {
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): an RGB32 pixel is a QRgb
  m_bufferPixels = reinterpret_cast<QRgb*>(m_buffer.bits());
  m_bufferStride = m_buffer.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
}

void DrawGrid::fill(const toolkit::Rect& rect, toolkit::Color color) {
  toolkit::fillPixels(m_bufferPixels, m_bufferStride, rect, color.rgb | 0xFF000000U);
}

QRegion DrawGrid::bandedRegion(const std::vector<toolkit::Rect>& rects) {
  m_regionRects.clear();
  for (const toolkit::Rect& r : rects) m_regionRects.push_back(toQRect(r));
  QRegion region;
  region.setRects(m_regionRects.data(), static_cast<int>(m_regionRects.size()));
  return region;
}

toolkit::Point DrawGrid::clientPos(const QPointF& widgetPos) {
  return toPoint(widgetPos.toPoint()) - toolkit::Point{kEdgeWidth, kEdgeWidth};
}

bool DrawGrid::notifySelectCell(int col, int row) {
  bool canSelect = true;
  emit selectCell(col, row, canSelect);
  return canSelect;
}

void DrawGrid::invalidateCells(const toolkit::Rect& cells) {
  update(toQRect(cells).translated(kEdgeWidth, kEdgeWidth));
}

void DrawGrid::invalidateGrid() { update(); }

void DrawGrid::takeFocus() {
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
}

void DrawGrid::currentCellMoved() {
  if (accessibilityListens()) emit currentCellChanged();
}

void DrawGrid::mousePressEvent(QMouseEvent* event) {
  if (!m_input.press(toMouseButton(event->button()), clientPos(event->position())))
    QWidget::mousePressEvent(event);
}

void DrawGrid::mouseMoveEvent(QMouseEvent* event) {
  if (!m_input.move(clientPos(event->position()), event->buttons().testFlag(Qt::LeftButton)))
    QWidget::mouseMoveEvent(event);
}

void DrawGrid::mouseReleaseEvent(QMouseEvent* event) {
  m_input.release(toMouseButton(event->button()), clientPos(event->position()));
  QWidget::mouseReleaseEvent(event);
}

void DrawGrid::wheelEvent(QWheelEvent* event) {
  m_input.wheel(event->angleDelta().y(), toModifiers(event->modifiers()));
  event->accept();
}

void DrawGrid::keyPressEvent(QKeyEvent* event) {
  if (!m_input.key(toKey(event->key()), toModifiers(event->modifiers()))) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
}

void DrawGrid::focusInEvent(QFocusEvent* event) {
  m_input.focusChanged();
  QWidget::focusInEvent(event);
  if (accessibilityListens()) emit focusEntered();
}

void DrawGrid::focusOutEvent(QFocusEvent* event) {
  m_input.focusChanged();
  QWidget::focusOutEvent(event);
}
