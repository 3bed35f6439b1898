#include "accelerators.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>

Accelerators::Accelerators(QWidget* window) : QObject(window), m_window(window) {
  qApp->installEventFilter(this);
}

QAbstractButton* Accelerators::buttonFor(const QKeyEvent* event) const {
  if (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return nullptr;
  const int key = event->key();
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
