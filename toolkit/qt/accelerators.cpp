#include "accelerators.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
// Qt's key mapper knows which Latin letter the physical key carries in the
// keymap's first Latin layout, as its shortcuts use; nothing public says so.
#include <QtGui/private/qkeymapper_p.h>

#include <string_view>
#include <utility>

#include "control.h"
#include "toolkit/core/buttons.h"

Accelerators::Accelerators(QWidget* window, EditHandler onEdit)
    : QObject(window), m_window(window), m_onEdit(std::move(onEdit)) {
  qApp->installEventFilter(this);
}

QAbstractButton* Accelerators::buttonFor(QKeyEvent* event) const {
  const toolkit::Modifiers modifiers = toModifiers(event->modifiers());
  if (QAbstractButton* button = buttonForKey(event->key(), modifiers)) return button;
  // A key that types no Latin character, as under a Cyrillic layout: the
  // letter the same physical key carries in a Latin layout.
  if (event->key() < 0x100) return nullptr;
  for (const int candidate : QKeyMapper::possibleKeys(event)) {
    if (QAbstractButton* button =
            buttonForKey(QKeyCombination::fromCombined(candidate).key(), modifiers))
      return button;
  }
  return nullptr;
}

toolkit::EditCommand Accelerators::editCommandFor(QKeyEvent* event) {
  const toolkit::Modifiers modifiers = toModifiers(event->modifiers());
  const auto command = toolkit::editCommand(static_cast<char32_t>(event->key()), modifiers);
  if (command != toolkit::EditCommand::None || event->key() < 0x100) return command;
  // A key of a non-Latin layout: the Latin letter it carries.
  for (const int candidate : QKeyMapper::possibleKeys(event)) {
    const auto c = toolkit::editCommand(
        static_cast<char32_t>(QKeyCombination::fromCombined(candidate).key()), modifiers);
    if (c != toolkit::EditCommand::None) return c;
  }
  return toolkit::EditCommand::None;
}

QAbstractButton* Accelerators::buttonForKey(int key, toolkit::Modifiers modifiers) const {
  // Below Qt::Key_Escape a key is the character it types, a letter in upper case.
  if (key == 0 || key >= Qt::Key_Escape) return nullptr;
  // The window's focus chain is its tab order.
  for (QWidget* w = m_window->nextInFocusChain(); w != m_window; w = w->nextInFocusChain()) {
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (button == nullptr) continue;
    const QByteArray caption = button->text().toUtf8();
    if (toolkit::clicksMnemonic(std::string_view(caption.constData(), caption.size()),
                                static_cast<char32_t>(key), modifiers) &&
        button->isEnabled() && button->isVisible())
      return button;
  }
  return nullptr;
}

bool Accelerators::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != m_window)
    return false;
  auto* keyEvent = static_cast<QKeyEvent*>(event);
  if (const toolkit::EditCommand command = editCommandFor(keyEvent);
      command != toolkit::EditCommand::None) {
    // Accepting the override keeps a focused control's own Ctrl+C from
    // taking the key; it comes back as a KeyPress.
    if (type == QEvent::ShortcutOverride) {
      event->accept();
    } else {
      m_onEdit(command);
    }
    return true;
  }
  QAbstractButton* button = buttonFor(keyEvent);
  if (button == nullptr) return false;
  if (type == QEvent::ShortcutOverride) {
    // Keeps Qt's own Alt+letter shortcut, which clicks 100 ms late and only
    // from the event loop, from taking the key; it comes back as a KeyPress.
    event->accept();
    return true;
  }
  button->click();
  return true;
}
