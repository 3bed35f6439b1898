#ifndef VORLA_TOOLKIT_WEB_CONTROL_H
#define VORLA_TOOLKIT_WEB_CONTROL_H

#include <memory>
#include <string>
#include <vector>

#include "toolkit/core/geometry.h"
#include "toolkit/core/input.h"

// What the page tells a component, as dom.js sends it: the event's type and
// up to four numbers, and for some of them a text.
struct WebEvent {
  enum class Type {
    PointerDown,  // a: button (0 left, 1 middle, 2 right), b, c: CSS pixels in the element
    PointerMove,  // a: the buttons held (1 the left), b, c: as PointerDown
    PointerUp,    // as PointerDown
    Wheel,        // a: delta in kWheelNotch units, positive away from the user; d: modifiers
    KeyDown,      // a: Key, b: the character typed, c: the Latin letter the key carries; d: flags
    KeyUp,        // as KeyDown
    FocusIn,
    FocusOut,
    Click,      // a button was clicked natively (mouse, Space)
    CellClick,  // a: the cell's index: assistive technology clicked it
    Copy,
    Paste,     // a: whether text came; text
    DropText,  // text
    DropFile,  // text: the file's name in the module's file system
    MessageClosed,
    ScaleChanged,  // a: the device pixel ratio, times 1000
    PageHide,
  };
  Type type = Type::FocusIn;
  int a = 0;
  int b = 0;
  int c = 0;
  int d = 0;
  std::string text;
};

// The modifier and repeat flags of a key or wheel event (WebEvent::d).
enum WebKeyFlags : unsigned {
  kWebShift = 1U,
  kWebCtrl = 2U,
  kWebAlt = 4U,
  kWebMeta = 8U,
  kWebRepeat = 16U,
};
toolkit::Modifiers modifiersOf(unsigned flags);
// WebEvent::a of the Tab key, beyond toolkit::Key's values.
inline constexpr int kWebTabKey = 100;

// A component of the page: an element of its own, owned by the component it
// was created with, which deletes it. Events reach handleEvent until the
// component is silenced, as everything is once its form has closed.
class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  Control(Control&&) = delete;
  Control& operator=(Control&&) = delete;

  const std::string& name() const { return m_name; }
  Control* parent() const { return m_parent; }
  // The element's number in dom.js; 0 for a component without one.
  int element() const { return m_element; }
  bool isSilenced() const { return m_silenced; }
  // What the page tells the component; returns whether it took the event
  // (the page's default action is then prevented).
  bool dispatch(const WebEvent& event);

 protected:
  // kind: the element to make, as dom.js names it ("form", "panel",
  // "button", "grid"); none for a component without an element.
  Control(Control* parent, const char* kind);
  virtual bool handleEvent(const WebEvent& event);
  // setBounds placed the control there.
  virtual void placed(const toolkit::Rect& /*bounds*/) {}
  // Silences this component and everything it owns, for good.
  void silence();
  const std::vector<std::unique_ptr<Control>>& owned() const { return m_owned; }

 private:
  friend void setName(Control* control, const char* name);
  friend void setBounds(Control* control, const toolkit::Rect& bounds);
  std::string m_name;
  Control* m_parent;
  int m_element = 0;
  std::vector<std::unique_ptr<Control>> m_owned;
  bool m_silenced = false;
};

// The component's name: also its element's id.
void setName(Control* control, const char* name);
// Places control in its parent's client area, in CSS pixels.
void setBounds(Control* control, const toolkit::Rect& bounds);

#endif  // VORLA_TOOLKIT_WEB_CONTROL_H
