#include "dialogform.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <string_view>

#include "classicbutton.h"
#include "dom.h"
#include "drawgrid.h"
#include "toolkit/core/buttons.h"

std::optional<std::string> DialogForm::s_pasted;

namespace {

// The character a key types for the accelerators and the edit keys: the
// one it types, or where that is no Latin letter (a Cyrillic layout), the
// Latin letter the same key carries.
char32_t latinOf(const WebEvent& event) {
  const auto typed = static_cast<char32_t>(event.b);
  if (typed != 0 && typed < 0x100) return typed;
  return static_cast<char32_t>(event.c);
}

}  // namespace

DialogForm::DialogForm() : Control(nullptr, "form") {}

DialogForm::~DialogForm() { silence(); }

void DialogForm::setCaption(const char* caption) {
  m_caption = caption;
  vorla_dom_set_title(caption);
}

void DialogForm::setFormPosition(toolkit::Point /*framePosition*/) {}

void DialogForm::setClientSize(toolkit::Size size) {
  vorla_dom_set_bounds(element(), 0, 0, size.width, size.height);
}

void DialogForm::setIcon(const char* /*name*/) {}

void DialogForm::setTabOrder(std::span<Control* const> controls) {
  m_tabOrder.assign(controls.begin(), controls.end());
  std::vector<int> elements;
  elements.reserve(controls.size());
  for (Control* control : controls) elements.push_back(control->element());
  vorla_dom_order(elements.data(), static_cast<int>(elements.size()));
}

void DialogForm::created() {
  if (m_onCreate) m_onCreate();
}

void DialogForm::show() {
  if (!m_tabOrder.empty()) vorla_dom_focus_at_open(m_tabOrder.front()->element());
  for (const auto& child : owned()) {
    if (auto* grid = dynamic_cast<DrawGrid*>(child.get())) grid->repaintNow();
  }
}

void DialogForm::showMessage(std::string text) {
  if (m_messages.push(std::move(text))) emscripten_set_timeout(&showNextMessage, 0, this);
}

void DialogForm::showNextMessage(void* form) {
  auto* self = static_cast<DialogForm*>(form);
  if (self->isSilenced()) return;
  if (const std::optional<std::string> text = self->m_messages.next())
    vorla_dom_show_message(self->element(), self->m_caption.c_str(), text->c_str());
}

bool DialogForm::handleEvent(const WebEvent& event) {
  switch (event.type) {
    case WebEvent::Type::KeyDown:
      return keyDown(event);
    case WebEvent::Type::Copy:
      m_edit.run(toolkit::EditCommand::Copy);
      return true;
    case WebEvent::Type::Paste:
      s_pasted = event.a != 0 ? std::optional<std::string>(event.text) : std::nullopt;
      m_edit.run(toolkit::EditCommand::Paste);
      s_pasted.reset();
      return true;
    case WebEvent::Type::DropText:
      if (m_onDropText) m_onDropText(event.text);
      return true;
    case WebEvent::Type::DropFile:
      if (m_onDropFile) m_onDropFile(event.text);
      return true;
    case WebEvent::Type::MessageClosed:
      if (m_messages.closed()) emscripten_set_timeout(&showNextMessage, 0, this);
      return true;
    case WebEvent::Type::ScaleChanged:
      for (const auto& child : owned()) {
        if (auto* grid = dynamic_cast<DrawGrid*>(child.get())) grid->scaleChanged(event.a);
      }
      return true;
    case WebEvent::Type::PageHide:
      close();
      return true;
    default:
      return false;
  }
}

// Before the focused element sees it: the edit keys, then the accelerators.
bool DialogForm::keyDown(const WebEvent& event) {
  const toolkit::Modifiers modifiers = modifiersOf(static_cast<unsigned>(event.d));
  const char32_t letter = latinOf(event);
  switch (toolkit::editCommand(letter, modifiers)) {
    case toolkit::EditCommand::Undo:
      m_edit.run(toolkit::EditCommand::Undo);
      return true;
    case toolkit::EditCommand::Redo:
      m_edit.run(toolkit::EditCommand::Redo);
      return true;
    case toolkit::EditCommand::Copy:
    case toolkit::EditCommand::Paste:
      // The page's copy or paste event follows, with the clipboard in it.
      return false;
    case toolkit::EditCommand::None:
      break;
  }
  // Ctrl+Shift+C or V and the like are no edit keys here, though the
  // browser would copy or paste on them.
  if (modifiers.ctrl && (letter == U'c' || letter == U'v' || letter == U'C' || letter == U'V'))
    return true;
  if (event.a == kWebTabKey && !modifiers.ctrl && !modifiers.alt && !modifiers.meta)
    return tabFrom(modifiers.shift ? -1 : 1);
  if (letter == 0) return false;
  for (Control* control : m_tabOrder) {
    auto* button = dynamic_cast<ClassicButton*>(control);
    if (button != nullptr && toolkit::clicksMnemonic(button->caption(), letter, modifiers)) {
      button->click();
      return true;
    }
  }
  return false;
}

// Tab and Shift+Tab stay on the page, as they stay in a window: from the
// last control to the first and back.
bool DialogForm::tabFrom(int step) {
  if (m_tabOrder.empty()) return false;
  const Control* edge = step > 0 ? m_tabOrder.back() : m_tabOrder.front();
  if (vorla_dom_has_focus(edge->element()) == 0) return false;
  vorla_dom_focus((step > 0 ? m_tabOrder.front() : m_tabOrder.back())->element());
  return true;
}

void DialogForm::close() {
  if (m_closed) return;
  CloseAction action = toolkit::caFree;
  if (m_onClose) m_onClose(action);
  // A page that is left cannot stay: whatever the handler asked, the form
  // closes with it.
  m_closed = true;
  silence();
}

// What a drag over the page offers: toolkit::DropKind's number, which the
// page's drop takes.
extern "C" EMSCRIPTEN_KEEPALIVE int vorla_web_drop_kind(int files, int hasText) {
  return static_cast<int>(toolkit::dropKind(files, hasText != 0));
}
