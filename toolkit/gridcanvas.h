#ifndef VORLA_TOOLKIT_GRIDCANVAS_H
#define VORLA_TOOLKIT_GRIDCANVAS_H

#include <QColor>
#include <QRect>

class QPainter;

// What a cell painter draws with while the grid paints: a brush colour and
// rectangle fills. Coordinates are those of the grid's client area. Every
// fill is limited to the cell being painted by intersecting rectangles, which
// keeps the painter's own clip state untouched on the per-cell path.
class GridCanvas {
 public:
  QColor brushColor() const { return m_brush; }
  void setBrushColor(const QColor& color) { m_brush = color; }
  // Fills rect, left and top edges included, right and bottom excluded as
  // for any QRect, with the brush alone. Does nothing outside a paint.
  void fillRect(const QRect& rect);

 private:
  friend class DrawGrid;
  void begin(QPainter* painter) { m_painter = painter; }
  void end() { m_painter = nullptr; }
  void setClipRect(const QRect& clip) { m_clip = clip; }

  QPainter* m_painter = nullptr;
  QRect m_clip;
  QColor m_brush = Qt::white;
};

#endif  // VORLA_TOOLKIT_GRIDCANVAS_H
