#ifndef VORLA_TOOLKIT_WEB_CLIPBOARD_H
#define VORLA_TOOLKIT_WEB_CLIPBOARD_H

#include <functional>
#include <string>

#include "control.h"
#include "toolkit/core/clipboardread.h"

// The clipboard as a page has it without asking the user's permission:
// through the copy and paste events that Ctrl+C and Ctrl+V raise. A paste
// handler's read answers at once, before this returns, with the event's
// text or no text; outside a paste event the page can read nothing.
void requestClipboardText(Control* requester,
                          const std::function<void(const toolkit::ClipboardRead&)>& done);
// Puts text (UTF-8, "\n" line ends) into the copy event under way.
void setClipboardText(const std::string& text);

#endif  // VORLA_TOOLKIT_WEB_CLIPBOARD_H
