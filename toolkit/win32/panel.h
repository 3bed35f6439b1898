#ifndef VORLA_TOOLKIT_WIN32_PANEL_H
#define VORLA_TOOLKIT_WIN32_PANEL_H

#include "control.h"

// A raised panel that holds controls; it never takes the focus itself, and
// the dialog manager tabs into it (WS_EX_CONTROLPARENT).
class Panel : public Control {
 public:
  explicit Panel(Control* parent);

 protected:
  LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
};

#endif  // VORLA_TOOLKIT_WIN32_PANEL_H
