#ifndef VORLA_TOOLKIT_WIN32_DRAWGRID_H
#define VORLA_TOOLKIT_WIN32_DRAWGRID_H

#include <functional>
#include <string>
#include <vector>

#include "control.h"
#include "toolkit/core/changedcells.h"
#include "toolkit/core/grid.h"

// The grid's canvas while a cell is painted: a brush colour and rectangle
// fills, into the grid's memory bitmap.
class GridCanvas {
 public:
  void setBrushColor(toolkit::Color color);
  void fillRect(const toolkit::Rect& rect);

 private:
  friend class DrawGrid;
  HDC m_dc = nullptr;
  toolkit::Color m_brush{0xFFFFFF};
  toolkit::Rect m_cell;          // the cell being painted
  std::uint32_t m_known = 0;     // the whole fill it shows, or CellFills::kUnknown
  std::uint32_t m_cellFill = 0;  // its one whole fill now, or CellFills::kUnknown
  bool m_drawn = false;          // whether any fill has reached the bitmap
};

// A grid of equal cells, each painted by the cell painter, with grid lines
// after each cell and a sunken client edge (WS_EX_CLIENTEDGE). Everything is
// painted into a memory bitmap of the client area first; the screen gets
// the parts that changed. Mouse, keys and wheel go through toolkit::GridInput.
class DrawGrid : public Control, private toolkit::GridInput::Host {
 public:
  using CellPainter =
      std::function<void(int col, int row, const toolkit::Rect& rect, toolkit::DrawState state)>;

  explicit DrawGrid(Control* parent);
  ~DrawGrid() override;
  DrawGrid(const DrawGrid&) = delete;
  DrawGrid& operator=(const DrawGrid&) = delete;
  DrawGrid(DrawGrid&&) = delete;
  DrawGrid& operator=(DrawGrid&&) = delete;

  void setColCount(int count);
  void setRowCount(int count);
  void setDefaultColWidth(int width);
  void setDefaultRowHeight(int height);
  void setOnDrawCell(CellPainter painter) { m_painter = std::move(painter); }
  void setOnSelectCell(std::function<void(int col, int row, bool& canSelect)> handler) {
    m_onSelectCell = std::move(handler);
  }
  // What a screen reader would read of the grid and its cells. This
  // backend exposes no table to assistive technology yet, so they go unused.
  using CellText = std::function<std::string(int col, int row)>;
  void setAccessibleTexts(const char* /*name*/, const std::function<std::string()>& /*description*/,
                          const CellText& /*cellName*/, const CellText& /*cellDescription*/) {}
  GridCanvas* canvas() { return &m_canvas; }
  const toolkit::GridInput& input() const { return m_input; }

  // Paints every cell into the memory bitmap, then invalidates the cells
  // whose pixels changed and has them painted before returning.
  void repaintNow();

 protected:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool notifySelectCell(int col, int row) override;
  void invalidateCells(const toolkit::Rect& cells) override;
  void invalidateGrid() override;
  void takeFocus() override;

  void resized();
  // Paints the cells of range into the memory bitmap; appends the insides
  // of those whose pixels changed to changed, when given.
  void paintCells(const toolkit::CellRange& range, std::vector<toolkit::Rect>* changed);
  void paintStrips(const toolkit::Rect& dirty);
  // Invalidates the rectangles as one region.
  void invalidateAll(const std::vector<toolkit::Rect>& changed);
  void paint();

  toolkit::GridInput m_input{*this};
  CellPainter m_painter;
  std::function<void(int, int, bool&)> m_onSelectCell;
  GridCanvas m_canvas;
  toolkit::CellFills m_fills;
  HDC m_memory = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_oldBitmap = nullptr;
  // While repaintNow has the screen updated: the memory bitmap is current,
  // a paint only copies it.
  bool m_copyOnly = false;
};

#endif  // VORLA_TOOLKIT_WIN32_DRAWGRID_H
