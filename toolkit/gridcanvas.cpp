/*
 * Fills rectangles directly in the grid's image and remembers, per cell, the one colour covering
 * it, so repeating a whole-cell fill writes nothing.
 */
#include "gridcanvas.h"

#include <QImage>
#include <algorithm>

void GridCanvas::beginCell(int index, const QRect& cell, const QRect& clip) {
  m_clip = clip;
  m_cell = cell;
  m_cellIndex = index;
  m_cellWritten = false;
}

bool GridCanvas::endCell() {
  // With the index reset, the grid lines drawn after a cell are not recorded as one of its fills.
  m_cellIndex = -1;
  return m_cellWritten;
}

void GridCanvas::fillRect(const QRect& rect) {
  if (m_image == nullptr) return;
  const QRect visible = rect & m_clip & m_image->rect();
  if (visible.isEmpty()) return;
  if (m_cellIndex >= 0) {
    QRgb& shown = m_cellFills[static_cast<std::size_t>(m_cellIndex)];
    const bool whole = visible == m_cell;
    if (whole && shown == m_brush) return;  // every pixel has this colour already
    // After a partial fill no single colour is known, so the next whole fill is written whatever
    // its brush.
    shown = whole ? m_brush : kUnknown;
    m_cellWritten = true;
  }
  uchar* const bits = m_image->bits();
  const qsizetype stride = m_image->bytesPerLine();
  for (int y = visible.top(); y <= visible.bottom(); ++y) {
    // An RGB32 line is an array of QRgb.
    auto* line = reinterpret_cast<QRgb*>(bits + y * stride);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
    std::fill_n(line + visible.left(), visible.width(), m_brush);
  }
}
