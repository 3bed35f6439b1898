#ifndef VORLA_TOOLKIT_QT_CLIPBOARD_H
#define VORLA_TOOLKIT_QT_CLIPBOARD_H

#include <string>

// The clipboard's text, UTF-8; empty when it holds none. On X11 and Wayland
// this is the CLIPBOARD selection, not the primary one.
std::string clipboardText();
// Puts text (UTF-8) on the clipboard.
void setClipboardText(const std::string& text);

#endif  // VORLA_TOOLKIT_QT_CLIPBOARD_H
