#ifndef VORLA_TOOLKIT_ACCELERATORS_H
#define VORLA_TOOLKIT_ACCELERATORS_H

#include <QObject>
#include <functional>

#include "toolkit/core/commands.h"
#include "toolkit/core/input.h"

class QAbstractButton;
class QKeyEvent;
class QWidget;

// Makes the "&" letter of each button caption in one window click that
// button (the first in tab order that is enabled and visible), with or
// without Alt and in either case, whichever of the window's widgets has the
// focus, at once and without moving the focus. Under a
// layout without these letters (Cyrillic, say) the physical key that carries
// the letter in the keymap's first Latin layout clicks it. The edit
// keys (Ctrl+C, Ctrl+V, Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z), found the same way, go
// to the window's edit command handler.
// Installed on the application, since letters must not reach the focus
// widget first.
class Accelerators : public QObject {
  Q_OBJECT

 public:
  using EditHandler = std::function<void(toolkit::EditCommand)>;

  Accelerators(QWidget* window, EditHandler onEdit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAbstractButton* buttonFor(QKeyEvent* event) const;
  QAbstractButton* buttonForKey(int key, toolkit::Modifiers modifiers) const;
  static toolkit::EditCommand editCommandFor(QKeyEvent* event);

  QWidget* m_window;
  EditHandler m_onEdit;
};

#endif  // VORLA_TOOLKIT_ACCELERATORS_H
