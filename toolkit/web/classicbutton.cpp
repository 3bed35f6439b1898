#include "classicbutton.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "dom.h"

namespace {
// More buttons than a panel of this toolkit holds.
constexpr int kMaxSiblings = 64;
}  // namespace

ClassicButton::ClassicButton(Control* parent) : Control(parent, "button") {}

void ClassicButton::setCaption(const char* caption) {
  m_caption = caption;
  // The page shows the caption without its "&" marks ("&&" is one "&"), the
  // letter after the single one underlined: that letter's place among the
  // characters shown, or -1.
  std::string shown;
  int characters = 0;
  int mnemonic = -1;
  for (std::size_t i = 0; i < m_caption.size(); ++i) {
    if (m_caption[i] == '&' && i + 1 < m_caption.size()) {
      ++i;
      if (m_caption[i] != '&' && mnemonic < 0) mnemonic = characters;
    }
    // A UTF-8 continuation byte belongs to the character before it.
    if ((static_cast<unsigned char>(m_caption[i]) & 0xC0U) != 0x80U) ++characters;
    shown += m_caption[i];
  }
  vorla_dom_set_caption(element(), shown.c_str(), mnemonic);
}

void ClassicButton::click() {
  if (!isSilenced() && m_onClick) m_onClick();
}

bool ClassicButton::handleEvent(const WebEvent& event) {
  const auto key = static_cast<toolkit::Key>(event.a);
  const auto flags = static_cast<unsigned>(event.d);
  switch (event.type) {
    case WebEvent::Type::Click:
      click();
      return true;
    case WebEvent::Type::KeyDown:
      if (event.a == kWebTabKey) return false;
      return act(m_keys.keyDown(key, modifiersOf(flags), (flags & kWebRepeat) != 0));
    case WebEvent::Type::KeyUp:
      if (event.a == kWebTabKey) return false;
      return act(m_keys.keyUp(key, (flags & kWebRepeat) != 0));
    case WebEvent::Type::FocusOut:
      m_keys.focusLost();
      return false;
    default:
      return false;
  }
}

bool ClassicButton::act(toolkit::ButtonAction action) {
  switch (action) {
    case toolkit::ButtonAction::Pass:
      return false;
    case toolkit::ButtonAction::Consumed:
      return true;
    case toolkit::ButtonAction::Click:
      click();
      return true;
    case toolkit::ButtonAction::FocusNext:
      focusSibling(1);
      return true;
    case toolkit::ButtonAction::FocusPrevious:
      focusSibling(-1);
      return true;
  }
  return false;
}

// The siblings are the buttons among the parent element's children, in the
// order the tab order left them in.
void ClassicButton::focusSibling(int step) {
  std::array<int, kMaxSiblings> siblings{};
  const int count = vorla_dom_sibling_buttons(element(), siblings.data(), kMaxSiblings);
  std::array<bool, kMaxSiblings> canFocus{};
  std::size_t self = 0;
  for (int i = 0; i < count; ++i) {
    canFocus.at(static_cast<std::size_t>(i)) = true;
    if (siblings.at(static_cast<std::size_t>(i)) == element()) self = static_cast<std::size_t>(i);
  }
  const std::optional<std::size_t> next = toolkit::siblingToFocus(
      std::span<const bool>(canFocus.data(), static_cast<std::size_t>(count)), self, step);
  if (next) vorla_dom_focus(siblings.at(*next));
}
