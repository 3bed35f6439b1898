#include "clipboard.h"

#include <chrono>
#include <optional>

#include "dialogform.h"
#include "dom.h"

void requestClipboardText(Control* /*requester*/,
                          const std::function<void(const toolkit::ClipboardRead&)>& done) {
  // The event brought its text with it: the one-read-at-a-time rule and the
  // bound have nothing to wait for.
  const std::optional<std::string>& pasted = DialogForm::pastedText();
  toolkit::ClipboardRead read;
  if (pasted && !pasted->empty()) {
    read.result = toolkit::ClipboardRead::Result::Text;
    read.text = *pasted;
  }
  done(read);
}

void setClipboardText(const std::string& text) { vorla_dom_copy_text(text.c_str()); }
