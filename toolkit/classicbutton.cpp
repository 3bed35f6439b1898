/*
 * Clicks a dialog button when Enter is released rather than pressed, and steps the focus along its
 * siblings with the arrow keys. The press arms m_enterArmed, the release clicks only while it is
 * armed, and losing the focus disarms it, so Enter pressed here and let go elsewhere leaves
 * nothing behind. Keys not handled here go on to QPushButton.
 */
#include "classicbutton.h"

#include <QKeyEvent>

namespace {

bool isEnter(const QKeyEvent* event) {
  return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

}  // namespace

ClassicButton::ClassicButton(QWidget* parent) : QPushButton(parent) {
  // Enter is ours; a default button would take it on press.
  setAutoDefault(false);
}

void ClassicButton::keyPressEvent(QKeyEvent* event) {
  if (isEnter(event)) {
    if (!event->isAutoRepeat()) {
      const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
      m_enterArmed = !(mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    }
    event->accept();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
      focusSibling(1);
      event->accept();
      return;
    case Qt::Key_Left:
    case Qt::Key_Up:
      focusSibling(-1);
      event->accept();
      return;
    default:
      QPushButton::keyPressEvent(event);
  }
}

void ClassicButton::keyReleaseEvent(QKeyEvent* event) {
  if (isEnter(event)) {
    if (!event->isAutoRepeat()) {
      const bool armed = m_enterArmed;
      // Cleared before click(), so whatever the click sets off finds the press already used up.
      m_enterArmed = false;
      if (armed) click();
    }
    event->accept();
    return;
  }
  QPushButton::keyReleaseEvent(event);
}

void ClassicButton::focusOutEvent(QFocusEvent* event) {
  m_enterArmed = false;
  QPushButton::focusOutEvent(event);
}

void ClassicButton::focusSibling(int step) {
  QWidget* parent = parentWidget();
  if (parent == nullptr) return;
  const QList<ClassicButton*> row =
      parent->findChildren<ClassicButton*>(Qt::FindDirectChildrenOnly);
  const qsizetype count = row.size();
  const qsizetype self = row.indexOf(this);
  for (qsizetype i = 1; i < count; ++i) {
    // The remainder keeps the sign of a negative sum, hence the added count: of 4 buttons, from 0
    // by -1, -1 % 4 is -1, plus 4 gives 3, the last one.
    ClassicButton* next = row.at(((self + step * i) % count + count) % count);
    if (next->isEnabled() && next->isVisible()) {
      next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  }
}
