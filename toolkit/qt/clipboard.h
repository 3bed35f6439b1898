#ifndef VORLA_TOOLKIT_QT_CLIPBOARD_H
#define VORLA_TOOLKIT_QT_CLIPBOARD_H

#include <functional>
#include <string>

#include "control.h"
#include "toolkit/core/clipboardread.h"

// Reads the clipboard's text (on X11 and Wayland the CLIPBOARD selection,
// not the primary one) without holding up the event loop: done runs once,
// from the event loop, with the text, no text, or no answer when the
// clipboard's owner has not answered within
// toolkit::ClipboardReads::kAnswerBound. One read at a time: while one is
// under way, another request is dropped and its done never runs. Nor does
// it once requester is gone. On X11 the selection is read on a connection of
// its own (X11SelectionRead); where Qt owns the clipboard, and on other
// platforms, through QClipboard from the event loop.
void requestClipboardText(Control* requester,
                          std::function<void(const toolkit::ClipboardRead&)> done);
// Puts text (UTF-8) on the clipboard.
void setClipboardText(const std::string& text);

#endif  // VORLA_TOOLKIT_QT_CLIPBOARD_H
