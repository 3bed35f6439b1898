#include "classicbutton.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "dialogform.h"

ClassicButton::ClassicButton(Control* parent) : Control(parent) {
  createWindow(0, L"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON);
  SendMessageW(handle(), WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
               FALSE);
  SetWindowSubclass(handle(), &ClassicButton::subclassProc, 0, reinterpret_cast<DWORD_PTR>(this));
}

void ClassicButton::setCaption(const char* caption) {
  m_caption = caption;
  SetWindowTextW(handle(), toWide(m_caption).c_str());
}

void ClassicButton::click() {
  if (m_onClick && !form()->closed()) m_onClick();
}

void ClassicButton::notified(WORD code) {
  if (code == BN_CLICKED) click();
}

LRESULT CALLBACK ClassicButton::subclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR /*id*/, DWORD_PTR self) {
  auto* button = reinterpret_cast<ClassicButton*>(self);  // NOLINT(performance-no-int-to-ptr)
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
    case ButtonAction::FocusPrevious: {
      const std::vector<ClassicButton*> siblings = form()->buttonsBeside(this);
      // Not std::vector<bool>, which holds no array of bool to span.
      std::basic_string<bool> canFocus;
      for (const ClassicButton* b : siblings)
        canFocus.push_back(IsWindowEnabled(b->handle()) != FALSE &&
                           IsWindowVisible(b->handle()) != FALSE);
      const auto self = static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) -
                                                 siblings.begin());
      const std::optional<std::size_t> next = toolkit::siblingToFocus(
          {canFocus.data(), canFocus.size()}, self, action == ButtonAction::FocusNext ? 1 : -1);
      if (next) SetFocus(siblings[*next]->handle());
      break;
    }
    case ButtonAction::Pass:
    case ButtonAction::Consumed:
      break;
  }
}
