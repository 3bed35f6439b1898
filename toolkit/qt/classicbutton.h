#ifndef VORLA_TOOLKIT_QT_CLASSICBUTTON_H
#define VORLA_TOOLKIT_QT_CLASSICBUTTON_H

#include <QPushButton>
#include <functional>

#include "control.h"
#include "toolkit/core/buttons.h"

// A push button with the keyboard handling of a classic dialog
// (toolkit::ButtonKeys): Space and Enter click when the key is released
// (Enter only when it was pressed on this button with no Shift, Ctrl or
// Alt), and the arrow keys move the focus along the row of sibling buttons
// in tab order, wrapping at both ends.
class ClassicButton : public QPushButton {
  Q_OBJECT

 public:
  explicit ClassicButton(Control* parent = nullptr);

  // The caption, UTF-8, "&" before the accelerator letter.
  void setCaption(const char* caption);
  void setOnClick(std::function<void()> handler);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Carries out what the shared key handling asks; false to pass the key on.
  bool act(toolkit::ButtonAction action);
  void focusSibling(int step);

  toolkit::ButtonKeys m_keys;
};

#endif  // VORLA_TOOLKIT_QT_CLASSICBUTTON_H
