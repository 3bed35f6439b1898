#include "dialogform.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "classicbutton.h"
#include "droptarget.h"
#include "toolkit/core/screenfit.h"

namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
// Posted to the form: open the next message box.
constexpr UINT kShowMessage = WM_APP + 1;

constexpr UINT kClassicDpi = 96;
// WM_DPICHANGED, which Windows 8.1 and later send; the headers name it only
// for programs that need a newer Windows than this one.
constexpr UINT kDpiChanged = 0x02E0;

// A function of a newer Windows than the program runs on, or null.
template <class Function>
Function newerFunction(const wchar_t* module, const char* name) {
  HMODULE library = GetModuleHandleW(module);
  if (library == nullptr) library = LoadLibraryW(module);
  if (library == nullptr) return nullptr;
  // Through void(*)(), which any function pointer may be cast from and to.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// The monitor's dots per inch (Windows 8.1 on); before that the system's,
// which the system-DPI-aware program is drawn at.
UINT monitorDpi(HMONITOR monitor) {
  using GetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
  static const auto getDpiForMonitor =
      newerFunction<GetDpiForMonitor>(L"shcore.dll", "GetDpiForMonitor");
  UINT x = 0;
  UINT y = 0;
  if (getDpiForMonitor != nullptr && SUCCEEDED(getDpiForMonitor(monitor, kEffectiveDpi, &x, &y)))
    return x;
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return static_cast<UINT>(dpi);
}

// What the frame adds around the client area on a monitor of dpi dots per
// inch (Windows 10 on); before that at the system's.
toolkit::FrameMargins frameMargins(UINT dpi) {
  using AdjustWindowRectExForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi =
      newerFunction<AdjustWindowRectExForDpi>(L"user32.dll", "AdjustWindowRectExForDpi");
  RECT frame{0, 0, 0, 0};
  if (adjustForDpi == nullptr || adjustForDpi(&frame, kStyle, FALSE, kExStyle, dpi) == FALSE)
    AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  return {-frame.left, -frame.top, frame.right, frame.bottom};
}

// What the frame adds around the window's client area now: Windows 10
// draws it at the window's dots per inch, which it has changed by the time
// WM_DPICHANGED arrives; before, it is at the system's.
toolkit::FrameMargins ownFrameMargins(HWND window) {
  using GetDpiForWindow = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow =
      newerFunction<GetDpiForWindow>(L"user32.dll", "GetDpiForWindow");
  return frameMargins(getDpiForWindow != nullptr ? getDpiForWindow(window) : kClassicDpi);
}

RECT workAreaOf(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(monitor, &info);
  return info.rcWork;
}

// The whole scale of a form of clientSize on a monitor of dpi dots per
// inch and the work area work.
int formScale(toolkit::Size clientSize, UINT dpi, const RECT& work) {
  return toolkit::fittingScale(toolkit::wholeScale(static_cast<double>(dpi) / kClassicDpi),
                               clientSize, frameMargins(dpi),
                               {work.right - work.left, work.bottom - work.top});
}

// EnumChildWindows' callback: a control of ours lays itself out again at
// its form's new scale. A CALLBACK function, as the 32-bit build needs.
BOOL CALLBACK layOutAgain(HWND child, LPARAM /*unused*/) {
  if (Control* control = Control::fromHandle(child)) control->scaleChanged();
  return TRUE;
}

// Whether hwnd is the form's window or one of its descendants.
bool isOnForm(HWND hwnd, const DialogForm& form) {
  return hwnd == form.handle() || IsChild(form.handle(), hwnd) != FALSE;
}

}  // namespace

DialogForm::DialogForm() : Control(nullptr) {
  createWindow(kExStyle,
               registerClass(L"VorlaDialogForm", GetSysColorBrush(COLOR_BTNFACE), nullptr), kStyle);
  // A dialog's system menu: Move and Close, nothing that sizes the window
  // (nor what else a host adds, such as Wine's About item), with one
  // separator between them.
  HMENU menu = GetSystemMenu(handle(), FALSE);
  bool separatorBelow = true;  // none at the end
  for (int i = GetMenuItemCount(menu) - 1; i >= 0; --i) {
    const UINT id = GetMenuItemID(menu, i);
    const bool separator = id == 0;
    if ((separator && separatorBelow) || (!separator && id != SC_MOVE && id != SC_CLOSE)) {
      DeleteMenu(menu, static_cast<UINT>(i), MF_BYPOSITION);
      continue;
    }
    separatorBelow = separator;
  }
  if (GetMenuItemCount(menu) > 0 && GetMenuItemID(menu, 0) == 0) DeleteMenu(menu, 0, MF_BYPOSITION);

  // Drops on any child land here too: OLE looks for a target from the
  // window under the pointer up through its parents.
  const HRESULT ole = OleInitialize(nullptr);
  m_oleInitialized = SUCCEEDED(ole);
  m_dropTarget = new DropTarget(
      handle(),
      [this](const std::string& text) {
        if (!m_closed && m_onDropText) m_onDropText(text);
      },
      [this](const std::filesystem::path::string_type& file) {
        if (!m_closed && m_onDropFile) m_onDropFile(file);
      });
  if (FAILED(RegisterDragDrop(handle(), m_dropTarget))) {
    m_dropTarget->Release();
    m_dropTarget = nullptr;
  }
}

DialogForm::~DialogForm() {
  // A form deleted before it closed: what its windows are told while they
  // go reaches no handler of the subclass, which is gone already.
  silence();
  if (m_dropTarget != nullptr) {
    RevokeDragDrop(handle());
    m_dropTarget->Release();
  }
  if (m_oleInitialized) OleUninitialize();
  if (m_bigIcon != nullptr) DestroyIcon(m_bigIcon);
  if (m_smallIcon != nullptr) DestroyIcon(m_smallIcon);
}

void DialogForm::setCaption(const char* caption) {
  SetWindowTextW(handle(), toWide(caption).c_str());
}

void DialogForm::setFormPosition(toolkit::Point framePosition) {
  m_position = framePosition;
  place();
}

void DialogForm::setClientSize(toolkit::Size size) {
  m_clientSize = size;
  place();
}

void DialogForm::place() {
  // The monitor there at scale 1.
  HMONITOR monitor = MonitorFromPoint({m_position.x, m_position.y}, MONITOR_DEFAULTTOPRIMARY);
  const UINT dpi = monitorDpi(monitor);
  const RECT work = workAreaOf(monitor);
  const int scale = formScale(m_clientSize, dpi, work);
  applyScale(scale,
             toolkit::placedFrame(m_position, scale,
                                  toolkit::framedSize(m_clientSize, scale, frameMargins(dpi)),
                                  {work.left, work.top, work.right, work.bottom}));
}

void DialogForm::applyScale(int scale, toolkit::Point frameAt) {
  if (scale != m_scale) {
    m_scale = scale;
    EnumChildWindows(handle(), &layOutAgain, 0);
  }
  const toolkit::Size framed = toolkit::framedSize(m_clientSize, scale, ownFrameMargins(handle()));
  SetWindowPos(handle(), nullptr, frameAt.x, frameAt.y, framed.width, framed.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void DialogForm::setIcon(const char* /*name*/) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  const auto load = [instance](int metricX, int metricY) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                         GetSystemMetrics(metricX), GetSystemMetrics(metricY), 0));
  };
  m_bigIcon = load(SM_CXICON, SM_CYICON);
  m_smallIcon = load(SM_CXSMICON, SM_CYSMICON);
  SendMessageW(handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_bigIcon));
  SendMessageW(handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_smallIcon));
}

void DialogForm::setTabOrder(std::span<Control* const> controls) {
  m_tabOrder.assign(controls.begin(), controls.end());
  // The dialog manager tabs through child windows in their z-order,
  // descending into those with WS_EX_CONTROLPARENT (the panel): each
  // control goes behind those before it among its siblings, and each child
  // of the form that holds controls goes where its first control comes.
  constexpr UINT kZOrderOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
  std::vector<Control*> placed;
  for (Control* control : controls) {
    SetWindowPos(control->handle(), HWND_BOTTOM, 0, 0, 0, 0, kZOrderOnly);
    Control* top = control;
    while (top->parent() != this) top = top->parent();
    if (std::find(placed.begin(), placed.end(), top) != placed.end()) continue;
    placed.push_back(top);
    SetWindowPos(top->handle(), HWND_BOTTOM, 0, 0, 0, 0, kZOrderOnly);
  }
}

void DialogForm::created() {
  if (m_onCreate) m_onCreate();
}

void DialogForm::show() {
  ShowWindow(handle(), SW_SHOWNORMAL);
  SetForegroundWindow(handle());
  for (Control* control : m_tabOrder) {
    if (IsWindowEnabled(control->handle()) != FALSE &&
        IsWindowVisible(control->handle()) != FALSE) {
      SetFocus(control->handle());
      break;
    }
  }
  UpdateWindow(handle());
}

bool DialogForm::clickMnemonic(char32_t typed, toolkit::Modifiers modifiers) {
  if (m_closed) return false;
  for (Control* control : m_tabOrder) {
    auto* button = dynamic_cast<ClassicButton*>(control);
    if (button == nullptr || IsWindowEnabled(button->handle()) == FALSE ||
        IsWindowVisible(button->handle()) == FALSE)
      continue;
    if (toolkit::clicksMnemonic(button->caption(), typed, modifiers)) {
      button->click();
      return true;
    }
  }
  return false;
}

void DialogForm::runEditCommand(toolkit::EditCommand command) {
  if (!m_closed) m_edit.run(command);
}

void DialogForm::showMessage(std::string text) {
  if (m_closed) return;
  if (m_messages.push(std::move(text))) PostMessageW(handle(), kShowMessage, 0, 0);
}

void DialogForm::showNextMessage() {
  const std::optional<std::string> text = m_messages.next();
  if (!text || m_closed) return;
  std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(handle())) + 1, L'\0');
  caption.resize(static_cast<std::size_t>(
      GetWindowTextW(handle(), caption.data(), static_cast<int>(caption.size()))));
  // The box's own loop dispatches the thread's other messages meanwhile,
  // the timers' ticks among them; the form is disabled until it closes.
  MessageBoxW(handle(), toWide(*text).c_str(), caption.c_str(), MB_OK | MB_ICONWARNING);
  if (m_messages.closed() && !m_closed) PostMessageW(handle(), kShowMessage, 0, 0);
}

LRESULT DialogForm::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // IDOK and IDCANCEL, which the dialog manager sends for Enter and
      // Escape outside a button, do nothing here.
      if (lParam == 0) return 0;
      break;
    case WM_ACTIVATE:
      // Give the focus back to where it was when the window was left.
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && IsChild(handle(), focus) != FALSE) m_lastFocus = focus;
      } else if (m_lastFocus != nullptr && IsWindow(m_lastFocus) != FALSE) {
        SetFocus(m_lastFocus);
        return 0;
      }
      break;
    case WM_CLOSE: {
      if (m_closed) return 0;
      CloseAction action = toolkit::caFree;
      if (m_onClose) m_onClose(action);
      switch (toolkit::closeOutcome(action)) {
        case toolkit::CloseOutcome::StayOpen:
          return 0;
        case toolkit::CloseOutcome::Minimize:
          ShowWindow(handle(), SW_MINIMIZE);
          return 0;
        case toolkit::CloseOutcome::Close:
          break;
      }
      m_closed = true;
      silence();
      DestroyWindow(handle());
      return 0;
    }
    case kShowMessage:
      showNextMessage();
      return 0;
    case kDpiChanged: {
      // Moved to a monitor of other dots per inch: the suggested top-left,
      // the form's own size at the scale for that monitor.
      const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
      const UINT dpi = LOWORD(wParam);
      const RECT work = workAreaOf(MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST));
      applyScale(formScale(m_clientSize, dpi, work), {suggested.left, suggested.top});
      return 0;
    }
    case WM_DESTROY:
      if (m_dropTarget != nullptr) {
        RevokeDragDrop(handle());
        m_dropTarget->Release();
        m_dropTarget = nullptr;
      }
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return Control::handleMessage(message, wParam, lParam);
}

int runMessageLoop(DialogForm& form) {
  MSG msg{};
  WPARAM lastKey = 0;  // the virtual key of the last key pressed
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) lastKey = msg.wParam;
    if (!form.isClosed() && isOnForm(msg.hwnd, form)) {
      // The edit keys, before anything else sees the key; untranslated,
      // they type no character. Only letters: the virtual keys of lower-case
      // codes are others (VK_NUMPAD3, VK_F7).
      if (msg.message == WM_KEYDOWN && msg.wParam >= 'A' && msg.wParam <= 'Z') {
        const toolkit::EditCommand command =
            toolkit::editCommand(static_cast<char32_t>(msg.wParam), heldModifiers());
        if (command != toolkit::EditCommand::None) {
          form.runEditCommand(command);
          continue;
        }
      }
      // The accelerators, before the dialog manager and whatever has the
      // focus: the grid takes no typed letter.
      if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        const auto typed = static_cast<char32_t>(msg.wParam);
        const toolkit::Modifiers modifiers = heldModifiers();
        if (form.clickMnemonic(typed, modifiers)) continue;
        // A key that types no Latin character, as under a Cyrillic layout:
        // the letter its virtual key names, as Ctrl shortcuts use.
        if (typed > 0x7F && lastKey >= 'A' && lastKey <= 'Z' &&
            form.clickMnemonic(static_cast<char32_t>(lastKey), modifiers))
          continue;
      }
      // The wheel turns the window under the pointer, focused or not.
      if (msg.message == WM_MOUSEWHEEL) {
        HWND under = WindowFromPoint(msg.pt);
        if (under != nullptr && isOnForm(under, form)) msg.hwnd = under;
        DispatchMessageW(&msg);
        continue;
      }
      if (IsDialogMessageW(form.handle(), &msg) != FALSE) continue;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}
