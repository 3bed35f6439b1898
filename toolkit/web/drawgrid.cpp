/*
 * Paints the cells into a pixel buffer in memory, copies parts of it to a canvas element, and
 * hands the page's events to m_input, which calls back through the host methods when the cell or
 * the picture has to change. Setters and placement only clear m_pictureMade; the next repaint then
 * builds everything through resetPicture. Repaints asked for by invalidateCells gather in m_dirty
 * until a timeout paints them, while repaintNow paints at once. Beside the picture, m_cellNames
 * mirrors the names the page holds, so that only changed ones are sent.
 */
#include "drawgrid.h"

#include <emscripten/eventloop.h>

#include <algorithm>
#include <optional>

#include "dom.h"
#include "toolkit/core/screenfit.h"

namespace {

constexpr int kEdge = toolkit::kClientEdgeWidth;
constexpr toolkit::Color kWindowColor{0xFFFFFF};
// The sunken edge's colours, outer ring and inner ring.
constexpr toolkit::Color kEdgeShadow{0xA0A0A0};
constexpr toolkit::Color kEdgeHighlight{0xFFFFFF};
constexpr toolkit::Color kEdgeDarkShadow{0x696969};
constexpr toolkit::Color kEdgeLight{0xE3E3E3};

// A canvas's ImageData holds R, G, B and A bytes in that order.
constexpr std::uint32_t rgbaOf(toolkit::Color color) {
  // WebAssembly is little-endian, so red goes in the lowest byte to come first in memory: red
  // 0x12, green 0x34, blue 0x56 give 0xFF563412, stored as 12 34 56 FF.
  return 0xFF000000U | static_cast<std::uint32_t>(color.blue()) << 16U |
         static_cast<std::uint32_t>(color.green()) << 8U | static_cast<std::uint32_t>(color.red());
}

constexpr toolkit::Rect scaled(const toolkit::Rect& r, int scale) {
  return {r.left * scale, r.top * scale, r.right * scale, r.bottom * scale};
}

// focusEnteredLater and heldBackNameLater clear their slots by the literal indexes 0 and 1, so a
// change here has to be made there too.
std::size_t timerIndex(toolkit::GridAnnouncer::Timer timer) {
  return timer == toolkit::GridAnnouncer::Timer::FocusEntered ? 0 : 1;
}

}  // namespace

DrawGrid::DrawGrid(Control* parent)
    : Control(parent, "grid"), m_scale(toolkit::wholeScale(vorla_dom_pixel_ratio() / 1000.0)) {}

DrawGrid::~DrawGrid() {
  // These timeouts carry this as their argument; one left running would call into a destroyed
  // grid.
  if (m_dirtyTimer != 0) emscripten_clear_timeout(m_dirtyTimer);
  if (m_namesTimer != 0) emscripten_clear_timeout(m_namesTimer);
  for (const long timer : m_announcerTimers) {
    if (timer != 0) emscripten_clear_timeout(timer);
  }
}

void DrawGrid::setAccessibleTexts(const char* name, std::function<std::string()> description,
                                  CellText cellName, CellText cellDescription) {
  m_texts.name = name;
  m_texts.description = std::move(description);
  m_texts.cellName = std::move(cellName);
  m_texts.cellDescription = std::move(cellDescription);
  // After the field's first paint: laying out the cells' elements took
  // longer than everything else before the field showed.
  vorla_dom_after_paint(&makeCellsLater, this);
}

void DrawGrid::makeCellsLater(void* grid) {
  auto* self = static_cast<DrawGrid*>(grid);
  if (!self->isSilenced()) self->makeAccessibleCells();
}

void DrawGrid::setAccessibleCellChecked(toolkit::CellState checked) {
  m_texts.cellChecked = std::move(checked);
}

// Like the three setters below, this paints nothing: the painted picture no longer fits the
// geometry, so the next repaint has to start afresh.
void DrawGrid::setColCount(int count) {
  m_input.setColCount(count);
  m_pictureMade = false;
}

void DrawGrid::setRowCount(int count) {
  m_input.setRowCount(count);
  m_pictureMade = false;
}

void DrawGrid::setDefaultColWidth(int width) {
  m_input.setColWidth(width);
  m_pictureMade = false;
}

void DrawGrid::setDefaultRowHeight(int height) {
  m_input.setRowHeight(height);
  m_pictureMade = false;
}

void DrawGrid::placed(const toolkit::Rect& bounds) {
  m_size = bounds.size();
  // The edge takes its width from both sides: 100 x 60 with a 2-pixel edge leaves a client area of
  // 96 x 56. A grid smaller than its edges gets 0, not a negative size.
  m_input.setClientSize(
      {std::max(0, m_size.width - 2 * kEdge), std::max(0, m_size.height - 2 * kEdge)});
  m_pictureMade = false;
}

void DrawGrid::scaleChanged(int pixelRatioMilli) {
  const int scale = toolkit::wholeScale(pixelRatioMilli / 1000.0);
  // Different pixel ratios can give the same whole scale, and then the picture still fits.
  if (scale == m_scale) return;
  m_scale = scale;
  // With no valid picture there is nothing to redo: the next repaint builds one at the new
  // m_scale.
  if (m_pictureMade) resetPicture();
}

void DrawGrid::repaintNow() {
  if (!m_pictureMade) {
    resetPicture();
    return;
  }
  const toolkit::GridGeometry& cells = m_input.geometry();
  m_painter.paintCells(cells, m_input.currentCell(), cells.clientRect(), kWindowColor,
                       m_onDrawCell);
  // The painter lists the cells whose pixels came out different, so a repaint that changes nothing
  // costs no canvas copy and no announcement.
  if (m_painter.changedCells().empty()) return;
  for (const toolkit::Rect& changed : m_painter.changedCells()) putOnCanvas(changed);
  m_announcer.cellsChanged();
}

void DrawGrid::resetPicture() {
  const toolkit::Size device{m_size.width * m_scale, m_size.height * m_scale};
  // The buffer must have its new size before paintEdge and the painter run, as both write through
  // m_pixels.data(). A 100 x 60 grid at scale 3 takes 300 x 180 pixels.
  m_pixels.assign(static_cast<std::size_t>(device.width) * static_cast<std::size_t>(device.height),
                  rgbaOf(kWindowColor));
  // Resizing a canvas's backing store clears it, so copying only the changed cells would not be
  // enough here.
  vorla_dom_canvas_size(element(), device.width, device.height);
  paintEdge();
  const toolkit::GridGeometry& cells = m_input.geometry();
  m_painter.reset(cells, kWindowColor);
  m_painter.paintCells(cells, m_input.currentCell(), cells.clientRect(), kWindowColor,
                       m_onDrawCell);
  m_pictureMade = true;
  putOnCanvas(cells.gridRect());
}

// Outer ring: shadow along the top and left, highlight along the bottom and
// right; inner ring: dark shadow and light.
void DrawGrid::paintEdge() {
  const int w = m_size.width;
  const int h = m_size.height;
  struct Line {
    toolkit::Rect rect;
    toolkit::Color color;
  };
  // Lengths and order settle the corners. With w = 100 the top shadow covers x 0 to 98 and leaves
  // column 99 to the highlight; inside, the dark shadow covers 1 to 97 and leaves column 98 to the
  // light line.
  const std::array<Line, 8> lines{{
      {toolkit::Rect::withSize(0, 0, w - 1, 1), kEdgeShadow},
      {toolkit::Rect::withSize(0, 0, 1, h - 1), kEdgeShadow},
      {toolkit::Rect::withSize(0, h - 1, w, 1), kEdgeHighlight},
      {toolkit::Rect::withSize(w - 1, 0, 1, h), kEdgeHighlight},
      {toolkit::Rect::withSize(1, 1, w - 3, 1), kEdgeDarkShadow},
      {toolkit::Rect::withSize(1, 1, 1, h - 3), kEdgeDarkShadow},
      {toolkit::Rect::withSize(1, h - 2, w - 2, 1), kEdgeLight},
      {toolkit::Rect::withSize(w - 2, 1, 1, h - 2), kEdgeLight},
  }};
  for (const Line& line : lines) {
    toolkit::fillPixels(m_pixels.data(), static_cast<std::ptrdiff_t>(m_size.width) * m_scale,
                        scaled(line.rect, m_scale), rgbaOf(line.color));
  }
}

// The painter works in client coordinates, while the buffer starts at the outer edge. The shift
// comes before the scaling: with a 2-pixel edge at scale 2, client point (0, 0) lands on buffer
// pixel (4, 4).
void DrawGrid::fill(const toolkit::Rect& rect, toolkit::Color color) {
  toolkit::fillPixels(m_pixels.data(), static_cast<std::ptrdiff_t>(m_size.width) * m_scale,
                      scaled(rect.translated({kEdge, kEdge}), m_scale), rgbaOf(color));
}

void DrawGrid::putOnCanvas(const toolkit::Rect& clientRect) {
  const toolkit::Rect device = scaled(clientRect.translated({kEdge, kEdge}), m_scale);
  vorla_dom_put_pixels(element(), m_pixels.data(), m_size.width * m_scale, m_size.height * m_scale,
                       device.left, device.top, device.width(), device.height());
}

void DrawGrid::invalidateCells(const toolkit::Rect& cells) {
  m_dirty = m_dirty.isEmpty() ? cells : m_dirty.united(cells);
  // One timeout serves all requests made before it fires, so several changes in one event are
  // painted together after its handler has returned.
  if (m_dirtyTimer == 0) m_dirtyTimer = emscripten_set_timeout(&paintDirtyLater, 0, this);
}

void DrawGrid::invalidateGrid() { invalidateCells(m_input.geometry().clientRect()); }

void DrawGrid::paintDirtyLater(void* grid) {
  auto* self = static_cast<DrawGrid*>(grid);
  // Cleared before painting, so that an invalidation made by the owner's painter starts a new
  // timeout instead of relying on this spent one.
  self->m_dirtyTimer = 0;
  self->paintDirty();
}

void DrawGrid::paintDirty() {
  const toolkit::GridGeometry& cells = m_input.geometry();
  // The geometry may have changed since the request, so only what still lies in the client area is
  // painted.
  const toolkit::Rect dirty = m_dirty.intersected(cells.clientRect());
  m_dirty = {};
  if (dirty.isEmpty() || isSilenced()) return;
  if (!m_pictureMade) {
    resetPicture();
    return;
  }
  m_painter.paintStrips(cells, dirty, kWindowColor);
  m_painter.paintCells(cells, m_input.currentCell(), dirty, kWindowColor, m_onDrawCell);
  // The whole rectangle is copied, not just the changed cells, because paintStrips may have
  // painted outside them.
  putOnCanvas(dirty);
  if (!m_painter.changedCells().empty()) m_announcer.cellsChanged();
}

bool DrawGrid::notifySelectCell(int col, int row) {
  // Without a handler, or with one that leaves the flag alone, the move is allowed.
  bool canSelect = true;
  if (m_onSelectCell) m_onSelectCell(col, row, canSelect);
  return canSelect;
}

void DrawGrid::takeFocus() {
  // Asks the page itself, since m_focused changes only once a FocusIn or FocusOut event arrives.
  if (vorla_dom_has_focus(element()) == 0) vorla_dom_focus(element());
}

void DrawGrid::currentCellMoved() {
  vorla_dom_active_cell(element(), toolkit::cellIndex(m_input.geometry(), m_input.currentCell()));
  m_announcer.currentCellMoved();
}

void DrawGrid::inputBegins() {
  if (m_onInputBegin) m_onInputBegin();
}

void DrawGrid::inputEnds() {
  if (m_onInputEnd) m_onInputEnd();
}

toolkit::Point DrawGrid::clientPoint(const WebEvent& event) const {
  // Event positions count from the outer edge, so a pointer on the edge gives a negative
  // coordinate: 1 becomes -1 with a 2-pixel edge.
  return {event.b - kEdge, event.c - kEdge};
}

namespace {

toolkit::MouseButton buttonOf(int domButton) {
  switch (domButton) {
    case 0:
      return toolkit::MouseButton::Left;
    case 1:
      return toolkit::MouseButton::Middle;
    case 2:
      return toolkit::MouseButton::Right;
    default:
      return toolkit::MouseButton::Other;
  }
}

}  // namespace

bool DrawGrid::handleEvent(const WebEvent& event) {
  switch (event.type) {
    case WebEvent::Type::PointerDown:
      return m_input.press(buttonOf(event.a), clientPoint(event));
    case WebEvent::Type::PointerMove:
      // For a move, a holds a mask of the held buttons, not the number of one button: 3 has bit 0
      // set, so the left button is down.
      return m_input.move(clientPoint(event), (event.a & 1) != 0);
    case WebEvent::Type::PointerUp:
      m_input.release(buttonOf(event.a), clientPoint(event));
      return true;
    case WebEvent::Type::Wheel:
      m_input.wheel(event.a, modifiersOf(static_cast<unsigned>(event.d)));
      // The page never scrolls under the grid.
      return true;
    case WebEvent::Type::KeyDown:
      // Tab is refused before m_input sees it, leaving it free to move the focus between controls.
      if (event.a == kWebTabKey) return false;
      return m_input.key(static_cast<toolkit::Key>(event.a),
                         modifiersOf(static_cast<unsigned>(event.d)));
    case WebEvent::Type::FocusIn:
      // Set before the calls below, because the announcer reads it through hasFocus().
      m_focused = true;
      m_input.focusChanged();
      m_announcer.focusEntered();
      return true;
    case WebEvent::Type::FocusOut:
      m_focused = false;
      m_input.focusChanged();
      return true;
    case WebEvent::Type::CellClick:
      // The cell comes as a reading-order index, not a position. An index without a cell changes
      // nothing but still counts as handled.
      if (const std::optional<toolkit::Point> cell =
              toolkit::cellOfIndex(m_input.geometry(), event.a)) {
        m_input.selectCell(*cell);
        m_announcer.cellToggled(*cell);
      }
      return true;
    default:
      return false;
  }
}

// Assistive technology.

std::string DrawGrid::cellName(toolkit::Point cell) const { return m_texts.nameOf(cell); }

void DrawGrid::makeAccessibleCells() {
  const toolkit::GridGeometry& cells = m_input.geometry();
  const int count = cells.colCount * cells.rowCount;
  m_cellNames.assign(static_cast<std::size_t>(count), std::string());
  std::string names;
  std::string descriptions;
  for (int index = 0; index < count; ++index) {
    const toolkit::Point cell = *toolkit::cellOfIndex(cells, index);
    m_cellNames[static_cast<std::size_t>(index)] = m_texts.nameOf(cell);
    // The separator goes before every text but the first, so n cells give n lines. A text must not
    // contain a newline itself, or the later lines would belong to the wrong cells.
    if (index > 0) {
      names += '\n';
      descriptions += '\n';
    }
    names += m_cellNames[static_cast<std::size_t>(index)];
    descriptions += m_texts.descriptionOf(cell);
  }
  vorla_dom_grid_cells(element(), cells.colCount, cells.rowCount, cells.colWidth, cells.rowHeight,
                       kEdge, names.c_str(), descriptions.c_str());
  m_namesRefreshed = std::chrono::steady_clock::now();
  vorla_dom_grid_label(element(), m_texts.name.c_str(), m_texts.describe().c_str());
  vorla_dom_active_cell(element(), toolkit::cellIndex(cells, m_input.currentCell()));
}

void DrawGrid::refreshCellNames() {
  m_namesRefreshed = std::chrono::steady_clock::now();
  const toolkit::GridGeometry& cells = m_input.geometry();
  // Before makeAccessibleCells has run, m_cellNames is empty and no cell is renamed.
  for (std::size_t index = 0; index < m_cellNames.size(); ++index) {
    const toolkit::Point cell = *toolkit::cellOfIndex(cells, static_cast<int>(index));
    std::string name = m_texts.nameOf(cell);
    if (name == m_cellNames[index]) continue;
    vorla_dom_cell_name(element(), static_cast<int>(index), name.c_str());
    m_cellNames[index] = std::move(name);
  }
  vorla_dom_grid_label(element(), m_texts.name.c_str(), m_texts.describe().c_str());
}

void DrawGrid::tellFocus(toolkit::Point cell) {
  // The name is brought up to date first, so that the cell never becomes the active one under an
  // outdated name.
  tellNameChanged(cell);
  vorla_dom_active_cell(element(), toolkit::cellIndex(m_input.geometry(), cell));
}

void DrawGrid::tellNameChanged(toolkit::Point cell) {
  const int index = toolkit::cellIndex(m_input.geometry(), cell);
  // A cell whose element is not made yet is skipped; makeAccessibleCells reads its name afresh
  // later.
  if (index < 0 || static_cast<std::size_t>(index) >= m_cellNames.size()) return;
  std::string name = m_texts.nameOf(cell);
  if (name == m_cellNames[static_cast<std::size_t>(index)]) return;
  vorla_dom_cell_name(element(), index, name.c_str());
  m_cellNames[static_cast<std::size_t>(index)] = std::move(name);
}

// The other cells' names follow at most once a second, so that a running
// field does not rename cells on every tick.
void DrawGrid::tellVisibleDataChanged() {
  // The pending refresh reads the names when it fires, so it covers this change as well.
  if (m_namesTimer != 0) return;
  const auto since = std::chrono::steady_clock::now() - m_namesRefreshed;
  // With an interval of 1000 ms, a refresh 300 ms ago gives a wait of 700 ms, and one 5 seconds
  // ago gives 0 instead of a negative delay.
  const auto wait = std::max(std::chrono::milliseconds(0),
                             toolkit::GridAnnouncer::kAnnounceInterval -
                                 std::chrono::duration_cast<std::chrono::milliseconds>(since));
  m_namesTimer =
      emscripten_set_timeout(&refreshNamesLater, static_cast<double>(wait.count()), this);
}

void DrawGrid::refreshNamesLater(void* grid) {
  auto* self = static_cast<DrawGrid*>(grid);
  self->m_namesTimer = 0;
  if (!self->isSilenced()) self->refreshCellNames();
}

void DrawGrid::scheduleTimer(toolkit::GridAnnouncer::Timer timer, std::chrono::milliseconds delay) {
  // Scheduling again replaces the earlier timeout; otherwise its id would be overwritten and it
  // could no longer be cancelled.
  cancelTimer(timer);
  auto callback = timer == toolkit::GridAnnouncer::Timer::FocusEntered ? &focusEnteredLater
                                                                       : &heldBackNameLater;
  m_announcerTimers.at(timerIndex(timer)) =
      emscripten_set_timeout(callback, static_cast<double>(delay.count()), this);
}

void DrawGrid::cancelTimer(toolkit::GridAnnouncer::Timer timer) {
  long& id = m_announcerTimers.at(timerIndex(timer));
  if (id != 0) emscripten_clear_timeout(id);
  id = 0;
}

void DrawGrid::focusEnteredLater(void* grid) {
  auto* self = static_cast<DrawGrid*>(grid);
  // Cleared before timerFired, so that an id stored by a new scheduleTimer call from within it is
  // not wiped out.
  self->m_announcerTimers.at(0) = 0;
  if (!self->isSilenced())
    self->m_announcer.timerFired(toolkit::GridAnnouncer::Timer::FocusEntered);
}

void DrawGrid::heldBackNameLater(void* grid) {
  auto* self = static_cast<DrawGrid*>(grid);
  self->m_announcerTimers.at(1) = 0;
  if (!self->isSilenced())
    self->m_announcer.timerFired(toolkit::GridAnnouncer::Timer::HeldBackName);
}
