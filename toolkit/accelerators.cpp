#include "accelerators.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
// Qt's key mapper knows which Latin letter the physical key carries in the
// keymap's first Latin layout, as its shortcuts use; nothing public says so.
#include <QtGui/private/qkeymapper_p.h>

Accelerators::Accelerators(QWidget* window) : QObject(window), m_window(window) {
  qApp->installEventFilter(this);
}

QAbstractButton* Accelerators::buttonFor(const QKeyEvent* event) const {
  if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return nullptr;
  if (QAbstractButton* button = buttonForKey(event->key())) return button;
  // A key that types no Latin character, as under a Cyrillic layout: the
  // letter the same physical key carries in a Latin layout.
  if (event->key() < 0x100) return nullptr;
  for (const int candidate : QKeyMapper::possibleKeys(const_cast<QKeyEvent*>(
           event))) {  // NOLINT(cppcoreguidelines-pro-type-const-cast): reads only
    if (QAbstractButton* button = buttonForKey(candidate & ~Qt::KeyboardModifierMask))
      return button;
  }
  return nullptr;
}

QAbstractButton* Accelerators::buttonForKey(int key) const {
  if (key == 0 || key >= Qt::Key_Escape) return nullptr;
  for (QAbstractButton* button : m_window->findChildren<QAbstractButton*>()) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
    if (!mnemonic.isEmpty() && mnemonic[0].key() == key && button->isEnabled() &&
        button->isVisible())
      return button;
  }
  return nullptr;
}

bool Accelerators::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != m_window)
    return false;
  QAbstractButton* button = buttonFor(static_cast<QKeyEvent*>(event));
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
