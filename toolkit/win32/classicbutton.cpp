#include "classicbutton.h"

#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

ClassicButton::ClassicButton(Control* parent) : Control(parent) {
  createWindow(0, L"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
  useFontAtScale();
  SetWindowSubclass(handle(), &ClassicButton::subclassProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

ClassicButton::~ClassicButton() {
  // What the window is told while Control destroys it is no longer ours.
  if (handle() != nullptr) RemoveWindowSubclass(handle(), &ClassicButton::subclassProc, 0);
  // The window goes after this, with Control's destructor; it draws no more.
  if (m_font != nullptr) DeleteObject(m_font);
}

void ClassicButton::scaleChanged() {
  useFontAtScale();
  Control::scaleChanged();
}

void ClassicButton::useFontAtScale() {
  HFONT font = createDialogFont(scale());
  SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  if (m_font != nullptr) DeleteObject(m_font);
  m_font = font;
}

void ClassicButton::setCaption(const char* caption) {
  m_caption = caption;
  SetWindowTextW(handle(), toWide(m_caption).c_str());
}

void ClassicButton::click() {
  if (m_onClick && !isSilenced()) m_onClick();
}

void ClassicButton::notified(WORD code) {
  if (code == BN_CLICKED) click();
}

LRESULT CALLBACK ClassicButton::subclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR /*id*/, DWORD_PTR self) {
  auto* button = reinterpret_cast<ClassicButton*>(self);
  switch (message) {
    case WM_GETDLGCODE:
      // Enter and the arrows are the button's own, not the dialog manager's.
      return DefSubclassProc(hwnd, message, wParam, lParam) | DLGC_WANTARROWS |
             (wParam == VK_RETURN ? DLGC_WANTMESSAGE : 0);
    case WM_KEYDOWN:
    case WM_KEYUP:
      return button->keyMessage(message, wParam, lParam);
    case WM_KILLFOCUS:
      button->m_keys.focusLost();
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(hwnd, &ClassicButton::subclassProc, 0);
      button->windowDestroyed();
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

LRESULT ClassicButton::keyMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const toolkit::Key key = toKey(wParam);
  // Bit 30: the key was down before, so this is auto-repeat.
  const bool repeat = message == WM_KEYDOWN && (lParam & (1L << 30)) != 0;
  const toolkit::ButtonAction action = message == WM_KEYDOWN
                                           ? m_keys.keyDown(key, heldModifiers(), repeat)
                                           : m_keys.keyUp(key, false);
  if (action == toolkit::ButtonAction::Pass)
    return DefSubclassProc(handle(), message, wParam, lParam);
  act(action);
  return 0;
}

void ClassicButton::act(toolkit::ButtonAction action) {
  using toolkit::ButtonAction;
  switch (action) {
    case ButtonAction::Click:
      click();
      break;
    case ButtonAction::FocusNext:
      focusSibling(1);
      break;
    case ButtonAction::FocusPrevious:
      focusSibling(-1);
      break;
    case ButtonAction::Pass:
    case ButtonAction::Consumed:
      break;
  }
}

void ClassicButton::focusSibling(int step) {
  // The buttons among the parent's child windows (every one of them is a
  // control's), in z-order, which is the tab order the dialog manager
  // follows.
  std::vector<HWND> row;
  // Not std::vector<bool>, which holds no array of bool to span.
  std::basic_string<bool> canFocus;
  std::size_t self = 0;
  for (HWND child = GetWindow(GetParent(handle()), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (dynamic_cast<ClassicButton*>(fromHandle(child)) == nullptr) continue;
    if (child == handle()) self = row.size();
    row.push_back(child);
    canFocus.push_back(IsWindowEnabled(child) != FALSE && IsWindowVisible(child) != FALSE);
  }
  const std::optional<std::size_t> next =
      toolkit::siblingToFocus({canFocus.data(), canFocus.size()}, self, step);
  if (next) SetFocus(row[*next]);
}
