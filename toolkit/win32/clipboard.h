#ifndef VORLA_TOOLKIT_WIN32_CLIPBOARD_H
#define VORLA_TOOLKIT_WIN32_CLIPBOARD_H

#include <windows.h>

#include <functional>
#include <string>

#include "control.h"
#include "toolkit/core/clipboardread.h"

// The clipboard's text (CF_UNICODETEXT) as UTF-8 with "\n" line ends; empty
// when it holds none or another program keeps it open. The text is taken
// whole, however long: the reader refuses an overlong one by its size.
std::string clipboardText();
// The clipboard's text as the Qt backend gives it: here GetClipboardData
// answers at once, so done runs before this returns, with the text or no
// text, never no answer.
void requestClipboardText(Control* requester,
                          const std::function<void(const toolkit::ClipboardRead&)>& done);
// Puts text (UTF-8, "\n" line ends) on the clipboard as CF_UNICODETEXT with
// "\r\n" line ends, as Windows programs expect; the thread's active window,
// the form whose key asked for it, owns it.
void setClipboardText(const std::string& text);
// The UTF-8 text, "\r\n" read as "\n", of CF_UNICODETEXT data in global
// memory, up to its terminating NUL or the memory's end.
std::string textOfGlobal(HGLOBAL memory);

#endif  // VORLA_TOOLKIT_WIN32_CLIPBOARD_H
