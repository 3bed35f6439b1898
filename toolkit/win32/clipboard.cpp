/*
 * Carries text between the program's UTF-8 with "\n" and the clipboard's UTF-16 with "\r\n". A
 * read copies the text out of global memory while the clipboard is still open. A write builds its
 * whole memory block first, so the clipboard is held only for the hand-over.
 */
#include "clipboard.h"

#include <cwchar>
#include <utility>

#include "control.h"

namespace {

// Another program may hold the clipboard open for a moment.
constexpr int kOpenAttempts = 10;
constexpr DWORD kOpenRetryMs = 10;

// Blocks the calling thread for about 10 x 10 ms = 100 ms at worst. After true, the caller owes a
// CloseClipboard.
bool openClipboard(HWND owner) {
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    if (OpenClipboard(owner) != FALSE) return true;
    Sleep(kOpenRetryMs);
  }
  return false;
}

}  // namespace

std::string textOfGlobal(HGLOBAL memory) {
  const auto* wide = static_cast<const wchar_t*>(GlobalLock(memory));
  if (wide == nullptr) return {};
  std::string text =
      toUtf8(std::wstring_view(wide, wcsnlen(wide, GlobalSize(memory) / sizeof(wchar_t))));
  GlobalUnlock(memory);
  // Compacts in place; kept never passes i, so no unread byte is overwritten. "a\r\nb" becomes
  // "a\nb", while a lone '\r' stays.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    text[kept++] = text[i];
  }
  text.resize(kept);
  return text;
}

std::string clipboardText() {
  if (IsClipboardFormatAvailable(CF_UNICODETEXT) == FALSE || !openClipboard(nullptr)) return {};
  std::string text;
  // The handle remains the clipboard's: it is copied before closing and not freed here.
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) text = textOfGlobal(data);
  CloseClipboard();
  return text;
}

void requestClipboardText(Control* /*requester*/,
                          const std::function<void(const toolkit::ClipboardRead&)>& done) {
  std::string text = clipboardText();
  if (!done) return;
  if (text.empty()) {
    done({toolkit::ClipboardRead::Result::NoText, {}});
  } else {
    done({toolkit::ClipboardRead::Result::Text, std::move(text)});
  }
}

void setClipboardText(const std::string& text) {
  std::string crlf;
  crlf.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An existing "\r\n" is not doubled: "a\nb\r\n" becomes "a\r\nb\r\n".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) crlf += '\r';
    crlf += text[i];
  }
  const std::wstring wide = toWide(crlf);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
  if (memory == nullptr) return;
  auto* target = static_cast<wchar_t*>(GlobalLock(memory));
  wmemcpy(target, wide.c_str(), wide.size() + 1);
  GlobalUnlock(memory);
  // EmptyClipboard makes the window that opened the clipboard its owner;
  // with none, SetClipboardData fails on Windows.
  if (openClipboard(GetActiveWindow())) {
    if (EmptyClipboard() != FALSE && SetClipboardData(CF_UNICODETEXT, memory) != nullptr)
      memory = nullptr;  // the clipboard's now
    CloseClipboard();
  }
  // Reached with a block only when the hand-over failed; otherwise the system owns it.
  if (memory != nullptr) GlobalFree(memory);
}
