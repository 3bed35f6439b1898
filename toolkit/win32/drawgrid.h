#ifndef VORLA_TOOLKIT_WIN32_DRAWGRID_H
#define VORLA_TOOLKIT_WIN32_DRAWGRID_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "control.h"
// <windows.h> defines DrawState as DrawStateW, which would rename the
// toolkit's type of that name here but not where the core is compiled.
#undef DrawState
#include "toolkit/core/grid.h"
#include "toolkit/core/gridpainter.h"

// What the cell painter fills on.
using GridCanvas = toolkit::GridCanvas;

// A grid of equal cells, each painted by the cell painter, with grid lines
// after each cell and a sunken client edge (WS_EX_CLIENTEDGE). Everything is
// painted into a memory bitmap of the client area first (toolkit::GridPainter);
// the screen gets the parts that changed. Mouse, keys and wheel go through
// toolkit::GridInput.
class DrawGrid : public Control, private toolkit::GridInput::Host, private toolkit::GridSurface {
 public:
  using CellPainter = toolkit::CellPainter;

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
  void setOnDrawCell(CellPainter painter) { m_onDrawCell = std::move(painter); }
  void setOnSelectCell(std::function<void(int col, int row, bool& canSelect)> handler) {
    m_onSelectCell = std::move(handler);
  }
  // What a screen reader would read of the grid and its cells. This
  // backend exposes no table to assistive technology yet, so they go unused.
  using CellText = std::function<std::string(int col, int row)>;
  void setAccessibleTexts(const char* /*name*/, const std::function<std::string()>& /*description*/,
                          const CellText& /*cellName*/, const CellText& /*cellDescription*/) {}
  GridCanvas* canvas() { return &m_painter.canvas(); }
  const toolkit::GridInput& input() const { return m_input; }

  // Paints every cell into the memory bitmap, then copies the cells whose
  // pixels changed to the window before returning.
  void repaintNow();

 protected:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool notifySelectCell(int col, int row) override;
  void invalidateCells(const toolkit::Rect& cells) override;
  void invalidateGrid() override;
  void takeFocus() override;

  // toolkit::GridSurface: fills into the memory bitmap's pixels.
  void fill(const toolkit::Rect& rect, toolkit::Color color) override;

  void resized();
  // Copies the changed rectangles (banded) of the memory bitmap to the window.
  void showChanged(const std::vector<toolkit::Rect>& changed);
  void paint();

  toolkit::GridInput m_input{*this};
  CellPainter m_onDrawCell;
  std::function<void(int, int, bool&)> m_onSelectCell;
  toolkit::GridPainter m_painter{*this};
  HDC m_memory = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_oldBitmap = nullptr;
  std::uint32_t* m_pixels = nullptr;  // m_bitmap's, line by line from the top
  std::ptrdiff_t m_stride = 0;        // pixels per line
};

#endif  // VORLA_TOOLKIT_WIN32_DRAWGRID_H
