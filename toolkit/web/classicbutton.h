#ifndef VORLA_TOOLKIT_WEB_CLASSICBUTTON_H
#define VORLA_TOOLKIT_WEB_CLASSICBUTTON_H

#include <functional>
#include <string>

#include "control.h"
#include "toolkit/core/buttons.h"

// A <button> with the keyboard handling of a classic dialog
// (toolkit::ButtonKeys): Space and Enter click when the key is released
// (Enter only when it was pressed on this button with no Shift, Ctrl or
// Alt), and the arrow keys move the focus along the row of sibling buttons
// in tab order, wrapping at both ends. The accelerator letter is underlined.
class ClassicButton : public Control {
 public:
  explicit ClassicButton(Control* parent);

  // UTF-8, "&" before the accelerator letter.
  void setCaption(const char* caption);
  const std::string& caption() const { return m_caption; }
  void setOnClick(std::function<void()> handler) { m_onClick = std::move(handler); }
  // Runs the click handler, as a click does.
  void click();

 protected:
  bool handleEvent(const WebEvent& event) override;

 private:
  // Carries out what the shared key handling asks; false to pass the key on.
  bool act(toolkit::ButtonAction action);
  void focusSibling(int step);

  std::string m_caption;
  std::function<void()> m_onClick;
  toolkit::ButtonKeys m_keys;
};

#endif  // VORLA_TOOLKIT_WEB_CLASSICBUTTON_H
