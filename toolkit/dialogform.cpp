/*
 * Takes a fixed-size dialog from its first show to its close. The first setVisible(true) freezes
 * the size, picks a focus control and activates the window; other calls go straight to QWidget.
 * Until m_closed is set, a close event asks the onClose handlers, and after that it is accepted
 * without asking again.
 */
#include "dialogform.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "accelerators.h"
#include "nativeclosewatcher.h"

DialogForm::DialogForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_accelerators(new Accelerators(this)),
      m_closeWatcher(std::make_unique<NativeCloseWatcher>(this)) {}

DialogForm::~DialogForm() = default;

void DialogForm::setFormPosition(const QPoint& position) {
  m_position = position;
  // Before the native window exists, move() places the frame, not the client.
  move(position);
}

void DialogForm::setVisible(bool visible) {
  if (visible && !m_shown) {
    m_shown = true;
    setFixedSize(size());
    if (focusWidget() == nullptr) focusFirstControl();
    QWidget::setVisible(true);
    // Shown means activated, window manager or not: keys go to the focus control.
    activateWindow();
    return;
  }
  QWidget::setVisible(visible);
}

void DialogForm::focusFirstControl() {
  // The focus chain is a ring, so arriving back at the form ends the search with the focus
  // unchanged.
  for (QWidget* w = nextInFocusChain(); w != nullptr && w != this; w = w->nextInFocusChain()) {
    // Visibility is asked relative to the form: the form is not shown yet, so isVisible() would be
    // false for its controls.
    if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabledTo(this) && w->isVisibleTo(this)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

void DialogForm::closeEvent(QCloseEvent* event) {
  if (m_closed) {
    event->accept();
    return;
  }
  // Handlers change action through the reference; with none connected, the close goes through.
  CloseAction action = caFree;
  emit onClose(action);
  switch (action) {
    case caNone:
      event->ignore();
      return;
    case caMinimize:
      event->ignore();
      showMinimized();
      return;
    case caHide:
    case caFree:
      break;
  }
  m_closed = true;
  // findChildren searches recursively, so nested controls fall silent too.
  for (QObject* child : findChildren<QObject*>()) child->blockSignals(true);
  event->accept();
}

void DialogForm::keyPressEvent(QKeyEvent* event) {
  // Reaches the form only when no control took the key.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_F4 && mods == Qt::AltModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}
