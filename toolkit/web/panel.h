#ifndef VORLA_TOOLKIT_WEB_PANEL_H
#define VORLA_TOOLKIT_WEB_PANEL_H

#include "control.h"

// A raised panel that holds other controls; it never takes the focus.
class Panel : public Control {
 public:
  explicit Panel(Control* parent) : Control(parent, "panel") {}
};

#endif  // VORLA_TOOLKIT_WEB_PANEL_H
