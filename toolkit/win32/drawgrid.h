#ifndef VORLA_TOOLKIT_WIN32_DRAWGRID_H
#define VORLA_TOOLKIT_WIN32_DRAWGRID_H

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "control.h"
// <windows.h> defines DrawState as DrawStateW, which would rename the
// toolkit's type of that name here but not where the core is compiled.
#undef DrawState
#include "toolkit/core/grid.h"
#include "toolkit/core/gridaccessibility.h"
#include "toolkit/core/gridpainter.h"

class GridAccessible;
class GridProvider;
struct IRawElementProviderSimple;

// What the cell painter fills on.
using GridCanvas = toolkit::GridCanvas;

// A grid of equal cells, each painted by the cell painter, with grid lines
// after each cell and a sunken client edge (WS_EX_CLIENTEDGE, drawn by the
// grid itself so that it grows with the form's scale). Everything is
// painted into a memory bitmap of the client area first (toolkit::GridPainter);
// the screen gets the parts that changed. Mouse, keys and wheel go through
// toolkit::GridInput. To assistive technology it is a table of cells named
// by its owner (MSAA: GridAccessible), made when first asked for; from then
// on it tells of its changes as toolkit::GridAnnouncer says. To UI
// Automation it is the same table (GridProvider), and it tells of its
// changes while UI Automation has clients.
class DrawGrid : public Control,
                 private toolkit::GridInput::Host,
                 private toolkit::GridSurface,
                 private toolkit::GridAnnouncer::Host {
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
  // One input's select-cell notifications begin and end (a press's, from
  // the press to its release; a key's; a wheel turn's; clickCell's), as
  // toolkit::GridInput::Host tells.
  void setOnInputBegin(std::function<void()> handler) { m_onInputBegin = std::move(handler); }
  void setOnInputEnd(std::function<void()> handler) { m_onInputEnd = std::move(handler); }
  // What a screen reader reads of the grid and its cells, UTF-8, and which
  // cells are checked.
  using CellText = toolkit::CellText;
  void setAccessibleTexts(const char* name, std::function<std::string()> description,
                          CellText cellName, CellText cellDescription);
  void setAccessibleCellChecked(toolkit::CellState checked);
  const toolkit::AccessibleGridTexts& accessibleTexts() const { return m_accessibleTexts; }
  // Whether the grid has the keyboard focus.
  bool hasFocus() const override;
  // Selects (col, row) as a click on it does, without the pointer: the
  // owner hears of it through selectCell, the cell becomes current and is
  // repainted.
  void clickCell(int col, int row);
  // The grid's UI Automation provider, made on first use, with a reference
  // for the caller.
  IRawElementProviderSimple* automationProvider();
  GridCanvas* canvas() { return &m_painter.canvas(); }
  const toolkit::GridInput& input() const { return m_input; }

  // Paints every cell into the memory bitmap, then copies the cells whose
  // pixels changed to the window before returning.
  void repaintNow();
  // A cell's rectangle on the screen, and the cell under a screen point.
  RECT cellOnScreen(toolkit::Point cell) const;
  std::optional<toolkit::Point> cellAtScreen(POINT p) const;
  void scaleChanged() override;

 protected:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool notifySelectCell(int col, int row) override;
  void invalidateCells(const toolkit::Rect& cells) override;
  void invalidateGrid() override;
  void takeFocus() override;
  void currentCellMoved() override;
  void inputBegins() override;
  void inputEnds() override;

  // toolkit::GridAnnouncer::Host
  toolkit::Point currentCell() const override { return m_input.currentCell(); }
  std::string cellName(toolkit::Point cell) const override;
  void tellFocus(toolkit::Point cell) override;
  void tellNameChanged(toolkit::Point cell) override;
  void tellVisibleDataChanged() override {}
  void scheduleTimer(toolkit::GridAnnouncer::Timer timer, std::chrono::milliseconds delay) override;
  void cancelTimer(toolkit::GridAnnouncer::Timer timer) override;

  // Whether assistive technology listens: an MSAA client has asked for the
  // grid, or UI Automation, which has asked for it, has clients. Only then
  // does the grid tell of its changes.
  bool accessibilityListens() const;
  bool automationListens() const;
  LRESULT answerGetObject(WPARAM flags, LPARAM objectId);
  void forgetAccessible();

  // toolkit::GridSurface: fills into the memory bitmap's pixels.
  void fill(const toolkit::Rect& rect, toolkit::Color color) override;

  void resized();
  // A point of the window's client area in the layout's pixels, which the
  // grid's geometry and memory bitmap are in.
  toolkit::Point toLayout(toolkit::Point client) const;
  void paintEdge();
  // Copies the changed rectangles (banded) of the memory bitmap to the window.
  void showChanged(const std::vector<toolkit::Rect>& changed);
  void paint();

  toolkit::GridInput m_input{*this};
  CellPainter m_onDrawCell;
  std::function<void(int, int, bool&)> m_onSelectCell;
  std::function<void()> m_onInputBegin;
  std::function<void()> m_onInputEnd;
  toolkit::GridPainter m_painter{*this};
  HDC m_memory = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_oldBitmap = nullptr;
  std::uint32_t* m_pixels = nullptr;  // m_bitmap's, line by line from the top
  std::ptrdiff_t m_stride = 0;        // pixels per line
  toolkit::AccessibleGridTexts m_accessibleTexts;
  toolkit::GridAnnouncer m_announcer{*this};
  GridAccessible* m_accessible = nullptr;  // holds a reference
  GridProvider* m_provider = nullptr;      // holds a reference
  bool m_comInitialized = false;
  int m_scale = 1;  // the form's, when the window was last sized
};

#endif  // VORLA_TOOLKIT_WIN32_DRAWGRID_H
