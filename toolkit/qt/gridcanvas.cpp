/*
 * Writes solid rectangles straight into an image's pixels while remembering, per cell, the colour
 * that fills it whole. begin comes first, because it supplies the pixel pointer and the image
 * bounds that clipping relies on. Within a cell, fill skips work that would change nothing and, on
 * the first real write, saves what cellChanged later compares with.
 */
#include "gridcanvas.h"

#include <QImage>
#include <algorithm>

void GridCanvas::begin(QImage* image) {
  m_image = image;
  m_bits = image->bits();
  m_stride = image->bytesPerLine();
  m_imageRect = image->rect();
}

void GridCanvas::setClipRect(const QRect& clip) {
  m_clip = intersection(clip, m_imageRect);
  // With no current cell, fill clips and paints without looking at or updating the remembered cell
  // colours.
  m_cellIndex = -1;
  m_cellWhole = false;
}

void GridCanvas::fill(const QRect& rect) {
  if (m_image == nullptr) return;
  const QRect visible = intersection(rect, m_clip);
  if (visible.isEmpty()) return;
  if (m_cellIndex >= 0) {
    QRgb& shown = m_cellFills[m_cellIndex];
    // m_cell is the unclipped cell, so a cell cut by the clip never counts as filled whole.
    const bool whole = visible == m_cell;
    if (whole && shown == m_brush) return;  // every pixel has this colour already
    if (!m_cellWritten) {
      // A cell of one known colour needs no copy: its colour tells.
      m_colourBefore = shown;
      if (shown == kUnknown) keepCellPixels();
    }
    shown = whole ? m_brush : kUnknown;
    m_cellWritten = true;
  }
  for (int y = visible.top(); y <= visible.bottom(); ++y)
    std::fill_n(line(y) + visible.left(), visible.width(), m_brush);
}

bool GridCanvas::cellChanged() const {
  if (!m_cellWritten || m_image == nullptr) return false;
  if (m_colourBefore != kUnknown) {
    // Filled whole before and now, each time with the same drawing after.
    const QRgb now = m_cellFills[m_lastCellIndex];
    return now != m_colourBefore;
  }
  auto kept = m_keptPixels.cbegin();
  for (int y = m_keptRect.top(); y <= m_keptRect.bottom(); ++y) {
    const QRgb* const from = line(y) + m_keptRect.left();
    if (!std::equal(from, from + m_keptRect.width(), kept)) return true;
    kept += m_keptRect.width();
  }
  return false;
}

void GridCanvas::keepCellPixels() {
  // The whole painted part is kept, not just the first fill's rectangle, since later fills in this
  // cell may touch other pixels.
  m_keptRect = m_clip;
  m_keptPixels.resize(static_cast<std::size_t>(m_keptRect.width()) *
                      static_cast<std::size_t>(m_keptRect.height()));
  auto kept = m_keptPixels.begin();
  for (int y = m_keptRect.top(); y <= m_keptRect.bottom(); ++y) {
    const QRgb* const from = line(y) + m_keptRect.left();
    kept = std::copy(from, from + m_keptRect.width(), kept);
  }
}
