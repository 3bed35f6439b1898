#ifndef VORLA_TOOLKIT_CORE_BUTTONS_H
#define VORLA_TOOLKIT_CORE_BUTTONS_H

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "toolkit/core/input.h"

// The push buttons' keyboard behaviour that does not depend on the platform:
// which button a letter clicks, and a classic dialog button's Enter and
// arrow keys.
namespace toolkit {

// The letter after the first single "&" of a UTF-8 caption, in lower case
// ("&&" stands for a plain "&"); none when the caption has no such letter.
std::optional<char32_t> mnemonicOf(std::string_view caption);

// Lower case of a letter, for comparing mnemonics: ASCII and Latin-1.
char32_t foldCase(char32_t c);

// Whether a key that types (or, without Shift, would type) the character
// typed, held with modifiers, clicks the button with caption: its mnemonic
// letter, in either case, with or without Alt and Shift; never with Ctrl or
// Meta.
bool clicksMnemonic(std::string_view caption, char32_t typed, Modifiers modifiers);

// What a button does with a key.
enum class ButtonAction {
  Pass,           // not ours: the native button's own handling applies
  Consumed,       // taken, nothing to do
  Click,          // click the button now
  FocusNext,      // move the focus to the next sibling button
  FocusPrevious,  // move the focus to the previous sibling button
};

// A classic dialog button's keys. Enter clicks when it is released, if it
// was pressed on this button with no Shift, Ctrl or Alt; auto-repeat is
// ignored, and losing the focus forgets the press. Right and Down move the
// focus to the next sibling, Left and Up to the previous one. Space is the
// native button's own: it shows the button pressed and clicks on release.
class ButtonKeys {
 public:
  ButtonAction keyDown(Key key, Modifiers modifiers, bool autoRepeat);
  ButtonAction keyUp(Key key, bool autoRepeat);
  void focusLost() { m_enterArmed = false; }

 private:
  bool m_enterArmed = false;
};

// The sibling the focus moves to from sibling self by step (+1 the next,
// -1 the previous), wrapping around and passing over those that cannot take
// the focus; none when no other can.
std::optional<std::size_t> siblingToFocus(std::span<const bool> canFocus, std::size_t self,
                                          int step);

}  // namespace toolkit

#endif  // VORLA_TOOLKIT_CORE_BUTTONS_H
