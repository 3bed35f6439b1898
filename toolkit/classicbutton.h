#ifndef VORLA_TOOLKIT_CLASSICBUTTON_H
#define VORLA_TOOLKIT_CLASSICBUTTON_H

#include <QPushButton>

// A push button with the keyboard handling of a classic dialog: Space and
// Enter click when the key is released (Enter only when it was pressed on
// this button with no Shift, Ctrl or Alt), and the arrow keys move the focus
// along the row of sibling buttons, wrapping at both ends.
class ClassicButton : public QPushButton {
  Q_OBJECT

 public:
  explicit ClassicButton(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void focusSibling(int step);

  bool m_enterArmed = false;
};

#endif  // VORLA_TOOLKIT_CLASSICBUTTON_H
