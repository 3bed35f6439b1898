#ifndef VORLA_TOOLKIT_DRAWGRID_H
#define VORLA_TOOLKIT_DRAWGRID_H

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "control.h"
#include "toolkit/core/grid.h"
#include "toolkit/core/gridaccessibility.h"
#include "toolkit/core/gridpainter.h"
#ifdef VORLA_HAVE_XCB
#include "screenpatch.h"
#endif

// A grid of equally sized cells whose contents the owner paints, cell by
// cell, through its onDrawCell painter, inside a sunken 2-pixel edge. It
// keeps a current cell that is never shown and asks the owner through
// selectCell before the mouse, the arrow and paging keys or the wheel move
// it there (toolkit::GridInput decides when). To assistive technology it is
// a table of named cells, whose texts the owner supplies, and its current
// cell has the focus while the grid does; accessibility.h gives the table
// and tells what the grid signals.

// What the cell painter fills on.
using GridCanvas = toolkit::GridCanvas;

class DrawGrid : public QWidget, private toolkit::GridInput::Host, private toolkit::GridSurface {
  Q_OBJECT
  Q_PROPERTY(int colCount READ colCount WRITE setColCount)
  Q_PROPERTY(int rowCount READ rowCount WRITE setRowCount)
  Q_PROPERTY(int defaultColWidth READ defaultColWidth WRITE setDefaultColWidth)
  Q_PROPERTY(int defaultRowHeight READ defaultRowHeight WRITE setDefaultRowHeight)

 public:
  using DrawState = toolkit::DrawState;

  static constexpr int kEdgeWidth = toolkit::kClientEdgeWidth;

  // Paints cell (col, row) into rect (client coordinates) on canvas(), as
  // toolkit::GridCanvas describes.
  using CellPainter = toolkit::CellPainter;

  // A text for cell (col, row), UTF-8.
  using CellText = toolkit::CellText;

  explicit DrawGrid(Control* parent = nullptr);
  ~DrawGrid() override;
  Q_DISABLE_COPY_MOVE(DrawGrid)

  // The cell painter is called, not signalled: every repaint calls it once
  // per cell, and a signal's dispatch costs several times what painting a
  // cell does.
  const CellPainter& onDrawCell() const { return m_onDrawCell; }
  void setOnDrawCell(CellPainter painter) { m_onDrawCell = std::move(painter); }
  void setOnSelectCell(std::function<void(int col, int row, bool& canSelect)> handler);
  // One input's select-cell notifications begin and end (a press's, from
  // the press to its release; a key's; a wheel turn's; clickCell's), as
  // toolkit::GridInput::Host tells.
  void setOnInputBegin(std::function<void()> handler);
  void setOnInputEnd(std::function<void()> handler);
  // What a screen reader reads, UTF-8: the grid's name, its description
  // (asked for when read), and each cell's name and description.
  void setAccessibleTexts(const char* name, std::function<std::string()> description,
                          CellText cellName, CellText cellDescription);
  // Which cells are checked, for platforms whose cells say so; Qt's bridge
  // gives a table cell no checked state, so this backend only keeps it.
  void setAccessibleCellChecked(toolkit::CellState checked);
  const toolkit::AccessibleGridTexts& accessibleTexts() const { return m_accessibleTexts; }
  QString accessibleDescriptionNow() const;
  QString accessibleCellName(int col, int row) const;
  QString accessibleCellDescription(int col, int row) const;

  int colCount() const { return m_input.geometry().colCount; }
  void setColCount(int count);
  int rowCount() const { return m_input.geometry().rowCount; }
  void setRowCount(int count);
  int defaultColWidth() const { return m_input.geometry().colWidth; }
  void setDefaultColWidth(int width);
  int defaultRowHeight() const { return m_input.geometry().rowHeight; }
  void setDefaultRowHeight(int height);

  // The canvas the cell painter paints on.
  GridCanvas* canvas() { return &m_painter.canvas(); }
  const toolkit::GridGeometry& cellGeometry() const { return m_input.geometry(); }
  // Column and row of the current cell.
  QPoint currentCell() const { return {m_input.currentCell().x, m_input.currentCell().y}; }
  // The client area inside the edge, in widget coordinates.
  QRect clientRect() const;
  // Cell (col, row) in client coordinates, grid lines included.
  QRect cellRect(int col, int row) const { return toQRect(m_input.geometry().cellRect(col, row)); }
  // Paints every cell before returning and puts on the screen, at once, the
  // cells whose pixels changed (nothing at all when none did): on X11 as
  // fills sent straight to the server, elsewhere through a repaint. While
  // the grid is not yet on the screen it only invalidates it; while it is
  // not shown it does nothing. No sibling may overlap the grid.
  void repaintNow();
  // Selects (col, row) as a click on it does, without the pointer: the
  // owner hears of it through selectCell and the cell becomes current.
  void clickCell(int col, int row);

 signals:
  // The grid is about to make (col, row) the current cell; clearing
  // canSelect keeps the current cell where it is.
  void selectCell(int col, int row, bool& canSelect);
  // An input's notifications begin, and end.
  void inputBegan();
  void inputEnded();

  // For assistive technology, sent only while one listens
  // (QAccessible::isActive()): the current cell moved;
  void currentCellChanged();
  // the grid took the keyboard focus (Qt tells of it after this);
  void focusEntered();
  // a repaint changed the pixels of some cells;
  void cellsRepainted();
  // clickCell selected (col, row).
  void cellClicked(int col, int row);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // toolkit::GridInput::Host
  bool notifySelectCell(int col, int row) override;
  void invalidateCells(const toolkit::Rect& cells) override;
  void invalidateGrid() override;
  void takeFocus() override;
  void currentCellMoved() override;
  void inputBegins() override { emit inputBegan(); }
  void inputEnds() override { emit inputEnded(); }

  // The cell geometry changed: everything is painted afresh.
  void cellsMoved();
  void paintEdge(QPainter& painter);
  // toolkit::GridSurface: fills into m_buffer.
  void fill(const toolkit::Rect& rect, toolkit::Color color) override;
  // The cells as m_buffer holds them, and the window colour.
  toolkit::GridGeometry bufferGeometry() const;
  toolkit::Color windowColor() const;
  // Takes m_buffer's pixels for fill: QImage::bits() checks for sharing on
  // every call, so it is called once per paint.
  void takeBufferPixels();
  // Whether repaintNow can paint into m_buffer and send only what changed:
  // the grid is on the screen and m_buffer holds what it shows.
  bool showsBuffer() const;
  QRegion bandedRegion(const std::vector<toolkit::Rect>& rects);
  void resetBuffer(const QSize& size);
  static toolkit::Point clientPos(const QPointF& widgetPos);
  // Whether assistive technology listens; if so, the grid's accessible
  // interface, which hears the signals for it, exists from now on.
  bool accessibilityListens();

  CellPainter m_onDrawCell;
  toolkit::AccessibleGridTexts m_accessibleTexts;
  toolkit::GridInput m_input{*this};
  // Paints the cells into m_buffer and tells which changed.
  toolkit::GridPainter m_painter{*this};
  std::vector<QRect> m_regionRects;  // kept for its storage
  // The client area as last painted: cells are painted into it, then the
  // dirty part is copied to the screen in one go.
  QImage m_buffer;
  QRgb* m_bufferPixels = nullptr;
  qsizetype m_bufferStride = 0;  // pixels per line
#ifdef VORLA_HAVE_XCB
  // Where the window allows, repaintNow shows the changed cells through it
  // rather than through a repaint, as these fills (kept for their storage).
  ScreenPatch m_screenPatch;
  std::vector<SolidFill> m_solidFills;
#endif
  // Set while repaintNow has the changed cells painted: m_buffer holds the
  // whole field as it is now, so the paint event only copies it.
  bool m_bufferCurrent = false;
};

#endif  // VORLA_TOOLKIT_DRAWGRID_H
