#ifndef VORLA_TOOLKIT_WEB_DRAWGRID_H
#define VORLA_TOOLKIT_WEB_DRAWGRID_H

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "control.h"
#include "toolkit/core/grid.h"
#include "toolkit/core/gridaccessibility.h"
#include "toolkit/core/gridpainter.h"

// What the cell painter fills on.
using GridCanvas = toolkit::GridCanvas;

// A grid of equally sized cells whose contents the owner paints, cell by
// cell, through its onDrawCell painter, inside a sunken 2-pixel edge: a
// <canvas> whose backing store has the page's whole scale
// (toolkit::wholeScale of the device pixel ratio), so that each pixel of
// the layout is scale x scale device pixels. It keeps a current cell that is
// never shown and asks the owner through selectCell before the mouse, the
// arrow and paging keys or the wheel move it there (toolkit::GridInput
// decides when). To assistive technology it is an ARIA grid of named cells,
// whose texts the owner supplies (made once the field has first been
// painted), its current cell the active descendant;
// toolkit::GridAnnouncer decides when they are told, and the cells' names
// follow a running field at most once a second.
class DrawGrid : public Control,
                 private toolkit::GridInput::Host,
                 private toolkit::GridSurface,
                 private toolkit::GridAnnouncer::Host {
 public:
  using DrawState = toolkit::DrawState;
  using CellPainter = toolkit::CellPainter;
  using CellText = toolkit::CellText;

  explicit DrawGrid(Control* parent);
  ~DrawGrid() override;
  DrawGrid(const DrawGrid&) = delete;
  DrawGrid& operator=(const DrawGrid&) = delete;
  DrawGrid(DrawGrid&&) = delete;
  DrawGrid& operator=(DrawGrid&&) = delete;

  void setOnDrawCell(CellPainter painter) { m_onDrawCell = std::move(painter); }
  void setOnSelectCell(std::function<void(int col, int row, bool& canSelect)> handler) {
    m_onSelectCell = std::move(handler);
  }
  void setOnInputBegin(std::function<void()> handler) { m_onInputBegin = std::move(handler); }
  void setOnInputEnd(std::function<void()> handler) { m_onInputEnd = std::move(handler); }
  void setAccessibleTexts(const char* name, std::function<std::string()> description,
                          CellText cellName, CellText cellDescription);
  void setAccessibleCellChecked(toolkit::CellState checked);

  void setColCount(int count);
  void setRowCount(int count);
  void setDefaultColWidth(int width);
  void setDefaultRowHeight(int height);

  GridCanvas* canvas() { return &m_painter.canvas(); }
  // Paints every cell before returning and puts on the canvas the cells
  // whose pixels changed.
  void repaintNow();
  // The device pixel ratio (times 1000) changed: the canvas takes the new
  // whole scale.
  void scaleChanged(int pixelRatioMilli);

 protected:
  bool handleEvent(const WebEvent& event) override;
  void placed(const toolkit::Rect& bounds) override;

 private:
  // toolkit::GridInput::Host
  bool notifySelectCell(int col, int row) override;
  void invalidateCells(const toolkit::Rect& cells) override;
  void invalidateGrid() override;
  void takeFocus() override;
  void currentCellMoved() override;
  void inputBegins() override;
  void inputEnds() override;
  // toolkit::GridSurface: fills into m_pixels at the scale.
  void fill(const toolkit::Rect& rect, toolkit::Color color) override;
  // toolkit::GridAnnouncer::Host
  bool hasFocus() const override { return m_focused; }
  toolkit::Point currentCell() const override { return m_input.currentCell(); }
  std::string cellName(toolkit::Point cell) const override;
  void tellFocus(toolkit::Point cell) override;
  void tellNameChanged(toolkit::Point cell) override;
  void tellVisibleDataChanged() override;
  void scheduleTimer(toolkit::GridAnnouncer::Timer timer, std::chrono::milliseconds delay) override;
  void cancelTimer(toolkit::GridAnnouncer::Timer timer) override;

  // A new picture at the current scale and geometry: edge, strips and every
  // cell painted, then all of it put on the canvas.
  void resetPicture();
  void paintEdge();
  void putOnCanvas(const toolkit::Rect& clientRect);
  void paintDirty();
  // The cells' names as the page holds them, brought up to date.
  void refreshCellNames();
  void makeAccessibleCells();
  toolkit::Point clientPoint(const WebEvent& event) const;
  static void paintDirtyLater(void* grid);
  static void focusEnteredLater(void* grid);
  static void heldBackNameLater(void* grid);
  static void refreshNamesLater(void* grid);
  static void makeCellsLater(void* grid);

  CellPainter m_onDrawCell;
  std::function<void(int, int, bool&)> m_onSelectCell;
  std::function<void()> m_onInputBegin;
  std::function<void()> m_onInputEnd;
  toolkit::AccessibleGridTexts m_texts;
  toolkit::GridInput m_input{*this};
  toolkit::GridPainter m_painter{*this};
  toolkit::GridAnnouncer m_announcer{*this};
  toolkit::Size m_size;  // the grid's, edge included, in the layout's pixels
  int m_scale = 1;
  // The whole grid, edge included, at the scale, as RGBA bytes in memory.
  std::vector<std::uint32_t> m_pixels;
  bool m_pictureMade = false;
  toolkit::Rect m_dirty;  // client rectangle waiting for a repaint
  long m_dirtyTimer = 0;
  bool m_focused = false;
  // The timers the announcer and the cells' names run on: 0 while stopped.
  std::array<long, 2> m_announcerTimers{};
  long m_namesTimer = 0;
  std::chrono::steady_clock::time_point m_namesRefreshed;
  std::vector<std::string> m_cellNames;  // as the page holds them
};

#endif  // VORLA_TOOLKIT_WEB_DRAWGRID_H
