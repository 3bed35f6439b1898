#ifndef VORLA_TOOLKIT_QT_PANEL_H
#define VORLA_TOOLKIT_QT_PANEL_H

#include <QFrame>

#include "control.h"

// A raised panel that holds other controls; it never takes the focus.
class Panel : public QFrame {
  Q_OBJECT

 public:
  explicit Panel(Control* parent = nullptr);
};

#endif  // VORLA_TOOLKIT_QT_PANEL_H
