#ifndef VORLA_TOOLKIT_DRAWGRID_H
#define VORLA_TOOLKIT_DRAWGRID_H

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "gridcanvas.h"
#include "screenpatch.h"

// A grid of equally sized cells whose contents the owner paints, cell by
// cell, through its onDrawCell painter, inside a sunken 2-pixel edge. It
// keeps a current cell that is never shown and asks the owner through
// selectCell before the mouse, the arrow and paging keys or the wheel move
// it there.
class DrawGrid : public QWidget {
  Q_OBJECT
  Q_PROPERTY(int colCount READ colCount WRITE setColCount)
  Q_PROPERTY(int rowCount READ rowCount WRITE setRowCount)
  Q_PROPERTY(int defaultColWidth READ defaultColWidth WRITE setDefaultColWidth)
  Q_PROPERTY(int defaultRowHeight READ defaultRowHeight WRITE setDefaultRowHeight)

 public:
  enum DrawStateFlag { Selected = 0x1, Focused = 0x2 };
  Q_DECLARE_FLAGS(DrawState, DrawStateFlag)

  static constexpr int kEdgeWidth = 2;
  static constexpr QRgb kGridLineColor = 0xC0C0C0;

  // Paints cell (col, row) into rect (client coordinates) on canvas(); the
  // brush holds the window colour on entry and fills are limited to rect.
  using CellPainter = std::function<void(int col, int row, const QRect& rect, DrawState state)>;

  explicit DrawGrid(QWidget* parent = nullptr);

  // The cell painter is called, not signalled: every repaint calls it once
  // per cell, and a signal's dispatch costs several times what painting a
  // cell does.
  const CellPainter& onDrawCell() const { return m_onDrawCell; }
  void setOnDrawCell(CellPainter painter) { m_onDrawCell = std::move(painter); }

  int colCount() const { return m_colCount; }
  void setColCount(int count);
  int rowCount() const { return m_rowCount; }
  void setRowCount(int count);
  int defaultColWidth() const { return m_colWidth; }
  void setDefaultColWidth(int width);
  int defaultRowHeight() const { return m_rowHeight; }
  void setDefaultRowHeight(int height);

  // The canvas the cell painter paints on.
  GridCanvas* canvas() { return &m_canvas; }
  // Column and row of the current cell.
  QPoint currentCell() const { return m_current; }
  // The client area inside the edge, in widget coordinates.
  QRect clientRect() const;
  // Cell (col, row) in client coordinates, grid lines included.
  QRect cellRect(int col, int row) const;
  // Paints every cell before returning and puts on the screen, at once, the
  // cells whose pixels changed (nothing at all when none did): on X11 as
  // fills sent straight to the server, elsewhere through a repaint. While
  // the grid is not yet on the screen it only invalidates it; while it is
  // not shown it does nothing. No sibling may overlap the grid.
  void repaintNow();

 signals:
  // The grid is about to make (col, row) the current cell; clearing
  // canSelect keeps the current cell where it is.
  void selectCell(int col, int row, bool& canSelect);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  enum class Repaint { Cells, Range };

  // The cell geometry changed: everything is painted afresh.
  void cellsMoved();
  void paintEdge(QPainter& painter);
  // Paints what lies right of the last column and below the last row, in
  // dirty (client coordinates), into m_buffer.
  void paintStrips(const QRect& dirty);
  // Paints the cells touching dirty (client coordinates) into m_buffer and
  // lists the cells whose pixels changed, and their insides.
  void paintCells(const QRect& dirty);
  // Whether repaintNow can paint into m_buffer and send only what changed:
  // the grid is on the screen and m_buffer holds what it shows.
  bool showsBuffer() const;
  void paintCellLines(const QRect& cell);
  static void addBanded(std::vector<QRect>& rects, const QRect& rect);
  static QRegion bandedRegion(const std::vector<QRect>& rects);
  void resetBuffer(const QSize& size);
  static QPoint clientPos(const QPointF& widgetPos);
  QPoint cellAt(const QPoint& client) const;
  void select(const QPoint& cell, Repaint repaint);
  void selectTwice(const QPoint& cell, Repaint repaint);
  void updateCells(const QPoint& from, const QPoint& to);

  CellPainter m_onDrawCell;
  // What the last paintCells changed, in client coordinates, as banded
  // rectangles; kept for their storage.
  std::vector<QRect> m_changedCells;
  std::vector<QRect> m_changedInsides;
  GridCanvas m_canvas;
  // The client area as last painted: cells are painted into it, then the
  // dirty part is copied to the screen in one go.
  QImage m_buffer;
  // Where the window allows, repaintNow shows the changed cells through it
  // rather than through a repaint.
  ScreenPatch m_screenPatch;
  // Set while repaintNow has the changed cells painted: m_buffer holds the
  // whole field as it is now, so the paint event only copies it.
  bool m_bufferCurrent = false;
  int m_colCount = 5;
  int m_rowCount = 5;
  int m_colWidth = 64;
  int m_rowHeight = 24;
  QPoint m_current{0, 0};
  // Left-button drag state: the cell the press named, the last pointer
  // position, and whether the last movement was on another cell.
  bool m_dragging = false;
  QPoint m_pressedCell;
  QPoint m_lastPos;
  bool m_movedOff = false;
  int m_wheelDelta = 0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(DrawGrid::DrawState)

#endif  // VORLA_TOOLKIT_DRAWGRID_H
