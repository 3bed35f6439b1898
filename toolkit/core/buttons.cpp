/*
 * Decides what keys do to a dialog's buttons without touching a widget: callers pass in captions,
 * keys and focus flags and carry out the action or index they get back. The caption's mnemonic and
 * the typed character both go through foldCase() before they are compared, so either case matches.
 * ButtonKeys carries one flag from Enter's press to its release, so both must reach the same
 * object for a click to come out.
 */
#include "toolkit/core/buttons.h"

#include <cstdint>
#include <utility>

namespace toolkit {

namespace {

// The code point starting at text[i], and its length in bytes; a byte that
// starts no well-formed sequence stands for itself.
std::pair<char32_t, std::size_t> decodeUtf8(std::string_view text, std::size_t i) {
  const auto lead = static_cast<std::uint8_t>(text[i]);
  std::size_t length = 1;
  char32_t c = lead;
  if (lead >= 0xF0U && lead < 0xF8U) {
    length = 4;
    c = lead & 0x07U;
  } else if (lead >= 0xE0U) {
    length = 3;
    c = lead & 0x0FU;
  } else if (lead >= 0xC0U) {
    length = 2;
    c = lead & 0x1FU;
  }
  // A sequence that the end of the text cuts short falls back to its lead byte, so the loop below
  // never reads past the end.
  if (length == 1 || i + length > text.size()) return {lead, 1};
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<std::uint8_t>(text[i + k]);
    if ((next & 0xC0U) != 0x80U) return {lead, 1};
    // Each continuation byte adds six bits: for C3 A9 the lead leaves 3, and 3 << 6 | 0x29 gives
    // 0xE9.
    c = (c << 6U) | (next & 0x3FU);
  }
  return {c, length};
}

}  // namespace

char32_t foldCase(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + (U'a' - U'A');
  // Latin-1 capitals, but the multiplication sign.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
  return c;
}

std::optional<char32_t> mnemonicOf(std::string_view caption) {
  // Stopping one short means a lone "&" at the very end names no letter, and an empty caption
  // skips the loop.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;  // "&&" is a plain "&"
      continue;
    }
    return foldCase(decodeUtf8(caption, i + 1).first);
  }
  return std::nullopt;
}

bool clicksMnemonic(std::string_view caption, char32_t typed, Modifiers modifiers) {
  if (modifiers.ctrl || modifiers.meta) return false;
  const std::optional<char32_t> mnemonic = mnemonicOf(caption);
  return mnemonic.has_value() && *mnemonic == foldCase(typed);
}

ButtonAction ButtonKeys::keyDown(Key key, Modifiers modifiers, bool autoRepeat) {
  switch (key) {
    case Key::Enter:
      if (!autoRepeat) m_enterArmed = !(modifiers.shift || modifiers.ctrl || modifiers.alt);
      return ButtonAction::Consumed;
    case Key::Right:
    case Key::Down:
      return ButtonAction::FocusNext;
    case Key::Left:
    case Key::Up:
      return ButtonAction::FocusPrevious;
    default:
      return ButtonAction::Pass;
  }
}

ButtonAction ButtonKeys::keyUp(Key key, bool autoRepeat) {
  if (key != Key::Enter) return ButtonAction::Pass;
  // The key is still held during auto-repeat, so the armed state is kept for the real release.
  if (autoRepeat) return ButtonAction::Consumed;
  const bool armed = m_enterArmed;
  m_enterArmed = false;
  return armed ? ButtonAction::Click : ButtonAction::Consumed;
}

std::optional<std::size_t> siblingToFocus(std::span<const bool> canFocus, std::size_t self,
                                          int step) {
  const auto count = static_cast<std::ptrdiff_t>(canFocus.size());
  // Ends before i reaches count, which would come back round to self.
  for (std::ptrdiff_t i = 1; i < count; ++i) {
    const std::ptrdiff_t at =
        ((static_cast<std::ptrdiff_t>(self) + step * i) % count + count) % count;
    if (canFocus[static_cast<std::size_t>(at)]) return static_cast<std::size_t>(at);
  }
  return std::nullopt;
}

}  // namespace toolkit
