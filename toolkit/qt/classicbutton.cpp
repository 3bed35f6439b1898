/*
 * Runs a push button's keyboard handling through the key state in m_keys. Key events are converted
 * to the toolkit's types and fed to it, and act() carries out the answer: click, move the focus,
 * swallow the key or leave it to QPushButton. Mouse clicks stay with QPushButton and end in the
 * same clicked signal.
 */
#include "classicbutton.h"

#include <QKeyEvent>
#include <span>

ClassicButton::ClassicButton(Control* parent) : QPushButton(parent) {
  // Enter is ours; a default button would take it on press.
  setAutoDefault(false);
}

void ClassicButton::setCaption(const char* caption) { setText(QString::fromUtf8(caption)); }

void ClassicButton::setOnClick(std::function<void()> handler) {
  connect(this, &QPushButton::clicked, this, std::move(handler));
}

void ClassicButton::keyPressEvent(QKeyEvent* event) {
  if (act(m_keys.keyDown(toKey(event->key()), toModifiers(event->modifiers()),
                         event->isAutoRepeat()))) {
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}

void ClassicButton::keyReleaseEvent(QKeyEvent* event) {
  if (act(m_keys.keyUp(toKey(event->key()), event->isAutoRepeat()))) {
    event->accept();
    return;
  }
  QPushButton::keyReleaseEvent(event);
}

// The release of a key held down here goes to whichever widget has the focus by then, so the key
// state must hear of the loss.
void ClassicButton::focusOutEvent(QFocusEvent* event) {
  m_keys.focusLost();
  QPushButton::focusOutEvent(event);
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

void ClassicButton::focusSibling(int step) {
  QWidget* parent = parentWidget();
  if (parent == nullptr) return;
  // The buttons among the parent's children, in tab order: the window's
  // focus chain.
  QList<ClassicButton*> row;
  QList<bool> canFocus;
  QWidget* const window = this->window();
  for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
    auto* button = qobject_cast<ClassicButton*>(w);
    // The chain runs through the whole window, so other widgets and buttons under another parent
    // are skipped.
    if (button == nullptr || button->parentWidget() != parent) continue;
    row.append(button);
    // Disabled and hidden buttons stay in the row, marked false, so that row and canFocus share
    // their indexes.
    canFocus.append(button->isEnabled() && button->isVisible());
  }
  const std::optional<std::size_t> next = toolkit::siblingToFocus(
      std::span<const bool>(canFocus.constData(), static_cast<std::size_t>(canFocus.size())),
      static_cast<std::size_t>(row.indexOf(this)), step);
  if (next) {
    row.at(static_cast<qsizetype>(*next))
        ->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  }
}
