#ifndef VORLA_TOOLKIT_CORE_INPUT_H
#define VORLA_TOOLKIT_CORE_INPUT_H

// Keys, modifiers and mouse buttons as the shared behaviour names them; each
// backend maps its native events onto these.
namespace toolkit {

enum class Key {
  Left,
  Right,
  Up,
  Down,
  PageUp,
  PageDown,
  Home,
  End,
  Enter,  // Return and the keypad's Enter alike
  Space,
  Other,  // any key the shared behaviour does not handle
};

// The modifiers held with a key or a wheel step. A keypad flag is no
// modifier here: backends leave it out.
struct Modifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;  // the Windows or Super key
  friend constexpr bool operator==(const Modifiers&, const Modifiers&) = default;
};

enum class MouseButton { Left, Right, Middle, Other };

// One notch of a mouse wheel, in the units both Qt's angleDelta() and
// WM_MOUSEWHEEL count in; positive turns away from the user.
inline constexpr int kWheelNotch = 120;

}  // namespace toolkit

#endif  // VORLA_TOOLKIT_CORE_INPUT_H
