/*
 * Ties C++ control objects to native windows and holds the helpers the controls share for scaling,
 * drawing, text and input. A window's user data points to its control: windowProc uses it to route
 * messages to handleMessage, and a parent uses it to pass a child's WM_COMMAND back to that child.
 * Bounds are kept in layout pixels and multiplied by the scale only when a window is placed.
 * Destruction clears the links in either order, whether the window or the object goes first.
 */
#include "control.h"

#include <windowsx.h>

// The owner deletes its components through unique_ptr, so one given an owner must come from new
// and must not be deleted elsewhere.
Component::Component(Component* owner) {
  if (owner != nullptr) owner->m_owned.emplace_back(this);
}

// Reaches only what is owned at this moment; a component added later starts unsilenced.
void Component::silence() {
  m_silenced = true;
  for (const std::unique_ptr<Component>& owned : m_owned) owned->silence();
}

Control::Control(Control* parent) : Component(parent), m_parent(parent) {}

// The owned controls are still alive in this body, as the base class deletes them afterwards. They
// can therefore still be told that their windows went with this one, which keeps their own
// destructors from destroying a stale handle.
Control::~Control() {
  // A closed form's window is gone, and its children's with it. Else the
  // window goes now, without a word to this half-destroyed control.
  if (m_hwnd != nullptr) {
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
    DestroyWindow(m_hwnd);
  }
}

// Non-null user data is taken for a Control pointer, so these windows must not use that slot for
// anything else.
Control* Control::fromHandle(HWND hwnd) {
  return reinterpret_cast<Control*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// The window starts with no size; setBounds or the form places it later. Messages sent during
// creation reach the handleMessage of the class whose constructor is running, not an override
// further down.
void Control::createWindow(DWORD exStyle, const wchar_t* windowClass, DWORD style) {
  HWND parentWindow = m_parent != nullptr ? m_parent->m_hwnd : nullptr;
  if (parentWindow != nullptr) style |= WS_CHILD;
  m_hwnd = CreateWindowExW(exStyle, windowClass, L"", style, 0, 0, 0, 0, parentWindow, nullptr,
                           GetModuleHandleW(nullptr), this);
  // Needed for system classes, whose messages do not pass windowProc; for our own classes it
  // stores the same pointer again.
  SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

LRESULT CALLBACK Control::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Control* control = nullptr;
  if (message == WM_NCCREATE) {
    // Known from here on, before CreateWindowExW returns.
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    control = static_cast<Control*>(create->lpCreateParams);
    control->m_hwnd = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
  } else {
    control = fromHandle(hwnd);
  }
  // A top-level window gets WM_GETMINMAXINFO before WM_NCCREATE, when no control is known yet.
  if (control == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  const LRESULT result = control->handleMessage(message, wParam, lParam);
  // The window's last message. The handle is cleared only after handleMessage, which still passes
  // it to DefWindowProcW.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    control->windowDestroyed();
  }
  return result;
}

LRESULT Control::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // A button's click reaches the window it lies on.
      if (lParam != 0) {
        // For a control's notification lParam is its window; for menus and accelerators it is
        // zero.
        if (Control* control = fromHandle(reinterpret_cast<HWND>(lParam))) {
          control->notified(HIWORD(wParam));
          return 0;
        }
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(m_hwnd, message, wParam, lParam);
}

const wchar_t* Control::registerClass(const wchar_t* name, HBRUSH background, HICON icon,
                                      UINT style) {
  return registerWindowClass(name, &Control::windowProc, background, icon, style);
}

void setName(Component* component, const char* name) { component->m_name = name; }

const wchar_t* registerWindowClass(const wchar_t* name, WNDPROC windowProc, HBRUSH background,
                                   HICON icon, UINT style) {
  WNDCLASSEXW windowClass{};
  // A name already registered keeps its first procedure, brush, icon and style; different
  // arguments in a later call have no effect.
  if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &windowClass) != 0) return name;
  windowClass.cbSize = sizeof windowClass;
  windowClass.style = style;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = background;
  windowClass.hIcon = icon;
  windowClass.lpszClassName = name;
  RegisterClassExW(&windowClass);
  return name;
}

// Starts from the unscaled bounds each time, so repeated scale changes do not add up.
void Control::scaleChanged() {
  const toolkit::Rect r = scaled(m_bounds, scale());
  MoveWindow(m_hwnd, r.left, r.top, r.width(), r.height(), TRUE);
}

void setBounds(Control* control, const toolkit::Rect& bounds) {
  control->m_bounds = bounds;
  const toolkit::Rect r = scaled(bounds, control->scale());
  MoveWindow(control->handle(), r.left, r.top, r.width(), r.height(), TRUE);
}

// At scale 2, {10, 20, 60, 45} becomes {20, 40, 120, 90}: position and size both double.
toolkit::Rect scaled(const toolkit::Rect& r, int scale) {
  return {r.left * scale, r.top * scale, r.right * scale, r.bottom * scale};
}

HFONT createDialogFont(int scale) {
  // The stock GUI font names the face; its height follows the system's
  // dots per inch, which must not size the text here.
  constexpr LONG kHeightAt96Dpi = -11;  // 8 points
  LOGFONTW font{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
  // A negative height asks for the character height without internal leading: -11 at scale 1, -22
  // at scale 2.
  font.lfHeight = kHeightAt96Dpi * scale;
  font.lfWidth = 0;
  return CreateFontIndirectW(&font);
}

void drawScaledEdge(HDC dc, const RECT& rect, UINT edge, int rings, int scale) {
  if (scale == 1) {
    RECT r = rect;
    DrawEdge(dc, &r, edge, BF_RECT);
    return;
  }
  // Drawn at scale 1 into a bitmap, then stretched: the lines DrawEdge draws
  // are one pixel wide at any scale.
  const int width = (rect.right - rect.left) / scale;
  const int height = (rect.bottom - rect.top) / scale;
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  RECT r{0, 0, width, height};
  DrawEdge(memory, &r, edge, BF_RECT);
  const int saved = SaveDC(dc);
  const int inset = rings * scale;
  // BF_RECT leaves the bitmap's middle unpainted, so the inside is clipped out before stretching.
  // Two rings at scale 2 protect everything from 4 pixels inwards; RestoreDC then gives the caller
  // its clip region back.
  ExcludeClipRect(dc, rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset);
  StretchBlt(dc, rect.left, rect.top, width * scale, height * scale, memory, 0, 0, width, height,
             SRCCOPY);
  RestoreDC(dc, saved);
  // A bitmap cannot be deleted while it is selected into a device context.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

// The first conversion call measures, the second fills. The explicit length means no terminating
// NUL is counted; empty input returns early because the API fails on length 0.
std::wstring toWide(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  std::wstring wide(
      static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
      L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}

// Measures, then fills, as toWide does. The last two arguments must be null for CP_UTF8.
std::string toUtf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  std::string utf8(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size,
                                                                nullptr, 0, nullptr, nullptr)),
                   '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), static_cast<int>(utf8.size()),
                      nullptr, nullptr);
  return utf8;
}

RECT toRECT(const toolkit::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

toolkit::Key toKey(WPARAM virtualKey) {
  using toolkit::Key;
  switch (virtualKey) {
    case VK_LEFT:
      return Key::Left;
    case VK_RIGHT:
      return Key::Right;
    case VK_UP:
      return Key::Up;
    case VK_DOWN:
      return Key::Down;
    case VK_PRIOR:
      return Key::PageUp;
    case VK_NEXT:
      return Key::PageDown;
    case VK_HOME:
      return Key::Home;
    case VK_END:
      return Key::End;
    case VK_RETURN:
      return Key::Enter;
    case VK_SPACE:
      return Key::Space;
    default:
      return Key::Other;
  }
}

toolkit::Modifiers heldModifiers() {
  // The high bit, which makes the value negative, means held; the low bit is only the toggle
  // state, so a test for non-zero would be wrong.
  const auto held = [](int key) { return GetKeyState(key) < 0; };
  return {held(VK_SHIFT), held(VK_CONTROL), held(VK_MENU), held(VK_LWIN) || held(VK_RWIN)};
}

// The macros keep the sign: a captured mouse left of the window gives -5, where LOWORD would give
// 65531.
toolkit::Point pointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }
