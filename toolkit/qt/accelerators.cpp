#include "accelerators.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
// Qt's key mapper knows which Latin letter the physical key carries in the
// keymap's first Latin layout, as its shortcuts use; nothing public says so.
#include <QtGui/private/qkeymapper_p.h>

#include <string_view>

#include "control.h"
#include "toolkit/core/buttons.h"

Accelerators::Accelerators(QWidget* window) : QObject(window), m_window(window) {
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
