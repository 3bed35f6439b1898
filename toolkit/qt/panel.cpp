/*
 * Gives the frame its raised look and installs the accessible interfaces.
 */
#include "panel.h"

#include "accessibility.h"

Panel::Panel(Control* parent) : QFrame(parent) {
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  installAccessibleInterfaces();
}
