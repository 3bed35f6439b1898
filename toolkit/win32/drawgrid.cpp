/*
 * Draws a grid of cells in two stages: the cells are filled into a memory bitmap holding one pixel
 * per layout pixel, then the needed parts are stretched to the window by m_scale. Mouse points are
 * turned into layout pixels for m_input, which reaches the owner, the focus and the window through
 * the host methods defined here. Bitmap, stride, scale and painter belong together and are renewed
 * only by resized(), so a change of counts, cell sizes, scale or window size must go through it.
 * Changes are told to m_announcer only while accessibilityListens(), and the accessible objects
 * are given up by WM_NCDESTROY or the destructor.
 */
#include "drawgrid.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "gridaccessible.h"
#include "gridprovider.h"

namespace {

// WM_TIMER ids of the announcer's timers.
UINT_PTR timerId(toolkit::GridAnnouncer::Timer timer) { return static_cast<UINT_PTR>(timer) + 1; }

// Floor division, for points left of or above the window too.
int layoutPixel(int screenPixel, int scale) {
  // At scale 3, 5 gives 1, -1 gives -1 and -4 gives -2. Plain division truncates towards zero and
  // would put -1 into layout pixel 0, inside the grid.
  return screenPixel >= 0 ? screenPixel / scale : -((-screenPixel + scale - 1) / scale);
}

// COLORREF keeps red in its lowest byte, while the bitmap's pixels keep blue there, so the bytes
// are put together in the opposite order: COLORREF 0x00C8D0D4 becomes 0xD4D0C8.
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
  forgetAccessible();
  if (m_memory != nullptr) {
    // A bitmap cannot be deleted while it is selected into a DC, so the DC's first bitmap goes
    // back in before the delete.
    SelectObject(m_memory, m_oldBitmap);
    DeleteObject(m_bitmap);
    DeleteDC(m_memory);
  }
}

void DrawGrid::setAccessibleTexts(const char* name, std::function<std::string()> description,
                                  CellText cellName, CellText cellDescription) {
  m_accessibleTexts.name = name;
  m_accessibleTexts.description = std::move(description);
  m_accessibleTexts.cellName = std::move(cellName);
  m_accessibleTexts.cellDescription = std::move(cellDescription);
}

void DrawGrid::setAccessibleCellChecked(toolkit::CellState checked) {
  m_accessibleTexts.cellChecked = std::move(checked);
}

bool DrawGrid::hasFocus() const { return handle() != nullptr && GetFocus() == handle(); }

// Out-of-range arguments go to the nearest cell: in a grid of 10 columns and 8 rows, (12, -1)
// selects (9, 0). The grid needs at least one column and one row, because std::clamp requires its
// upper bound not to lie below its lower one.
void DrawGrid::clickCell(int col, int row) {
  const toolkit::GridGeometry& g = m_input.geometry();
  const toolkit::Point cell{std::clamp(col, 0, g.colCount - 1), std::clamp(row, 0, g.rowCount - 1)};
  m_input.selectCell(cell);
  if (accessibilityListens()) m_announcer.cellToggled(cell);
}

std::string DrawGrid::cellName(toolkit::Point cell) const { return m_accessibleTexts.nameOf(cell); }

// The null check is also what lets tellFocus and tellNameChanged use m_provider without one of
// their own.
bool DrawGrid::automationListens() const {
  return m_provider != nullptr && UiaClientsAreListening() != FALSE;
}

// An MSAA object counts as a listener from its making until forgetAccessible(), whereas UI
// Automation is asked again at each call, as its clients come and go.
bool DrawGrid::accessibilityListens() const {
  return m_accessible != nullptr || automationListens();
}

// The reference added here is the caller's to release; the grid's own lasts until
// forgetAccessible().
IRawElementProviderSimple* DrawGrid::automationProvider() {
  if (m_provider == nullptr) m_provider = new GridProvider(this);
  m_provider->AddRef();
  return m_provider;
}

void DrawGrid::tellFocus(toolkit::Point cell) {
  // The child id is the cell's index plus one, because id 0 is CHILDID_SELF and would mean the
  // grid itself.
  NotifyWinEvent(EVENT_OBJECT_FOCUS, handle(), OBJID_CLIENT,
                 toolkit::cellIndex(m_input.geometry(), cell) + 1);
  if (automationListens()) {
    IRawElementProviderSimple* focused = m_provider->cell(cell);
    UiaRaiseAutomationEvent(focused, UIA_AutomationFocusChangedEventId);
    focused->Release();
  }
}

void DrawGrid::tellNameChanged(toolkit::Point cell) {
  // The name says the state: a checked cell's state changed with it.
  const LONG child = toolkit::cellIndex(m_input.geometry(), cell) + 1;
  NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, handle(), OBJID_CLIENT, child);
  NotifyWinEvent(EVENT_OBJECT_STATECHANGE, handle(), OBJID_CLIENT, child);
  if (automationListens()) {
    IRawElementProviderSimple* changed = m_provider->cell(cell);
    // The old value is not kept anywhere, so an empty variant stands for it in both events.
    VARIANT before{};
    VariantInit(&before);
    const std::wstring name = toWide(m_accessibleTexts.nameOf(cell));
    VARIANT now{};
    VariantInit(&now);
    now.vt = VT_BSTR;
    now.bstrVal = SysAllocStringLen(name.data(), static_cast<UINT>(name.size()));
    UiaRaiseAutomationPropertyChangedEvent(changed, UIA_NamePropertyId, before, now);
    // Frees the string and empties the variant, which can then carry the toggle state without
    // leaking the name.
    VariantClear(&now);
    now.vt = VT_I4;
    now.lVal = m_accessibleTexts.isChecked(cell) ? ToggleState_On : ToggleState_Off;
    UiaRaiseAutomationPropertyChangedEvent(changed, UIA_ToggleToggleStatePropertyId, before, now);
    changed->Release();
  }
}

// SetTimer with the id of a timer that is still running replaces it, so scheduling the same timer
// twice starts its delay anew and still gives one firing.
void DrawGrid::scheduleTimer(toolkit::GridAnnouncer::Timer timer, std::chrono::milliseconds delay) {
  SetTimer(handle(), timerId(timer), static_cast<UINT>(delay.count()), nullptr);
}

void DrawGrid::cancelTimer(toolkit::GridAnnouncer::Timer timer) {
  KillTimer(handle(), timerId(timer));
}

LRESULT DrawGrid::answerGetObject(WPARAM flags, LPARAM objectId) {
  // The first request of either kind while the grid has the focus: the
  // current cell's focus is told, which the grid's own came too early for.
  const bool first = m_accessible == nullptr && m_provider == nullptr;
  // Object ids are 32-bit values, negative for OBJID_CLIENT, and the LPARAM may be wider; the cast
  // to LONG makes the comparison hold either way. The test for the first request has to come
  // before either object is made below.
  if (first && hasFocus() &&
      (static_cast<LONG>(objectId) == UiaRootObjectId ||
       static_cast<LONG>(objectId) == OBJID_CLIENT)) {
    m_announcer.focusEntered();
  }
  if (static_cast<LONG>(objectId) == UiaRootObjectId) {
    IRawElementProviderSimple* provider = automationProvider();
    const LRESULT result = UiaReturnRawElementProvider(handle(), flags, objectId, provider);
    // Gives back only the reference automationProvider() added for this call.
    provider->Release();
    return result;
  }
  if (static_cast<LONG>(objectId) != OBJID_CLIENT)
    return DefWindowProcW(handle(), WM_GETOBJECT, flags, objectId);
  if (m_accessible == nullptr) {
    // The object's calls come in through COM: in a single-threaded
    // apartment they arrive on this thread, through its message loop.
    if (!m_comInitialized)
      m_comInitialized = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    // Made once and kept, so later requests are answered with the same object.
    m_accessible = new GridAccessible(this);
  }
  return LresultFromObject(__uuidof(IAccessible), flags, m_accessible);
}

// Runs at WM_NCDESTROY and again from the destructor; each pointer and flag is cleared once dealt
// with, so a second run does nothing. detach() comes before Release() because a client may still
// hold references that keep the object alive longer than the grid.
void DrawGrid::forgetAccessible() {
  if (m_provider != nullptr) {
    m_provider->detach();
    // UI Automation lets go of what it holds of the window.
    if (handle() != nullptr) UiaReturnRawElementProvider(handle(), 0, 0, nullptr);
    m_provider->Release();
    m_provider = nullptr;
  }
  if (m_accessible != nullptr) {
    m_accessible->detach();
    m_accessible->Release();
    m_accessible = nullptr;
  }
  // Balances only a CoInitializeEx that succeeded, which includes S_FALSE for a thread already
  // initialised. It comes after the objects have been released.
  if (m_comInitialized) {
    CoUninitialize();
    m_comInitialized = false;
  }
}

// This and the next three setters leave the window's size alone, yet call resized(), since that is
// where the painter is given the new geometry and the whole client area is invalidated.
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

void DrawGrid::scaleChanged() {
  // The edge's width follows the scale: the frame is measured again.
  SetWindowPos(handle(), nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  // The frame change above has already sent WM_NCCALCSIZE, whose handler reads scale() directly.
  // resized() comes last, so that it measures the client area inside the new edge and takes the
  // new scale into m_scale.
  Control::scaleChanged();
  resized();
}

toolkit::Point DrawGrid::toLayout(toolkit::Point client) const {
  return {layoutPixel(client.x, m_scale), layoutPixel(client.y, m_scale)};
}

RECT DrawGrid::cellOnScreen(toolkit::Point cell) const {
  RECT r = toRECT(scaled(m_input.geometry().cellRect(cell.x, cell.y), m_scale));
  // Passing two points maps the rectangle's opposite corners in one call.
  MapWindowPoints(handle(), nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::optional<toolkit::Point> DrawGrid::cellAtScreen(POINT p) const {
  ScreenToClient(handle(), &p);
  return toolkit::cellUnder(m_input.geometry(), toLayout({p.x, p.y}));
}

void DrawGrid::paintEdge() {
  HDC dc = GetWindowDC(handle());
  RECT window;
  GetWindowRect(handle(), &window);
  // A window DC has its origin at the window's own top-left corner, not the screen's, so the
  // rectangle is moved to start at (0, 0).
  OffsetRect(&window, -window.left, -window.top);
  drawScaledEdge(dc, window, EDGE_SUNKEN, toolkit::kClientEdgeWidth, m_scale);
  ReleaseDC(handle(), dc);
}

void DrawGrid::resized() {
  // The scale is held in m_scale from here to the next call, so that bitmap, painting and mouse
  // points agree on one value. At scale 2, a client area of 640 by 480 gets a bitmap of 320 by
  // 240.
  m_scale = scale();
  RECT client;
  GetClientRect(handle(), &client);
  const toolkit::Size size{client.right / m_scale, client.bottom / m_scale};
  m_input.setClientSize(size);
  if (m_memory != nullptr) {
    SelectObject(m_memory, m_oldBitmap);
    DeleteObject(m_bitmap);
    DeleteDC(m_memory);
    m_memory = nullptr;
    m_pixels = nullptr;
  }
  // With no area there is no bitmap: m_memory stays null, which repaintNow() and paint() check
  // before they touch any pixels.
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
  // Failure ends in the same state as an empty client area, so nothing is painted until a later
  // resized() succeeds.
  if (m_bitmap == nullptr) {
    DeleteDC(m_memory);
    m_memory = nullptr;
    return;
  }
  m_oldBitmap = SelectObject(m_memory, m_bitmap);
  m_pixels = static_cast<std::uint32_t*>(bits);
  // Lines of a DIB are padded to 4 bytes, which 32-bit pixels always fill, so a line is exactly as
  // many pixels long as the bitmap is wide.
  m_stride = size.width;
  // The new bitmap holds nothing of the old one's picture, so the painter starts over and the
  // whole window is due for painting.
  m_painter.reset(m_input.geometry(), windowColor());
  InvalidateRect(handle(), nullptr, FALSE);
}

void DrawGrid::fill(const toolkit::Rect& rect, toolkit::Color color) {
  toolkit::fillPixels(m_pixels, m_stride, rect, color.rgb);
}

void DrawGrid::repaintNow() {
  // Before the window exists, or while it has no bitmap, the call does nothing.
  if (handle() == nullptr || m_memory == nullptr) return;
  const toolkit::GridGeometry& g = m_input.geometry();
  GdiFlush();  // before the pixels are written: GDI may still be reading them
  m_painter.paintCells(g, m_input.currentCell(), g.clientRect(), windowColor(), m_onDrawCell);
  showChanged(m_painter.changedInsides());
  // Told after the copy, so the window already shows the new state when the announcer hears of it.
  if (accessibilityListens() && !m_painter.changedCells().empty()) m_announcer.cellsChanged();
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
    // Only neighbours in the list are joined, so the cells of a row must stand next to each other:
    // tops 0, 0, 16 take two copies, while 0, 16, 0 would take three.
    for (; next != changed.end() && next->top == first->top; ++next) row = row.united(*next);
    const toolkit::Rect on = scaled(row, m_scale);
    StretchBlt(dc, on.left, on.top, on.width(), on.height(), m_memory, row.left, row.top,
               row.width(), row.height(), SRCCOPY);
    first = next;
  }
  ReleaseDC(handle(), dc);
}

void DrawGrid::paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(handle(), &ps);
  if (m_memory != nullptr) {
    // The layout's pixels that the dirty rectangle touches.
    const toolkit::Point topLeft = toLayout({ps.rcPaint.left, ps.rcPaint.top});
    // Right and bottom are rounded up, left and top down, so that partly touched layout pixels are
    // included. At scale 3, a dirty span from 4 to 10 becomes layout pixels 1 to 4, which is 3 to
    // 12 in the window; BeginPaint's clipping keeps the excess off the screen.
    const toolkit::Point bottomRight =
        toLayout({ps.rcPaint.right + m_scale - 1, ps.rcPaint.bottom + m_scale - 1});
    const toolkit::Rect dirty{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    const toolkit::GridGeometry& g = m_input.geometry();
    const toolkit::Color window = windowColor();
    GdiFlush();
    m_painter.paintStrips(g, dirty, window);
    m_painter.paintCells(g, m_input.currentCell(), dirty, window, m_onDrawCell);
    const toolkit::Rect on = scaled(dirty, m_scale);
    StretchBlt(dc, on.left, on.top, on.width(), on.height(), m_memory, dirty.left, dirty.top,
               dirty.width(), dirty.height(), SRCCOPY);
  }
  EndPaint(handle(), &ps);
  // Cells invalidated by input change here rather than in repaintNow(), so the announcer is told
  // from here as well. Without a bitmap nothing was painted, and changedCells() could only speak
  // of an earlier paint.
  if (accessibilityListens() && m_memory != nullptr && !m_painter.changedCells().empty())
    m_announcer.cellsChanged();
}

// The handler can refuse by clearing canSelect. With no handler, or once the grid is silenced, the
// answer stays true.
bool DrawGrid::notifySelectCell(int col, int row) {
  bool canSelect = true;
  if (m_onSelectCell && !isSilenced()) m_onSelectCell(col, row, canSelect);
  return canSelect;
}

void DrawGrid::invalidateCells(const toolkit::Rect& cells) {
  const RECT r = toRECT(scaled(cells, m_scale));
  InvalidateRect(handle(), &r, FALSE);
}

void DrawGrid::invalidateGrid() { InvalidateRect(handle(), nullptr, FALSE); }

void DrawGrid::takeFocus() {
  if (GetFocus() != handle()) SetFocus(handle());
}

void DrawGrid::currentCellMoved() {
  if (accessibilityListens()) m_announcer.currentCellMoved();
}

void DrawGrid::inputBegins() {
  if (m_onInputBegin && !isSilenced()) m_onInputBegin();
}

void DrawGrid::inputEnds() {
  if (m_onInputEnd && !isSilenced()) m_onInputEnd();
}

LRESULT DrawGrid::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  using toolkit::MouseButton;
  switch (message) {
    case WM_SIZE:
      resized();
      return 0;
    case WM_NCCALCSIZE: {
      // The sunken edge, at the form's scale; rgrc[0] comes first either way.
      auto* window = reinterpret_cast<RECT*>(lParam);
      // Uses scale() and not m_scale, which is brought up to date only by resized(), after the
      // frame has been measured.
      const int edge = toolkit::kClientEdgeWidth * scale();
      InflateRect(window, -edge, -edge);
      return 0;
    }
    case WM_NCPAINT:
      paintEdge();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // every pixel comes from the memory bitmap
    case WM_PAINT:
      paint();
      return 0;
    case WM_GETDLGCODE:
      // Claims the arrow keys, which the dialog manager would otherwise use to move the focus
      // between controls; Tab is left to it.
      return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
      // The grid keeps the pointer while the left button is down.
      SetCapture(handle());
      m_input.press(MouseButton::Left, toLayout(pointOf(lParam)));
      return 0;
    case WM_RBUTTONDOWN:
      m_input.press(MouseButton::Right, toLayout(pointOf(lParam)));
      return 0;
    case WM_MBUTTONDOWN:
      m_input.press(MouseButton::Middle, toLayout(pointOf(lParam)));
      return 0;
    case WM_MOUSEMOVE:
      m_input.move(toLayout(pointOf(lParam)), (wParam & MK_LBUTTON) != 0);
      return 0;
    case WM_LBUTTONUP:
      // The capture may have passed to another window in the meantime, and releasing it unasked
      // would take it from that window.
      if (GetCapture() == handle()) ReleaseCapture();
      m_input.release(MouseButton::Left, toLayout(pointOf(lParam)));
      return 0;
    case WM_RBUTTONUP:
      m_input.release(MouseButton::Right, toLayout(pointOf(lParam)));
      return 0;
    case WM_MBUTTONUP:
      m_input.release(MouseButton::Middle, toLayout(pointOf(lParam)));
      return 0;
    case WM_MOUSEWHEEL:
      // The wheel message's point is in screen coordinates, unlike those of the button messages,
      // and is not used.
      m_input.wheel(GET_WHEEL_DELTA_WPARAM(wParam), heldModifiers());
      return 0;
    case WM_KEYDOWN:
      // A key that m_input does not take goes on to the base class.
      if (m_input.key(toKey(wParam), heldModifiers())) return 0;
      break;
    case WM_SETFOCUS:
      m_input.focusChanged();
      if (accessibilityListens()) m_announcer.focusEntered();
      return 0;
    case WM_KILLFOCUS:
      m_input.focusChanged();
      return 0;
    case WM_TIMER:
      for (const auto timer : {toolkit::GridAnnouncer::Timer::FocusEntered,
                               toolkit::GridAnnouncer::Timer::HeldBackName}) {
        if (wParam == timerId(timer)) {
          // A window timer repeats until killed. It is killed before the announcer runs, so that a
          // timer the announcer schedules again from timerFired() survives.
          KillTimer(handle(), wParam);  // one-shot
          m_announcer.timerFired(timer);
        }
      }
      return 0;
    case WM_GETOBJECT:
      return answerGetObject(wParam, lParam);
    case kCallOnGridThread:
      return runCallSentToGrid(lParam) ? 1 : 0;
    case WM_NCDESTROY:
      // The window handle is still valid during this message, so UI Automation can be told to let
      // go. The base class must see the message too, hence no return.
      forgetAccessible();
      break;
    default:
      break;
  }
  return Control::handleMessage(message, wParam, lParam);
}
