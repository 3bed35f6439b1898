/*
 * Translates between Qt and the toolkit core, so that shared logic such as ButtonKeys works on
 * keys, modifiers and rectangles without Qt's types.
 */
#include "control.h"

void setName(QObject* component, const char* name) {
  component->setObjectName(QString::fromUtf8(name));
}

void setBounds(Control* control, const toolkit::Rect& bounds) {
  control->setGeometry(toQRect(bounds));
}

// Total over Qt's key codes: what has no counterpart here, letters included, becomes Other rather
// than an error.
toolkit::Key toKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left:
      return toolkit::Key::Left;
    case Qt::Key_Right:
      return toolkit::Key::Right;
    case Qt::Key_Up:
      return toolkit::Key::Up;
    case Qt::Key_Down:
      return toolkit::Key::Down;
    case Qt::Key_PageUp:
      return toolkit::Key::PageUp;
    case Qt::Key_PageDown:
      return toolkit::Key::PageDown;
    case Qt::Key_Home:
      return toolkit::Key::Home;
    case Qt::Key_End:
      return toolkit::Key::End;
    // Qt tells the main Return key from the keypad's Enter; the core gets one Enter for both.
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return toolkit::Key::Enter;
    case Qt::Key_Space:
      return toolkit::Key::Space;
    default:
      return toolkit::Key::Other;
  }
}

toolkit::Modifiers toModifiers(Qt::KeyboardModifiers modifiers) {
  // Qt's other flags, such as the keypad's, are dropped.
  return {.shift = modifiers.testFlag(Qt::ShiftModifier),
          .ctrl = modifiers.testFlag(Qt::ControlModifier),
          .alt = modifiers.testFlag(Qt::AltModifier),
          .meta = modifiers.testFlag(Qt::MetaModifier)};
}

toolkit::MouseButton toMouseButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return toolkit::MouseButton::Left;
    case Qt::RightButton:
      return toolkit::MouseButton::Right;
    case Qt::MiddleButton:
      return toolkit::MouseButton::Middle;
    default:
      return toolkit::MouseButton::Other;
  }
}
