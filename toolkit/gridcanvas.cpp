#include "gridcanvas.h"

#include <QPainter>

void GridCanvas::fillRect(const QRect& rect) {
  if (m_painter == nullptr) return;
  const QRect visible = rect & m_clip;
  if (!visible.isEmpty()) m_painter->fillRect(visible, m_brush);
}
