#ifndef VORLA_TOOLKIT_GRIDCANVAS_H
#define VORLA_TOOLKIT_GRIDCANVAS_H

#include <QColor>
#include <QRect>
#include <algorithm>
#include <vector>

#include "control.h"
#include "toolkit/core/changedcells.h"
#include "toolkit/core/geometry.h"

class QImage;

// What a cell painter draws with while the grid paints: a brush colour and
// rectangle fills. Coordinates are those of the grid's client area. Every
// fill is limited to the cell being painted by intersecting rectangles and
// goes straight into the grid's image. The canvas remembers which cells it
// last filled whole and in which colour, and skips a fill that would not
// change a pixel, so repainting an unchanged field costs little; of a cell
// it did write, it tells whether the cell's pixels really changed.
class GridCanvas {
 public:
  QColor brushColor() const { return QColor::fromRgb(m_brush); }
  // Setting the colour makes the brush solid; alpha is ignored.
  void setBrushColor(toolkit::Color color) { m_brush = toolkit::CellFills::opaque(color); }
  void setBrushColor(const QColor& color) { m_brush = color.rgb(); }
  void setBrushColor(QRgb color) { m_brush = color | 0xFF000000U; }
  // Fills rect, left and top edges included, right and bottom excluded,
  // with the brush alone. Does nothing outside a paint.
  void fillRect(const toolkit::Rect& rect) {
    // Inline, the fill a repaint of an unchanged cell makes: the whole cell
    // in the colour it shows already.
    if (m_cellWhole && rect == m_cellRect && m_cellFills[m_cellIndex] == m_brush) return;
    fill(toQRect(rect));
  }

 private:
  friend class DrawGrid;
  static constexpr QRgb kUnknown = toolkit::CellFills::kUnknown;

  void begin(QImage* image);
  void end() { m_image = nullptr; }
  void setClipRect(const QRect& clip);
  // Fills between beginCell and endCell belong to one cell: the part of cell
  // inside clip, which lies inside the image, is painted. endCell tells
  // whether any pixel was written.
  void beginCell(int index, const toolkit::Rect& cell, const QRect& clip) {
    m_cellRect = cell;
    m_cell = toQRect(cell);
    m_clip = intersection(m_cell, clip);
    m_cellIndex = index;
    m_cellWhole = m_clip == m_cell;
    m_cellWritten = false;
  }
  bool endCell() {
    m_lastCellIndex = m_cellIndex;
    m_cellIndex = -1;
    m_cellWhole = false;
    return m_cellWritten;
  }
  // After endCell, and after the same drawing over the cell as after its
  // last paint (the grid's lines): whether any pixel of the painted part
  // differs from what it held at beginCell. A cell that was filled whole in
  // one colour and is now painted in parts counts as changed.
  bool cellChanged() const;
  // Forgets what every cell shows, for a grid of count cells.
  void forgetCells(int count) { m_cellFills.forget(count); }
  void fill(const QRect& rect);
  // Keeps the painted part of the current cell for cellChanged.
  void keepCellPixels();
  // The same as a & b, inline: it runs for every cell.
  static QRect intersection(const QRect& a, const QRect& b) {
    return {QPoint(std::max(a.left(), b.left()), std::max(a.top(), b.top())),
            QPoint(std::min(a.right(), b.right()), std::min(a.bottom(), b.bottom()))};
  }
  // Line y of the image: an RGB32 line is an array of QRgb.
  QRgb* line(int y) const {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
    return reinterpret_cast<QRgb*>(m_bits + y * m_stride);
  }

  QImage* m_image = nullptr;
  // The image's pixels, taken once per paint: QImage::bits() checks for
  // sharing on every call.
  uchar* m_bits = nullptr;
  qsizetype m_stride = 0;
  QRect m_imageRect;
  QRect m_clip;  // always inside m_imageRect
  QRgb m_brush = 0xFFFFFFFFU;
  toolkit::Rect m_cellRect;
  QRect m_cell;  // the same
  int m_cellIndex = -1;
  bool m_cellWhole = false;  // the whole of m_cell is being painted
  bool m_cellWritten = false;
  int m_lastCellIndex = -1;  // the cell endCell ended
  // What the cell showed before its first write: one whole-cell colour, or
  // kUnknown and then its painted part in m_keptPixels.
  QRgb m_colourBefore = kUnknown;
  QRect m_keptRect;
  std::vector<QRgb> m_keptPixels;
  toolkit::CellFills m_cellFills;
};

#endif  // VORLA_TOOLKIT_GRIDCANVAS_H
