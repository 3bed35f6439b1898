#include "drawgrid.h"

#include <cstdint>
#include <vector>

namespace {

toolkit::Color windowColor() {
  const COLORREF c = GetSysColor(COLOR_WINDOW);
  return {(static_cast<std::uint32_t>(GetRValue(c)) << 16U) |
          (static_cast<std::uint32_t>(GetGValue(c)) << 8U) | GetBValue(c)};
}

}  // namespace

DrawGrid::DrawGrid(Control* parent) : Control(parent) {
  // A DC of its own: under Wine a common DC, got for each repaint, costs
  // about as much as painting the changed cells.
  createWindow(WS_EX_CLIENTEDGE, registerClass(L"VorlaDrawGrid", nullptr, nullptr, CS_OWNDC),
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
  if (m_memory != nullptr) {
    SelectObject(m_memory, m_oldBitmap);
    DeleteObject(m_bitmap);
    DeleteDC(m_memory);
    m_memory = nullptr;
    m_pixels = nullptr;
  }
  if (size.width <= 0 || size.height <= 0) return;
  // A top-down 32-bit DIB section, whose pixels are 0x00RRGGBB: the cells
  // are filled straight into its memory, where a GDI call per fill costs
  // several times the fill under Wine.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size.width;
  info.bmiHeader.biHeight = -size.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(handle());
  m_memory = CreateCompatibleDC(screen);
  m_bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(handle(), screen);
  if (m_bitmap == nullptr) {
    DeleteDC(m_memory);
    m_memory = nullptr;
    return;
  }
  m_oldBitmap = SelectObject(m_memory, m_bitmap);
  m_pixels = static_cast<std::uint32_t*>(bits);
  m_stride = size.width;
  m_painter.reset(m_input.geometry(), windowColor());
  InvalidateRect(handle(), nullptr, FALSE);
}

void DrawGrid::fill(const toolkit::Rect& rect, toolkit::Color color) {
  toolkit::fillPixels(m_pixels, m_stride, rect, color.rgb);
}

void DrawGrid::repaintNow() {
  if (handle() == nullptr || m_memory == nullptr) return;
  const toolkit::GridGeometry& g = m_input.geometry();
  GdiFlush();  // before the pixels are written: GDI may still be reading them
  m_painter.paintCells(g, m_input.currentCell(), g.clientRect(), windowColor(), m_onDrawCell);
  showChanged(m_painter.changedInsides());
}

void DrawGrid::showChanged(const std::vector<toolkit::Rect>& changed) {
  if (changed.empty()) return;
  // Copied to the window now, one row of cells at a time, rather than
  // invalidated and painted: under Wine every invalidation, update and paint
  // is a round trip to wineserver, and a region of a soup's changed cells
  // costs it milliseconds. What lies between the changed cells of a row is
  // copied too and shows what it did.
  HDC dc = GetDC(handle());
  for (auto first = changed.begin(); first != changed.end();) {
    toolkit::Rect row = *first;
    auto next = first + 1;
    for (; next != changed.end() && next->top == first->top; ++next) row = row.united(*next);
    BitBlt(dc, row.left, row.top, row.width(), row.height(), m_memory, row.left, row.top, SRCCOPY);
    first = next;
  }
  ReleaseDC(handle(), dc);
}

void DrawGrid::paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(handle(), &ps);
  if (m_memory != nullptr) {
    const toolkit::Rect dirty{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
    const toolkit::GridGeometry& g = m_input.geometry();
    const toolkit::Color window = windowColor();
    GdiFlush();
    m_painter.paintStrips(g, dirty, window);
    m_painter.paintCells(g, m_input.currentCell(), dirty, window, m_onDrawCell);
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
