#include "drawgrid.h"

#include <cstring>
#include <vector>

namespace {

COLORREF toCOLORREF(toolkit::Color color) { return RGB(color.red(), color.green(), color.blue()); }

toolkit::Color windowColor() {
  const COLORREF c = GetSysColor(COLOR_WINDOW);
  return {(static_cast<std::uint32_t>(GetRValue(c)) << 16U) |
          (static_cast<std::uint32_t>(GetGValue(c)) << 8U) | GetBValue(c)};
}

void fill(HDC dc, const toolkit::Rect& rect, toolkit::Color color) {
  SetDCBrushColor(dc, toCOLORREF(color));
  const RECT r = toRECT(rect);
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

}  // namespace

void GridCanvas::setBrushColor(toolkit::Color color) { m_brush = color; }

void GridCanvas::fillRect(const toolkit::Rect& rect) {
  // Only a fill of the whole cell says what the cell looks like.
  const bool whole = rect == m_cell;
  // Every GDI call is a call into the system, and under Wine a costly one:
  // a cell's first fill, whole and in the colour the cell already shows in
  // the bitmap, would change no pixel, so it is left out.
  if (whole && !m_drawn && m_known != toolkit::CellFills::kUnknown &&
      toolkit::CellFills::opaque(m_brush) == m_known) {
    m_cellFill = m_known;
    return;
  }
  fill(m_dc, rect, m_brush);
  m_drawn = true;
  m_cellFill = whole ? toolkit::CellFills::opaque(m_brush) : toolkit::CellFills::kUnknown;
}

DrawGrid::DrawGrid(Control* parent) : Control(parent) {
  createWindow(WS_EX_CLIENTEDGE, registerClass(L"VorlaDrawGrid", nullptr, nullptr),
               WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS);
}

DrawGrid::~DrawGrid() {
  if (m_memory != nullptr) {
    SelectObject(m_memory, m_oldBitmap);
    DeleteObject(m_bitmap);
    DeleteDC(m_memory);
  }
}

void DrawGrid::setColCount(int count) {
  m_input.setColCount(count);
  resized();
}

void DrawGrid::setRowCount(int count) {
  m_input.setRowCount(count);
  resized();
}

void DrawGrid::setDefaultColWidth(int width) {
  m_input.setColWidth(width);
  resized();
}

void DrawGrid::setDefaultRowHeight(int height) {
  m_input.setRowHeight(height);
  resized();
}

void DrawGrid::resized() {
  RECT client;
  GetClientRect(handle(), &client);
  const toolkit::Size size{client.right, client.bottom};
  m_input.setClientSize(size);
  const toolkit::GridGeometry& g = m_input.geometry();
  m_fills.forget(g.colCount * g.rowCount);
  if (m_memory != nullptr) {
    SelectObject(m_memory, m_oldBitmap);
    DeleteObject(m_bitmap);
    DeleteDC(m_memory);
    m_memory = nullptr;
  }
  if (size.width <= 0 || size.height <= 0) return;
  HDC screen = GetDC(handle());
  m_memory = CreateCompatibleDC(screen);
  m_bitmap = CreateCompatibleBitmap(screen, size.width, size.height);
  ReleaseDC(handle(), screen);
  m_oldBitmap = SelectObject(m_memory, m_bitmap);
  m_canvas.m_dc = m_memory;
  InvalidateRect(handle(), nullptr, FALSE);
}

void DrawGrid::paintCells(const toolkit::CellRange& range, std::vector<toolkit::Rect>* changed) {
  const toolkit::GridGeometry& g = m_input.geometry();
  const toolkit::Point current = m_input.currentCell();
  const toolkit::Color window = windowColor();
  for (int row = range.firstRow; row <= range.lastRow; ++row) {
    for (int col = range.firstCol; col <= range.lastCol; ++col) {
      const toolkit::Rect cell = g.cellRect(col, row);
      std::uint32_t& known = m_fills[row * g.colCount + col];
      m_canvas.m_cell = cell;
      m_canvas.m_known = known;
      m_canvas.m_cellFill = toolkit::CellFills::kUnknown;
      m_canvas.m_drawn = false;
      m_canvas.setBrushColor(window);
      const bool isCurrent = current == toolkit::Point{col, row};
      if (m_painter) m_painter(col, row, cell, {isCurrent, isCurrent});
      // The lines are still in place where no fill reached the bitmap.
      if (m_canvas.m_drawn || known == toolkit::CellFills::kUnknown) {
        fill(m_memory, toolkit::GridGeometry::bottomLine(cell), toolkit::kGridLineColor);
        fill(m_memory, toolkit::GridGeometry::rightLine(cell), toolkit::kGridLineColor);
      }
      const std::uint32_t now = m_canvas.m_cellFill;
      if (changed != nullptr && (now == toolkit::CellFills::kUnknown || now != known))
        toolkit::addBanded(*changed, toolkit::GridGeometry::inside(cell));
      known = now;
    }
  }
}

void DrawGrid::paintStrips(const toolkit::Rect& dirty) {
  const toolkit::GridGeometry& g = m_input.geometry();
  for (const toolkit::Rect& strip : {g.rightStrip(), g.bottomStrip()}) {
    const toolkit::Rect part = strip.intersected(dirty);
    if (!part.isEmpty()) fill(m_memory, part, windowColor());
  }
}

void DrawGrid::repaintNow() {
  if (handle() == nullptr || m_memory == nullptr) return;
  const toolkit::GridGeometry& g = m_input.geometry();
  std::vector<toolkit::Rect> changed;
  paintCells({0, 0, g.colCount - 1, g.rowCount - 1}, &changed);
  if (!changed.empty()) invalidateAll(changed);
  m_copyOnly = true;
  UpdateWindow(handle());
  m_copyOnly = false;
}

void DrawGrid::invalidateAll(const std::vector<toolkit::Rect>& changed) {
  // One region for all the changed cells: each InvalidateRect is a call to
  // the window manager's side (under Wine, a round trip to wineserver), and
  // a soup changes hundreds of bands per step.
  std::vector<char> data(sizeof(RGNDATAHEADER) + changed.size() * sizeof(RECT));
  auto* region = reinterpret_cast<RGNDATA*>(data.data());
  region->rdh.dwSize = sizeof(RGNDATAHEADER);
  region->rdh.iType = RDH_RECTANGLES;
  region->rdh.nCount = static_cast<DWORD>(changed.size());
  region->rdh.nRgnSize = static_cast<DWORD>(changed.size() * sizeof(RECT));
  toolkit::Rect bounds = changed.front();
  for (std::size_t i = 0; i < changed.size(); ++i) {
    bounds = bounds.united(changed[i]);
    const RECT r = toRECT(changed[i]);
    std::memcpy(region->Buffer + i * sizeof(RECT), &r, sizeof(RECT));
  }
  region->rdh.rcBound = toRECT(bounds);
  HRGN rgn = ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), region);
  InvalidateRgn(handle(), rgn, FALSE);
  DeleteObject(rgn);
}

void DrawGrid::paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(handle(), &ps);
  if (m_memory != nullptr) {
    const toolkit::Rect dirty{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
    if (!m_copyOnly) {
      paintStrips(dirty);
      const toolkit::CellRange range = m_input.geometry().cellsTouching(dirty);
      paintCells(range, nullptr);
    }
    BitBlt(dc, dirty.left, dirty.top, dirty.width(), dirty.height(), m_memory, dirty.left,
           dirty.top, SRCCOPY);
  }
  EndPaint(handle(), &ps);
}

bool DrawGrid::notifySelectCell(int col, int row) {
  bool canSelect = true;
  if (m_onSelectCell && !isSilenced()) m_onSelectCell(col, row, canSelect);
  return canSelect;
}

void DrawGrid::invalidateCells(const toolkit::Rect& cells) {
  const RECT r = toRECT(cells);
  InvalidateRect(handle(), &r, FALSE);
}

void DrawGrid::invalidateGrid() { InvalidateRect(handle(), nullptr, FALSE); }

void DrawGrid::takeFocus() {
  if (GetFocus() != handle()) SetFocus(handle());
}

LRESULT DrawGrid::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  using toolkit::MouseButton;
  switch (message) {
    case WM_SIZE:
      resized();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // every pixel comes from the memory bitmap
    case WM_PAINT:
      paint();
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
      // The grid keeps the pointer while the left button is down.
      SetCapture(handle());
      m_input.press(MouseButton::Left, pointOf(lParam));
      return 0;
    case WM_RBUTTONDOWN:
      m_input.press(MouseButton::Right, pointOf(lParam));
      return 0;
    case WM_MBUTTONDOWN:
      m_input.press(MouseButton::Middle, pointOf(lParam));
      return 0;
    case WM_MOUSEMOVE:
      m_input.move(pointOf(lParam), (wParam & MK_LBUTTON) != 0);
      return 0;
    case WM_LBUTTONUP:
      if (GetCapture() == handle()) ReleaseCapture();
      m_input.release(MouseButton::Left, pointOf(lParam));
      return 0;
    case WM_RBUTTONUP:
      m_input.release(MouseButton::Right, pointOf(lParam));
      return 0;
    case WM_MBUTTONUP:
      m_input.release(MouseButton::Middle, pointOf(lParam));
      return 0;
    case WM_MOUSEWHEEL:
      m_input.wheel(GET_WHEEL_DELTA_WPARAM(wParam), heldModifiers());
      return 0;
    case WM_KEYDOWN:
      if (m_input.key(toKey(wParam), heldModifiers())) return 0;
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      m_input.focusChanged();
      return 0;
    default:
      break;
  }
  return Control::handleMessage(message, wParam, lParam);
}
